/*
 * Manages a project outline: TQvProject is a title plus a flat list of (depth, text) items. On
 * disk, the title is the first line and each later line is indented by one TAB per level. TfProj
 * shows the items as a tree. Project() flattens the tree in pre-order, and SetProject rebuilds the
 * tree from such a list, so the two round-trip through Read and Lines. m_modified marks unsaved
 * changes and is checked by SaveWithPrompt before a project is replaced or the window closes.
 * m_fileName is both the save target and the base for relative item paths. All four move commands
 * go through moveTo, which keeps each subtree's expansion state.
 */
#include "proj.h"

#include "datafile.h"
#include "host.h"
#include "prompter.h"
#include "savefile.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

namespace {
const QString kCaption = QStringLiteral("Project Organiser");
const QString kProjectFilter = QStringLiteral("Quorvane Project File (*.qpr)");
const QString kAddFilter = QStringLiteral(
    "HTML Document (*.htm *.html);;Pagora Plug In Files (*.plg);;Text Files (*.txt);;All Files (*)");

// Counts the ancestors, so a top-level item has depth 0; this is the number of TABs its line is
// written with.
int depthOf(const QTreeWidgetItem *item) {
  int d = 0;
  for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
    ++d;
  return d;
}

// An item's file name is kept whole in its data; the tree shows at most the
// start of a very long one (measuring megabytes of text would stall the view).
constexpr qsizetype kShown = 4096;
// Always the full text from the item data, never the shortened display text.
QString textOf(const QTreeWidgetItem *item) { return item->data(0, Qt::UserRole).toString(); }
void setTextOf(QTreeWidgetItem *item, const QString &text) {
  item->setData(0, Qt::UserRole, text);
  // A 5000-character name is shown as its first 4096 characters plus an ellipsis, while the data
  // keeps all 5000.
  item->setText(0, text.size() > kShown ? text.left(kShown) + QChar(0x2026) : text);
}

void collect(QTreeWidgetItem *item, QList<QTreeWidgetItem *> &out) {
  // Pre-order: a parent comes before all of its descendants. This is the order Lines writes and
  // Read and SetProject expect.
  out << item;
  for (int i = 0; i < item->childCount(); ++i)
    collect(item->child(i), out);
}
} // namespace

// ---------------------------------------------------------------------------

TQvProject TQvProject::Read(const QString &path) {
  qv::LineFile f = qv::LineFile::read(path);
  TQvProject p;
  p.format = f.format;
  if (f.lines.isEmpty())
    return p;
  QString title = f.lines.first();
  qsizetype t = 0;
  // Any leading TABs on the title line are dropped.
  while (t < title.size() && title[t] == u'\t')
    ++t;
  p.title = title.mid(t);
  int previous = -1;
  for (qsizetype n = 1; n < f.lines.size(); ++n) {
    const QString &line = f.lines[n];
    qsizetype depth = 0;
    while (depth < line.size() && line[depth] == u'\t')
      ++depth;
    // Lines that are empty or only TABs are skipped and do not update `previous`.
    if (depth == line.size())
      continue; // a blank line
    if (depth > previous + 1)
      throw EQvError(QStringLiteral("Unable to open the project %1: line %2 is indented %3 levels, more than one "
                                    "level deeper than the line before it.")
                         .arg(path)
                         .arg(n + 1)
                         .arg(depth));
    p.items.append({int(depth), line.mid(depth)});
    previous = int(depth);
  }
  return p;
}

QStringList TQvProject::Lines() const {
  QStringList lines;
  lines.reserve(items.size() + 1);
  lines << title;
  // The inverse of Read: the title has no indentation, and the format is not written here but
  // passed separately to WriteDataFile.
  for (const auto &[depth, text] : items)
    lines << QString(depth, u'\t') + text;
  return lines;
}

// ---------------------------------------------------------------------------

