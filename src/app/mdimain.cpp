#include "mdimain.h"

#include "aboutbox.h"
#include "application.h"
#include "directories.h"
#include "helpviewer.h"
#include "html.h"
#include "modal.h"
#include "prompter.h"
#include "registry.h"
#include "searchdialogs.h"
#include "textfileeditor.h"
#include "urlgrab.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

TmdiMain *g_main = nullptr;

const char *const kAppTitle = "Quorvane Pro 32 HTML Editor";
const char *const kAuthor = "The Quorvane developers";

struct ToolbarRow {
  const char *menuName, *caption, *buttonName, *buttonLabel, *buttonHint, *key;
  bool def;
};
// Index order: Edit, Tags, Formatting, Table, Forms, List, Document Tabs.
const ToolbarRow kToolbarRows[7] = {
    {"FileToolbar1", "&Edit Toolbar", "btnEditTog", "Edit", "Show / Hide Edit Toolbar", "Edit ToolBar", true},
    {"TagsToolbar1", "&Tags Toolbar", "btnTagTog", "Tag", "Show / Hide Tags Toolbar", "Tags ToolBar", true},
    {"FormattingToolbar1", "&Formatting Toolbar", "btnFmtTog", "Fmt", "Show / Hide Formatting Toolbar",
     "Format ToolBar", true},
    {"TableToolbar1", "Tab&le Toolbar", "btnTblTog", "Tbl", "Show / Hide Table Toolbar", "Table ToolBar", false},
    {"FormsToolbar1", "Fo&rms Toolbar", "btnFormToolbar", "Frm", "Show / Hide Forms Toolbar", "Forms ToolBar",
     false},
    {"ListToolbar1", "&List Toolbar", "btnListTog", "List", "Show / Hide List Toolbar", "List ToolBar", false},
    {"DocumentTabs1", "&Document Tabs", "", "", "", "Document Tabs", true},
};

const QString kAppOptions = QStringLiteral("Application Options");

QString S(const char *s) { return QString::fromUtf8(s); }

} // namespace

TmdiMain *TmdiMain::instance() { return g_main; }

TmdiMain::TmdiMain(QWidget *parent) : QMainWindow(parent) {
  g_main = this;
  TQvApplication::SetErrorHandler([this](const QString &message) { AppException(message); });
  setObjectName(QStringLiteral("mdiMain"));
  setWindowTitle(QStringLiteral("Quorvane Pro HTML Editor"));

  IniControl = new TQvRegistry(this);
  IniControl->SetApp(QStringLiteral("Quorvane HTML Editor Version 2"));
  IniControl->SetCompany(QStringLiteral("Quorvane"));
  IniControl->SetIniName(QStringLiteral("QUORVANE.INI"));
  IniControl->SetPreference(rpIni);
  IniControl->OpenStore();
  NetINI = new TQvRegistry(this);
  NetINI->SetApp(QStringLiteral("Netscape"));
  NetINI->SetCompany(QStringLiteral("Netscape Corp"));
  NetINI->SetIniName(QStringLiteral("netscape.ini"));
  NetINI->SetPreference(rpIni);
  NetINI->OpenStore();

  RecentFiles = {QString(), QString(), QString(), QString()};
  HelpFile = qv::dataDir() + QStringLiteral("/help/quorvane.html");

  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  mdiArea = new QMdiArea(central);
  mdiArea->setObjectName(QStringLiteral("mdiArea"));
  TabSet1 = new QTabBar(central);
  TabSet1->setObjectName(QStringLiteral("TabSet1"));
  TabSet1->setShape(QTabBar::RoundedSouth);
  TabSet1->setExpanding(false);
  TabSet1->setDocumentMode(true);
  layout->addWidget(mdiArea, 1);
  layout->addWidget(TabSet1);
  setCentralWidget(central);
  connect(mdiArea, &QMdiArea::subWindowActivated, this, &TmdiMain::subWindowActivated);
  connect(TabSet1, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index < 0)
      return;
    TabSet1->setCurrentIndex(index);
    DisplayTabName();
  });

  FindDialog1 = new TFindDialog(this);
  ReplaceDialog1 = new TReplaceDialog(this);
  connect(FindDialog1, &TFindDialog::find, this, [this](const QString &t) { Guarded([&] { doFind(t); }); });
  connect(ReplaceDialog1, &TReplaceDialog::replace, this, [this](const QString &f, const QString &r, int o) {
    Guarded([&] { HandleReplace(f, r, o); });
  });
  fURLGrab = new TfURLGrab(this);

  buildStatusBar();
  buildMenus();
  buildToolbars();

  Timer1 = new QTimer(this);
  Timer1->setInterval(2000);
  connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { ShowStatus(); }); });
  Timer1->start();

  FormCreate();
}

TmdiMain::~TmdiMain() {
  // Document windows go with the workspace without their close step; the
  // workspace must not report their deactivation to a half-destroyed window.
  disconnect(mdiArea, nullptr, this, nullptr);
  disconnect(TabSet1, nullptr, this, nullptr);
  Timer1->stop();
  if (g_main == this) {
    g_main = nullptr;
    TQvApplication::SetErrorHandler({});
  }
}

void TmdiMain::FormCreate() {
  const QFileInfo tool(qv::dataFile(QStringLiteral("quorimg")));
  Action(QStringLiteral("ImageTools1"))->setEnabled(tool.isFile() && tool.isExecutable());
  StatusMessage(QStringLiteral("Ready ..."));
}

QAction *TmdiMain::Action(const QString &name) const { return m_actions.value(name); }

// ---------------------------------------------------------------------------
// Menus and toolbars

void TmdiMain::registerShortcut(QAction *a, const QString &shortcut) {
  if (shortcut.isEmpty())
    return;
  const QKeySequence ks(shortcut, QKeySequence::PortableText);
  if (m_owned.contains(ks)) {
    // A key given to two items goes to the first one in menu order; the
    // second shows it without owning it (Qt would fire neither).
    a->setText(a->text() + QLatin1Char('\t') + ks.toString(QKeySequence::NativeText));
    return;
  }
  m_owned.insert(ks);
  a->setShortcut(ks);
  a->setShortcutContext(Qt::WindowShortcut);
  addAction(a);
}

