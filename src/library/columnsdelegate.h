// Draws a TAB-separated entry of a list in columns that start at fixed
// fractions of the list's width (the macro lists: key and expansion; the
// plug-in list: description, left and right text).
#pragma once
#include <QList>
#include <QStyledItemDelegate>

class TQvColumnsDelegate : public QStyledItemDelegate {
public:
  // `starts`: where each column begins, as fractions of the width (0, 0.3).
  TQvColumnsDelegate(QList<double> starts, QObject *parent);
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
  QList<double> m_starts;
};
