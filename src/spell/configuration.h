// The spelling checker's configuration, kept in "spell.dat" in the data
// directory, section "zmohdu": the main dictionaries (list "U_MU_DCT", each
// item "T" or "F" for active and the file path, with their identifying names
// in list "M_DCT"), the user dictionaries (list "U_DCT", items likewise),
// "UserIndex" (the user dictionary that receives added words, -1 for none),
// "ID" = 1 and the six switches stored as "1" / "0".
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

struct TSpellOptions {
  bool Upcase = true;      // "soUpcase": accept words in upper case
  bool Numbers = false;    // "soNumbers": accept words holding a digit
  bool AutoSuggest = true; // "soAutoSuggest"
  bool PrimaryOnly = true; // "soPrimaryOnly"
  bool Recheck = true;     // "soRecheck"
  bool Repeated = true;    // "soRepeated"
  bool operator==(const TSpellOptions &) const = default;
};

struct TDictEntry {
  QString Path;
  bool Active = true;
  QString Name; // main dictionaries: the identifying name
  bool operator==(const TDictEntry &) const = default;
};

class TConfiguration {
public:
  static const QString Section; // "zmohdu"

  QList<TDictEntry> Mains;
  QList<TDictEntry> Users;
  int UserIndex = -1;
  TSpellOptions Options;

  // Reads `datPath`. Without the section (first use) every "*.dct" of `dir`
  // becomes a main dictionary (active when named "english.dct") and every
  // "*.udt" a user dictionary (active when named "default.udt"; when there is
  // none, "default.udt" in `dir` is entered, active and receiving), with the
  // first-use switches, and the result is written to `datPath`. An entry
  // whose file is missing (or is not a regular file) is made inactive.
  // `missing` receives the paths of main dictionaries stored active whose
  // file is gone.
  static TConfiguration Load(const QString &datPath, const QString &dir, QStringList *missing = nullptr);
  // Writes every key of the section in one atomic rewrite.
  void Save(const QString &datPath) const;

  // The user dictionary that receives added words, or -1.
  int ReceivingIndex() const;
  bool operator==(const TConfiguration &) const = default;
};
