// The file side of an editor control: the text (a paragraph list), the name
// of its file, loading and saving with a backup copy, and the limits and
// wrap settings that every new list of the control starts with.
#pragma once
#include "paralist.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

// The text holds a character the file's encoding cannot store.
class EEncodingError : public EInOutError {
public:
  using EInOutError::EInOutError;
};

class TQvTextFile {
public:
  explicit TQvTextFile();
  ~TQvTextFile();

  TParaList &List() { return *m_list; }
  const TParaList &List() const { return *m_list; }

  // Called after the list was replaced (ClearText, LoadFromFile), so views
  // can attach to the new one.
  std::function<void(TParaList &)> OnListReplaced;

  // Reads the file into a new list; raises EInOutError (with the file name
  // and the reason) or EEditorError (limits). An empty name does nothing.
  void LoadFromFile(const QString &name);
  // Loads text that was read elsewhere (a recovery copy) as if it were the
  // file `name`: the same decoding, limits and errors as LoadFromFile.
  void LoadFromBytes(const QByteArray &bytes, const QString &name);
  // Writes the text to the file through a temporary file that replaces it
  // only when completely written, after backing up the old file when
  // MakeBackup is on. Raises EInOutError / EEncodingError and then leaves the
  // file, the backup, the text and Modified as they were.
  void SaveToFile(const QString &name);
  // Replaces the text by a new empty list with the same settings.
  void ClearText();

  const QString &FileName() const { return m_fileName; }
  void SetFileName(const QString &name);
  bool IsOpen() const { return m_isOpen; }
  void SetIsOpen(bool open);
  bool MakeBackup() const { return m_makeBackup; }
  void SetMakeBackup(bool v) { m_makeBackup = v; }
  const QString &BackupExt() const { return m_backupExt; }
  void SetBackupExt(const QString &ext) { m_backupExt = ext.left(3); }
  bool TrimWhiteSpace() const { return m_trim; }
  void SetTrimWhiteSpace(bool v) { m_trim = v; }

  qint64 ByteLimit() const { return m_byteLimit; }
  void SetByteLimit(qint64 v);
  int ParaLimit() const { return m_paraLimit; }
  void SetParaLimit(int v);
  int ParaLengthLimit() const { return m_paraLengthLimit; }
  void SetParaLengthLimit(int v);
  bool WordWrap() const { return m_wordWrap; }
  void SetWordWrap(bool v);
  int WrapColumn() const { return m_wrapColumn; }
  void SetWrapColumn(int v);
  int TabSize() const { return m_tabSize; }
  void SetTabSize(int v);
  int UndoBufferSize() const { return m_undoSize; }
  void SetUndoBufferSize(int v);

  bool Modified() const { return m_list->Modified(); }
  void SetModified(bool v) { m_list->SetModified(v); }
  int ParaCount() const { return m_list->ParaCount(); }
  qint64 ByteCount() const { return m_list->ByteCount(); }
  int LineCount() const { return m_list->LineCount(); }

  // The backup name of a file: its extension (after the last "." of the file
  // name; a leading dot starts none) replaced by "." + ext, or appended.
  static QString BackupFileName(const QString &file, const QString &ext);

  // Fills an empty list from file bytes: detects the encoding and line-break
  // style, splits lines, trims trailing blanks when asked. The list keeps the
  // bytes and uses them in place. Raises EEditorError when a limit is
  // exceeded.
  static void DecodeInto(TParaList &list, QByteArray bytes, bool trimWhiteSpace);
  // The bytes the list saves as. Raises EEncodingError naming `fileName`.
  static QByteArray Encode(TParaList &list, const QString &fileName = QString());
  // The same bytes handed over in pieces as they are made (no copy of the
  // whole text). Raises EEncodingError naming `fileName`.
  static void EncodeTo(TParaList &list, const QString &fileName,
                       const std::function<void(const char *data, size_t size)> &write);

private:
  // DecodeInto for bytes the list already keeps.
  static void decodeKept(TParaList &list, const uint8_t *u, qsizetype n, bool trimWhiteSpace);
  // Decodes bytes kept by `list` into it and makes it the text.
  void adoptLoaded(std::unique_ptr<TParaList> list, const uint8_t *bytes, qsizetype size);
  std::unique_ptr<TParaList> newList() const;
  void replaceList(std::unique_ptr<TParaList> list);

  QString m_fileName;
  bool m_isOpen = false;
  bool m_makeBackup = false;
  QString m_backupExt = QStringLiteral("BAK");
  bool m_trim = true;
  qint64 m_byteLimit = TParaList::MaxLimit;
  int m_paraLimit = TParaList::MaxLimit;
  int m_paraLengthLimit = TParaList::MaxLimit;
  bool m_wordWrap = false;
  int m_wrapColumn = 80;
  int m_tabSize = 8;
  int m_undoSize = 8192;
  // Last: a new list is made from the settings above.
  std::unique_ptr<TParaList> m_list;
};
