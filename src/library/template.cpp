/*
 * Builds the New from Template dialog. A tab bar switches a stacked widget between five pages. The
 * first four each show a built-in template's lines in a read-only editor beside a small drawing.
 * The fifth browses folders and lists the files that match the chosen filter. Clicking a file
 * reads it into m_memoLines and shows it in Memo1. OK asks the host for a new document and inserts
 * the current page's lines, taken from BuiltIn or from m_memoLines, one line per paragraph.
 * RegisterTemplate builds the dialog once and reuses it, so the folder picked on the first Execute
 * is kept.
 */
#include "template.h"

#include "host.h"
#include "modal.h"
#include "prompter.h"
#include "savefile.h"
#include "textfileeditor.h"
#include "toolwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Lines of the Simple page, one element per line. Empty QString elements become blank lines, and
// the trailing one makes the inserted text end with an extra empty paragraph.
const QStringList kSimple = {
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//2.0\"> "),
    QStringLiteral("<HTML>"),
    QStringLiteral("<!-- Sample Template for a HTML Document created by Quorvane Pro Version 2 -->"),
    QString(),
    QStringLiteral("<HEAD>"),
    QStringLiteral("<TITLE>Document Title</TITLE>"),
    QStringLiteral("</HEAD>"),
    QString(),
    QStringLiteral("<BODY>"),
    QStringLiteral("<H1>Main Page Heading</H1>"),
    QStringLiteral("<H2>Heading Level 2</H2>"),
    QStringLiteral("<P>Body Text.</P>"),
    QStringLiteral("</BODY>"),
    QString(),
    QStringLiteral("</HTML>"),
    QString(),
};

// Lines of the Coloured page; BuiltIn returns these for Page value Coloured.
const QStringList kColoured = {
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//2.0\">"),
    QStringLiteral("<HTML>"),
    QStringLiteral("<!-- Sample Coloured Template for a HTML Document created by Quorvane for Windows Version 2 -->"),
    QString(),
    QStringLiteral("<HEAD>"),
    QStringLiteral("<TITLE>Document Title</TITLE>"),
    QStringLiteral("</HEAD>"),
    QString(),
    QStringLiteral("<BODY>"),
    QStringLiteral("<body bgcolor=\"#0F0F8F\" text=\"#FFE27F\" LINK=\"#FFFFFF\" VLINK=\"#FF0000\" ALINK=\"#FFFFFF\">"),
    QStringLiteral("<A Name=Home></a>"),
    QStringLiteral("<H1>Main Page Heading</H1>"),
    QStringLiteral("<H2>Heading Level 2</H2>"),
    QStringLiteral("<P>Body Text.</P>"),
    QString(),
    QStringLiteral("</BODY>"),
    QStringLiteral("</HTML>"),
    QString(),
};

// Lines of the Graphical page. It has no trailing empty element, so the inserted text ends right
// after the last line's break.
const QStringList kGraphical = {
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//3.0\">"),
    QStringLiteral("<HTML>"),
    QStringLiteral("<!-- Sample Template for a HTML Document created by Quorvane Pro Version 2 -->"),
    QString(),
    QStringLiteral("<HEAD>"),
    QStringLiteral("<TITLE>Document Title</TITLE>"),
    QStringLiteral("</HEAD>"),
    QString(),
    QStringLiteral("<BODY>"),
    QStringLiteral("<CENTER>"),
    QStringLiteral("<H1>Quorvane Pro HTML Editor</H1>"),
    QStringLiteral("<IMG SRC=\"YourImageHere\" ALT=\" \" BORDER=1 ALIGN=LEFT>"),
    QStringLiteral("</CENTER>"),
    QStringLiteral("<HR SIZE=6>"),
    QStringLiteral("<H1>About Quorvane Pro HTML Editor for Windows</H1>"),
    QString(),
    QStringLiteral("</BODY>"),
    QStringLiteral("</HTML>"),
};

