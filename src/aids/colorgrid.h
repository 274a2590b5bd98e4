// The grid of the sixteen standard colours, two rows of eight. A left click
// picks the foreground (text) colour, a right click the background colour
// when the grid has one; each choice is marked in its cell ("FG", "BG").
#pragma once
#include <QColor>
#include <QWidget>

class TQvColorGrid : public QWidget {
  Q_OBJECT
public:
  explicit TQvColorGrid(bool withBackground, QWidget *parent = nullptr);

  // The standard colour of an index 0..15; invalid outside.
  static QColor StandardColor(int index);
  // "#RRGGBB" in upper case.
  static QString HtmlCode(const QColor &c);

  int ForegroundIndex() const { return m_fg; }
  int BackgroundIndex() const { return m_bg; }
  void SetForegroundIndex(int index);
  void SetBackgroundIndex(int index);
  // The cell under a point of the widget, -1 for none.
  int CellAt(const QPoint &p) const;
  QRect CellRect(int index) const;

  QSize sizeHint() const override { return QSize(8 * 28, 2 * 28); }

signals:
  // After a click changed either choice.
  void changed();

protected:
  void paintEvent(QPaintEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;

private:
  bool m_withBackground;
  int m_fg = 0;
  int m_bg = 15;
};
