/*
 * Draws one list item in two passes: the style paints background, focus and selection with the
 * text removed, then each TAB-separated field of the item's full line is drawn in its own column
 * with the pen for selected or normal text. A line with fewer fields than columns fills only the
 * first columns.
 */
#include "columnsdelegate.h"

#include <QApplication>
#include <QPainter>

TQvColumnsDelegate::TQvColumnsDelegate(QList<double> starts, QObject *parent)
    : QStyledItemDelegate(parent), m_starts(std::move(starts)) {}

void TQvColumnsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString line = index.data(Qt::UserRole).isValid() ? index.data(Qt::UserRole).toString() : opt.text;
  opt.text.clear();
  const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

  const QStringList fields = line.split(u'\t');
  const QRect r = opt.rect.adjusted(3, 0, -3, 0);
  painter->save();
  painter->setPen(opt.palette.color(QPalette::Normal,
                                    (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
  for (int i = 0; i < m_starts.size() && i < fields.size(); ++i) {
    const int left = r.left() + int(r.width() * m_starts[i]);
    // The last column takes the rest of the line, TABs included.
    const bool last = i + 1 == m_starts.size();
    // Example: a width of 300 after the 3-pixel insets and starts {0, 0.3} give column 0 pixels 0
    // to 86 and column 1 from 90 to the right edge.
    const int right = last ? r.right() : r.left() + int(r.width() * m_starts[i + 1]) - 4;
    const QString text = last ? QStringList(fields.mid(i)).join(u' ') : fields[i];
    const QRect cell(left, r.top(), std::max(0, right - left), r.height());
    // Long texts are cut for display only: elide the first 1000 characters.
    painter->drawText(cell, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                      opt.fontMetrics.elidedText(text.left(1000), Qt::ElideRight, cell.width()));
  }
  painter->restore();
}
