#include "mdimain.h"

#include "aboutbox.h"
#include "application.h"
#include "bag.h"
#include "directories.h"
#include "helpviewer.h"
#include "html.h"
#include "icons.h"
#include "modal.h"
#include "prompter.h"
#include "registry.h"
#include "searchdialogs.h"
#include "textfileeditor.h"
#include "menurows.h"
#include "recovery.h"
#include "toolwindow.h"
#include "toolwindows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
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

// The program's own pictures live in this static library: registered before
// first use (outside any namespace, as the macro requires).
static void initAppArt() { Q_INIT_RESOURCE(quorvane); }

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

// The program's icon for all its windows: the installed one from the icon
// theme, else the copy built into the program.
QIcon programIcon() {
  static const bool once = (initAppArt(), true);
  Q_UNUSED(once);
  return QIcon::fromTheme(QStringLiteral("quorvane"), QIcon(QStringLiteral(":/app/quorvane.svg")));
}

} // namespace

TmdiMain *TmdiMain::instance() { return g_main; }

TmdiMain::TmdiMain(QWidget *parent) : QMainWindow(parent) {
  g_main = this;
  TQvApplication::SetErrorHandler([this](const QString &message) { AppException(message); });
  setObjectName(QStringLiteral("mdiMain"));
  setWindowTitle(QStringLiteral("Quorvane Pro HTML Editor"));
  QApplication::setWindowIcon(programIcon());
  setAcceptDrops(true);

  m_ini = new TQvRegistry(this);
  m_ini->SetApp(QStringLiteral("Quorvane HTML Editor Version 2"));
  m_ini->SetCompany(QStringLiteral("Quorvane"));
  m_ini->SetIniName(QStringLiteral("QUORVANE.INI"));
  m_ini->SetPreference(rpIni);
  m_ini->OpenStore();
  m_net = new TQvRegistry(this);
  m_net->SetApp(QStringLiteral("Netscape"));
  m_net->SetCompany(QStringLiteral("Netscape Corp"));
  m_net->SetIniName(QStringLiteral("netscape.ini"));
  m_net->SetPreference(rpIni);
  m_net->OpenStore();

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
  // Back from another program: the active document's file may have changed.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
      if (TfHTML *d = ActiveDocument())
        Guarded([d] { d->CheckDisk(); });
  });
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

  buildStatusBar();
  buildMenus();
  buildToolbars();
  bindShellCommands();
  // Every tool window, created once and hidden, binding its own commands.
  qv::RegisterToolWindows(*this);

  m_recovery = std::make_unique<TRecovery>();
  m_recoveryTimer = new QTimer(this);
  m_recoveryTimer->setInterval(5000);
  connect(m_recoveryTimer, &QTimer::timeout, this, [this] { Guarded([this] { RecoveryTick(); }); });
  m_recoveryTimer->start();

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
  m_recoveryTimer->stop();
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

void TmdiMain::Bind(const QString &actionName, std::function<void()> handler) {
  QAction *a = Action(actionName);
  if (!a || actionName.startsWith(QLatin1String("btn")) || actionName.startsWith(QLatin1String("tb_")))
    throw EQvError(QStringLiteral("No menu command is named \"%1\"").arg(actionName));
  if (m_bound.contains(actionName))
    throw EQvError(QStringLiteral("The menu command \"%1\" is bound twice").arg(actionName));
  m_bound.insert(actionName);
  connect(a, &QAction::triggered, this, [this, h = std::move(handler)] { Guarded(h); });
  // Toolbar buttons and aliases mirror the action's enabled state.
  a->setEnabled(true);
}

void TmdiMain::SettingsChanged() {
  CurrentUserName = userSetting(QStringLiteral("User Name"));
  pnlApp->setText(CurrentUserName);
}

QMenu *TmdiMain::Menu(const QString &name) { return menuBar()->findChild<QMenu *>(name + QStringLiteral("Menu")); }

bool TmdiMain::RunCommand(const QString &actionName) {
  QAction *a = Action(actionName);
  if (!a || !m_bound.contains(actionName) || !a->isEnabled())
    return false;
  a->trigger();
  return true;
}

TQvTextFileEditor *TmdiMain::ActiveEditor() {
  TfHTML *d = ActiveDocument();
  return d ? d->txtHTML : nullptr;
}

