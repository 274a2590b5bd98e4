// The template window: four built-in page templates and any template file on
// disk; OK starts a new untitled document holding the chosen template's
// lines. A modal dialog created once, so the page and file last chosen stay
// selected during the run.
#pragma once
#include <QDialog>
#include <QStringList>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTreeView;
class TQvHost;
class TQvTextFileEditor;

class TfTemplate : public QDialog {
  Q_OBJECT
public:
  explicit TfTemplate(TQvHost &host);

  enum Page { Simple, Coloured, Graphical, FrameSets, UserDefined };
  // The lines of a built-in template.
  static const QStringList &BuiltIn(int page);

  QTabBar *TabSet;
  QStackedWidget *Notebook;
  TQvTextFileEditor *mSimple, *mColor, *mGraph, *mFrames, *Memo1;
  QTreeView *DirectoryBox1;
  QListWidget *FileBox1;
  QComboBox *FilterBox1;
  QPushButton *OKBtn, *CancelBtn, *HelpBtn;

  // The folder the user-defined page lists, and choosing one.
  QString Directory() const { return m_dir; }
  void SetDirectory(const QString &dir);
  // Shows the template file `path` in Memo1 (UpdateMemo); false when it
  // cannot be read (the user is told, Memo1 keeps its lines).
  bool UpdateMemo(const QString &path);
  // The lines OK would insert from the user-defined page.
  QStringList MemoLines() const { return m_memoLines; }

  // New from Template: shows the window modally.
  void Execute();
  // Creates the document from the template of the current page.
  void OKBtnClick();

private:
  void fillFiles();

  TQvHost &m_host;
  QFileSystemModel *m_dirs;
  QString m_dir;
  QStringList m_memoLines{QString()};
};

// Creates the window and binds File > "New from &Template ...".
void RegisterTemplate(TQvHost &host);
