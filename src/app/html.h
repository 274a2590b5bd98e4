// A document window: one editor showing one HTML or text file inside the
// main window's workspace. Its title is the document's identity: the path of
// its file, or "New HTML Document n" for a document never saved. The window
// saves itself; it tells the main window through signals when its caption
// changes, when it was saved and when it closes, and asks it to run a
// command of the main menu through commandRequested.
#pragma once
#include "fileidentity.h"

#include <QKeySequence>
#include <QMdiSubWindow>
#include <QSet>

class QDropEvent;
class TBag;
class THtmlColouring;
class TQvHost;
class TQvTextFileEditor;
class TQvController;
class QMenu;
class QMimeData;

class TfHTML : public QMdiSubWindow {
  Q_OBJECT
public:
  // `owned`: the keys menu items own, which never reach the editor.
  TfHTML(TQvHost &host, const QSet<QKeySequence> *owned = nullptr);
  ~TfHTML() override;

  TQvTextFileEditor *txtHTML;
  TQvController *QvController1;
  THtmlColouring *Colouring;
  TBag *Prefs;
  QMenu *PopupMenu1;

  // The title; the file name Save writes to unless the document is unsaved.
  QString Caption() const { return windowTitle(); }
  void SetCaption(const QString &caption);
  // True for a document never saved ("New HTML Document n").
  bool IsUnsaved() const;
  static bool IsUnsavedCaption(const QString &caption);

  // Whether Find Again may repeat the last search in this window.
  bool FindAgainEnabled = false;

  // Saves to the caption's file, or asks for a name when never saved; false
  // when cancelled or failed (the user was told why).
  bool Save();
  // Asks for a new name and saves there; false when cancelled or failed. A
  // name whose file is open in another window is refused.
  bool SaveAs(const QString &title);
  // Saves to `path` and takes it as the caption; false when it failed.
  bool SaveTo(const QString &path);

  // --- the file on disk, which other programs may change ---
  // Remembers the file as it is now (after loading or saving it).
  void RememberDisk(const qv::FileIdentity &identity);
  void RememberDisk();
  // Compares the file with what was remembered and acts: an unmodified
  // document is reloaded, a modified one asks, a removed file is reported
  // and leaves the document modified. A file still being written is looked
  // at again shortly, never read half-written.
  void CheckDisk();
  // Loads the file again in place, keeping the caret line and the view; false
  // (the user told why) when it could not be read.
  bool Reload();
  const qv::FileIdentity &DiskIdentity() const { return m_disk; }

  // The edit commands the Edit menu and the context menu share.
  enum EditCommand { ecUndo, ecRedo, ecCut, ecCopy, ecPaste, ecDelete };
  void Edit(EditCommand command);

  // Whether the document is coloured: the "Edit_Colouring" preference, and
  // never for a ".txt" file.
  static bool ColouringWanted(const QString &caption, bool preference);
  // Applies the stored font and the editor settings (each time shown).
  void SetProperties();
  // The save prompt; true when the window may close. Public so that the
  // main window can ask every document before it ends the program.
  bool FormQueryClose();
  // Stores the preferences and tells the main window the window is closing.
  void FormClose();
  // Closes without asking (a window whose file failed to load).
  void Discard();
  // Sets the word-wrap column from the window width while wrapping.
  void FormResize();

  // Drag and drop from the choosers' list boxes.
  static bool IsListBoxSource(QObject *source);
  // A drop from a chooser list: its source is a list view, or (where the
  // platform gives no source) it carries this process's chooser format.
  static bool IsChooserDrop(const QDropEvent *e);
  // The local files a drag from a file manager carries (none for other drags).
  static QStringList DroppedFiles(const QMimeData *mime);

signals:
  void captionChanged(const QString &oldCaption, const QString &newCaption);
  void saved(const QString &path);
  // The text was read again from the file (another program changed it).
  void reloaded(const QString &path);
  void closing(const QString &caption);
  // Files from a file manager were dropped on the document: they open as documents.
  void filesDropped(const QStringList &files);
  // A main-menu command to run on this window ("RepeatLastTag1", "Find1" ...).
  void commandRequested(const QString &actionName);

protected:
  void closeEvent(QCloseEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

private:
  void activate();

  bool confirmOverwrite(const QString &path);

  TQvHost &m_host;
  const QSet<QKeySequence> *m_owned;
  qv::FileIdentity m_disk;    // the file as last read or written
  qv::FileIdentity m_settling; // a change seen once, waiting to hold still
  bool m_checkQueued = false;
  bool m_checking = false;
  bool m_deliberate = false;  // the user kept the text: the next save overwrites without asking
  bool m_discard = false;
  bool m_closed = false;
};
