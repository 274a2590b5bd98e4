#include "htmlwriter.h"

#include <cstdlib>

namespace {
enum : uint8_t { kCodeBGSound = 6, kCodeArea = 10, kCodeMarquee = 13 };
QString num(qint64 v) { return QString::number(v); }
} // namespace

QString THTMLWriter::ShapeWord(TAreaShape s) {
  switch (s) {
  case asRect: return QStringLiteral("rect");
  case asCircle: return QStringLiteral("circle");
  case asPolygon: return QStringLiteral("polygon");
  case asDefault: break;
  }
  return QStringLiteral("default");
}

QString THTMLWriter::BehaviourWord(TMarqueeBehaviour b) {
  switch (b) {
  case mbSlide: return QStringLiteral("slide");
  case mbAlternate: return QStringLiteral("alternate");
  case mbScroll: break;
  }
  return QStringLiteral("scroll");
}

QString THTMLWriter::DirectionWord(TMarqueeDirection d) {
  return d == mdRight ? QStringLiteral("right") : QStringLiteral("left");
}

QString THTMLWriter::AlignWord(TMarqueeAlign a) {
  switch (a) {
  case maTop: return QStringLiteral("top");
  case maMiddle: return QStringLiteral("middle");
  case maBottom: return QStringLiteral("bottom");
  case maNone: break;
  }
  return QString();
}

QString THTMLWriter::BGSound(const QString &url, uint8_t loops) const {
  if (Errors.contains(erErrors) && url.isEmpty())
    throw EHTMLError(QStringLiteral("Missing URL for background sound"), kCodeBGSound);
  QString s = QStringLiteral("<bgsound src=\"") + url + u'"';
  s += loops != 0 ? QStringLiteral(" loop=") + num(loops) : QStringLiteral(" loop=infinite");
  s += u'>';
  if (Errors.contains(erIExplorer))
    throw EHTMLWarning(QStringLiteral("BGSOUND is IExplorer extension"), kCodeBGSound, s);
  return s;
}

QString THTMLWriter::Area(TAreaShape shape, const QList<int> &coords, const QString &href,
                          const QString &alt) const {
  if (Errors.contains(erErrors)) {
    const qsizetype n = coords.size();
    bool ok = true;
    switch (shape) {
    case asRect: ok = n == 4; break;
    case asCircle: ok = n == 3; break;
    case asPolygon: ok = n >= 6 && n % 2 == 0; break;
    case asDefault: break;
    }
    if (!ok)
      throw EHTMLError(QStringLiteral("Invalid number of coordinates for ") + ShapeWord(shape), kCodeArea);
  }
  QString s = QStringLiteral("<area shape=") + ShapeWord(shape);
  if (shape != asDefault) {
    QStringList parts;
    parts.reserve(coords.size());
    for (int c : coords)
      parts << num(c);
    s += QStringLiteral(" coords=\"") + parts.join(u',') + u'"';
  }
  s += href.isEmpty() ? QStringLiteral(" nohref") : QStringLiteral(" href=\"") + href + u'"';
  if (!alt.isEmpty())
    s += QStringLiteral(" alt=\"") + alt + u'"';
  return s + u'>';
}

QString THTMLWriter::MarqueeStart(TMarqueeAlign align, int height, int width, uint8_t hspace, uint8_t vspace,
                                  uint8_t scrollamount, int scrolldelay, TMarqueeBehaviour behaviour,
                                  TMarqueeDirection direction, uint8_t loop, THTMLColor bgcolor) const {
  QString s = QStringLiteral("<marquee behaviour=") + BehaviourWord(behaviour) + QStringLiteral(" direction=") +
              DirectionWord(direction);
  if (align != maNone)
    s += QStringLiteral(" align=") + AlignWord(align);
  if (height != 0)
    s += SizeAttr(QStringLiteral("height"), height);
  if (width != 0)
    s += SizeAttr(QStringLiteral("width"), width);
  if (hspace != 0)
    s += QStringLiteral(" hspace=") + num(hspace);
  if (vspace != 0)
    s += QStringLiteral(" vspace=") + num(vspace);
  if (scrollamount != 0)
    s += QStringLiteral(" scrollamount=") + num(scrollamount);
  if (scrolldelay != 0)
    s += QStringLiteral(" scrolldelay=") + num(scrolldelay);
  s += loop != 0 ? QStringLiteral(" loop=") + num(loop) : QStringLiteral(" loop=infinite");
  if (bgcolor != kHTMLNoColor)
    s += QStringLiteral(" bgcolor=") + ColorAttr(bgcolor);
  s += u'>';
  if (Errors.contains(erIExplorer))
    throw EHTMLWarning(QStringLiteral("MARQUEE is IExplorer extension"), kCodeMarquee, s);
  return s;
}

QString THTMLWriter::Marquee(const QString &text, TMarqueeAlign align, int height, int width, uint8_t hspace,
                             uint8_t vspace, uint8_t scrollamount, int scrolldelay, TMarqueeBehaviour behaviour,
                             TMarqueeDirection direction, uint8_t loop, THTMLColor bgcolor) const {
  try {
    return MarqueeStart(align, height, width, hspace, vspace, scrollamount, scrolldelay, behaviour, direction, loop,
                        bgcolor) +
           text + MarqueeEnd();
  } catch (const EHTMLWarning &w) {
    // The warning carries the whole element, so a caller can still use it.
    throw EHTMLWarning(w.message(), w.ErrorCode, w.HTML + text + MarqueeEnd());
  }
}

QString THTMLWriter::SizeAttr(const QString &name, int value) {
  // Widened first: the magnitude of the most negative int does not fit an int.
  const qint64 v = value;
  return u' ' + name + u'=' + num(std::llabs(v)) + (v < 0 ? QStringLiteral("%") : QString());
}

QString THTMLWriter::ColorAttr(THTMLColor color) {
  auto hex2 = [](uint32_t b) { return QStringLiteral("%1").arg(b & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
  return u'#' + hex2(color) + hex2(color >> 8) + hex2(color >> 16);
}
