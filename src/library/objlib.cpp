/*
 * Builds the object library window: a folder tree of the "Objects" folder in the data directory, a
 * list of the chosen folder's files, a read-only preview and the Insert and Close buttons. Execute
 * rebuilds the tree, and selecting the tree's top item lists that folder's files through
 * SetDirectory. A click on a file previews it through ShowFile, which records its full path in
 * m_file only when loading succeeds. OKBtnClick then hands m_file to the host for insertion.
 * SetDirectory clears m_file, so a path from a folder that is no longer listed is never inserted.
 */
#include "objlib.h"

#include "directories.h"
#include "host.h"
#include "prompter.h"
#include "textfileeditor.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Used both as the window title and as the title of every error message here.
const QString kCaption = QStringLiteral("Object Library");

// Adds the subfolders of `dir` under `parent`, each folder once (links that
// lead back up the tree are not followed again).
void addFolders(QTreeWidgetItem *parent, const QString &dir, QSet<QString> &seen) {
  // canonicalFilePath resolves links and is empty for a path that does not exist. A link inside
  // "Objects/a" that leads back to "Objects" resolves to a path already in `seen`, so it is listed
  // as a leaf item but not descended into.
  const QString canonical = QFileInfo(dir).canonicalFilePath();
  if (canonical.isEmpty() || seen.contains(canonical))
    return;
  seen.insert(canonical);
  QDir d(dir);
  d.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
  d.setSorting(QDir::Name | QDir::IgnoreCase);
  for (const QString &name : d.entryList()) {
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, name);
    // The full path is kept in the item; the currentItemChanged handler passes it to SetDirectory.
    item->setData(0, Qt::UserRole, d.filePath(name));
    addFolders(item, d.filePath(name), seen);
  }
}
} // namespace

TfObjLib::TfObjLib(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fObjLib"), QStringLiteral("Object Library")) {
  setWindowTitle(kCaption);
  auto *layout = new QVBoxLayout(this);
  auto *top = new QHBoxLayout;
  auto *browse = new QVBoxLayout;
  DirList1 = new QTreeWidget(this);
  DirList1->setObjectName(QStringLiteral("DirList1"));
  DirList1->setHeaderHidden(true);
  FileListBox1 = new QListWidget(this);
  FileListBox1->setObjectName(QStringLiteral("FileListBox1"));
  browse->addWidget(DirList1, 1);
  browse->addWidget(FileListBox1, 1);
  // The preview is read-only with no wrapping, and ShowFile clears its modified flag after each
  // load.
  QvTextFileViewer1 = new TQvTextFileEditor(this);
  QvTextFileViewer1->setObjectName(QStringLiteral("QvTextFileViewer1"));
  QvTextFileViewer1->SetWordWrap(false);
  QvTextFileViewer1->SetTrimWhiteSpace(false);
  QvTextFileViewer1->SetUndoBufferSize(1);
  QvTextFileViewer1->SetReadOnly(true);
  QFont font(QStringLiteral("Courier New"), 8);
  font.setStyleHint(QFont::Monospace);
  QvTextFileViewer1->SetFixedFont(font);
  top->addLayout(browse, 1);
  top->addWidget(QvTextFileViewer1, 2);
  layout->addLayout(top, 1);
  auto *buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("Insert as Text"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Close"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);

  connect(DirList1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
    // The current item becomes null when fillTree clears the tree, so a null item is skipped.
    if (item)
      SetDirectory(item->data(0, Qt::UserRole).toString());
  });
  // Only the file name is passed; ShowFile joins it to m_dir.
  connect(FileListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { ShowFile(item->text()); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OKBtnClick(); }); });
  connect(CancelBtn, &QPushButton::clicked, this, &QWidget::close);
  resize(680, 420);
  SetKeepOnTop(true);
}

QString TfObjLib::ObjectsDir() { return qv::dataDir() + QStringLiteral("/Objects"); }

void TfObjLib::fillTree() {
  DirList1->clear();
  const QString root = ObjectsDir();
  auto *top = new QTreeWidgetItem(DirList1);
  top->setText(0, QStringLiteral("Objects"));
  top->setData(0, Qt::UserRole, root);
  QSet<QString> seen;
  addFolders(top, root, seen);
  DirList1->expandAll();
  // Making the top item current fires currentItemChanged, which lists the top folder's files and
  // clears m_file.
  DirList1->setCurrentItem(top); // lists the top folder's files
}

void TfObjLib::Execute() {
  fillTree();
  // The window is hidden on the first call and after each close; only then is it placed.
  if (!isVisible()) {
    // Centred on the screen the first time; later the stored placement rules.
    if (QScreen *s = screen())
      move(s->availableGeometry().center() - rect().center());
  }
  show();
  raise();
  activateWindow();
}

void TfObjLib::SetDirectory(const QString &dir) {
  m_dir = dir;
  // Dropped so that OK cannot insert a file from the previously chosen folder.
  m_file.clear();
  FileListBox1->clear();
  QDir d(dir);
  d.setFilter(QDir::Files);
  d.setSorting(QDir::Name | QDir::IgnoreCase);
  FileListBox1->addItems(d.entryList()); // a missing folder lists nothing
}

bool TfObjLib::ShowFile(const QString &name) {
  const QString path = QDir(m_dir).filePath(name);
  try {
    QvTextFileViewer1->LoadFromFile(path);
  } catch (const EQvError &e) {
    // On a failed load both the path and the preview are cleared, so OK then inserts nothing and
    // only closes.
    m_file.clear();
    QvTextFileViewer1->ClearText();
    qv::prompter().error(this, kCaption, e.message());
    return false;
  }
  QvTextFileViewer1->SetModified(false);
  m_file = path;
  return true;
}

void TfObjLib::OKBtnClick() {
  // With no previewed file or no active editor, OK just closes the window.
  if (!m_file.isEmpty() && Host().ActiveEditor()) {
    // The file may have changed since it was listed: only a regular file is read.
    if (!QFileInfo(m_file).isFile()) {
      qv::prompter().error(this, kCaption,
                           QStringLiteral("Unable to insert ") + m_file + QStringLiteral(": it is not a file."));
      return;
    }
    try {
      Host().InsertTextFile(m_file);
    } catch (const EQvError &e) {
      qv::prompter().error(this, kCaption, e.message());
      return;
    }
  }
  // Reached after a successful insert or when there was nothing to insert; every error returns
  // earlier and leaves the window open.
  close();
}

void RegisterObjLib(TQvHost &host) {
  // One window per host, created at registration and reused by every Object1 command.
  auto *w = new TfObjLib(host);
  host.Bind(QStringLiteral("Object1"), [w] { w->Execute(); });
}