TfProj::TfProj(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fProj"), QStringLiteral("Project Org")) {
  setWindowTitle(kCaption);
  auto *layout = new QVBoxLayout(this);
  auto *head = new QGridLayout;
  txtTitle = new QLineEdit(this);
  txtTitle->setObjectName(QStringLiteral("txtTitle"));
  // The field's default limit would cut a longer title of a file on the next save.
  txtTitle->setMaxLength(std::numeric_limits<int>::max());
  tFN = new QLineEdit(this);
  tFN->setObjectName(QStringLiteral("tFN"));
  tFN->setReadOnly(true);
  auto *lTitle = new QLabel(QStringLiteral("&Title"), this);
  lTitle->setBuddy(txtTitle);
  head->addWidget(lTitle, 0, 0);
  head->addWidget(txtTitle, 0, 1);
  head->addWidget(new QLabel(QStringLiteral("File"), this), 1, 0);
  head->addWidget(tFN, 1, 1);
  layout->addLayout(head);

  outProj = new QTreeWidget(this);
  outProj->setObjectName(QStringLiteral("outProj"));
  outProj->setHeaderHidden(true);
  outProj->setColumnCount(1);
  outProj->setContextMenuPolicy(Qt::CustomContextMenu);

  auto button = [this](const QString &name, const QString &caption) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    return b;
  };
  btnNewProj = button(QStringLiteral("btnNewProj"), QStringLiteral("&New Project"));
  btnOpenProj = button(QStringLiteral("btnOpenProj"), QStringLiteral("&Open Project"));
  btnSaveProject = button(QStringLiteral("btnSaveProject"), QStringLiteral("&Save Project"));
  btnAddFile = button(QStringLiteral("btnAddFile"), QStringLiteral("&Add File(s)"));
  btnRemoveFile = button(QStringLiteral("btnRemoveFile"), QStringLiteral("&Remove File"));
  btnOpenFile = button(QStringLiteral("btnOpenFile"), QStringLiteral("Open &File"));
  btnOpenAll = button(QStringLiteral("btnOpenAll"), QStringLiteral("Open A&ll"));
  BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("Expand All &>"));
  BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("Collapse All &<"));
  Button1 = button(QStringLiteral("Button1"), QStringLiteral("&Up"));
  Button2 = button(QStringLiteral("Button2"), QStringLiteral("&Down"));
  Button3 = button(QStringLiteral("Button3"), QStringLiteral("&<"));
  Button4 = button(QStringLiteral("Button4"), QStringLiteral("&>"));
  btnClose = button(QStringLiteral("btnClose"), QStringLiteral("&Close"));

  auto *body = new QHBoxLayout;
  body->addWidget(outProj, 1);
  auto *side = new QVBoxLayout;
  for (QPushButton *b : {btnNewProj, btnOpenProj, btnSaveProject, btnAddFile, btnRemoveFile, btnOpenFile, btnOpenAll,
                         BitBtn1, BitBtn2})
    side->addWidget(b);
  auto *moves = new QGridLayout;
  moves->addWidget(Button1, 0, 1);
  moves->addWidget(Button3, 1, 0);
  moves->addWidget(Button4, 1, 2);
  moves->addWidget(Button2, 2, 1);
  side->addLayout(moves);
  side->addStretch();
  side->addWidget(btnClose);
  body->addLayout(side);
  layout->addLayout(body, 1);

  PopupMenu1 = new QMenu(this);
  MoveUp1 = PopupMenu1->addAction(QStringLiteral("Move &Up"));
  MoveDown1 = PopupMenu1->addAction(QStringLiteral("Move &Down"));
  MoveLeft1 = PopupMenu1->addAction(QStringLiteral("Move &Left"));
  MoveRight1 = PopupMenu1->addAction(QStringLiteral("Move &Right"));
  MoveUp1->setObjectName(QStringLiteral("MoveUp1"));
  MoveDown1->setObjectName(QStringLiteral("MoveDown1"));
  MoveLeft1->setObjectName(QStringLiteral("MoveLeft1"));
  MoveRight1->setObjectName(QStringLiteral("MoveRight1"));

  auto on = [this](auto *sender, auto signal, void (TfProj::*handler)()) {
    // Every handler connected through this helper is wrapped in Guarded.
    connect(sender, signal, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  on(btnNewProj, &QPushButton::clicked, &TfProj::NewProject);
  on(btnOpenProj, &QPushButton::clicked, &TfProj::OpenProject);
  on(btnSaveProject, &QPushButton::clicked, &TfProj::SaveProject);
  on(btnAddFile, &QPushButton::clicked, &TfProj::AddFiles);
  on(btnRemoveFile, &QPushButton::clicked, &TfProj::RemoveFile);
  on(btnOpenFile, &QPushButton::clicked, &TfProj::OpenFile);
  on(btnOpenAll, &QPushButton::clicked, &TfProj::OpenAll);
  on(BitBtn1, &QPushButton::clicked, &TfProj::ExpandAll);
  on(BitBtn2, &QPushButton::clicked, &TfProj::CollapseAll);
  on(Button1, &QPushButton::clicked, &TfProj::MoveUp);
  on(Button2, &QPushButton::clicked, &TfProj::MoveDown);
  on(Button3, &QPushButton::clicked, &TfProj::MoveLeft);
  on(Button4, &QPushButton::clicked, &TfProj::MoveRight);
  on(MoveUp1, &QAction::triggered, &TfProj::MoveUp);
  on(MoveDown1, &QAction::triggered, &TfProj::MoveDown);
  on(MoveLeft1, &QAction::triggered, &TfProj::MoveLeft);
  on(MoveRight1, &QAction::triggered, &TfProj::MoveRight);
  on(outProj, &QTreeWidget::itemDoubleClicked, &TfProj::OpenFile);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(outProj, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { PopupMenu1->popup(outProj->viewport()->mapToGlobal(at)); });
  // Editing the title is a change of the project like any other.
  connect(txtTitle, &QLineEdit::textEdited, this, [this] { m_modified = true; });
  resize(620, 440);
}

QList<QTreeWidgetItem *> TfProj::Items() const {
  // Walks the whole tree in pre-order, including collapsed items.
  QList<QTreeWidgetItem *> out;
  for (int i = 0; i < outProj->topLevelItemCount(); ++i)
    collect(outProj->topLevelItem(i), out);
  return out;
}

TQvProject TfProj::Project() const {
  TQvProject p;
  p.title = txtTitle->text();
  p.format = m_format;
  for (QTreeWidgetItem *item : Items())
    p.items.append({depthOf(item), textOf(item)});
  return p;
}

void TfProj::SetProject(const TQvProject &p) {
  outProj->clear();
  QList<QTreeWidgetItem *> parents; // the last item seen at each depth
  // `parents[k]` is the last item placed at depth k, the only possible parent for an item at depth
  // k + 1.
  for (const auto &[d, text] : p.items) {
    // A level deeper than the item before it is the deepest it can go.
    const int depth = qBound(0, d, int(parents.size()));
    // depth ≥ 1 implies parents has at least `depth` entries, so `parents[depth - 1]` exists.
    QTreeWidgetItem *item = depth == 0 ? new QTreeWidgetItem(outProj) : new QTreeWidgetItem(parents[depth - 1]);
    setTextOf(item, text);
    // Drops the entries deeper than this item. For depths 0, 1, 1: parents becomes [A], then [A,
    // B], then back to [A] before C is appended, so C is a sibling of B, not its child.
    parents.resize(depth);
    parents << item;
  }
  txtTitle->setText(p.title);
  m_format = p.format;
  outProj->expandAll();
}

QString TfProj::ItemPath(const QTreeWidgetItem *item) const {
  const QString text = textOf(item);
  if (QDir::isAbsolutePath(text))
    return text;
  // Relative texts are resolved against the project file's folder, or the current directory while
  // the project has no file. For /p/site.qpr, the item "pages/a.htm" becomes /p/pages/a.htm.
  const QString base = m_fileName.isEmpty() ? QDir::currentPath() : QFileInfo(m_fileName).absolutePath();
  return QDir(base).filePath(text);
}

void TfProj::setFileName(const QString &path) {
  m_fileName = path;
  tFN->setText(path);
}

bool TfProj::writeTo(const QString &path) {
  try {
    qv::WriteDataFile(path, Project().Lines(), m_format);
  } catch (const EQvError &e) {
    qv::prompter().error(this, kCaption, e.message());
    return false;
  }
  return true;
}

// Returns GoOn when there is nothing to save, when the user answers anything but Yes, or after a
// successful save. Returns Stop when the write fails, the file dialog is cancelled, or replacing a
// file is refused. On any answer but Yes the changes stay unsaved and m_modified stays set.
TfProj::SaveResult TfProj::SaveWithPrompt() {
  if (!m_modified)
    return GoOn;
  // The window is shown first so the question has a visible owner.
  if (!isVisible())
    show();
  raise();
  const QString name = m_fileName.isEmpty() ? QStringLiteral("Untitled Project") : m_fileName;
  if (qv::prompter().ask(this, kCaption, QStringLiteral("Save changes to ") + name + QStringLiteral(" ?")) !=
      QMessageBox::Yes)
    return GoOn;
  if (!m_fileName.isEmpty()) {
    if (!writeTo(m_fileName))
      return Stop;
    m_modified = false;
    outProj->expandAll();
    return GoOn;
  }
  QString path = qv::prompter().saveFile(this, QStringLiteral("Save Project"), QString(), kProjectFilter);
  if (path.isEmpty())
    return Stop;
  path = QFileInfo(path).absoluteFilePath();
  // A name without a suffix, or one starting with a dot, gets ".qpr" appended: "site" becomes
  // "site.qpr", ".web" becomes ".web.qpr".
  if (QFileInfo(path).suffix().isEmpty() || QFileInfo(path).fileName().startsWith(u'.')) {
    // The dialog's own overwrite question saw the name without ".qpr".
    path += QStringLiteral(".qpr");
    if (QFileInfo::exists(path) &&
        qv::prompter().ask(this, kCaption, path + QStringLiteral(" already exists.\nDo you want to replace it?")) !=
            QMessageBox::Yes)
      return Stop;
  }
  if (!writeTo(path))
    return Stop;
  setFileName(path);
  m_modified = false;
  return GoOn;
}

void TfProj::NewProject() {
  QString name = QStringLiteral("HTML Project");
  // The name is asked for before anything changes, so cancelling keeps the current project
  // untouched.
  if (!qv::prompter().input(this, QStringLiteral("New Project"), QStringLiteral("Enter a name for this Project"),
                            name))
    return;
  if (m_modified && SaveWithPrompt() == Stop)
    return;
  txtTitle->setText(name);
  outProj->clear();
  setFileName(QString());
  // The new project has no file and the default format. It is marked modified, so a later save
  // asks for a path.
  m_format = qv::TextFormat();
  m_modified = true;
}

void TfProj::OpenProject() {
  // SaveWithPrompt checks m_modified itself, so an unchanged project is replaced without a
  // question.
  if (SaveWithPrompt() == Stop)
    return;
  const QStringList files =
      qv::prompter().openFiles(this, QStringLiteral("Open Project"), QString(), kProjectFilter, false);
  if (files.isEmpty())
    return;
  // Made absolute because it becomes the base for relative item paths.
  const QString path = QFileInfo(files.first()).absoluteFilePath();
  TQvProject p;
  try {
    // Parsed whole before anything changes: a bad file leaves the project as it was.
    p = TQvProject::Read(path);
  } catch (const EQvError &e) {
    qv::prompter().error(this, kCaption, e.message());
    return;
  }
  SetProject(p);
  setFileName(path);
  m_modified = false;
}

void TfProj::SaveProject() {
  // Forced so that SaveWithPrompt always asks and saves, even with no edits.
  m_modified = true;
  SaveWithPrompt();
}

void TfProj::AddFiles() {
  const QStringList files =
      qv::prompter().openFiles(this, QStringLiteral("Add File(s)"), QString(), kAddFilter, true);
  if (files.isEmpty())
    return;
  QTreeWidgetItem *selected = outProj->currentItem();
  QTreeWidgetItem *parent = selected ? selected->parent() : nullptr;
  // New files go before the current item, among its siblings, in the chosen order. With A, B, C
  // and B current, adding x and y gives A, x, y, B, C. With no current item, they go at the end of
  // the top level.
  int index = selected ? (parent ? parent->indexOfChild(selected) : outProj->indexOfTopLevelItem(selected))
                       : outProj->topLevelItemCount();
  for (const QString &f : files) {
    auto *item = new QTreeWidgetItem;
    // Stored as absolute paths, so they do not depend on where the project is saved.
    setTextOf(item, QFileInfo(f).absoluteFilePath());
    if (parent)
      parent->insertChild(index, item);
    else
      outProj->insertTopLevelItem(index, item);
    ++index;
  }
  m_modified = true;
}

void TfProj::RemoveFile() {
  QTreeWidgetItem *item = outProj->currentItem();
  if (!item)
    return;
  // Confirmation is asked only when the item has children, since deleting an item removes its
  // whole subtree.
  if (item->childCount() > 0 &&
      qv::prompter().ask(this, kCaption,
                         QStringLiteral("This will remove all sub files as well \n\nContinue ?")) != QMessageBox::Yes)
    return;
  delete item;
  m_modified = true;
}

void TfProj::OpenFile() {
  if (QTreeWidgetItem *item = outProj->currentItem())
    Host().OpenDocument(ItemPath(item));
}

void TfProj::OpenAll() {
  // Opens every item in pre-order, parents included, whether expanded or not.
  for (QTreeWidgetItem *item : Items())
    Host().OpenDocument(ItemPath(item));
}

void TfProj::ExpandAll() { outProj->expandAll(); }

void TfProj::CollapseAll() { outProj->collapseAll(); }

namespace {
int indexIn(QTreeWidget *tree, QTreeWidgetItem *item) {
  return item->parent() ? item->parent()->indexOfChild(item) : tree->indexOfTopLevelItem(item);
}
} // namespace

// `index` is a callback evaluated after the item is taken out, so the target position is counted
// among the remaining siblings. Expansion flags are saved per subtree node and restored by
// position after reinsertion.
void TfProj::moveTo(QTreeWidgetItem *item, QTreeWidgetItem *parent, const std::function<int()> &index) {
  // Expansion of the subtree, which taking it out of the tree forgets.
  QList<QTreeWidgetItem *> subtree;
  collect(item, subtree);
  QList<bool> expanded;
  for (QTreeWidgetItem *i : subtree)
    expanded << i->isExpanded();
  if (QTreeWidgetItem *old = item->parent())
    old->removeChild(item);
  else
    outProj->takeTopLevelItem(outProj->indexOfTopLevelItem(item));
  // The place is worked out once the item is out, so its old place shifts nothing.
  const int at = index();
  if (parent)
    parent->insertChild(at, item);
  else
    outProj->insertTopLevelItem(at, item);
  for (qsizetype i = 0; i < subtree.size(); ++i)
    subtree[i]->setExpanded(expanded[i]);
  // The new parent is expanded so the moved item stays visible, and it is made current so repeated
  // moves continue on it.
  if (parent)
    parent->setExpanded(true);
  outProj->setCurrentItem(item);
  m_modified = true;
}

void TfProj::MoveUp() {
  QTreeWidgetItem *item = outProj->currentItem();
  if (!item)
    return;
  const QList<QTreeWidgetItem *> all = Items();
  const qsizetype at = all.indexOf(item);
  // A negative or zero index means the item is the very first in pre-order; there is nothing above
  // it.
  if (at <= 0)
    return;
  QTreeWidgetItem *above = all[at - 1];
  // The item becomes the sibling just before the item above it in pre-order. With A holding A1 and
  // A2, followed by top-level B, moving B up gives A holding A1, B, A2.
  moveTo(item, above->parent(), [this, above] { return indexIn(outProj, above); });
}

void TfProj::MoveDown() {
  QTreeWidgetItem *item = outProj->currentItem();
  if (!item)
    return;
  const QList<QTreeWidgetItem *> all = Items();
  QList<QTreeWidgetItem *> subtree;
  collect(item, subtree);
  // The first item after the current item's whole subtree in pre-order. With top-level A (child
  // A1), B and C and A current: 1 + 1 = 2, which is B.
  const qsizetype below = all.indexOf(item) + subtree.size();
  if (below >= all.size())
    return; // nothing after the item and its own subtree
  QTreeWidgetItem *parent = all[below]->parent();
  // The last sibling of the item below it.
  moveTo(item, parent, [this, parent] { return parent ? parent->childCount() : outProj->topLevelItemCount(); });
}

void TfProj::MoveLeft() {
  QTreeWidgetItem *item = outProj->currentItem();
  if (!item || !item->parent())
    return;
  QTreeWidgetItem *parent = item->parent();
  // The item becomes a sibling of its old parent and is placed directly before it.
  moveTo(item, parent->parent(), [this, parent] { return indexIn(outProj, parent); });
}

void TfProj::MoveRight() {
  QTreeWidgetItem *item = outProj->currentItem();
  if (!item)
    return;
  const int index = indexIn(outProj, item);
  // The first sibling has no previous sibling to move under.
  if (index <= 0)
    return;
  QTreeWidgetItem *previous = item->parent() ? item->parent()->child(index - 1) : outProj->topLevelItem(index - 1);
  // The item becomes the last child of its previous sibling.
  moveTo(item, previous, [previous] { return previous->childCount(); });
}

void TfProj::Execute() {
  // An open window is only raised, so its modality is not changed while it is shown.
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  // Modality is set before show, because Qt applies it when the window is shown.
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
}

void TfProj::SaveOpenAsNewProject() {
  const QList<TQvHostDocument> docs = Host().Documents();
  if (docs.isEmpty()) {
    qv::prompter().info(Host().MainWidget(), QStringLiteral("Information"), QStringLiteral("No current document."));
    return;
  }
  QString name;
  // An empty name is treated like a cancel.
  if (!qv::prompter().input(Host().MainWidget(), QStringLiteral("New Project"),
                            QStringLiteral("Enter a name for this New Project"), name) ||
      name.isEmpty())
    return;
  // The project in the window is not dropped unasked.
  if (m_modified && SaveWithPrompt() == Stop)
    return;
  if (!isVisible()) {
    // Shown non-modally here, unlike Execute.
    setWindowModality(Qt::NonModal);
    show();
  }
  raise();
  outProj->clear();
  txtTitle->setText(name);
  setFileName(QString());
  m_format = qv::TextFormat();
  for (const TQvHostDocument &d : docs)
    setTextOf(new QTreeWidgetItem(outProj), d.caption);
  // With no file name, this asks whether to save and then asks for a path.
  SaveProject();
}

void TfProj::closeEvent(QCloseEvent *e) {
  // The close is accepted whatever SaveWithPrompt returns; a declined or failed save leaves
  // m_modified set, so the next prompt asks again.
  SaveWithPrompt();
  e->accept();
  TQvToolWindow::closeEvent(e);
}

void RegisterProj(TQvHost &host) {
  // One window per host, created at registration and reused by both bound commands.
  auto *w = new TfProj(host);
  host.Bind(QStringLiteral("OpenProjectWindow1"), [w] { w->Execute(); });
  host.Bind(QStringLiteral("SaveOpenasNewProject1"), [w] { w->SaveOpenAsNewProject(); });
}