// Lines of the frame-set page; BuiltIn returns these for FrameSets and for any index it does not
// otherwise match.
const QStringList kFrames = {
    QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//3.0\">"),
    QStringLiteral("<HTML>"),
    QStringLiteral("<!-- Sample Frames Template for a HTML Document created by Quorvane Pro Version 2 -->"),
    QString(),
    QStringLiteral("<HEAD>"),
    QStringLiteral("<TITLE>Document Title</TITLE>"),
    QStringLiteral("</HEAD>"),
    QString(),
    QStringLiteral("<FRAMESET ROWS=\"\" COLS=\"\">"),
    QStringLiteral("      <FRAME SRC=\"\" NAME=\"\">"),
    QStringLiteral("</FRAMESET>"),
    QString(),
    QStringLiteral("</HTML>"),
};

// Tab captions in Page order; the fifth names the user-defined page, which is added after the four
// built-in ones.
const char *const kPageCaptions[] = {"&Simple", "&Coloured", "&Graphical", "&Frame Sets", "&User Defined"};
// Group box titles for the four built-in pages only, indexed by the same loop counter as the
// memos.
const char *const kGroupCaptions[] = {"Simple Template", "Coloured Template", "Grahpical Template",
                                      "FramesetTemplate"};

// One entry of the file filter combo: the text shown and the name patterns it applies.
struct FilterRow {
  const char *label;
  QStringList patterns;
};
// FilterBox1's index picks the row, so the combo items are added in this order and fillFiles
// bounds the index to this array.
const FilterRow kFilters[] = {
    {"Template Files (*.tpl)", {QStringLiteral("*.tpl")}},
    {"HTML Documents (*.htm *.html)", {QStringLiteral("*.htm"), QStringLiteral("*.html")}},
    {"All files (*)", {QStringLiteral("*")}},
};

// A small drawing of the page each built-in template makes.
QPixmap picture(int page) {
  // Every drawing is 120 by 150 pixels, and the coordinates below stay inside that frame.
  QPixmap pm(120, 150);
  // The Coloured drawing uses the same background and text colours as the bgcolor and text values
  // in kColoured's body tag.
  const bool coloured = page == TfTemplate::Coloured;
  pm.fill(coloured ? QColor(0x0F, 0x0F, 0x8F) : QColor(Qt::white));
  QPainter p(&pm);
  p.setPen(QColor(Qt::gray));
  // The border is drawn at width-1 and height-1 so the one-pixel pen stays inside the pixmap.
  p.drawRect(0, 0, pm.width() - 1, pm.height() - 1);
  const QColor ink = coloured ? QColor(0xFF, 0xE2, 0x7F) : QColor(Qt::black);
  auto bar = [&](int x, int y, int w, int h) { p.fillRect(x, y, w, h, ink); };
  // Any page not listed here gets only the filled background and the border.
  switch (page) {
  case TfTemplate::Simple:
  case TfTemplate::Coloured:
    bar(10, 12, 90, 10); // heading 1
    bar(10, 30, 60, 6);  // heading 2
    // Bars at y = 46, 54, …, 86 make six thin rows that stand for body text.
    for (int y = 46; y < 90; y += 8)
      bar(10, y, 100, 2);
    break;
  case TfTemplate::Graphical:
    bar(20, 10, 80, 8);
    p.setPen(ink);
    // A box with both diagonals stands for the IMG element.
    p.drawRect(10, 26, 36, 30); // the image
    p.drawLine(10, 26, 46, 56);
    p.drawLine(46, 26, 10, 56);
    p.fillRect(8, 66, 104, 4, QColor(Qt::darkGray)); // the rule
    bar(10, 78, 96, 7);
    break;
  case TfTemplate::FrameSets:
    p.setPen(ink);
    // Outer frame, then a vertical split at x = 40 and a horizontal split of the right column at y
    // = 50, giving three panes.
    p.drawRect(6, 6, 107, 137);
    p.drawLine(40, 6, 40, 143);
    p.drawLine(40, 50, 113, 50);
    break;
  }
  return pm;
}

// Fills a read-only editor with lines, each kept exactly.
void showLines(TQvTextFileEditor *e, const QStringList &lines) {
  // The editor has to be writable to take the text, so it is made read-only again only after the
  // insert.
  e->SetReadOnly(false);
  e->ClearText();
  (void)e->InsertText(lines.join(u'\n'));
  e->SetCaretPosition(1, 1);
  // Cleared so that loading a template for viewing does not count as an edit.
  e->SetModified(false);
  e->SetReadOnly(true);
}

