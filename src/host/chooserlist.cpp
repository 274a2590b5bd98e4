/*
 * Maps chooser entries to (start, end) pairs and turns mouse input on the list into tag insertions
 * or drags. A left press on an entry stores its pair as the host's last tag and remembers where
 * the press happened. Moving past the start-drag distance with the button held starts a copy drag
 * that carries the last tag's text and this process's id. Release and double-click clear the
 * pending press. A double-click inserts the current entry through InsertCurrent. Lines become
 * pairs through m_pairOf, which is SplitAtTab unless SetPairOf replaces it.
 */
#include "chooserlist.h"

#include "host.h"
#include "toolwindow.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

TQvChooserList::TQvChooserList(TQvHost &host, QWidget *parent)
    : QListWidget(parent), m_host(host), m_pairOf(&TQvChooserList::SplitAtTab) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The list starts its own drags (see mouseMoveEvent); Qt's would not set
  // the last tag first.
  setDragEnabled(false);
}

// Example: "<b>\t</b>" gives ("<b>", "</b>"), and "br" gives ("", "br"); only the first TAB
// splits.
TQvChooserList::Pair TQvChooserList::SplitAtTab(const QString &line) {
  const qsizetype tab = line.indexOf(u'\t');
  if (tab < 0)
    return {QString(), line};
  return {line.left(tab), line.mid(tab + 1)};
}

QString TQvChooserList::DragFormat() { return QStringLiteral("application/x-quorvane-chooser"); }

QMimeData *TQvChooserList::NewDragData() const {
  auto *mime = new QMimeData;
  mime->setText(m_host.LastStartTag() + m_host.LastEndTag());
  // IsOwnDrag compares against this id, so a drag from another running instance of the program is
  // not taken as its own.
  mime->setData(DragFormat(), QByteArray::number(QCoreApplication::applicationPid()));
  return mime;
}

bool TQvChooserList::IsOwnDrag(const QMimeData *mime) {
  return mime && mime->hasFormat(DragFormat()) &&
         mime->data(DragFormat()) == QByteArray::number(QCoreApplication::applicationPid());
}

TQvChooserList::Pair TQvChooserList::WholeLine(const QString &line) { return {line, QString()}; }

TQvChooserList::Pair TQvChooserList::BeforeTab(const QString &line) {
  const qsizetype tab = line.indexOf(u'\t');
  return {tab < 0 ? line : line.left(tab), QString()};
}

QString TQvChooserList::LineOf(const QListWidgetItem *item) {
  if (!item)
    return QString();
  const QVariant data = item->data(Qt::UserRole);
  return data.isValid() ? data.toString() : item->text();
}

TQvChooserList::Pair TQvChooserList::PairFor(const QListWidgetItem *item) const {
  if (!item)
    item = currentItem();
  if (!item)
    return {};
  return m_pairOf(LineOf(item));
}

void TQvChooserList::InsertCurrent() {
  if (!currentItem())
    return;
  const Pair p = PairFor(currentItem());
  m_host.SetLastTag(p.first, p.second);
  m_host.InsertTag(p.first, p.second);
  emit inserted(p.first, p.second);
}

void TQvChooserList::mousePressEvent(QMouseEvent *e) {
  QListWidget::mousePressEvent(e);
  QListWidgetItem *item = itemAt(e->position().toPoint());
  if (!item || e->button() != Qt::LeftButton) {
    m_pressed = false;
    return;
  }
  const Pair p = PairFor(item);
  m_host.SetLastTag(p.first, p.second);
  m_pressed = true;
  m_pressPos = e->position().toPoint();
}

void TQvChooserList::mouseMoveEvent(QMouseEvent *e) {
  // Without a pending press the base class handles the move; its own drags stay disabled.
  if (!m_pressed || !(e->buttons() & Qt::LeftButton)) {
    QListWidget::mouseMoveEvent(e);
    return;
  }
  // Example: with a start distance of 10, a move of 4 right and 5 down (length 9) does nothing
  // yet.
  if ((e->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
    return;
  // Cleared before exec so that later moves of the same press cannot start a second drag.
  m_pressed = false;
  auto *drag = new QDrag(this);
  drag->setMimeData(NewDragData());
  drag->exec(Qt::CopyAction);
}

void TQvChooserList::mouseReleaseEvent(QMouseEvent *e) {
  m_pressed = false;
  QListWidget::mouseReleaseEvent(e);
}

void TQvChooserList::mouseDoubleClickEvent(QMouseEvent *e) {
  QListWidget::mouseDoubleClickEvent(e);
  // The double-click's first press set m_pressed; clearing it keeps the next move from starting a
  // drag.
  m_pressed = false;
  if (e->button() == Qt::LeftButton && itemAt(e->position().toPoint()))
    TQvToolWindow::Guarded([this] { InsertCurrent(); });
}
