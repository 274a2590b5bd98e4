#include "twocolumns.h"

#include <QApplication>
#include <QPainter>

TQvTwoColumnDelegate::TQvTwoColumnDelegate(double secondColumnAt, QObject *parent)
    : QStyledItemDelegate(parent), m_at(secondColumnAt) {}

void TQvTwoColumnDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString line = opt.text;
  opt.text.clear();
  const QWidget *w = option.widget;
  QStyle *style = w ? w->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);

  const qsizetype tab = line.indexOf(u'\t');
  const QString first = tab < 0 ? line : line.left(tab);
  const QString second = tab < 0 ? QString() : line.mid(tab + 1);
  const QRect r = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
  const int split = r.left() + int(r.width() * m_at);
  painter->save();
  painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(opt.font);
  const QFontMetrics fm(opt.font);
  const QRect left(r.left() + 2, r.top(), split - r.left() - 6, r.height());
  const QRect right(split, r.top(), r.right() - split, r.height());
  painter->drawText(left, Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(first, Qt::ElideRight, left.width()));
  painter->drawText(right, Qt::AlignVCenter | Qt::AlignLeft, fm.elidedText(second, Qt::ElideRight, right.width()));
  painter->restore();
}
