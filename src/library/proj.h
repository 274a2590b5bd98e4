// The project window: one project at a time, a titled, ordered tree of
// document file names kept in a ".qpr" file (the title on the first line,
// then one item per line, indented by one TAB per level). It creates, opens
// and saves project files, arranges the files and opens them as documents.
#pragma once
#include "textcodec.h"
#include "toolwindow.h"

#include <QStringList>

#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// A project file's contents: the title and the items with their depths.
struct TQvProject {
  QString title;
  QList<std::pair<int, QString>> items; // (depth, text) in display order
  qv::TextFormat format;

  // Reads a project file. Line 1 is the title (leading TABs dropped); later
  // blank lines are skipped; an item may be at most one level deeper than
  // the one before it, the first at depth 0. Raises EQvError naming the
  // file (and the line for a bad indentation).
  static TQvProject Read(const QString &path);
  // The file's lines: the title, then each item after its TABs.
  QStringList Lines() const;
};

class TfProj : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfProj(TQvHost &host);

  QTreeWidget *outProj;
  QLineEdit *txtTitle, *tFN;
  QPushButton *btnNewProj, *btnOpenProj, *btnSaveProject, *btnAddFile, *btnRemoveFile, *btnOpenFile, *btnOpenAll,
      *BitBtn1, *BitBtn2, *Button1, *Button2, *Button3, *Button4, *btnClose;
  QMenu *PopupMenu1;
  QAction *MoveUp1, *MoveDown1, *MoveLeft1, *MoveRight1;

  bool Modified() const { return m_modified; }
  void SetModified(bool v) { m_modified = v; }
  QString FileName() const { return m_fileName; }

  enum SaveResult { GoOn, Stop };
  // Asks to save a modified project and saves it; Stop when the user
  // cancelled the save dialog or the file could not be written.
  SaveResult SaveWithPrompt();

  void NewProject();
  void OpenProject();
  void SaveProject();
  void AddFiles();
  void RemoveFile();
  void OpenFile();
  void OpenAll();
  void ExpandAll();
  void CollapseAll();
  void MoveUp();
  void MoveDown();
  void MoveLeft();
  void MoveRight();

  // Open Project Window (F2): shows the window, blocking the main window.
  void Execute();
  // File > Save Open as New Project: a new project of the open documents.
  void SaveOpenAsNewProject();

  // The project as it stands (title and tree) and replacing it.
  TQvProject Project() const;
  void SetProject(const TQvProject &p);
  // The items in display order; an item's file name is in its Qt::UserRole data.
  QList<QTreeWidgetItem *> Items() const;
  // The file an item names: relative paths are relative to the project
  // file's folder.
  QString ItemPath(const QTreeWidgetItem *item) const;

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  bool writeTo(const QString &path);
  void setFileName(const QString &path);
  void moveTo(QTreeWidgetItem *item, QTreeWidgetItem *parent, const std::function<int()> &index);

  QString m_fileName;
  bool m_modified = false;
  qv::TextFormat m_format;
};

// Creates the window and binds "Open P&roject Window ..." and
// "Sav&e Open as New Project ...".
void RegisterProj(TQvHost &host);