// Creates a non-wrapping, read-only editor, so each template line shows as one row.
TQvTextFileEditor *viewer(QWidget *parent, const QString &name) {
  auto *e = new TQvTextFileEditor(parent);
  e->setObjectName(name);
  e->SetWordWrap(false);
  e->SetUndoBufferSize(1);
  e->SetReadOnly(true);
  return e;
}

} // namespace

// Returns the frame-set lines for every page other than the first three, UserDefined included;
// OKBtnClick calls this only for pages other than UserDefined.
const QStringList &TfTemplate::BuiltIn(int page) {
  switch (page) {
  case Simple:
    return kSimple;
  case Coloured:
    return kColoured;
  case Graphical:
    return kGraphical;
  default:
    return kFrames;
  }
}

// Pages are added in kPageCaptions order so a tab's index equals its stack index, which the
// currentChanged connection relies on.
TfTemplate::TfTemplate(TQvHost &host) : QDialog(host.MainWidget()), m_host(host) {
  setObjectName(QStringLiteral("fTemplate"));
  setWindowTitle(QStringLiteral("Quorvane Templates"));
  auto *layout = new QVBoxLayout(this);
  TabSet = new QTabBar(this);
  TabSet->setObjectName(QStringLiteral("TabSet"));
  Notebook = new QStackedWidget(this);
  Notebook->setObjectName(QStringLiteral("Notebook"));
  layout->addWidget(TabSet);
  layout->addWidget(Notebook, 1);

  // memos[i] and memoNames[i] line up with Page values 0 to 3, so BuiltIn(i) and picture(i) fill
  // page i.
  TQvTextFileEditor **memos[] = {&mSimple, &mColor, &mGraph, &mFrames};
  const char *const memoNames[] = {"mSimple", "mColor", "mGraph", "mFrames"};
  for (int i = 0; i < 4; ++i) {
    auto *page = new QWidget(Notebook);
    auto *pl = new QHBoxLayout(page);
    auto *group = new QGroupBox(QString::fromUtf8(kGroupCaptions[i]), page);
    auto *gl = new QVBoxLayout(group);
    *memos[i] = viewer(group, QString::fromUtf8(memoNames[i]));
    showLines(*memos[i], BuiltIn(i));
    gl->addWidget(*memos[i]);
    auto *pic = new QLabel(page);
    pic->setPixmap(picture(i));
    pic->setAlignment(Qt::AlignTop);
    pl->addWidget(group, 1);
    pl->addWidget(pic);
    Notebook->addWidget(page);
  }

  auto *user = new QWidget(Notebook);
  auto *ul = new QHBoxLayout(user);
  auto *browse = new QVBoxLayout;
  // The tree lists folders only; the files of the chosen folder go to FileBox1 instead.
  m_dirs = new QFileSystemModel(this);
  m_dirs->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
  DirectoryBox1 = new QTreeView(user);
  DirectoryBox1->setObjectName(QStringLiteral("DirectoryBox1"));
  DirectoryBox1->setHeaderHidden(true);
  FileBox1 = new QListWidget(user);
  FileBox1->setObjectName(QStringLiteral("FileBox1"));
  FilterBox1 = new QComboBox(user);
  FilterBox1->setObjectName(QStringLiteral("FilterBox1"));
  for (const FilterRow &f : kFilters)
    FilterBox1->addItem(QString::fromUtf8(f.label));
  browse->addWidget(DirectoryBox1, 2);
  browse->addWidget(FileBox1, 2);
  browse->addWidget(FilterBox1);
  Memo1 = viewer(user, QStringLiteral("Memo1"));
  Memo1->setToolTip(QStringLiteral("The contents of the selected file are displayed here"));
  // m_memoLines starts as one empty string, so Memo1 starts empty. OK on this page before any file
  // is read inserts a single line break.
  showLines(Memo1, m_memoLines);
  ul->addLayout(browse, 1);
  ul->addWidget(Memo1, 2);
  Notebook->addWidget(user);

  for (const char *c : kPageCaptions)
    TabSet->addTab(QString::fromUtf8(c));
  // The tab index drives the stack index directly.
  connect(TabSet, &QTabBar::currentChanged, Notebook, &QStackedWidget::setCurrentIndex);

  auto *buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  layout->addLayout(buttons);

  connect(OKBtn, &QPushButton::clicked, this, [this] { TQvToolWindow::Guarded([this] { OKBtnClick(); }); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { m_host.ShowHelp(QStringLiteral("quorvane.html")); });
  // Changing the filter relists the current folder.
  connect(FilterBox1, &QComboBox::currentIndexChanged, this, [this] { fillFiles(); });
  connect(DirectoryBox1, &QTreeView::clicked, this,
          [this](const QModelIndex &i) { SetDirectory(m_dirs->filePath(i)); });
  // Item text is a bare file name, so it is joined to m_dir to make the path to read.
  connect(FileBox1, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *item) { UpdateMemo(QDir(m_dir).filePath(item->text())); });
  resize(720, 480);
}

