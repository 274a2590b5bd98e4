#include "urllist.h"

#include <QMouseEvent>

#include <algorithm>

namespace qv {
bool UrlLess(const QString &a, const QString &b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  if (c != 0)
    return c < 0;
  return a < b;
}
} // namespace qv

namespace {
// Up to this many lines go in one by one; more rebuild the list in one
// merge, so moving thousands of lines stays linear in the list's size.
constexpr int kSingleInserts = 16;
} // namespace

TQvURLList::TQvURLList(TQvHost &host, bool inserts, QWidget *parent)
    : TQvChooserList(host, parent), m_inserts(inserts) {
  SetPairOf(&TQvChooserList::WholeLine);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformItemSizes(true);
  setSortingEnabled(false); // the list keeps its own order (QListWidget's would follow case)
}

QStringList TQvURLList::Lines() const {
  QStringList out;
  out.reserve(count());
  for (int i = 0; i < count(); ++i)
    out << item(i)->text();
  return out;
}

QStringList TQvURLList::SelectedLines() const {
  QStringList out;
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected())
      out << item(i)->text();
  return out;
}

void TQvURLList::SetLines(QStringList lines) {
  std::stable_sort(lines.begin(), lines.end(), &qv::UrlLess);
  clear();
  addItems(lines);
}

void TQvURLList::AddLines(QStringList lines) {
  if (lines.isEmpty())
    return;
  std::stable_sort(lines.begin(), lines.end(), &qv::UrlLess);
  if (lines.size() <= kSingleInserts) {
    int from = 0;
    for (const QString &line : std::as_const(lines)) {
      // After every equal line already there; sorted input only moves forward.
      int lo = from, hi = count();
      while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (qv::UrlLess(line, item(mid)->text()))
          hi = mid;
        else
          lo = mid + 1;
      }
      insertItem(lo, line);
      from = lo + 1;
    }
    return;
  }
  const QStringList old = Lines();
  QStringList merged;
  merged.reserve(old.size() + lines.size());
  std::merge(old.cbegin(), old.cend(), lines.cbegin(), lines.cend(), std::back_inserter(merged), &qv::UrlLess);
  clear();
  addItems(merged);
}

QStringList TQvURLList::TakeSelected() {
  QStringList taken, kept;
  for (int i = 0; i < count(); ++i)
    (item(i)->isSelected() ? taken : kept) << item(i)->text();
  if (taken.isEmpty())
    return taken;
  if (taken.size() <= kSingleInserts) {
    for (int i = count() - 1; i >= 0; --i)
      if (item(i)->isSelected())
        delete takeItem(i);
  } else {
    clear();
    addItems(kept);
  }
  return taken;
}

void TQvURLList::mousePressEvent(QMouseEvent *e) {
  if (m_inserts)
    TQvChooserList::mousePressEvent(e);
  else
    QListWidget::mousePressEvent(e);
}

void TQvURLList::mouseMoveEvent(QMouseEvent *e) {
  if (m_inserts)
    TQvChooserList::mouseMoveEvent(e);
  else
    QListWidget::mouseMoveEvent(e);
}

void TQvURLList::mouseReleaseEvent(QMouseEvent *e) {
  if (m_inserts)
    TQvChooserList::mouseReleaseEvent(e);
  else
    QListWidget::mouseReleaseEvent(e);
}

void TQvURLList::mouseDoubleClickEvent(QMouseEvent *e) {
  if (m_inserts)
    TQvChooserList::mouseDoubleClickEvent(e);
  else
    QListWidget::mouseDoubleClickEvent(e);
}
