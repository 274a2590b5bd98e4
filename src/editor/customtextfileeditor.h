// The editing control with a file behind it: owns the text (a TQvTextFile)
// and forwards the file name, backup and load/save operations.
#pragma once
#include "customeditor.h"

class TQvCustomTextFileEditor : public TQvCustomEditor {
  Q_OBJECT
public:
  explicit TQvCustomTextFileEditor(QWidget *parent = nullptr);
  ~TQvCustomTextFileEditor() override;

  void LoadFromFile(const QString &name);
  void LoadFromBytes(const QByteArray &bytes, const QString &name) { m_textFile.LoadFromBytes(bytes, name); }
  void SaveToFile(const QString &name);
  QString FileName() const { return m_textFile.FileName(); }
  void SetFileName(const QString &name) { m_textFile.SetFileName(name); }
  bool IsOpen() const { return m_textFile.IsOpen(); }
  void SetIsOpen(bool open);
  bool MakeBackup() const { return m_textFile.MakeBackup(); }
  void SetMakeBackup(bool v) { m_textFile.SetMakeBackup(v); }
  QString BackupExt() const { return m_textFile.BackupExt(); }
  void SetBackupExt(const QString &ext) { m_textFile.SetBackupExt(ext); }
  bool TrimWhiteSpace() const { return m_textFile.TrimWhiteSpace(); }
  void SetTrimWhiteSpace(bool v) { m_textFile.SetTrimWhiteSpace(v); }

private:
  TQvTextFile m_textFile;
};