QString TmdiMain::ActiveDocumentPath() {
  TfHTML *d = ActiveDocument();
  return d && !d->IsUnsaved() ? d->Caption() : QString();
}

QList<TQvHostDocument> TmdiMain::Documents() {
  QList<TQvHostDocument> docs;
  for (TfHTML *d : DocumentWindows())
    docs << TQvHostDocument{d->Caption(), d->IsUnsaved() ? QString() : d->Caption(), d->txtHTML};
  return docs;
}

void TmdiMain::ShowHelp(const QString &topic) {
  const QString saved = HelpFile;
  HelpFile = qv::dataDir() + QStringLiteral("/help/") + topic;
  HelpContents();
  HelpFile = saved;
}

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

QAction *TmdiMain::addMenuAction(QMenu *menu, const QString &name, const QString &caption, const QString &hint,
                                 const QString &shortcut, const QString &icon) {
  auto *a = new QAction(caption, this);
  a->setObjectName(name);
  a->setIcon(qv::themeIcon(icon));
  a->setStatusTip(hint);
  registerShortcut(a, shortcut);
  if (menu)
    menu->addAction(a);
  // Disabled until a handler is bound to the name.
  a->setEnabled(false);
  m_actions.insert(name, a);
  return a;
}

// A toolbar button or alias item running another action, with its icon; it
// follows that action's enabled state.
QAction *TmdiMain::mirror(QToolBar *tb, const QString &name, const QString &label, const QString &hint,
                          QAction *target) {
  auto *a = new QAction(target->icon(), label, this);
  a->setObjectName(name);
  a->setToolTip(hint);
  a->setStatusTip(hint);
  a->setEnabled(target->isEnabled());
  connect(a, &QAction::triggered, target, &QAction::trigger);
  connect(target, &QAction::changed, a, [a, target] { a->setEnabled(target->isEnabled()); });
  if (tb)
    tb->addAction(a);
  m_actions.insert(name, a);
  return a;
}

void TmdiMain::buildMenus() {
  QMenuBar *bar = menuBar();
  QHash<QString, QMenu *> menus;
  for (const qv::TopMenu &t : qv::topMenus()) {
    QMenu *m = bar->addMenu(S(t.caption));
    m->setObjectName(S(t.name) + S("Menu"));
    menus.insert(S(t.name), m);
  }
  FileMenu = menus.value(S("File"));
  EditMenu = menus.value(S("Edit"));
  SearchMenu = menus.value(S("Search"));
  InsertMenu = menus.value(S("Insert"));
  UserMenu = menus.value(S("User"));
  WizardsMenu = menus.value(S("Wizards"));
  ToolsMenu = menus.value(S("Tools"));
  ViewMenu = menus.value(S("View"));
  OptionsMenu = menus.value(S("Options"));
  WindowMenu = menus.value(S("Window"));
  HelpMenu = menus.value(S("Help"));

  // The catalogue's items of one menu path, submenus made on the way.
  QList<const qv::TagCommand *> aliases;
  auto addCatalogue = [&](const QString &root) {
    for (const qv::TagCommand &cmd : qv::tagCatalogue()) {
      const QString path = S(cmd.menuPath);
      if (path != root && !path.startsWith(root + u'/'))
        continue;
      QMenu *menu = menus.value(path);
      if (!menu) {
        const int slash = path.lastIndexOf(u'/');
        menu = menus.value(path.left(slash))->addMenu(qv::submenuCaption(path.mid(slash + 1)));
        menus.insert(path, menu);
      }
      QAction *a = addMenuAction(menu, S(cmd.name), S(cmd.caption), S(cmd.hint), S(cmd.shortcut), S(cmd.icon));
      if (cmd.kind != qv::TagKind::Command) {
        const qv::TagCommand *p = &cmd;
        m_bound.insert(a->objectName());
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, p] { Guarded([this, p] { RunCatalogueEntry(*p); }); });
      } else if (S(cmd.command) != S(cmd.name)) {
        aliases << &cmd; // mirrors another item once all items exist
      }
    }
  };

  for (const qv::MenuRow &r : qv::menuRows()) {
    const QString path = S(r.menuPath);
    QMenu *menu = menus.value(path);
    if (r.flags & qv::mrCatalogue) {
      addCatalogue(path);
      continue;
    }
    if (r.flags & qv::mrSeparator) {
      QAction *sep = menu->addSeparator();
      if (*r.name) {
        sep->setObjectName(S(r.name));
        sep->setVisible(!(r.flags & qv::mrHidden));
        m_actions.insert(S(r.name), sep);
      }
      continue;
    }
    if (r.flags & qv::mrSubmenu) {
      QMenu *sub = menu->addMenu(S(r.caption));
      sub->setObjectName(QString(S(r.name)).remove(u' ') + S("Menu"));
      sub->menuAction()->setStatusTip(S(r.hint));
      sub->menuAction()->setIcon(qv::themeIcon(S(r.icon)));
      menus.insert(path + u'/' + S(r.name), sub);
      continue;
    }
    QAction *a = addMenuAction((r.flags & qv::mrNoMenu) ? nullptr : menu, S(r.name), S(r.caption), S(r.hint),
                               S(r.shortcut), S(r.icon));
    if (r.flags & (qv::mrCheckable | qv::mrChecked)) {
      a->setCheckable(true);
      a->setChecked(r.flags & qv::mrChecked);
    }
    if (r.flags & qv::mrHidden)
      a->setVisible(false);
  }
  GotoMenu = menus.value(S("Edit/Goto"));
  for (const qv::TagCommand *cmd : std::as_const(aliases)) {
    QAction *item = Action(S(cmd->name));
    QAction *target = Action(S(cmd->command));
    Q_ASSERT(target);
    item->setEnabled(target->isEnabled());
    connect(item, &QAction::triggered, target, &QAction::trigger);
    connect(target, &QAction::changed, item, [item, target] { item->setEnabled(target->isEnabled()); });
    m_bound.insert(item->objectName());
  }
  connect(WindowMenu, &QMenu::aboutToShow, this, &TmdiMain::rebuildWindowMenu);
}