QAction *TmdiMain::addCmd(QMenu *menu, const QString &name, const QString &caption, const QString &hint,
                          const QString &shortcut, std::function<void()> fn) {
  auto *a = new QAction(caption, this);
  a->setObjectName(name);
  a->setStatusTip(hint);
  registerShortcut(a, shortcut);
  if (menu)
    menu->addAction(a);
  if (fn)
    connect(a, &QAction::triggered, this, [this, fn] { Guarded(fn); });
  m_actions.insert(name, a);
  return a;
}

QAction *TmdiMain::addLater(QMenu *menu, const QString &name, const QString &caption, const QString &hint,
                            const QString &shortcut) {
  // The window behind this command comes with a later part of the program.
  QAction *a = addCmd(menu, name, caption, hint, shortcut, nullptr);
  a->setEnabled(false);
  return a;
}

void TmdiMain::buildMenus() {
  QMenuBar *bar = menuBar();

  FileMenu = bar->addMenu(S("&File"));
  addCmd(FileMenu, S("FileNew1"), S("&New Document"), S("Create a new file"), {}, [this] { FileNew(); });
  addLater(FileMenu, S("NewfromTemplate1"), S("New from &Template ..."), S("Create a new file from a template"));
  addLater(FileMenu, S("NewHomePage1"), S("New &Home Page ..."), S("Create a home page with the wizard"));
  FileMenu->addSeparator();
  addCmd(FileMenu, S("FileOpen1"), S("&Open Document(s) ..."), S("Open an existing file"), S("Ctrl+O"),
         [this] { FileOpen(); });
  addLater(FileMenu, S("OpenProjectWindow1"), S("Open P&roject Window ..."), S("Open the project window"),
           S("F2"));
  FileMenu->addSeparator();
  addCmd(FileMenu, S("FileClose1"), S("&Close"), S("Close current file"), {}, [this] { FileCloseChild(); });
  addCmd(FileMenu, S("CloseAll1"), S("Close &All"), S("Close all open files"), {}, [this] { CloseAll1Click(); });
  FileMenu->addSeparator();
  addCmd(FileMenu, S("FileSave1"), S("&Save"), S("Save current file"), S("Ctrl+S"), [this] { FileSave(); });
  addCmd(FileMenu, S("FileSaveAs1"), S("Save &As..."), S("Save current file under a new name"), {},
         [this] { FileSaveAs(); });
  addLater(FileMenu, S("SaveOpenasNewProject1"), S("Sav&e Open as New Project ..."),
           S("Save the open documents as a new project"));
  FileMenu->addSeparator();
  addCmd(FileMenu, S("FilePrint1"), S("&Print"), S("Print current file"), S("Ctrl+P"), [this] { FilePrint(); });
  addCmd(FileMenu, S("FilePrintSetup1"), S("Pr&int Setup..."), S("Change the printer and its settings"), {},
         [this] { FilePrintSetup(); });
  QAction *pp = addLater(FileMenu, S("PrintPreview1"), S("Print Pre&view ..."), S("Preview the printed page"));
  pp->setVisible(false);
  addLater(FileMenu, S("WebPreview1"), S("&Web Preview ..."), S("Preview the page as a browser shows it"),
           S("F9"));
  FileMenu->addSeparator();
  for (int i = 0; i < 4; ++i) {
    QAction *a = addCmd(FileMenu, S("MRU%1").arg(i + 1).toUtf8().constData(), QString(),
                        S("Open this recently used file"), {}, [this, i] { MRUOpenChild(i); });
    a->setData(i);
    a->setVisible(false);
  }
  QAction *sep = FileMenu->addSeparator();
  sep->setObjectName(S("MRUSeparator"));
  sep->setVisible(false);
  m_actions.insert(S("MRUSeparator"), sep);
  addCmd(FileMenu, S("FileExit1"), S("E&xit"), S("Exit this application"), {}, [this] { FileExit(); });

  EditMenu = bar->addMenu(S("&Edit"));
  addCmd(EditMenu, S("EditUndo1"), S("&Undo"), S("Undo the last action"), S("Ctrl+U"), [this] { EditUndo(); });
  addCmd(EditMenu, S("EditRedo1"), S("&Redo"), S("Redo the last undone action"), {}, [this] { EditRedo(); });
  EditMenu->addSeparator();
  addCmd(EditMenu, S("RepeatLastTag1"), S("Repeat &Last Tag"), S("Insert the last tag again"), S("F4"),
         [this] { RepeatLastTag(); });
  EditMenu->addSeparator();
  addCmd(EditMenu, S("EditCut1"), S("Cu&t"), S("Cut the selection to the clipboard"), S("Ctrl+X"),
         [this] { EditCut(); });
  addCmd(EditMenu, S("EditCopy1"), S("&Copy"), S("Copy the selection to the clipboard"), S("Ctrl+C"),
         [this] { EditCopy(); });
  addCmd(EditMenu, S("EditPaste1"), S("&Paste"), S("Insert the clipboard's contents"), S("Ctrl+V"),
         [this] { EditPaste(); });
  EditMenu->addSeparator();
  addCmd(EditMenu, S("EditDelete1"), S("&Delete"), S("Delete the selection"), S("Ctrl+Del"),
         [this] { EditDelete(); });
  addCmd(EditMenu, S("Clear1"), S("C&lear"), S("Remove all text from the document"), {},
         [this] { Clear1Click(); });
  addLater(EditMenu, S("CheckSpelling1"), S("Check &Spelling ..."), S("Check the spelling of the document"),
           S("Ctrl+F7"));
  EditMenu->addSeparator();
  GotoMenu = EditMenu->addMenu(S("&Goto"));
  GotoMenu->setObjectName(S("Goto1"));
  {
    // Ctrl+G opens the Goto menu at the mouse.
    QAction *g = addCmd(nullptr, S("Goto1Key"), S("&Goto"), S("Find parts of the document"), S("Ctrl+G"),
                        [this] { GotoMenu->popup(QCursor::pos()); });
    (void)g;
    GotoMenu->menuAction()->setText(S("&Goto\tCtrl+G"));
    GotoMenu->menuAction()->setStatusTip(S("Find parts of the document"));
  }
  struct GotoRow {
    const char *name, *caption, *start, *end;
    bool fromTop;
    const char *message;
  };
  static const GotoRow gotoRows[] = {
      {"HeadSection1", "&Head Section", "<HEAD", ">", true, "No HEAD Section Found !"},
      {"TitleDeclaration1", "&Title Declaration", "<TITLE", ">", true, "No Document Title Found !"},
      {"BodyDeclaration1", "&Body Declaration", "<BODY", ">", true, "No BODY Section Found !"},
      {"NextURL1", "Next &URL", "<A HREF", "</A>", false, "End of Document Reached : No URLs Found !"},
      {"NextMailtoURL1", "Next &Mailto URL", "<A HREF=\"Mail", "</A>", false,
       "End of Document Reached : No Mail URLs Found !"},
      {"NextTable1", "Next T&able", "<Table", "</Table>", false, "End of Document Reached : No Tables Found !"},
      {"NextForm1", "Next &Form", "<FORM", "</FORM>", false, "End of Document Reached : No Forms Found !"},
      {"NextImage1", "Next &Image", "<IMG", ">", false, "End of Document Reached : No Images Found !"},
      {"NextJavaApplet1", "Next &Java Applet", "<APPLET", "</APPLET>", false,
       "End of Document Reached : No Java Applets Found !"},
      {"NextListItem1", "Next &List Item", "<LI", ">", false,
       "End of Document Reached : No More List Items Found !"},
      {"LastUpdatedSection1", "Last U&pdated Section", "Last Updated", ">", false,
       "End of Document Reached : No Update Section Found !"},
  };
  for (const GotoRow &r : gotoRows) {
    addCmd(GotoMenu, S(r.name), S(r.caption), S("Find the ") + QString(S(r.caption)).remove(u'&'), {}, [this, &r] {
      if (!SelectElement(S(r.start), S(r.end), r.fromTop))
        qv::prompter().info(this, S("Goto"), S(r.message));
    });
  }

  SearchMenu = bar->addMenu(S("&Search"));
  addCmd(SearchMenu, S("Find1"), S("&Find"), S("Find text in the document"), S("Ctrl+F"), [this] { Find1Click(); });
  addCmd(SearchMenu, S("FindAgain1"), S("Find &Again"), S("Find the same text again"), S("Ctrl+F3"),
         [this] { FindAgain1Click(); })
      ->setEnabled(false);
  addCmd(SearchMenu, S("Replace1"), S("&Replace"), S("Replace text in the document"), S("Ctrl+R"),
         [this] { Replace1Click(); });

  InsertMenu = bar->addMenu(S("&Insert"));
  UserMenu = bar->addMenu(S("&User"));
  UserMenu->setObjectName(S("UserMenu"));

  WizardsMenu = bar->addMenu(S("Wi&zards"));
  addLater(WizardsMenu, S("BodyWizard1"), S("&Body Wizard"), S("Build the BODY tag"));
  addLater(WizardsMenu, S("ClientSideImageMapWizard1"), S("Client Side Image &Map Wizard"),
           S("Build a client side image map"));
  addLater(WizardsMenu, S("FormsWizard1"), S("&Forms Wizard"), S("Build a form"));
  addLater(WizardsMenu, S("HomePageWizard1"), S("&Home Page Wizard"), S("Build a home page"));
  addLater(WizardsMenu, S("ImageWizard1"), S("&Image Wizard"), S("Browse images and insert one"));
  addLater(WizardsMenu, S("JavaWizard1"), S("&Java Wizard"), S("Insert a Java applet"));
  addLater(WizardsMenu, S("TableWizard1"), S("&Table Wizard"), S("Build a table"));
  addLater(WizardsMenu, S("URLWizard1"), S("&URL Wizard"), S("Build a link"));
  addLater(WizardsMenu, S("URLLibrary1"), S("URL &Library"), S("Pick a link from the URL library"));
  WizardsMenu->addSeparator();
  QMenu *shortcuts = WizardsMenu->addMenu(qv::submenuCaption(S("Shortcuts")));
  WizardsMenu->addSeparator();
  addLater(WizardsMenu, S("NetscapeExtensions1"), S("&Netscape Extensions ..."), QString())->setVisible(false);
  addLater(WizardsMenu, S("InternetExplorerExtensions1"), S("Internet &Explorer Extensions ..."),
           S("Write browser extension elements"));
  addLater(WizardsMenu, S("HTML3Extensions1"), S("HTML &3 Extensions ..."), QString())->setVisible(false);

  ToolsMenu = bar->addMenu(S("&Tools"));
  addLater(ToolsMenu, S("ColorChooser1"), S("&Color Chooser ..."), S("Pick a colour"), S("F7"));
  addLater(ToolsMenu, S("HTMLTagsChooser1"), S("HTML &Tags Chooser"), S("Pick any HTML tag"), S("F3"));
  addLater(ToolsMenu, S("PlugIns1"), S("&Plug Ins .."), S("Insert tag snippets from plug-in files"), S("F10"));
  ToolsMenu->addSeparator();
  addCmd(ToolsMenu, S("ConvertHTMLtoText1"), S("Convert HTML to Te&xt ..."), S("Remove every tag from the document"),
         {}, [this] { ConvertHtmlToText(); });
  addCmd(ToolsMenu, S("GrabURLs1"), S("Grab &URLs"), S("Collect the links of the document"), {},
         [this] { GrabDocumentURLs(); });
  addLater(ToolsMenu, S("ImportURLsfromNetscape1"), S("&Import URLs from Netscape"),
           S("Import browser bookmarks into the URL library"));
  addLater(ToolsMenu, S("FileTools1"), S("Quorvane &File Tools"), QString())->setVisible(false);
  ToolsMenu->addSeparator();
  addLater(ToolsMenu, S("DisplayNotePad1"), S("Display &Note Pad"), S("Show the note pad"), S("F5"));
  ToolsMenu->addSeparator();
  addLater(ToolsMenu, S("DefineMacros1"), S("Define &Macros ..."), S("Define text macros"));
  addLater(ToolsMenu, S("ExpandMacrosNow1"), S("&Expand Macros Now !"), S("Expand the macros in the document"));
  ToolsMenu->addSeparator();
  QMenu *setBm = ToolsMenu->addMenu(S("&Set Bookmark"));
  QMenu *gotoBm = ToolsMenu->addMenu(S("&Goto Bookmark"));
  for (int n = 1; n <= 9; ++n)
    addCmd(setBm, S("SetBookmark%1").arg(n), S("&%1").arg(n), S("Set bookmark %1 at the caret").arg(n),
           S("Ctrl+F%1").arg(n), [this, n] { SetBookmark(n); });
  for (int n = 1; n <= 9; ++n)
    addCmd(gotoBm, S("GotoBookmark%1").arg(n), S("&%1").arg(n), S("Go to bookmark %1").arg(n),
           S("Ctrl+Shift+F%1").arg(n), [this, n] { GotoBookmark(n); });
  ToolsMenu->addSeparator();
  addCmd(ToolsMenu, S("ImageTools1"), S("&Quorvane Image Tools ..."), S("Run the image tools"), {},
         [this] { ImageTools1Click(); });

  ViewMenu = bar->addMenu(S("&View"));
  QAction *smart = addCmd(ViewMenu, S("SmartTabs1"), S("&Auto Indent"), S("Indent new lines like the one above"),
                          {}, [this] { SmartTabs1Click(); });
  smart->setCheckable(true);
  QAction *wrap =
      addCmd(ViewMenu, S("WordWrap1"), S("&WordWrap"), S("Wrap long lines at the window's edge"), {},
             [this] { WordWrap1Click(); });
  wrap->setCheckable(true);
  wrap->setChecked(true);
  ViewMenu->addSeparator();
  for (int i = 0; i < 7; ++i) {
    if (i == 6)
      ViewMenu->addSeparator();
    const ToolbarRow &r = kToolbarRows[i];
    QAction *a = addCmd(ViewMenu, S(r.menuName), S(r.caption), S("Show or hide the ") + QString(S(r.caption)).remove(u'&'),
                        {}, [this, i] { applyToolbarVisibility(i, Action(S(kToolbarRows[i].menuName))->isChecked()); });
    a->setCheckable(true);
    a->setChecked(r.def);
  }

  OptionsMenu = bar->addMenu(S("&Options"));
  addLater(OptionsMenu, S("ApplicationOptions1"), S("&Application Options ..."), S("Change the program's settings"));
  addLater(OptionsMenu, S("SetEditorProperties1"), S("Set Editor &Properties ..."), S("Change the editor's colours"));
  addLater(OptionsMenu, S("ConfigSpellCheck1"), S("&Config Spell Check ..."), S("Set up the spelling checker"));

  WindowMenu = bar->addMenu(S("&Window"));
  addCmd(WindowMenu, S("WindowTile1"), S("&Tile"), S("Tile the document windows"), {},
         [this] { mdiArea->tileSubWindows(); });
  addCmd(WindowMenu, S("WindowCascade1"), S("&Cascade"), S("Cascade the document windows"), {},
         [this] { mdiArea->cascadeSubWindows(); });
  addCmd(WindowMenu, S("WindowArrange1"), S("&Arrange All"), S("Arrange the minimised windows"), {}, [this] {
    // Minimised windows line up along the bottom of the workspace.
    int x = 0;
    const int y = mdiArea->viewport()->height();
    for (QMdiSubWindow *w : mdiArea->subWindowList())
      if (w->isMinimized()) {
        w->move(x, y - w->height());
        x += w->width();
      }
  });
  connect(WindowMenu, &QMenu::aboutToShow, this, &TmdiMain::rebuildWindowMenu);

  HelpMenu = bar->addMenu(S("&Help"));
  addCmd(HelpMenu, S("HelpContents1"), S("&Contents"), S("Show the help contents"), S("F1"),
         [this] { HelpContents(); });
  addCmd(HelpMenu, S("HelpSearch1"), S("&Search for Help On..."), S("Search the help"), {},
         [this] { HelpSearch(); });
  addCmd(HelpMenu, S("HTMLPrimer1"), S("HTML &Primer"), S("A short introduction to HTML"), {},
         [this] { HelpPrimer(); });
  addCmd(HelpMenu, S("HelpHowToUse1"), S("&How to Use Help"), S("How to use the help window"), {},
         [this] { HelpHowTo(); });
  HelpMenu->addSeparator();
  addCmd(HelpMenu, S("HelpAbout1"), S("&About..."), S("Program information"), S("Shift+F1"),
         [this] { About1Click(); });

  // The catalogue: Insert menu, Wizards > Shortcuts, and the toolbar-only
  // buttons (added in buildToolbars).
  QHash<QString, QMenu *> menus;
  menus.insert(S("Insert"), InsertMenu);
  menus.insert(S("Wizards/Shortcuts"), shortcuts);
  for (const qv::TagCommand &cmd : qv::tagCatalogue()) {
    const QString path = S(cmd.menuPath);
    if (path.isEmpty())
      continue;
    QMenu *menu = menus.value(path);
    if (!menu) {
      const int slash = path.lastIndexOf(u'/');
      QMenu *parentMenu = menus.value(path.left(slash));
      menu = parentMenu->addMenu(qv::submenuCaption(path.mid(slash + 1)));
      menus.insert(path, menu);
    }
    const QString hint = S(cmd.hint);
    if (cmd.kind == qv::TagKind::Command) {
      const QString id = S(cmd.command);
      if (id == S("textfile"))
        addCmd(menu, S(cmd.name), S(cmd.caption), hint, S(cmd.shortcut), [this] { InsertFile1Click(); });
      else
        addLater(menu, S(cmd.name), S(cmd.caption), hint, S(cmd.shortcut));
      continue;
    }
    const qv::TagCommand *p = &cmd;
    addCmd(menu, S(cmd.name), S(cmd.caption), hint, S(cmd.shortcut), [this, p] { RunCatalogueEntry(*p); });
  }
}

