#include "bag.h"

#include "inifile.h"
#include "registry.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

constexpr int kMaxLoadedValue = 255;

int strictInt(const QString &text) { return TQvRegistry::StrToInt(text); }

int screenDpi() {
  if (const QScreen *s = QGuiApplication::primaryScreen()) {
    const qreal dpi = s->logicalDotsPerInchY();
    if (dpi > 0)
      return qRound(dpi);
  }
  return 96;
}

// Show states of a placement record.
enum { swHide = 0, swShowNormal = 1, swShowMinimized = 2, swShowMaximized = 3, swMinimize = 6, swShowMinNoActive = 7 };

} // namespace

TBag::TBag(QObject *parent) : QObject(parent) {}

TBag::~TBag() = default;

void TBag::checkNames() const {
  if (m_iniFile.isEmpty())
    throw EBagError(QStringLiteral("No INI file specified"));
  if (m_iniSect.isEmpty())
    throw EBagError(QStringLiteral("No INI file section specified"));
}

QString TBag::GetItem(const QString &name) const {
  if (name.isEmpty())
    throw EBagError(QStringLiteral("No item specified"));
  if (m_count == 0)
    return QString();
  const qsizetype i = m_keys.indexOf(name.toUpper());
  return i < 0 ? QString() : m_values.at(i);
}

void TBag::SetItem(const QString &name, const QString &value) {
  if (name.isEmpty())
    throw EBagError(QStringLiteral("No item specified"));
  const QString key = name.toUpper();
  const qsizetype i = m_keys.indexOf(key);
  if (i >= 0) {
    m_values[i] = value;
    return;
  }
  m_keys.append(key);
  m_values.append(value);
  ++m_count;
}

void TBag::SetIntItem(const QString &name, int value) { SetItem(name, QString::number(value)); }

void TBag::LoadFromIni() {
  checkNames();
  const qv::IniFile ini = qv::IniFile::inConfigDir(m_iniFile);
  QStringList lines;
  for (const QString &key : ini.readSectionKeys(m_iniSect)) {
    const QString value = ini.readString(m_iniSect, key, QString());
    if (!value.isEmpty())
      lines.append(key + QLatin1Char('=') + value);
  }
  for (const QString &raw : lines) {
    const QString line = raw.toUpper();
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 1)
      continue;
    SetItem(line.left(eq), line.mid(eq + 1, kMaxLoadedValue));
  }
  m_count = int(m_keys.size());
}

void TBag::SaveToIni() {
  checkNames();
  if (m_count == 0)
    throw EBagError(QStringLiteral("No items to write to INI file"));
  QList<QPair<QString, QString>> values;
  for (qsizetype i = 0; i < m_keys.size(); ++i)
    values.append({m_keys.at(i), m_values.at(i)});
  qv::IniFile ini = qv::IniFile::inConfigDir(m_iniFile);
  ini.writeStrings(m_iniSect, values);
}

// ---------------------------------------------------------------------------
// Fonts

namespace {

// System colour numbers: the high byte set, the palette index in the low byte.
QColor systemColor(int index) {
  const QPalette pal = QGuiApplication::palette();
  switch (index) {
  case 1: // desktop
  case 12: // application workspace
    return pal.color(QPalette::Dark);
  case 2: // active caption
  case 13: // highlight
    return pal.color(QPalette::Highlight);
  case 3: // inactive caption
    return pal.color(QPalette::Inactive, QPalette::Highlight);
  case 4: // menu
  case 15: // button face
  case 0: // scroll bar
  case 10:
  case 11:
    return pal.color(QPalette::Button);
  case 5: // window
    return pal.color(QPalette::Base);
  case 6: // window frame
  case 21: // dark shadow
    return pal.color(QPalette::Shadow);
  case 7: // menu text
  case 18: // button text
    return pal.color(QPalette::ButtonText);
  case 8: // window text
    return pal.color(QPalette::Text);
  case 9: // caption text
  case 14: // highlighted text
    return pal.color(QPalette::HighlightedText);
  case 16: // button shadow
    return pal.color(QPalette::Mid);
  case 17: // grey text
  case 19:
    return pal.color(QPalette::Disabled, QPalette::Text);
  case 20: // button highlight
    return pal.color(QPalette::Light);
  case 22: // 3D light
    return pal.color(QPalette::Midlight);
  case 23: // tooltip text
    return pal.color(QPalette::ToolTipText);
  case 24: // tooltip background
    return pal.color(QPalette::ToolTipBase);
  default:
    return QColor(Qt::black);
  }
}

} // namespace

