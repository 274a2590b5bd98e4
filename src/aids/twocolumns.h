// Draws a list entry "first<TAB>second" as two columns, the second starting
// at a fixed fraction of the list's width (symbols and tags lists).
#pragma once
#include <QStyledItemDelegate>

class TQvTwoColumnDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  TQvTwoColumnDelegate(double secondColumnAt, QObject *parent);
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
  double m_at;
};