void TmdiMain::buildToolbars() {
  auto makeBar = [this](const QString &name, const QString &title) {
    QToolBar *tb = addToolBar(title);
    tb->setObjectName(name);
    tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return tb;
  };
  SpeedBar = makeBar(S("SpeedBar"), S("Edit"));
  Tagsbar = makeBar(S("Tagsbar"), S("Tags"));
  FormattingBar = makeBar(S("FormattingBar"), S("Formatting"));
  addToolBarBreak();
  ListToolBar = makeBar(S("ListToolBar"), S("Lists"));
  TableToolBar = makeBar(S("TableToolBar"), S("Tables"));
  FormToolBar = makeBar(S("FormToolBar"), S("Forms"));

  // A toolbar button running the same command as a menu item; it follows
  // the item's enabled state.
  auto mirror = [this](QToolBar *tb, const QString &name, const QString &label, const QString &hint,
                       QAction *target) {
    auto *a = new QAction(label, this);
    a->setObjectName(name);
    a->setToolTip(hint);
    a->setStatusTip(hint);
    a->setEnabled(target->isEnabled());
    connect(a, &QAction::triggered, target, &QAction::trigger);
    connect(target, &QAction::changed, a, [a, target] { a->setEnabled(target->isEnabled()); });
    tb->addAction(a);
    m_actions.insert(name, a);
    return a;
  };
  struct EditButton {
    const char *name, *label, *hint, *target;
  };
  static const EditButton editButtons[] = {
      {"btnNew", "New", "New Document", "FileNew1"},
      {"btnNewTemplate", "Tpl", "New from Template", "NewfromTemplate1"},
      {"btnHomePage", "Home", "Home Page Wizard", "NewHomePage1"},
      {"btnOpen", "Open", "Open an Existing Document", "FileOpen1"},
      {"btnProject", "Proj", "Open the Project Window", "OpenProjectWindow1"},
      {"btnSave", "Save", "Save Current Document", "FileSave1"},
      {"btnPrint", "Print", "Print Current Document", "FilePrint1"},
      {"btnPreview", "View", "Preview HTML", "WebPreview1"},
      {"btnUndo", "Undo", "Undo Last Action", "EditUndo1"},
      {"btnCut", "Cut", "Cut Selected Text", "EditCut1"},
      {"btnCopy", "Copy", "Copy Selected Text", "EditCopy1"},
      {"btnPaste", "Paste", "Paste Contents of Clipboard", "EditPaste1"},
      {"btnTile", "Tile", "Tile Windows", "WindowTile1"},
      {"btnCascade", "Casc", "Cascade Windows", "WindowCascade1"},
      {"btnArrange", "Icons", "Arrange Icons", "WindowArrange1"},
  };
  for (const EditButton &b : editButtons)
    mirror(SpeedBar, S(b.name), S(b.label), S(b.hint), Action(S(b.target)));
  SpeedBar->addSeparator();
  // Toggles in the order Edit, Tags, Formatting, List, Table, Forms.
  for (int i : {0, 1, 2, 5, 3, 4}) {
    const ToolbarRow &r = kToolbarRows[i];
    auto *a = new QAction(S(r.buttonLabel), this);
    a->setObjectName(S(r.buttonName));
    a->setToolTip(S(r.buttonHint));
    a->setStatusTip(S(r.buttonHint));
    a->setCheckable(true);
    a->setChecked(r.def);
    connect(a, &QAction::triggered, this, [this, i] { ToggleToolbar(i); });
    SpeedBar->addAction(a);
    m_actions.insert(a->objectName(), a);
  }
  SpeedBar->addSeparator();
  mirror(SpeedBar, S("btnHelp"), S("Help"), S("Help Contents"), Action(S("HelpContents1")));

  QHash<QString, QToolBar *> bars = {{S("Tags"), Tagsbar},
                                     {S("Formatting"), FormattingBar},
                                     {S("Lists"), ListToolBar},
                                     {S("Tables"), TableToolBar},
                                     {S("Forms"), FormToolBar}};
  static const QHash<QString, QString> commandTargets = {
      {S("formswizard"), S("FormsWizard1")},    {S("tablewizard"), S("TableWizard1")},
      {S("colorchooser"), S("ColorChooser1")},  {S("tagschooser"), S("HTMLTagsChooser1")},
      {S("plugins"), S("PlugIns1")},            {S("graburls"), S("GrabURLs1")},
      {S("notepad"), S("DisplayNotePad1")},
  };
  int n = 0;
  for (const qv::TagCommand &cmd : qv::tagCatalogue()) {
    if (!*cmd.toolbar)
      continue;
    QToolBar *tb = bars.value(S(cmd.toolbar));
    QAction *target = *cmd.menuPath ? Action(S(cmd.name)) : Action(commandTargets.value(S(cmd.command)));
    const QString name = *cmd.menuPath ? S("tb_") + S(cmd.name) : S(cmd.name);
    mirror(tb, name, S(cmd.label), S(cmd.hint), target);
    ++n;
  }
}