void TmdiMain::bindShellCommands() {
  auto bind = [this](const char *name, std::function<void()> f) { Bind(S(name), std::move(f)); };
  // A command on the active document's window; nothing without one.
  auto onDoc = [this](TfHTML::EditCommand c) {
    return [this, c] {
      if (TfHTML *d = ActiveDocument())
        d->Edit(c);
    };
  };
  bind("FileNew1", [this] { FileNew(); });
  bind("FileOpen1", [this] { FileOpen(); });
  bind("FileClose1", [this] { FileCloseChild(); });
  bind("CloseAll1", [this] { CloseAll1Click(); });
  bind("FileSave1", [this] { FileSave(); });
  bind("FileSaveAs1", [this] { FileSaveAs(); });
  bind("FilePrint1", [this] { FilePrint(); });
  bind("FilePrintSetup1", [this] { FilePrintSetup(); });
  for (int i = 0; i < 4; ++i) {
    Bind(S("MRU%1").arg(i + 1), [this, i] { MRUOpenChild(i); });
    Action(S("MRU%1").arg(i + 1))->setData(i);
  }
  bind("FileExit1", [this] { FileExit(); });
  bind("EditUndo1", onDoc(TfHTML::ecUndo));
  bind("EditRedo1", onDoc(TfHTML::ecRedo));
  bind("RepeatLastTag1", [this] { RepeatLastTag(); });
  bind("EditCut1", onDoc(TfHTML::ecCut));
  bind("EditCopy1", onDoc(TfHTML::ecCopy));
  bind("EditPaste1", onDoc(TfHTML::ecPaste));
  bind("EditDelete1", onDoc(TfHTML::ecDelete));
  bind("Clear1", [this] { Clear1Click(); });
  bind("Goto1Key", [this] { GotoMenu->popup(QCursor::pos()); });
  struct GotoRow {
    const char *name, *start, *end;
    bool fromTop;
    const char *message;
  };
  static const GotoRow gotoRows[] = {
      {"HeadSection1", "<HEAD", ">", true, "No HEAD Section Found !"},
      {"TitleDeclaration1", "<TITLE", ">", true, "No Document Title Found !"},
      {"BodyDeclaration1", "<BODY", ">", true, "No BODY Section Found !"},
      {"NextURL1", "<A HREF", "</A>", false, "End of Document Reached : No URLs Found !"},
      {"NextMailtoURL1", "<A HREF=\"Mail", "</A>", false, "End of Document Reached : No Mail URLs Found !"},
      {"NextTable1", "<Table", "</Table>", false, "End of Document Reached : No Tables Found !"},
      {"NextForm1", "<FORM", "</FORM>", false, "End of Document Reached : No Forms Found !"},
      {"NextImage1", "<IMG", ">", false, "End of Document Reached : No Images Found !"},
      {"NextJavaApplet1", "<APPLET", "</APPLET>", false, "End of Document Reached : No Java Applets Found !"},
      {"NextListItem1", "<LI", ">", false, "End of Document Reached : No More List Items Found !"},
      {"LastUpdatedSection1", "Last Updated", ">", false, "End of Document Reached : No Update Section Found !"},
  };
  for (const GotoRow &r : gotoRows)
    bind(r.name, [this, &r] {
      if (!SelectElement(S(r.start), S(r.end), r.fromTop))
        qv::prompter().info(this, S("Goto"), S(r.message));
    });
  bind("Find1", [this] { Find1Click(); });
  bind("FindAgain1", [this] { FindAgain1Click(); });
  bind("Replace1", [this] { Replace1Click(); });
  bind("InsertFile1", [this] { InsertFile1Click(); });
  bind("ConvertHTMLtoText1", [this] { ConvertHtmlToText(); });
  for (int n = 1; n <= 9; ++n) {
    Bind(S("SetBookmark%1").arg(n), [this, n] {
      if (TQvTextFileEditor *e = ActiveEditor())
        e->SetBookmark(n);
    });
    Bind(S("GotoBookmark%1").arg(n), [this, n] {
      if (TQvTextFileEditor *e = ActiveEditor())
        e->GotoBookmark(n);
    });
  }
  bind("ImageTools1", [this] { ImageTools1Click(); });
  bind("SmartTabs1", [this] { SmartTabs1Click(); });
  bind("WordWrap1", [this] { WordWrap1Click(); });
  bind("HTMLColouring1", [this] { HTMLColouring1Click(); });
  for (int i = 0; i < 7; ++i)
    Bind(S(kToolbarRows[i].menuName),
         [this, i] { applyToolbarVisibility(i, Action(S(kToolbarRows[i].menuName))->isChecked()); });
  bind("WindowTile1", [this] { mdiArea->tileSubWindows(); });
  bind("WindowCascade1", [this] { mdiArea->cascadeSubWindows(); });
  bind("WindowArrange1", [this] {
    // Minimised windows line up along the bottom of the workspace.
    int x = 0;
    const int y = mdiArea->viewport()->height();
    for (QMdiSubWindow *w : mdiArea->subWindowList())
      if (w->isMinimized()) {
        w->move(x, y - w->height());
        x += w->width();
      }
  });
  bind("HelpContents1", [this] { HelpContents(); });
  bind("HelpSearch1", [this] { HelpSearch(); });
  bind("HTMLPrimer1", [this] { HelpPrimer(); });
  bind("HelpHowToUse1", [this] { HelpHowTo(); });
  bind("HelpAbout1", [this] { About1Click(); });
  // Find Again waits for a successful search.
  Action(S("FindAgain1"))->setEnabled(false);
}

