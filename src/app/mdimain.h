// The main window: menus, the six toolbars, the document tabs, the status
// bar and the workspace holding the document windows, together with the
// routines every other window uses to reach the active document.
#pragma once
#include "error.h"
#include "helpviewer.h"
#include "tagcatalogue.h"

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTabBar;
class QTimer;
class QToolBar;
class TfHTML;
class TQvRegistry;
class TFindDialog;
class TReplaceDialog;
class TfURLGrab;
class TQvCustomEditor;

class TmdiMain : public QMainWindow {
  Q_OBJECT
public:
  explicit TmdiMain(QWidget *parent = nullptr);
  ~TmdiMain() override;

  // The main window of the run (nullptr when none exists).
  static TmdiMain *instance();

  // Files to open after start-up; already absolute (see main()).
  void SetCommandLine(const QStringList &paths) { m_commandLine = paths; }

  // --- state shared with the other windows ---
  TQvRegistry *IniControl;
  TQvRegistry *NetINI;
  QString CurrentUserName;
  QStringList RecentFiles;
  int NewDocumentCount = 0;
  QString LastStartTag, LastEndTag;
  QString LastSearchText;

  // --- controls ---
  QMdiArea *mdiArea;
  QTabBar *TabSet1;
  QWidget *Panel1;
  QLabel *StatusLine, *pnlMode, *pnlPos, *pnlSize, *pnlApp, *pnlTag;
  QToolBar *SpeedBar, *Tagsbar, *FormattingBar, *ListToolBar, *TableToolBar, *FormToolBar;
  QTimer *Timer1;
  QMenu *FileMenu, *EditMenu, *SearchMenu, *InsertMenu, *UserMenu, *WizardsMenu, *ToolsMenu, *ViewMenu,
      *OptionsMenu, *WindowMenu, *HelpMenu, *GotoMenu;
  TFindDialog *FindDialog1;
  TReplaceDialog *ReplaceDialog1;
  TfURLGrab *fURLGrab;

  // An action by object name ("FileSave1", "Bold1", "MRU1", "btnEditTog" ...).
  QAction *Action(const QString &name) const;
  // The keys that menu items own; they never reach an editor's key table.
  const QSet<QKeySequence> &OwnedShortcuts() const { return m_owned; }

  // --- documents ---
  TfHTML *ActiveDocument() const;
  QList<TfHTML *> Documents() const; // in the workspace's creation order
  TfHTML *FindDocument(const QString &path) const;
  QString HelpFile;
  qv::HelpViewer *HelpWindow() const { return m_help; }

  // --- routines other windows call ---
  void StatusMessage(const QString &message);
  void InsertTag(QString start, QString end);
  void MRUUpdate(const QString &name);
  void MRUDisplay();
  void TabsUpdate(const QString &name);
  void TabsRefresh();
  void SelectTabName(const QString &name);
  void RemovefromTabs(const QString &name);
  void DisplayTabName();
  void FileNew();
  TfHTML *OpenDocument(const QString &path);
  bool DocumentHasSelection() const;
  void DeleteActiveSelection();
  void InsertTextFile(const QString &path);
  bool SelectElement(const QString &start, const QString &end, bool fromTop);
  void GrabDocumentURLs();
  void ConvertHtmlToText();
  static QString StandardColorHex(int index);
  // The date and time text of "Last Updated".
  static QString LastUpdatedDate(const QDateTime &t, const QLocale &locale);
  void DisplayTips();
  void LoadIniSettings();
  void doIniSettings();
  void ShowStatus();
  void AdjustControls();
  void AppException(const QString &message);
  // Runs a command, sending any error that escapes it to AppException.
  template <typename F> void Guarded(F &&f);

  // --- commands ---
  void FileOpen();
  void FileSave();
  void FileSaveAs();
  void FileCloseChild();
  void CloseAll1Click();
  void FileExit();
  void FilePrint();
  void FilePrintSetup();
  void EditUndo();
  void EditRedo();
  void EditCut();
  void EditCopy();
  void EditPaste();
  void EditDelete();
  void Clear1Click();
  void RepeatLastTag();
  void Find1Click();
  void doFind(const QString &text);
  void FindAgain1Click();
  void Replace1Click();
  void HandleReplace(const QString &findText, const QString &replaceText, int options);
  void InsertFile1Click();
  void SetBookmark(int n);
  void GotoBookmark(int n);
  void WordWrap1Click();
  void SmartTabs1Click();
  void ToggleToolbar(int index);
  void MRUOpenChild(int slot);
  void HelpContents();
  void HelpSearch();
  void HelpPrimer();
  void HelpHowTo();
  void About1Click();
  void ImageTools1Click();
  // Runs one entry of the tag catalogue.
  void RunCatalogueEntry(const qv::TagCommand &cmd);
  // Saves a document to `path` with error reporting; false when it failed.
  bool SaveDocument(TfHTML *doc, const QString &path);
  // The save dialog of the main window; empty when cancelled.
  QString AskSaveName(const QString &title, const QString &filter);

  // The lines a print job writes (all display lines or the selection).
  static QStringList PrintLines(TQvCustomEditor *editor, bool selectionOnly);

  // Whether start-up ran.
  bool Started() const { return m_started; }

signals:
  void documentsChanged();

protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  bool event(QEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  QMenu *createPopupMenu() override { return nullptr; }

private:
  void FormCreate();
  void GetCommandLine();
  void buildMenus();
  void buildToolbars();
  void buildStatusBar();
  void LoadWindowPlacement();
  void SaveWindowPlacement();
  void LoadToolbarSettings();
  void SaveToolbarSettings();
  void ShowHint(const QString &hint);
  void applyToolbarVisibility(int index, bool visible);
  void rebuildWindowMenu();
  void subWindowActivated(QMdiSubWindow *w);
  void updateFindAgain();
  bool closeDocumentsQuery();

  QAction *addCmd(QMenu *menu, const QString &name, const QString &caption, const QString &hint,
                  const QString &shortcut, std::function<void()> fn);
  QAction *addLater(QMenu *menu, const QString &name, const QString &caption, const QString &hint,
                    const QString &shortcut = QString());
  void registerShortcut(QAction *a, const QString &shortcut);
  QString userSetting(const QString &key);
  QString objectsDir() const;

  QHash<QString, QAction *> m_actions;
  QSet<QKeySequence> m_owned;
  QStringList m_commandLine;
  bool m_started = false;
  bool m_exiting = false;
  QPointer<qv::HelpViewer> m_help;
  QList<QAction *> m_windowListActions;
};

// The main window of the run, as the other windows know it.
inline TmdiMain *mdiMain() { return TmdiMain::instance(); }

template <typename F> void TmdiMain::Guarded(F &&f) {
  try {
    f();
  } catch (const std::exception &e) {
    AppException(qv::errorMessage(e));
  }
}