void TmdiMain::buildStatusBar() {
  auto *bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("Panel1"));
  bar->setSizeGripEnabled(true);
  setStatusBar(bar);
  Panel1 = bar;
  auto panel = [bar](const QString &name, const QString &hint, int stretch) {
    auto *l = new QLabel(bar);
    l->setTextFormat(Qt::PlainText); // panels show tags and paths literally
    l->setObjectName(name);
    l->setToolTip(hint);
    l->setStatusTip(hint);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    bar->addWidget(l, stretch);
    return l;
  };
  StatusLine = panel(QStringLiteral("StatusLine"), QString(), 4);
  StatusLine->setText(QStringLiteral("Ready ..."));
  StatusLine->setMinimumWidth(200);
  pnlMode = panel(QStringLiteral("pnlMode"), QStringLiteral("Current Editing Mode"), 0);
  pnlPos = panel(QStringLiteral("pnlPos"), QStringLiteral("Current Position"), 0);
  pnlSize = panel(QStringLiteral("pnlSize"), QStringLiteral("Files Size in Bytes"), 0);
  pnlApp = panel(QStringLiteral("pnlApp"), QStringLiteral("Your User Name"), 0);
  pnlTag = panel(QStringLiteral("pnlTag"), QStringLiteral("Last Tag inserted - to reuse press \"F4\""), 2);
  pnlMode->setMinimumWidth(70);
  pnlPos->setMinimumWidth(60);
  pnlSize->setMinimumWidth(100);
}