void TmdiMain::buildToolbars() {
  // The tag toolbars show their labels ("B", "H1", "Ctr"), which read as
  // icons already.
  auto makeBar = [this](const QString &name, const QString &title) {
    QToolBar *tb = addToolBar(title);
    tb->setObjectName(name);
    tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return tb;
  };
  SpeedBar = makeBar(S("SpeedBar"), S("Edit"));
  // The Edit toolbar shows its commands' icons, the label being the tooltip;
  // a button without an icon (the toolbar toggles) shows its label instead.
  SpeedBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  Tagsbar = makeBar(S("Tagsbar"), S("Tags"));
  FormattingBar = makeBar(S("FormattingBar"), S("Formatting"));
  addToolBarBreak();
  ListToolBar = makeBar(S("ListToolBar"), S("Lists"));
  TableToolBar = makeBar(S("TableToolBar"), S("Tables"));
  FormToolBar = makeBar(S("FormToolBar"), S("Forms"));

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
    connect(a, &QAction::triggered, this, [this, i] { Guarded([this, i] { ToggleToolbar(i); }); });
    SpeedBar->addAction(a);
    m_actions.insert(a->objectName(), a);
  }
  SpeedBar->addSeparator();
  mirror(SpeedBar, S("btnHelp"), S("Help"), S("Help Contents"), Action(S("HelpContents1")));

  const QHash<QString, QToolBar *> bars = {{S("Tags"), Tagsbar},
                                           {S("Formatting"), FormattingBar},
                                           {S("Lists"), ListToolBar},
                                           {S("Tables"), TableToolBar},
                                           {S("Forms"), FormToolBar}};
  for (const qv::TagCommand &cmd : qv::tagCatalogue()) {
    if (!*cmd.toolbar)
      continue;
    // A button of a menu item mirrors the item; a toolbar-only button runs
    // the command its row names.
    QAction *target = *cmd.menuPath ? Action(S(cmd.name)) : Action(S(cmd.command));
    const QString name = *cmd.menuPath ? S("tb_") + S(cmd.name) : S(cmd.name);
    mirror(bars.value(S(cmd.toolbar)), name, S(cmd.label), S(cmd.hint), target);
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
  const QList<TfHTML *> docs = DocumentWindows();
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
  return m_ini->ReadString(QStringLiteral("Application Header"), key, def);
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
  if (m_ini->ReadBool(QStringLiteral("System"), QStringLiteral("Open Template"), true))
    FileNew();
  for (const QString &arg : std::as_const(m_commandLine)) {
    StatusMessage(QStringLiteral("Opening File : ") + arg + QStringLiteral(" ..."));
    Guarded([&] { OpenDocumentWindow(arg); });
    StatusMessage(QStringLiteral("Ready ..."));
  }
  Guarded([this] { OfferRecovery(); });
  AdjustControls();
  if (m_ini->ReadBool(QStringLiteral("Start Options"), QStringLiteral("Tips"), true))
    DisplayTips();
  QString dir = m_ini->ReadString(kAppOptions, QStringLiteral("Startup Directory"), qv::dataDir() + u'/');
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
  // The tip window belongs to the aids; it shows when it has bound its command.
  RunCommand(QStringLiteral("TipOfTheDay1"));
}

