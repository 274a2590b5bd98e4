// The object library: browses the folder tree of text files under
// "Objects" in the data directory, previews a file and inserts its text
// into the active document.
#pragma once
#include "toolwindow.h"

class QListWidget;
class QPushButton;
class QTreeWidget;
class TQvTextFileEditor;

class TfObjLib : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfObjLib(TQvHost &host);

  QTreeWidget *DirList1;
  QListWidget *FileListBox1;
  TQvTextFileEditor *QvTextFileViewer1;
  QPushButton *OKBtn, *CancelBtn;

  // The repository's folder.
  static QString ObjectsDir();
  // Insert > Object: the folder tree from the top of the repository again,
  // and the window shown.
  void Execute();
  // Lists the files of a folder (choosing it in DirList1 does this).
  void SetDirectory(const QString &dir);
  QString Directory() const { return m_dir; }
  // Previews a file of the list (a click on it does this); false when it
  // cannot be read (the user is told).
  bool ShowFile(const QString &name);
  // The previewed file's full path; empty when none is chosen.
  QString SelectedFile() const { return m_file; }
  // Inserts the chosen file into the active document and closes.
  void OKBtnClick();

private:
  void fillTree();

  QString m_dir;
  QString m_file;
};

// Creates the window and binds Insert > "&Object ...".
void RegisterObjLib(TQvHost &host);
