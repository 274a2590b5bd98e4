#include "html.h"

#include "bag.h"
#include "chooserlist.h"
#include "controller.h"
#include "htmlcolouring.h"
#include "directories.h"
#include "error.h"
#include "fontfamily.h"
#include "host.h"
#include "prompter.h"
#include "registry.h"
#include "textfileeditor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QScrollBar>
#include <QTimer>

namespace {

const QString kSaveFilter = QStringLiteral(
    "HTML Document (*.html);;Pagora Plug In Files (*.plg);;Text Files (*.txt);;Template Files (*.tpl);;"
    "Form Definition (*.qfd);;All Files (*)");
const QString kCloseSaveFilter = QStringLiteral("HTML Document (*.htm);;Text File (*.txt);;All Files (*)");

// "Courier New" when installed (or mapped by fontconfig to a metric twin),
// else the system's fixed-pitch font.
QFont documentFont() {
  QFont f(QStringLiteral("Courier New"), 10);
  f.setStyleHint(QFont::TypeWriter);
  if (!QFontInfo(f).fixedPitch()) {
    f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(10);
  }
  return f;
}

// A stored colour of the markup; its default when missing or not a colour
// number (system colours, which only the editor's own colours use, included).
QColor storedColour(const TBag &prefs, THtmlToken kind) {
  bool ok = false;
  const qint64 n = prefs.GetItem(THtmlColouring::ColourKey(kind)).trimmed().toLongLong(&ok);
  if (!ok || n < 0 || n > 0xFFFFFF)
    return THtmlColouring::DefaultColour(kind);
  return TBag::NumberToColor(qint32(n));
}

} // namespace

TfHTML::TfHTML(TQvHost &host, const QSet<QKeySequence> *owned)
    : QMdiSubWindow(nullptr), m_host(host), m_owned(owned) {
  setObjectName(QStringLiteral("fHTML"));
  setAttribute(Qt::WA_DeleteOnClose);
  QvController1 = new TQvController(this);
  txtHTML = new TQvTextFileEditor(this);
  txtHTML->SetController(QvController1);
  txtHTML->setObjectName(QStringLiteral("txtHTML"));
  txtHTML->SetBackupExt(QStringLiteral("BAK"));
  txtHTML->SetAutoIndent(true);
  txtHTML->SetCaretOvr(TQvCaretShape::Block);
  txtHTML->SetFixedFont(documentFont());
  txtHTML->SetRightMargin(5);
  txtHTML->SetWantTab(true);
  txtHTML->SetWordWrap(true);
  QPalette pal = txtHTML->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  txtHTML->setPalette(pal);
  Colouring = new THtmlColouring(txtHTML);
  txtHTML->setAcceptDrops(true);
  txtHTML->viewport()->setAcceptDrops(true);
  txtHTML->installEventFilter(this);
  txtHTML->viewport()->installEventFilter(this);
  setWidget(txtHTML);

  Prefs = new TBag(this);
  Prefs->SetIniFile(QStringLiteral("quoropt.ini"));
  Prefs->SetIniSect(QStringLiteral("Edit Window"));

  PopupMenu1 = new QMenu(this);
  auto edit = [this](const QString &caption, EditCommand command) {
    QAction *a = PopupMenu1->addAction(caption);
    connect(a, &QAction::triggered, this, [this, command] { Edit(command); });
  };
  auto forward = [this](const QString &caption, const QString &action) {
    QAction *a = PopupMenu1->addAction(caption);
    connect(a, &QAction::triggered, this, [this, action] {
      activate();
      emit commandRequested(action);
    });
  };
  edit(QStringLiteral("&Undo"), ecUndo);
  edit(QStringLiteral("&ReDo"), ecRedo);
  PopupMenu1->addSeparator();
  forward(QStringLiteral("Repeat &Last Tag"), QStringLiteral("RepeatLastTag1"));
  PopupMenu1->addSeparator();
  edit(QStringLiteral("Cu&t"), ecCut);
  edit(QStringLiteral("&Copy"), ecCopy);
  edit(QStringLiteral("&Paste"), ecPaste);
  PopupMenu1->addSeparator();
  forward(QStringLiteral("Find ..."), QStringLiteral("Find1"));
  forward(QStringLiteral("Replace ..."), QStringLiteral("Replace1"));
}

TfHTML::~TfHTML() = default;

bool TfHTML::IsUnsavedCaption(const QString &caption) {
  return caption.left(17) == QLatin1String("New HTML Document");
}

