// The main window: menus, the six toolbars, the document tabs, the status
// bar and the workspace holding the document windows. It is the program's
// TQvHost: every tool window reaches the documents, the status line and the
// settings through it.
#pragma once
#include "error.h"
#include "helpviewer.h"
#include "host.h"
#include "tagcatalogue.h"

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <memory>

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
class TQvCustomEditor;
class TRecovery;

class TmdiMain : public QMainWindow, public TQvHost {
  Q_OBJECT
public:
  explicit TmdiMain(QWidget *parent = nullptr);
  ~TmdiMain() override;

  // The main window of the run (nullptr when none exists).
  static TmdiMain *instance();

  // Files to open after start-up; already absolute (see main()).
  void SetCommandLine(const QStringList &paths) { m_commandLine = paths; }

  // --- TQvHost ---
  QWidget *MainWidget() override { return this; }
  TQvTextFileEditor *ActiveEditor() override;
  QString ActiveDocumentPath() override;
  QList<TQvHostDocument> Documents() override;
  void InsertTag(const QString &start, const QString &end) override;
  void StatusMessage(const QString &message) override;
  QString LastStartTag() override { return m_lastStart; }
  QString LastEndTag() override { return m_lastEnd; }
  void SetLastTag(const QString &start, const QString &end) override;
  bool DocumentHasSelection() override;
  void DeleteActiveSelection() override;
  bool SelectElement(const QString &start, const QString &end, bool fromTop) override;
  TQvTextFileEditor *OpenDocument(const QString &path) override;
  TQvTextFileEditor *ActivateDocument(const QString &path) override;
  TQvTextFileEditor *NewDocument() override;
  void InsertTextFile(const QString &path) override;
  TQvRegistry &IniControl() override { return *m_ini; }
  TQvRegistry &NetINI() override { return *m_net; }
  void ShowHelp(const QString &topic) override;
  QString UserSetting(const QString &key) override { return userSetting(key); }
  void SettingsChanged() override;
  QMenu *Menu(const QString &name) override;
  bool RunCommand(const QString &actionName) override;
  void Bind(const QString &actionName, std::function<void()> handler) override;

  // --- state shared with the document windows ---
  QString CurrentUserName;
  QStringList RecentFiles;
  int NewDocumentCount = 0;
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

  // An action by object name ("FileSave1", "Bold1", "MRU1", "btnEditTog" ...).
  QAction *Action(const QString &name) const;
  // Whether a handler is bound to the action of that name.
  bool IsBound(const QString &name) const { return m_bound.contains(name); }
  // The keys that menu items own; they never reach an editor's key table.
  const QSet<QKeySequence> &OwnedShortcuts() const { return m_owned; }

  // --- documents ---
  TfHTML *ActiveDocument() const;
  QList<TfHTML *> DocumentWindows() const; // in the workspace's creation order
  TfHTML *FindDocument(const QString &path) const;
  // Opens a file into a new document window (reporting failures); nullptr when not opened.
  TfHTML *OpenDocumentWindow(const QString &path);
  QString HelpFile;
  qv::HelpViewer *HelpWindow() const { return m_help; }

  // --- routines of the main window ---
  void MRUUpdate(const QString &name);
  void MRUDisplay();
  void TabsUpdate(const QString &name);
  void TabsRefresh();
  void SelectTabName(const QString &name);
  void RemovefromTabs(const QString &name);
  void DisplayTabName();
  void FileNew();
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
  void RepeatLastTag();
  void Clear1Click();
  void Find1Click();
  void doFind(const QString &text);
  void FindAgain1Click();
  void Replace1Click();
  void HandleReplace(const QString &findText, const QString &replaceText, int options);
  void InsertFile1Click();
  void WordWrap1Click();
  void SmartTabs1Click();
  // View > HTML Colouring: switches colouring for every document and keeps the choice.
  void HTMLColouring1Click();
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

  // The lines a print job writes (all display lines or the selection).
  static QStringList PrintLines(TQvCustomEditor *editor, bool selectionOnly);

  // Files another start of the program handed over: opened here, and the
  // window comes to the front.
  void OpenHandedFiles(const QStringList &files);

  // Copies of unsaved work: written on a timer, offered after a crash.
  TRecovery &Recovery() { return *m_recovery; }
  // Writes the recovery copies that are due (the timer calls it).
  void RecoveryTick();
  // Offers the copies a run that did not end normally left behind.
  void OfferRecovery();

  // Whether start-up ran.
  bool Started() const { return m_started; }

signals:
  void documentsChanged();

protected:
  void showEvent(QShowEvent *e) override;
  void closeEvent(QCloseEvent *e) override;
  void dragEnterEvent(QDragEnterEvent *e) override;
  void dropEvent(QDropEvent *e) override;
  bool event(QEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  QMenu *createPopupMenu() override { return nullptr; }

private:
  void FormCreate();
  void GetCommandLine();
  void buildMenus();
  void buildToolbars();
  void buildStatusBar();
  void bindShellCommands();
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
  TfHTML *newDocumentWindow();
  void adoptDocument(TfHTML *doc);

  QAction *addMenuAction(QMenu *menu, const QString &name, const QString &caption, const QString &hint,
                         const QString &shortcut, const QString &icon = QString());
  QAction *mirror(QToolBar *tb, const QString &name, const QString &label, const QString &hint, QAction *target);
  void registerShortcut(QAction *a, const QString &shortcut);
  QString userSetting(const QString &key);
  QString objectsDir() const;

  TQvRegistry *m_ini;
  TQvRegistry *m_net;
  QString m_lastStart, m_lastEnd;
  QHash<QString, QAction *> m_actions;
  QSet<QString> m_bound;
  QSet<QKeySequence> m_owned;
  QStringList m_commandLine;
  bool m_started = false;
  QPointer<qv::HelpViewer> m_help;
  QList<QAction *> m_windowListActions;
  std::unique_ptr<TRecovery> m_recovery;
  QTimer *m_recoveryTimer;
  QString m_recoveryProblem;
};

template <typename F> void TmdiMain::Guarded(F &&f) {
  try {
    f();
  } catch (const std::exception &e) {
    AppException(qv::errorMessage(e));
  }
}