bool TmdiMain::event(QEvent *e) {
  if (e->type() == QEvent::StatusTip) {
    ShowHint(static_cast<QStatusTipEvent *>(e)->tip());
    return true;
  }
  return QMainWindow::event(e);
}

void TmdiMain::ShowHint(const QString &hint) { StatusLine->setText(hint); }

void TmdiMain::resizeEvent(QResizeEvent *e) {
  QMainWindow::resizeEvent(e);
  AdjustControls();
}

void TmdiMain::AdjustControls() {
  // The last-tag panel takes the rest of the bar; the status bar's layout
  // gives it its stretch, so only a relayout is needed here.
  if (pnlTag)
    pnlTag->updateGeometry();
}

void TmdiMain::rebuildWindowMenu() {
  for (QAction *a : m_windowListActions) {
    WindowMenu->removeAction(a);
    a->deleteLater();
  }
  m_windowListActions.clear();
  const QList<TfHTML *> docs = Documents();
  if (docs.isEmpty())
    return;
  m_windowListActions << WindowMenu->addSeparator();
  TfHTML *active = ActiveDocument();
  int i = 1;
  for (TfHTML *d : docs) {
    QString caption = d->Caption();
    caption.replace(u'&', QStringLiteral("&&"));
    QAction *a = WindowMenu->addAction(i < 10 ? QStringLiteral("&%1 %2").arg(i).arg(caption) : caption);
    a->setCheckable(true);
    a->setChecked(d == active);
    QPointer<TfHTML> p(d);
    connect(a, &QAction::triggered, this, [this, p] {
      if (p)
        mdiArea->setActiveSubWindow(p);
    });
    m_windowListActions << a;
    ++i;
  }
}

