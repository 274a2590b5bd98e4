// What every tool window may ask of the program. The main window implements
// it; tool windows (wizards, libraries, choosers, preview, spelling) reach
// the documents, the status line and the settings only through it, so none
// of them depends on the shell.
#pragma once
#include <QList>
#include <QString>
#include <functional>

class QMenu;
class QWidget;
class TQvRegistry;
class TQvTextFileEditor;

// One open document as a tool window sees it.
struct TQvHostDocument {
  QString caption;             // the window title: the file's path, or "New HTML Document n"
  QString path;                // the file's path; empty while the document was never saved
  TQvTextFileEditor *editor{}; // the document's editor
};

class TQvHost {
public:
  virtual ~TQvHost() = default;

  // The main window: owner and parent of every tool window.
  virtual QWidget *MainWidget() = 0;
  // The editor of the active document, or nullptr when no document is open.
  virtual TQvTextFileEditor *ActiveEditor() = 0;
  // The active document's file path; empty when none is open or it was never saved.
  virtual QString ActiveDocumentPath() = 0;
  // The open documents in the order they were opened.
  virtual QList<TQvHostDocument> Documents() = 0;

  // Puts start and end text around the selection or at the caret of the
  // active document, in the chosen letter case, as the tag commands do.
  virtual void InsertTag(const QString &start, const QString &end) = 0;
  // Shows a message in the status line ("Ready ...", "Adding Command ...").
  virtual void StatusMessage(const QString &message) = 0;
  // The pair of the last insertion; choosers set it when an entry is pressed,
  // and a drop on a document inserts it.
  virtual QString LastStartTag() = 0;
  virtual QString LastEndTag() = 0;
  virtual void SetLastTag(const QString &start, const QString &end) = 0;

  // Whether the active document has a selection.
  virtual bool DocumentHasSelection() = 0;
  // Deletes the active document's selection.
  virtual void DeleteActiveSelection() = 0;
  // Selects from the next `start` to the `end` after it (from the top when
  // fromTop); false when there is no such element.
  virtual bool SelectElement(const QString &start, const QString &end, bool fromTop) = 0;
  // Opens a file into a document window (reporting failures to the user);
  // its editor, or nullptr when the file was not opened.
  virtual TQvTextFileEditor *OpenDocument(const QString &path) = 0;
  // Brings the open document of that file (compared as the "already open"
  // test compares paths) to the front and makes it active; its editor, or
  // nullptr when no document shows that file.
  virtual TQvTextFileEditor *ActivateDocument(const QString &path) = 0;
  // A new, empty, untitled document numbered as File > New numbers them; its editor.
  virtual TQvTextFileEditor *NewDocument() = 0;
  // Inserts a text file at the caret of the active document.
  virtual void InsertTextFile(const QString &path) = 0;

  // The main settings store ("QUORVANE.INI") and the bookmark-import store.
  virtual TQvRegistry &IniControl() = 0;
  virtual TQvRegistry &NetINI() = 0;
  // Shows a help page of the program ("quorvane.html", "html.html").
  virtual void ShowHelp(const QString &topic) = 0;

  // A value of "Application Header" ("User Name", "EMail", "Home Page",
  // "Organisation") with the program's fallback when it is not set.
  virtual QString UserSetting(const QString &key) = 0;
  // Tells the main window that settings it shows changed (the user name
  // panel, the editor settings of open documents).
  virtual void SettingsChanged() = 0;
  // A top menu of the main window by name ("User"), for windows that fill one.
  virtual QMenu *Menu(const QString &name) = 0;
  // Runs the menu command of that name as a click does; false when the name
  // is unknown or no handler is bound.
  virtual bool RunCommand(const QString &actionName) = 0;

  // Routes the menu item and every toolbar button named `actionName` to
  // `handler` and enables them; errors the handler throws reach the
  // program's error handler. Throws EQvError for a name no menu row has.
  virtual void Bind(const QString &actionName, std::function<void()> handler) = 0;
};