void TfTemplate::SetDirectory(const QString &dir) {
  // Stored as an absolute path, so later joins and model lookups do not depend on the working
  // folder.
  m_dir = QDir(dir).absolutePath();
  // The tree gets its model only on the first call, rooted at the file system root, and only the
  // name column stays visible.
  if (!DirectoryBox1->model()) {
    m_dirs->setRootPath(QDir::rootPath());
    DirectoryBox1->setModel(m_dirs);
    for (int c = 1; c < m_dirs->columnCount(); ++c)
      DirectoryBox1->hideColumn(c);
  }
  // When the folder is not found in the model, the tree selection is left as it was, but the file
  // list is still refilled for m_dir.
  const QModelIndex index = m_dirs->index(m_dir);
  if (index.isValid()) {
    DirectoryBox1->setCurrentIndex(index);
    DirectoryBox1->scrollTo(index);
  }
  fillFiles();
}

void TfTemplate::fillFiles() {
  FileBox1->clear();
  // Until a folder is set, the file list stays empty.
  if (m_dir.isEmpty())
    return;
  // currentIndex is -1 for an empty combo, so it is clamped to the range 0 to 2 of kFilters.
  const int f = qBound(0, FilterBox1->currentIndex(), int(std::size(kFilters)) - 1);
  QDir d(m_dir);
  d.setNameFilters(kFilters[f].patterns);
  d.setFilter(QDir::Files); // patterns ignore case
  d.setSorting(QDir::Name | QDir::IgnoreCase);
  FileBox1->addItems(d.entryList());
}

bool TfTemplate::UpdateMemo(const QString &path) {
  try {
    // When the read fails, m_memoLines and Memo1 keep the previous file's lines, and OK would
    // still insert those.
    m_memoLines = qv::LineFile::read(path).lines;
  } catch (const EQvError &e) {
    qv::prompter().error(this, windowTitle(), e.message());
    return false;
  }
  showLines(Memo1, m_memoLines);
  return true;
}

void TfTemplate::Execute() {
  // m_dir is empty only before the first SetDirectory, so later calls keep the folder last
  // browsed.
  if (m_dir.isEmpty())
    SetDirectory(QDir::currentPath());
  qv::execModal(this);
}

void TfTemplate::OKBtnClick() {
  // NewDocument may return null; the dialog then closes without creating a document.
  TQvTextFileEditor *e = m_host.NewDocument();
  if (e) {
    m_host.StatusMessage(QStringLiteral("Created a New HTML Document from Template..."));
    e->ClearText();
    const int page = Notebook->currentIndex();
    // A reference to either m_memoLines or a static list; neither changes while the text is built.
    const QStringList &lines = page == UserDefined ? m_memoLines : BuiltIn(page);
    // Each line becomes one paragraph, whole, and the text ends with an
    // empty paragraph after the last line.
    QString text;
    // Reserves the exact length. For example, lines "a" and "" give (1+1)+(0+1) = 3 characters,
    // "a\n\n".
    qsizetype size = 0;
    for (const QString &l : lines)
      size += l.size() + 1;
    text.reserve(size);
    for (const QString &l : lines) {
      text += l;
      text += u'\n';
    }
    // A nonzero code from InsertText means failure, and the editor reports it itself.
    if (const int code = e->InsertText(text))
      e->ReportError(code);
    // A document freshly made from a template starts unmodified.
    e->SetModified(false);
  }
  // Accepts whether or not a document was created.
  accept();
}

// The dialog is created once, and the bound closure keeps using the same instance.
void RegisterTemplate(TQvHost &host) {
  auto *w = new TfTemplate(host);
  host.Bind(QStringLiteral("NewfromTemplate1"), [w] { w->Execute(); });
}
