#include "html.h"

#include "bag.h"
#include "controller.h"
#include "mdimain.h"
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

#include "prompter.h"

namespace {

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

} // namespace

TfHTML::TfHTML(TmdiMain *main) : QMdiSubWindow(nullptr), m_main(main) {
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
  txtHTML->setAcceptDrops(true);
  txtHTML->viewport()->setAcceptDrops(true);
  txtHTML->installEventFilter(this);
  txtHTML->viewport()->installEventFilter(this);
  setWidget(txtHTML);

  Prefs = new TBag(this);
  Prefs->SetIniFile(QStringLiteral("quoropt.ini"));
  Prefs->SetIniSect(QStringLiteral("Edit Window"));

  PopupMenu1 = new QMenu(this);
  auto add = [this](const QString &caption, std::function<void()> fn) {
    QAction *a = PopupMenu1->addAction(caption);
    connect(a, &QAction::triggered, this, [this, fn] { m_main->Guarded(fn); });
  };
  add(QStringLiteral("&Undo"), [this] {
    txtHTML->Undo();
    txtHTML->SetModified(true);
  });
  add(QStringLiteral("&ReDo"), [this] {
    txtHTML->Redo();
    txtHTML->SetModified(true);
  });
  PopupMenu1->addSeparator();
  add(QStringLiteral("Repeat &Last Tag"), [this] {
    m_main->mdiArea->setActiveSubWindow(this);
    m_main->RepeatLastTag();
  });
  PopupMenu1->addSeparator();
  add(QStringLiteral("Cu&t"), [this] {
    txtHTML->CutToClipboard();
    txtHTML->SetModified(true);
  });
  add(QStringLiteral("&Copy"), [this] { txtHTML->CopyToClipboard(); });
  add(QStringLiteral("&Paste"), [this] {
    txtHTML->PasteFromClipboard();
    txtHTML->SetModified(true);
  });
  PopupMenu1->addSeparator();
  add(QStringLiteral("Find ..."), [this] {
    m_main->mdiArea->setActiveSubWindow(this);
    m_main->Find1Click();
  });
  add(QStringLiteral("Replace ..."), [this] {
    m_main->mdiArea->setActiveSubWindow(this);
    m_main->Replace1Click();
  });
}

TfHTML::~TfHTML() = default;

bool TfHTML::IsUnsavedCaption(const QString &caption) {
  return caption.left(17) == QLatin1String("New HTML Document");
}

bool TfHTML::IsUnsaved() const { return IsUnsavedCaption(Caption()); }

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
    font.setFamily(stored.Font.family());
    if (stored.Font.pointSizeF() > 0)
      font.setPointSizeF(stored.Font.pointSizeF());
    else if (stored.Font.pixelSize() > 0)
      font.setPixelSize(stored.Font.pixelSize());
    txtHTML->SetFixedFont(font);
  } catch (const std::exception &) {
    // A malformed stored font is skipped; the other settings still apply.
  }
  TQvRegistry *ini = m_main->IniControl;
  txtHTML->SetWordWrap(ini->ReadBool(QStringLiteral("Editor"), QStringLiteral("Word Wrap"), true));
  txtHTML->SetTabType(ini->ReadBool(QStringLiteral("Editor"), QStringLiteral("Smart Tabs"), false) ? 2 : 0);
  txtHTML->SetTabSize(ini->ReadInteger(QStringLiteral("Editor"), QStringLiteral("Tab Size"), 8));
  FormResize();
}

void TfHTML::FormResize() {
  QAction *wrap = m_main->Action(QStringLiteral("WordWrap1"));
  if (wrap && wrap->isChecked() && txtHTML->WordWrap()) {
    const int cols = txtHTML->ColumnsInView() - 2;
    if (cols >= 1)
      txtHTML->SetWrapColumn(cols);
  }
}

bool TfHTML::FormQueryClose() {
  if (m_discard)
    return true;
  if (!txtHTML->Modified()) {
    m_main->RemovefromTabs(Caption());
    return true;
  }
  const auto answer =
      qv::prompter().ask(m_main, QStringLiteral("Confirm"), QStringLiteral("Save changes to : ") + Caption(),
                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
  if (answer == QMessageBox::No) {
    m_main->RemovefromTabs(Caption());
    return true;
  }
  if (answer != QMessageBox::Yes)
    return false;
  QString target = Caption();
  if (IsUnsaved()) {
    target = qv::prompter().saveFile(m_main, QStringLiteral("Save HTML Document As ..."), QString(),
                                     QStringLiteral("HTML Document (*.htm);;Text File (*.txt);;All Files (*)"));
    if (target.isEmpty())
      return false;
    if (QFileInfo(target).suffix().isEmpty() && !QFileInfo::exists(target))
      target += QStringLiteral(".htm");
  }
  // A failed save keeps the window and its edits.
  if (!m_main->SaveDocument(this, target))
    return false;
  m_main->RemovefromTabs(Caption());
  return true;
}

void TfHTML::FormClose() {
  if (m_closed)
    return;
  m_closed = true;
  if (!m_discard) {
    try {
      Prefs->SetIntItem(QStringLiteral("Edit_Color"), TBag::ColorToNumber(txtHTML->palette().color(QPalette::Base)));
      Prefs->SetFontItem(QStringLiteral("Edit_Font"), txtHTML->FixedFont(), Qt::black);
      Prefs->SaveToIni();
    } catch (const std::exception &e) {
      m_main->StatusMessage(qv::errorMessage(e));
    }
  }
  m_main->RemovefromTabs(Caption());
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

void TfHTML::showEvent(QShowEvent *e) {
  QMdiSubWindow::showEvent(e);
}

void TfHTML::resizeEvent(QResizeEvent *e) {
  QMdiSubWindow::resizeEvent(e);
  FormResize();
}

bool TfHTML::IsListBoxSource(QObject *source) { return qobject_cast<QAbstractItemView *>(source) != nullptr; }

bool TfHTML::eventFilter(QObject *watched, QEvent *e) {
  switch (e->type()) {
  case QEvent::ShortcutOverride: {
    // Keys owned by menu items go to the menu, not to the editor's tables.
    auto *ke = static_cast<QKeyEvent *>(e);
    if (m_main->OwnedShortcuts().contains(QKeySequence(ke->keyCombination())))
      return true;
    break;
  }
  case QEvent::DragEnter:
  case QEvent::DragMove: {
    auto *de = static_cast<QDragMoveEvent *>(e);
    if (IsListBoxSource(de->source()))
      de->acceptProposedAction();
    else
      de->ignore();
    return true;
  }
  case QEvent::Drop: {
    auto *de = static_cast<QDropEvent *>(e);
    if (!IsListBoxSource(de->source())) {
      de->ignore();
      return true;
    }
    de->acceptProposedAction();
    m_main->mdiArea->setActiveSubWindow(this);
    m_main->Guarded([this] { m_main->InsertTag(m_main->LastStartTag, m_main->LastEndTag); });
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