// ---------------------------------------------------------------------------
// Status line and errors

void TmdiMain::AppException(const QString &message) {
  Q_UNUSED(message);
  StatusMessage(QStringLiteral("An Internal Error was detected and corrected."));
  QApplication::beep();
}

void TmdiMain::ShowStatus() {
  TfHTML *doc = ActiveDocument();
  if (!doc)
    return;
  int col = 0;
  const int line = doc->txtHTML->GetCaretPosition(col);
  pnlPos->setText(QStringLiteral("%1:%2").arg(line).arg(col));
  pnlSize->setText(QStringLiteral("Bytes: %1").arg(doc->txtHTML->ByteCount()));
  pnlMode->setText(doc->txtHTML->InsertMode() ? QStringLiteral("Insert") : QStringLiteral("Overwrite"));
  pnlApp->setText(CurrentUserName);
  pnlPos->repaint();
}

// ---------------------------------------------------------------------------
// Start-up and settings

QString TmdiMain::objectsDir() const { return qv::dataDir() + QStringLiteral("/Objects"); }

QString TmdiMain::userSetting(const QString &key) {
  QString def;
  if (key == QLatin1String("User Name")) {
    def = qEnvironmentVariable("USER");
    if (def.isEmpty())
      def = QStringLiteral("webmaster");
  } else if (key == QLatin1String("Home Page")) {
    def = QStringLiteral("http://");
  }
  return IniControl->ReadString(QStringLiteral("Application Header"), key, def);
}

void TmdiMain::showEvent(QShowEvent *e) {
  QMainWindow::showEvent(e);
  if (m_started)
    return;
  m_started = true;
  Guarded([this] { GetCommandLine(); });
}

void TmdiMain::GetCommandLine() {
  HelpFile = qv::dataDir() + QStringLiteral("/help/quorvane.html");
  CurrentUserName = userSetting(QStringLiteral("User Name"));
  {
    TfrmTitle title(this);
    qv::execModal(&title);
  }
  LoadIniSettings();
  if (IniControl->ReadBool(QStringLiteral("System"), QStringLiteral("Open Template"), true))
    FileNew();
  for (const QString &arg : std::as_const(m_commandLine)) {
    StatusMessage(QStringLiteral("Opening File : ") + arg + QStringLiteral(" ..."));
    Guarded([&] { OpenDocument(arg); });
    StatusMessage(QStringLiteral("Ready ..."));
  }
  AdjustControls();
  if (IniControl->ReadBool(QStringLiteral("Start Options"), QStringLiteral("Tips"), true))
    DisplayTips();
  QString dir = IniControl->ReadString(kAppOptions, QStringLiteral("Startup Directory"), qv::dataDir() + u'/');
  if (dir.size() > 1 && (dir.endsWith(u'/') || dir.endsWith(u'\\')))
    dir.chop(1);
  if (!dir.isEmpty() && QFileInfo(dir).isDir())
    QDir::setCurrent(dir);
  const QString objects = objectsDir();
  if (QFileInfo::exists(objects))
    return;
  if (!QDir().mkpath(objects))
    throw EQvError(QStringLiteral("Unable to create the Objects directory ") + objects);
  const QString para = QStringLiteral("\n\n");
  const QString text = QStringLiteral("Quorvane now allows you to save ") +
                       QStringLiteral("commonly used text into an Object Repository.") + para +
                       QStringLiteral("The directory \"") + objects + QStringLiteral("\"") +
                       QStringLiteral(" has been created for you to ") +
                       QStringLiteral("place any of these text files into.  ") + para +
                       QStringLiteral("Feel free to create any subdirectories under ") +
                       QStringLiteral("this directory to assist in arranging your text ") + QStringLiteral("objects.") +
                       para + QStringLiteral("NOTE.  Use the \"Insert - Objects\" ") +
                       QStringLiteral("menu option to access this new feature.");
  qv::prompter().info(this, QStringLiteral("OBJECT REPOSITORY INFORMATION"), text);
}

