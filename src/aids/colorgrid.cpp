#include "colorgrid.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QRgb kStandard[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                            0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
}

TQvColorGrid::TQvColorGrid(bool withBackground, QWidget *parent) : QWidget(parent), m_withBackground(withBackground) {
  setMinimumSize(8 * 18, 2 * 18);
}

QColor TQvColorGrid::StandardColor(int index) {
  if (index < 0 || index > 15)
    return QColor();
  return QColor(kStandard[index]);
}

QString TQvColorGrid::HtmlCode(const QColor &c) {
  return QStringLiteral("#%1%2%3")
      .arg(c.red(), 2, 16, QLatin1Char('0'))
      .arg(c.green(), 2, 16, QLatin1Char('0'))
      .arg(c.blue(), 2, 16, QLatin1Char('0'))
      .toUpper();
}

void TQvColorGrid::SetForegroundIndex(int index) {
  if (index < 0 || index > 15)
    return;
  m_fg = index;
  update();
}

void TQvColorGrid::SetBackgroundIndex(int index) {
  if (index < 0 || index > 15)
    return;
  m_bg = index;
  update();
}

QRect TQvColorGrid::CellRect(int index) const {
  const int w = width() / 8, h = height() / 2;
  return QRect((index % 8) * w, (index / 8) * h, w, h);
}

int TQvColorGrid::CellAt(const QPoint &p) const {
  const int w = width() / 8, h = height() / 2;
  if (w <= 0 || h <= 0 || p.x() < 0 || p.y() < 0 || p.x() >= 8 * w || p.y() >= 2 * h)
    return -1;
  return (p.y() / h) * 8 + p.x() / w;
}

void TQvColorGrid::paintEvent(QPaintEvent *) {
  QPainter p(this);
  for (int i = 0; i < 16; ++i) {
    const QRect r = CellRect(i).adjusted(1, 1, -1, -1);
    const QColor c = StandardColor(i);
    p.fillRect(r, c);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    QString mark;
    if (i == m_fg)
      mark = QStringLiteral("FG");
    if (m_withBackground && i == m_bg)
      mark = mark.isEmpty() ? QStringLiteral("BG") : QStringLiteral("FB");
    if (!mark.isEmpty()) {
      p.setPen(qGray(c.rgb()) < 128 ? Qt::white : Qt::black);
      p.drawText(r, Qt::AlignCenter, mark);
    }
  }
}

void TQvColorGrid::mousePressEvent(QMouseEvent *e) {
  const int cell = CellAt(e->position().toPoint());
  if (cell < 0)
    return;
  if (e->button() == Qt::LeftButton)
    m_fg = cell;
  else if (e->button() == Qt::RightButton && m_withBackground)
    m_bg = cell;
  else
    return;
  update();
  emit changed();
}