qint32 TBag::ColorToNumber(const QColor &color) {
  const QColor c = color.isValid() ? color.toRgb() : QColor(Qt::black);
  return qint32(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}

QColor TBag::NumberToColor(qint32 number) {
  if (number < 0)
    return systemColor(number & 0xFF);
  return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

QString TBag::FontToText(const QFont &font, const QColor &color) {
  int style = 0;
  if (font.bold())
    style |= 1;
  if (font.italic())
    style |= 2;
  if (font.underline())
    style |= 4;
  if (font.strikeOut())
    style |= 8;
  int pitch = 0; // default
  if (font.resolveMask() & QFont::FixedPitchResolved)
    pitch = font.fixedPitch() ? 2 : 1;
  const int dpi = screenDpi();
  int size, height;
  if (font.pointSizeF() > 0) {
    size = qRound(font.pointSizeF());
    height = -qRound(font.pointSizeF() * dpi / 72.0);
  } else {
    height = -font.pixelSize();
    size = qRound(font.pixelSize() * 72.0 / dpi);
  }
  return QStringLiteral("%1,%2<%3>%4;%5:%6")
      .arg(style)
      .arg(pitch & 0x7F)
      .arg(size)
      .arg(height)
      .arg(ColorToNumber(color))
      .arg(font.family());
}

void TBag::SetFontItem(const QString &name, const TBagFont &font) {
  SetItem(name, FontToText(font.Font, font.Color));
}

void TBag::SetFontItem(const QString &name, const QFont &font, const QColor &color) {
  SetFontItem(name, TBagFont{font, color});
}

const TBagFont &TBag::GetFontItem(const QString &name, const QFont &def, const QColor &defColor) {
  return GetFontItem(name, TBagFont{def, defColor});
}

const TBagFont &TBag::GetFontItem(const QString &name, const TBagFont &def) {
  m_font = def;
  const QString text = GetItem(name);
  if (text.isEmpty())
    return m_font;
  const qsizetype comma = text.indexOf(u',');
  const qsizetype lt = text.indexOf(u'<');
  const qsizetype gt = text.indexOf(u'>');
  const qsizetype semi = text.indexOf(u';');
  const qsizetype colon = text.indexOf(u':');
  if (comma < 1 || lt <= comma || gt <= lt || semi <= gt || colon <= semi || colon == text.size() - 1)
    throw EBagError(QStringLiteral("Invalid font in INI file"));
  const auto field = [&](qsizetype from, qsizetype to) { return strictInt(text.mid(from + 1, to - from - 1)); };

  // Convert every field before changing anything, so a bad one leaves the
  // default font as it was.
  const QString family = text.mid(colon + 1, 99);
  const int color = field(semi, colon);
  const int height = field(gt, semi);
  const int size = field(lt, gt);
  const int pitch = field(comma, lt);
  const int style = strictInt(text.left(comma));

  QFont f = m_font.Font;
  f.setFamily(family);
  m_font.Color = NumberToColor(color);
  if (height != 0)
    f.setPixelSize(std::abs(height));
  if (size > 0)
    f.setPointSize(size); // the point size decides the final height
  switch (pitch & 0x7F) {
  case 1:
    f.setFixedPitch(false);
    break;
  case 2:
    f.setFixedPitch(true);
    break;
  default:
    f.setFixedPitch(false);
    f.setResolveMask(f.resolveMask() & ~uint(QFont::FixedPitchResolved));
    break;
  }
  f.setBold(false);
  f.setItalic(false);
  f.setUnderline(false);
  f.setStrikeOut(false);
  if (style > 0) {
    f.setBold(style & 1);
    f.setItalic(style & 2);
    f.setUnderline(style & 4);
    f.setStrikeOut(style & 8);
  }
  m_font.Font = f;
  return m_font;
}

// ---------------------------------------------------------------------------
// Window placement: flags, show state, minimised x/y, maximised x/y, normal
// rectangle left/top/right/bottom. Only the show state and the normal
// rectangle mean something here.

void TBag::SavePlacement(const QString &name, QWidget *window) {
  if (!window)
    return;
  QRect r = window->normalGeometry();
  if (!r.isValid())
    r = window->geometry();
  if (!r.isValid())
    return;
  int show = swShowNormal;
  if (window->isMinimized())
    show = swShowMinimized;
  else if (window->isMaximized() || window->isFullScreen())
    show = swShowMaximized;
  const QList<int> v = {0, show, -1, -1, -1, -1, r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  QStringList parts;
  for (int n : v)
    parts.append(QString::number(n));
  SetItem(name, parts.join(u','));
}

void TBag::RestorePlacement(const QString &name, QWidget *window) {
  QString text = (GetItem(name) + QLatin1Char(',')).left(99);
  int v[10];
  for (int &n : v) {
    const qsizetype comma = text.indexOf(u',');
    if (comma < 1)
      return;
    n = strictInt(text.left(comma));
    text = text.mid(comma + 1);
  }
  const int show = v[1];
  const QRect r(QPoint(v[6], v[7]), QSize(v[8] - v[6], v[9] - v[7]));
  if (!(v[6] < v[8]) || !(v[7] < v[9]) || !window)
    return;
  QRect target = r;
  // A rectangle on no screen (a monitor since removed) is moved onto the
  // primary screen so the window can be reached.
  bool visible = false;
  const auto screens = QGuiApplication::screens();
  for (const QScreen *s : screens)
    if (s->availableGeometry().intersects(target))
      visible = true;
  if (!visible && QGuiApplication::primaryScreen())
    target.moveTopLeft(QGuiApplication::primaryScreen()->availableGeometry().topLeft());
  Qt::WindowStates state = window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  window->setWindowState(state);
  window->setGeometry(target);
  if (show == swShowMaximized)
    state |= Qt::WindowMaximized;
  else if (show == swShowMinimized || show == swMinimize || show == swShowMinNoActive)
    state |= Qt::WindowMinimized;
  window->setWindowState(state);
}