void TmdiMain::LoadIniSettings() {
  StatusMessage(QStringLiteral("Retrieving Application Settings ..."));
  pnlApp->setText(userSetting(QStringLiteral("User Name")));
  LoadWindowPlacement();
  LoadToolbarSettings();
  {
    // HTML colouring is a preference of the document windows' section.
    TBag prefs;
    prefs.SetIniFile(QStringLiteral("quoropt.ini"));
    prefs.SetIniSect(QStringLiteral("Edit Window"));
    try {
      prefs.LoadFromIni();
      Action(QStringLiteral("HTMLColouring1"))->setChecked(prefs.GetItem(QStringLiteral("Edit_Colouring")) != QLatin1String("0"));
    } catch (const std::exception &) {
    }
  }
  RecentFiles.clear();
  for (int i = 0; i < 4; ++i)
    RecentFiles << m_ini->ReadString(QStringLiteral("MRU"), QString::number(i), QString());
  MRUDisplay();
  StatusMessage(QStringLiteral("Ready ..."));
}

void TmdiMain::doIniSettings() {
  StatusMessage(QStringLiteral("Writing Application Settings ..."));
  const QString header = QStringLiteral("Application Header");
  m_ini->WriteString(header, QStringLiteral("Programe Name"), QString::fromUtf8(kAppTitle));
  m_ini->WriteString(header, QStringLiteral("Version"), QStringLiteral("Version 3.0.0"));
  m_ini->WriteString(header, QStringLiteral("Author"), QString::fromUtf8(kAuthor));
  SaveWindowPlacement();
  SaveToolbarSettings();
  StatusMessage(QStringLiteral("Ready ..."));
}

void TmdiMain::LoadWindowPlacement() {
  const int state = m_ini->ReadInteger(kAppOptions, QStringLiteral("MDI State"), 1);
  if (state != 0) {
    setWindowState(Qt::WindowMaximized);
    return;
  }
  setWindowState(Qt::WindowNoState);
  const int left = m_ini->ReadInteger(kAppOptions, QStringLiteral("MDI Left"), 1);
  const int top = m_ini->ReadInteger(kAppOptions, QStringLiteral("MDI Top"), 1);
  const int height = m_ini->ReadInteger(kAppOptions, QStringLiteral("MDI Height"), 480);
  const int width = m_ini->ReadInteger(kAppOptions, QStringLiteral("MDI Width"), 640);
  move(left, top);
  resize(qMax(width, 100), qMax(height, 100));
}

