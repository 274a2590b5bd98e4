// A document window: one editor showing one HTML or text file inside the
// main window's workspace. Its title is the document's identity: the path of
// its file, or "New HTML Document n" for a document never saved.
#pragma once
#include <QMdiSubWindow>

class TmdiMain;
class TBag;
class TQvTextFileEditor;
class TQvController;
class QMenu;

class TfHTML : public QMdiSubWindow {
  Q_OBJECT
public:
  explicit TfHTML(TmdiMain *main);
  ~TfHTML() override;

  TQvTextFileEditor *txtHTML;
  TQvController *QvController1;
  TBag *Prefs;
  QMenu *PopupMenu1;

  // The title; the file name Save writes to unless the document is unsaved.
  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString &caption) { setWindowTitle(caption); }
  // True for a document never saved ("New HTML Document n").
  bool IsUnsaved() const;
  static bool IsUnsavedCaption(const QString &caption);

  // Whether Find Again may repeat the last search in this window.
  bool FindAgainEnabled = false;

  // Applies the stored font and the editor settings (each time shown).
  void SetProperties();
  // The save prompt; true when the window may close. Public so that the
  // main window can ask every document before it ends the program.
  bool FormQueryClose();
  // Stores the preferences and removes the tab.
  void FormClose();
  // Closes without asking (a window whose file failed to load).
  void Discard();
  // Sets the word-wrap column from the window width while wrapping.
  void FormResize();

  // Drag and drop from the choosers' list boxes.
  static bool IsListBoxSource(QObject *source);

protected:
  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

private:
  TmdiMain *m_main;
  bool m_discard = false;
  bool m_closed = false;
};