bool TfHTML::IsUnsaved() const { return IsUnsavedCaption(Caption()); }

bool TfHTML::ColouringWanted(const QString &caption, bool preference) {
  return preference && !caption.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive);
}

void TfHTML::SetCaption(const QString &caption) {
  const QString old = Caption();
  if (old == caption)
    return;
  setWindowTitle(caption);
  emit captionChanged(old, caption);
}

void TfHTML::activate() {
  if (mdiArea())
    mdiArea()->setActiveSubWindow(this);
}

void TfHTML::Edit(EditCommand command) {
  switch (command) {
  case ecUndo:
    txtHTML->Undo();
    break;
  case ecRedo:
    txtHTML->Redo();
    break;
  case ecCut:
    txtHTML->CutToClipboard();
    break;
  case ecCopy:
    txtHTML->CopyToClipboard();
    return; // copying changes nothing
  case ecPaste:
    txtHTML->PasteFromClipboard();
    break;
  case ecDelete:
    txtHTML->DeleteSelection();
    break;
  }
  txtHTML->SetModified(true);
}

void TfHTML::RememberDisk(const qv::FileIdentity &identity) {
  m_disk = identity;
  m_settling = {};
  m_deliberate = false;
}

void TfHTML::RememberDisk() {
  if (!IsUnsaved())
    RememberDisk(qv::FileIdentity::Of(Caption()));
}

namespace {
// How long a changed file must hold still before it is read.
constexpr int kSettleMs = 250;
} // namespace

void TfHTML::CheckDisk() {
  if (IsUnsaved() || m_checking || m_disk.takenNs == 0) // nothing remembered yet
    return;
  const QString path = Caption();
  const qv::FileIdentity now = qv::FileIdentity::Of(path);
  if (m_disk.StillMatches(path)) {
    m_settling = {};
    return;
  }
  if (!now.exists || !now.regular) {
    // Gone, moved away or replaced by something that is not a file: the text
    // is all there is now, so closing must ask and Save writes it again.
    if (!(now == m_disk)) {
      m_host.StatusMessage(now.exists ? path + QStringLiteral(" is no longer a regular file.")
                                      : path + QStringLiteral(" has been deleted or moved by another program."));
      txtHTML->SetModified(true);
    }
    m_disk = now;
    return;
  }
  // Changed: wait until two looks a moment apart agree, so a file that is
  // still being written is never read.
  if (!(now == m_settling)) {
    m_settling = now;
    if (!m_checkQueued) {
      m_checkQueued = true;
      QTimer::singleShot(kSettleMs, this, [this] {
        m_checkQueued = false;
        CheckDisk();
      });
    }
    return;
  }
  m_settling = {};
  m_checking = true;
  struct Done {
    bool &flag;
    ~Done() { flag = false; }
  } done{m_checking};
  if (!txtHTML->Modified()) {
    if (Reload())
      m_host.StatusMessage(path + QStringLiteral(" was changed by another program and has been reloaded."));
    return;
  }
  const auto answer = qv::prompter().ask(
      m_host.MainWidget(), QStringLiteral("File Changed"),
      path + QStringLiteral(" has been changed by another program. Reload it and lose your changes, or keep your "
                            "text?\n\nYes reloads the file; No keeps your text."),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer == QMessageBox::Yes) {
    Reload();
    return;
  }
  // Kept: this state of the file is known now, and the next save replaces it.
  m_disk = now;
  m_deliberate = true;
}

bool TfHTML::Reload() {
  const QString path = Caption();
  int col = 0;
  const int line = txtHTML->GetCaretPosition(col);
  const int top = txtHTML->verticalScrollBar()->value();
  const qv::FileIdentity before = qv::FileIdentity::Of(path);
  try {
    txtHTML->LoadFromFile(path);
  } catch (const std::exception &e) {
    qv::prompter().error(m_host.MainWidget(), QStringLiteral("Reload Document"),
                         QStringLiteral("Unable to read ") + path + QStringLiteral(".\n\n") + qv::errorMessage(e));
    return false;
  }
  txtHTML->SetModified(false);
  RememberDisk(before);
  const int lines = txtHTML->LineCount();
  txtHTML->SetCaretPosition(qBound(1, line, lines), 1);
  txtHTML->verticalScrollBar()->setValue(top);
  emit reloaded(path);
  return true;
}