void TmdiMain::DisplayTips() {
  // The tip-of-the-day window comes with the notepad and tips part of the
  // program; until it exists there is nothing to show.
}

void TmdiMain::LoadIniSettings() {
  StatusMessage(QStringLiteral("Retrieving Application Settings ..."));
  pnlApp->setText(userSetting(QStringLiteral("User Name")));
  LoadWindowPlacement();
  LoadToolbarSettings();
  RecentFiles.clear();
  for (int i = 0; i < 4; ++i)
    RecentFiles << IniControl->ReadString(QStringLiteral("MRU"), QString::number(i), QString());
  MRUDisplay();
  StatusMessage(QStringLiteral("Ready ..."));
}

void TmdiMain::doIniSettings() {
  StatusMessage(QStringLiteral("Writing Application Settings ..."));
  const QString header = QStringLiteral("Application Header");
  IniControl->WriteString(header, QStringLiteral("Programe Name"), QString::fromUtf8(kAppTitle));
  IniControl->WriteString(header, QStringLiteral("Version"), QStringLiteral("Version 3.0.0"));
  IniControl->WriteString(header, QStringLiteral("Author"), QString::fromUtf8(kAuthor));
  SaveWindowPlacement();
  SaveToolbarSettings();
  StatusMessage(QStringLiteral("Ready ..."));
}

void TmdiMain::LoadWindowPlacement() {
  const int state = IniControl->ReadInteger(kAppOptions, QStringLiteral("MDI State"), 1);
  if (state != 0) {
    setWindowState(Qt::WindowMaximized);
    return;
  }
  setWindowState(Qt::WindowNoState);
  const int left = IniControl->ReadInteger(kAppOptions, QStringLiteral("MDI Left"), 1);
  const int top = IniControl->ReadInteger(kAppOptions, QStringLiteral("MDI Top"), 1);
  const int height = IniControl->ReadInteger(kAppOptions, QStringLiteral("MDI Height"), 480);
  const int width = IniControl->ReadInteger(kAppOptions, QStringLiteral("MDI Width"), 640);
  move(left, top);
  resize(qMax(width, 100), qMax(height, 100));
}

void TmdiMain::SaveWindowPlacement() {
  int code = 0;
  if (windowState() & Qt::WindowMinimized)
    code = 1;
  else if (windowState() & Qt::WindowMaximized)
    code = 2;
  IniControl->WriteInteger(kAppOptions, QStringLiteral("MDI State"), code);
  if (code == 0) {
    IniControl->WriteInteger(kAppOptions, QStringLiteral("MDI Width"), width());
    IniControl->WriteInteger(kAppOptions, QStringLiteral("MDI Height"), height());
    IniControl->WriteInteger(kAppOptions, QStringLiteral("MDI Top"), y());
    IniControl->WriteInteger(kAppOptions, QStringLiteral("MDI Left"), x());
  }
}

void TmdiMain::LoadToolbarSettings() {
  // Docking positions first: restoring them also restores visibility, which
  // the settings below then decide.
  QSettings positions(qv::configFile(QStringLiteral("quor32tb.ini")), QSettings::IniFormat);
  const QByteArray state = positions.value(QStringLiteral("Toolbars/State")).toByteArray();
  if (!state.isEmpty())
    restoreState(state);
  for (int i : {6, 0, 5, 1, 2, 3, 4}) {
    const ToolbarRow &r = kToolbarRows[i];
    const bool on = IniControl->ReadBool(kAppOptions, QString::fromUtf8(r.key), r.def);
    Action(QString::fromUtf8(r.menuName))->setChecked(on);
    applyToolbarVisibility(i, on);
  }
}

void TmdiMain::SaveToolbarSettings() {
  for (const ToolbarRow &r : kToolbarRows)
    IniControl->WriteBool(kAppOptions, QString::fromUtf8(r.key), Action(QString::fromUtf8(r.menuName))->isChecked());
  QSettings positions(qv::configFile(QStringLiteral("quor32tb.ini")), QSettings::IniFormat);
  positions.setValue(QStringLiteral("Toolbars/State"), saveState());
  positions.sync();
}

void TmdiMain::applyToolbarVisibility(int index, bool visible) {
  QWidget *target = nullptr;
  switch (index) {
  case 0: target = SpeedBar; break;
  case 1: target = Tagsbar; break;
  case 2: target = FormattingBar; break;
  case 3: target = TableToolBar; break;
  case 4: target = FormToolBar; break;
  case 5: target = ListToolBar; break;
  default: target = TabSet1; break;
  }
  target->setVisible(visible);
  if (*kToolbarRows[index].buttonName)
    Action(QString::fromUtf8(kToolbarRows[index].buttonName))->setChecked(visible);
}

void TmdiMain::ToggleToolbar(int index) {
  QAction *menuItem = Action(QString::fromUtf8(kToolbarRows[index].menuName));
  menuItem->setChecked(!menuItem->isChecked());
  applyToolbarVisibility(index, menuItem->isChecked());
}

// ---------------------------------------------------------------------------
// Recent files and tabs