void TmdiMain::SaveWindowPlacement() {
  int code = 0;
  if (windowState() & Qt::WindowMinimized)
    code = 1;
  else if (windowState() & Qt::WindowMaximized)
    code = 2;
  m_ini->WriteInteger(kAppOptions, QStringLiteral("MDI State"), code);
  if (code == 0) {
    m_ini->WriteInteger(kAppOptions, QStringLiteral("MDI Width"), width());
    m_ini->WriteInteger(kAppOptions, QStringLiteral("MDI Height"), height());
    m_ini->WriteInteger(kAppOptions, QStringLiteral("MDI Top"), y());
    m_ini->WriteInteger(kAppOptions, QStringLiteral("MDI Left"), x());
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
    const bool on = m_ini->ReadBool(kAppOptions, QString::fromUtf8(r.key), r.def);
    Action(QString::fromUtf8(r.menuName))->setChecked(on);
    applyToolbarVisibility(i, on);
  }
}

void TmdiMain::SaveToolbarSettings() {
  for (const ToolbarRow &r : kToolbarRows)
    m_ini->WriteBool(kAppOptions, QString::fromUtf8(r.key), Action(QString::fromUtf8(r.menuName))->isChecked());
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
  OpenDocumentWindow(entry);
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
  for (TfHTML *d : DocumentWindows())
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
  for (TfHTML *d : DocumentWindows())
    if (d->Caption() == name)
      mdiArea->setActiveSubWindow(d);
}

// ---------------------------------------------------------------------------
// Documents in the workspace

TfHTML *TmdiMain::ActiveDocument() const { return qobject_cast<TfHTML *>(mdiArea->activeSubWindow()); }

QList<TfHTML *> TmdiMain::DocumentWindows() const {
  QList<TfHTML *> docs;
  for (QMdiSubWindow *w : mdiArea->subWindowList(QMdiArea::CreationOrder))
    if (auto *d = qobject_cast<TfHTML *>(w))
      docs << d;
  return docs;
}

void TmdiMain::subWindowActivated(QMdiSubWindow *w) {
  if (auto *d = qobject_cast<TfHTML *>(w)) {
    SelectTabName(d->Caption());
    // Coming back to a document: another program may have changed its file.
    QPointer<TfHTML> p(d);
    QTimer::singleShot(0, this, [p] {
      if (p)
        TQvToolWindow::Guarded([p] { p->CheckDisk(); });
    });
  }
  updateFindAgain();
}

void TmdiMain::updateFindAgain() {
  TfHTML *d = ActiveDocument();
  Action(QStringLiteral("FindAgain1"))->setEnabled(d && d->FindAgainEnabled);
}

bool TmdiMain::closeDocumentsQuery() {
  for (TfHTML *d : DocumentWindows())
    if (!d->FormQueryClose()) {
      // Windows that agreed before this one stay open: give them their tabs back.
      TabsRefresh();
      return false;
    }
  return true;
}

// Files dropped from a file manager anywhere on the main window (the
// workspace, the tabs, the toolbars) open as documents.
void TmdiMain::dragEnterEvent(QDragEnterEvent *e) {
  if (!TfHTML::DroppedFiles(e->mimeData()).isEmpty())
    e->acceptProposedAction();
}

void TmdiMain::dropEvent(QDropEvent *e) {
  const QStringList files = TfHTML::DroppedFiles(e->mimeData());
  if (files.isEmpty())
    return;
  e->acceptProposedAction();
  OpenHandedFiles(files);
}

void TmdiMain::closeEvent(QCloseEvent *e) {
  if (!closeDocumentsQuery()) {
    e->ignore();
    return;
  }
  if (m_help)
    m_help->close();
  // Tool windows store their placement and data as the program ends.
  for (TQvToolWindow *w : findChildren<TQvToolWindow *>(Qt::FindDirectChildrenOnly))
    w->ProgramClosing();
  FindDialog1->close();
  ReplaceDialog1->close();
  // A normal end: no copy of unsaved work is left for the next start.
  m_recovery->End();
  e->accept();
}

void TmdiMain::FileExit() {
  doIniSettings();
  for (int i = 0; i < 4; ++i)
    m_ini->WriteString(QStringLiteral("MRU"), QString::number(i), RecentFiles.value(i));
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