bool TfHTML::confirmOverwrite(const QString &path) {
  if (m_deliberate || IsUnsaved() || !qv::SamePath(path, Caption()) || !m_disk.exists)
    return true;
  const qv::FileIdentity now = qv::FileIdentity::Of(path);
  if (!now.exists || m_disk.StillMatches(path))
    return true;
  if (!now.regular) {
    qv::prompter().error(m_host.MainWidget(), QStringLiteral("Save Document"),
                         path + QStringLiteral(" is no longer a regular file; it was not overwritten."));
    return false;
  }
  return qv::prompter().ask(m_host.MainWidget(), QStringLiteral("File Changed"),
                            path + QStringLiteral(" has been changed by another program since you opened it. "
                                                  "Overwrite it?"),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool TfHTML::SaveTo(const QString &path) {
  if (!confirmOverwrite(path))
    return false;
  try {
    txtHTML->SaveToFile(path);
  } catch (const std::exception &e) {
    qv::prompter().error(m_host.MainWidget(), QStringLiteral("Save Document"),
                         QStringLiteral("Unable to save ") + path + QStringLiteral(".\n\n") + qv::errorMessage(e));
    m_host.StatusMessage(QStringLiteral("Unable to save ") + path);
    return false;
  }
  txtHTML->SetModified(false);
  SetCaption(path);
  RememberDisk();
  emit saved(path);
  return true;
}

bool TfHTML::Save() {
  if (IsUnsaved())
    return SaveAs(QStringLiteral("Save HTML Document As ..."));
  m_host.StatusMessage(QStringLiteral("Saving ") + Caption() + QStringLiteral(" ..."));
  return SaveTo(Caption());
}

namespace {

// Asks for a file name to save a document under; empty when cancelled or
// when the file is open in another document window (the user is told).
QString askNewName(TQvHost &host, TQvTextFileEditor *self, const QString &title, const QString &filter,
                   const QString &defaultSuffix) {
  QString f = qv::prompter().saveFile(host.MainWidget(), title, QString(), filter);
  if (f.isEmpty())
    return f;
  f = QFileInfo(f).absoluteFilePath();
  if (!defaultSuffix.isEmpty() && QFileInfo(f).suffix().isEmpty() && !QFileInfo::exists(f))
    f += defaultSuffix;
  // Two windows on one file: whichever saved last would destroy the other's text.
  for (const TQvHostDocument &d : host.Documents())
    if (d.editor != self && !d.path.isEmpty() && qv::SamePath(d.path, f)) {
      qv::prompter().info(host.MainWidget(), QStringLiteral("Information"), f + QStringLiteral(" is already open."));
      return QString();
    }
  return f;
}

} // namespace

bool TfHTML::SaveAs(const QString &title) {
  const QString f = askNewName(m_host, txtHTML, title, kSaveFilter, QString());
  if (f.isEmpty())
    return false;
  m_host.StatusMessage(QStringLiteral("Saving ") + f + QStringLiteral(" ..."));
  return SaveTo(f);
}

void TfHTML::SetProperties() {
  QFont font = txtHTML->FixedFont();
  try {
    Prefs->LoadFromIni();
  } catch (const std::exception &) {
    // An unreadable preference file leaves the defaults.
  }
  QPalette pal = txtHTML->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  txtHTML->setPalette(pal);
  try {
    const TBagFont &stored = Prefs->GetFontItem(QStringLiteral("Edit_Font"), font, Qt::black);
    // Stored values come back upper-cased: find the family's own spelling.
    font.setFamily(qv::InstalledFamily(stored.Font.family()));
    if (stored.Font.pointSizeF() > 0)
      font.setPointSizeF(stored.Font.pointSizeF());
    else if (stored.Font.pixelSize() > 0)
      font.setPixelSize(stored.Font.pixelSize());
    txtHTML->SetFixedFont(font);
  } catch (const std::exception &) {
    // A malformed stored font is skipped; the other settings still apply.
  }
  QString colouring;
  try {
    colouring = Prefs->GetItem(QStringLiteral("Edit_Colouring"));
  } catch (const std::exception &) {
  }
  for (THtmlToken k : THtmlColouring::Kinds)
    Colouring->SetColour(k, storedColour(*Prefs, k));
  Colouring->SetEnabled(ColouringWanted(Caption(), colouring != QLatin1String("0")));
  TQvRegistry &ini = m_host.IniControl();
  txtHTML->SetWordWrap(ini.ReadBool(QStringLiteral("Editor"), QStringLiteral("Word Wrap"), true));
  txtHTML->SetTabType(ini.ReadBool(QStringLiteral("Editor"), QStringLiteral("Smart Tabs"), false) ? 2 : 0);
  txtHTML->SetTabSize(ini.ReadInteger(QStringLiteral("Editor"), QStringLiteral("Tab Size"), 8));
  FormResize();
}

void TfHTML::FormResize() {
  if (txtHTML->WordWrap()) {
    const int cols = txtHTML->ColumnsInView() - 2;
    if (cols >= 1)
      txtHTML->SetWrapColumn(cols);
  }
}

bool TfHTML::FormQueryClose() {
  if (m_discard || !txtHTML->Modified())
    return true;
  const auto answer = qv::prompter().ask(m_host.MainWidget(), QStringLiteral("Confirm"),
                                         QStringLiteral("Save changes to : ") + Caption(),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  if (answer == QMessageBox::No)
    return true;
  if (answer != QMessageBox::Yes)
    return false;
  QString target = Caption();
  if (IsUnsaved()) {
    target = askNewName(m_host, txtHTML, QStringLiteral("Save HTML Document As ..."), kCloseSaveFilter,
                        QStringLiteral(".htm"));
    if (target.isEmpty())
      return false;
  }
  // A failed save keeps the window and its edits.
  return SaveTo(target);
}

void TfHTML::FormClose() {
  if (m_closed)
    return;
  m_closed = true;
  if (!m_discard) {
    try {
      Prefs->SetIntItem(QStringLiteral("Edit_Color"), TBag::ColorToNumber(txtHTML->palette().color(QPalette::Base)));
      Prefs->SetFontItem(QStringLiteral("Edit_Font"), txtHTML->FixedFont(), Qt::black);
      for (THtmlToken k : THtmlColouring::Kinds)
        Prefs->SetIntItem(THtmlColouring::ColourKey(k), TBag::ColorToNumber(Colouring->Colours[int(k)]));
      Prefs->SaveToIni();
    } catch (const std::exception &e) {
      m_host.StatusMessage(qv::errorMessage(e));
    }
  }
  emit closing(Caption());
}

void TfHTML::Discard() {
  m_discard = true;
  close();
}

void TfHTML::closeEvent(QCloseEvent *e) {
  if (!FormQueryClose()) {
    e->ignore();
    return;
  }
  FormClose();
  QMdiSubWindow::closeEvent(e);
}

void TfHTML::resizeEvent(QResizeEvent *e) {
  QMdiSubWindow::resizeEvent(e);
  FormResize();
}

bool TfHTML::IsListBoxSource(QObject *source) { return qobject_cast<QAbstractItemView *>(source) != nullptr; }

QStringList TfHTML::DroppedFiles(const QMimeData *mime) {
  QStringList files;
  if (!mime || !mime->hasUrls())
    return files;
  for (const QUrl &u : mime->urls())
    if (u.isLocalFile())
      files << u.toLocalFile();
  return files;
}

bool TfHTML::IsChooserDrop(const QDropEvent *e) {
  return IsListBoxSource(e->source()) || TQvChooserList::IsOwnDrag(e->mimeData());
}

bool TfHTML::eventFilter(QObject *watched, QEvent *e) {
  switch (e->type()) {
  case QEvent::ShortcutOverride: {
    // Keys owned by menu items go to the menu, not to the editor's tables.
    auto *ke = static_cast<QKeyEvent *>(e);
    if (m_owned && m_owned->contains(QKeySequence(ke->keyCombination())))
      return true;
    break;
  }
  case QEvent::DragEnter:
  case QEvent::DragMove: {
    auto *de = static_cast<QDragMoveEvent *>(e);
    if (IsChooserDrop(de) || !DroppedFiles(de->mimeData()).isEmpty())
      de->acceptProposedAction();
    else
      de->ignore();
    return true;
  }
  case QEvent::Drop: {
    auto *de = static_cast<QDropEvent *>(e);
    if (!IsChooserDrop(de)) {
      // Files from a file manager open as documents, wherever they land.
      const QStringList files = DroppedFiles(de->mimeData());
      if (files.isEmpty()) {
        de->ignore();
      } else {
        de->acceptProposedAction();
        emit filesDropped(files);
      }
      return true;
    }
    de->acceptProposedAction();
    activate();
    m_host.InsertTag(m_host.LastStartTag(), m_host.LastEndTag());
    return true;
  }
  case QEvent::ContextMenu: {
    if (watched == txtHTML->viewport() || watched == txtHTML) {
      PopupMenu1->popup(static_cast<QContextMenuEvent *>(e)->globalPos());
      return true;
    }
    break;
  }
  default:
    break;
  }
  return QMdiSubWindow::eventFilter(watched, e);
}