void TmdiMain::MRUUpdate(const QString &name) {
  for (int i = 0; i < RecentFiles.size() - 1;) {
    if (RecentFiles[i] == name)
      RecentFiles.removeAt(i);
    else
      ++i;
  }
  while (RecentFiles.size() > 3)
    RecentFiles.removeLast();
  while (RecentFiles.size() < 3)
    RecentFiles.append(QString());
  RecentFiles.insert(0, name);
}

void TmdiMain::MRUDisplay() {
  for (int i = 0; i < 4; ++i) {
    QAction *a = Action(QStringLiteral("MRU%1").arg(i + 1));
    QString entry = RecentFiles.value(i);
    QString shown = entry;
    shown.replace(u'&', QStringLiteral("&&"));
    a->setText(QStringLiteral("&%1 ").arg(i + 1) + shown);
    a->setVisible(!entry.isEmpty());
  }
  Action(QStringLiteral("MRUSeparator"))->setVisible(!RecentFiles.value(0).isEmpty());
}

void TmdiMain::MRUOpenChild(int slot) {
  const QString entry = RecentFiles.value(slot);
  if (entry.isEmpty())
    return;
  StatusMessage(QStringLiteral("Opening File : ") + entry + QStringLiteral(" ..."));
  OpenDocument(entry);
  StatusMessage(QStringLiteral("Ready ..."));
}

// Tabs show the document captions exactly; paths keep their case.
void TmdiMain::TabsUpdate(const QString &name) {
  for (int i = 0; i < TabSet1->count(); ++i)
    if (TabSet1->tabText(i) == name)
      return;
  TabSet1->addTab(name);
}

void TmdiMain::TabsRefresh() {
  while (TabSet1->count() > 0)
    TabSet1->removeTab(TabSet1->count() - 1);
  for (TfHTML *d : Documents())
    TabSet1->addTab(d->Caption());
  if (TfHTML *d = ActiveDocument())
    SelectTabName(d->Caption());
}

void TmdiMain::SelectTabName(const QString &name) {
  for (int i = TabSet1->count() - 1; i >= 0; --i)
    if (TabSet1->tabText(i) == name) {
      TabSet1->setCurrentIndex(i);
      return;
    }
}

void TmdiMain::RemovefromTabs(const QString &name) {
  for (int i = TabSet1->count() - 1; i >= 0; --i)
    if (TabSet1->tabText(i) == name) {
      TabSet1->removeTab(i);
      return;
    }
}

void TmdiMain::DisplayTabName() {
  if (TabSet1->count() == 0 || TabSet1->currentIndex() < 0)
    return;
  const QString name = TabSet1->tabText(TabSet1->currentIndex());
  for (TfHTML *d : Documents())
    if (d->Caption() == name)
      mdiArea->setActiveSubWindow(d);
}

// ---------------------------------------------------------------------------
// Documents in the workspace

TfHTML *TmdiMain::ActiveDocument() const { return qobject_cast<TfHTML *>(mdiArea->activeSubWindow()); }

QList<TfHTML *> TmdiMain::Documents() const {
  QList<TfHTML *> docs;
  for (QMdiSubWindow *w : mdiArea->subWindowList(QMdiArea::CreationOrder))
    if (auto *d = qobject_cast<TfHTML *>(w))
      docs << d;
  return docs;
}

void TmdiMain::subWindowActivated(QMdiSubWindow *w) {
  if (auto *d = qobject_cast<TfHTML *>(w))
    SelectTabName(d->Caption());
  updateFindAgain();
}

void TmdiMain::updateFindAgain() {
  TfHTML *d = ActiveDocument();
  Action(QStringLiteral("FindAgain1"))->setEnabled(d && d->FindAgainEnabled);
}

bool TmdiMain::closeDocumentsQuery() {
  for (TfHTML *d : Documents())
    if (!d->FormQueryClose()) {
      // Windows that agreed before this one stay open: give them their tabs back.
      TabsRefresh();
      return false;
    }
  return true;
}

void TmdiMain::closeEvent(QCloseEvent *e) {
  if (!closeDocumentsQuery()) {
    e->ignore();
    return;
  }
  if (m_help)
    m_help->close();
  fURLGrab->close();
  FindDialog1->close();
  ReplaceDialog1->close();
  e->accept();
}

void TmdiMain::FileExit() {
  doIniSettings();
  for (int i = 0; i < 4; ++i)
    IniControl->WriteString(QStringLiteral("MRU"), QString::number(i), RecentFiles.value(i));
  close();
}

// ---------------------------------------------------------------------------
// Help, About, image tools

void TmdiMain::HelpContents() {
  if (!QFileInfo::exists(HelpFile)) {
    qv::prompter().error(this, QStringLiteral("Help"), QStringLiteral("Unable to find the help file ") + HelpFile + u'.');
    return;
  }
  if (!m_help)
    m_help = new qv::HelpViewer(this);
  m_help->showFile(HelpFile);
}

void TmdiMain::HelpSearch() {
  HelpContents();
  if (m_help)
    m_help->showSearch(HelpFile, QString());
}

void TmdiMain::HelpPrimer() {
  const QString saved = HelpFile;
  HelpFile = qv::dataDir() + QStringLiteral("/help/html.html");
  HelpContents();
  HelpFile = qv::dataDir() + QStringLiteral("/help/quorvane.html");
  Q_UNUSED(saved);
}

void TmdiMain::HelpHowTo() {
  const QString saved = HelpFile;
  HelpFile = qv::dataDir() + QStringLiteral("/help/usinghelp.html");
  HelpContents();
  HelpFile = saved;
}

void TmdiMain::About1Click() {
  TAboutBox box(this);
  box.ProductName->setText(QString::fromUtf8(kAppTitle));
  qv::execModal(&box);
}

void TmdiMain::ImageTools1Click() {
  const QFileInfo tool(qv::dataFile(QStringLiteral("quorimg")));
  if (!tool.isFile() || !tool.isExecutable())
    return;
  QProcess::startDetached(tool.absoluteFilePath(), {}, tool.absolutePath());
}
