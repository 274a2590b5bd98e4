// Access to INI files: "[Section]" lines and "key=value" lines, section and
// key names matched without regard to case.
//
// Reading: blanks (spaces, tabs) around section names, keys and values are
// ignored; lines whose first non-blank character is ';' or '#' are comments;
// lines without '=' and lines starting with '=' carry no key; a "[" line
// without "]" ends the section before it and starts one no name matches; of
// duplicate sections or keys the first one counts. A UTF-8 byte-order mark is
// skipped. Bytes are decoded as UTF-8 when valid, otherwise as Windows-1252
// (every byte one character). A file that cannot be read (missing, not a
// regular file, unreadable) reads as empty.
//
// Writing replaces the value of an existing key in place (the text up to and
// including '=' and the blanks after it is kept), adds a missing key after the
// last key of its section, and adds a missing section at the end. Every other
// byte of the file stays as it was, including its line ends (new lines use the
// file's first line-end style, LF for a new file), its BOM and its encoding.
// The encoding is decided from the bytes as read: a value the file's
// Windows-1252 encoding cannot hold, or a write after which its bytes would
// read as UTF-8, turns the file into UTF-8 (text unchanged). Line breaks
// inside written values are replaced by spaces so a write can never add lines
// of its own; a new line never ends with a break that would merge with the
// next one. A section name holding ']' or a line break, and a key that is
// empty, holds '=' or a line break, or starts with '[', ';' or '#', cannot be
// stored: writing one raises ESettingsError, reading one finds nothing. The file is
// replaced atomically; a failed write raises ESettingsError
// "Unable to write to <path>".
#pragma once
#include "settingserrors.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace qv {

class IniFile {
public:
  // Values come back with at most this many characters (a 1024-character
  // read buffer including its terminator).
  static constexpr int MaxValueLength = 1023;

  // `path` is a full file path.
  explicit IniFile(const QString &path = QString());

  // The INI file `name` in the settings directory, found without regard to
  // the case of the name; a name holding a '/' is taken as a path.
  static IniFile inConfigDir(const QString &name);

  const QString &path() const { return m_path; }

  // The value of section/key cut to MaxValueLength characters, or `def` when
  // the key is missing. A key present with nothing after '=' gives "".
  QString readString(const QString &section, const QString &key, const QString &def = QString()) const;

  // The whole value, uncut; `found` tells whether the key exists.
  QString value(const QString &section, const QString &key, bool *found = nullptr) const;

  // Key names of a section in file order (first spelling of duplicates).
  QStringList readSectionKeys(const QString &section) const;

  // Names of all sections in file order (first spelling of duplicates).
  QStringList readSectionNames() const;

  bool sectionExists(const QString &section) const;

  // Sets section/key to value.
  void writeString(const QString &section, const QString &key, const QString &value);

  // Sets several keys of one section in a single atomic rewrite.
  void writeStrings(const QString &section, const QList<QPair<QString, QString>> &values);

  // Drops every cached parse of INI files (tests use it; never needed for
  // correctness, since the cache checks the file before every use).
  static void clearCache();
  // How many times a file has been read and parsed since start (for tests).
  static int parseCount();

private:
  QString m_path;
};

} // namespace qv
