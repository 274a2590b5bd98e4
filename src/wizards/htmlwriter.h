// The element writer: builds the text of single HTML elements (BGSOUND,
// AREA, MARQUEE) from typed arguments, optionally checking them and raising
// exceptions for problems. It keeps a file name for callers that want one
// but never opens, creates or empties that file.
#pragma once
#include "wizarderrors.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <initializer_list>

enum THTMLErrors : uint8_t { erErrors, erWarnings, erNetscape, erIExplorer, erHTML3 };

// A set of THTMLErrors.
class THTMLErrorSet {
public:
  THTMLErrorSet() = default;
  THTMLErrorSet(std::initializer_list<THTMLErrors> members) {
    for (THTMLErrors m : members)
      insert(m);
  }
  bool contains(THTMLErrors m) const { return m_bits & bit(m); }
  void insert(THTMLErrors m) { m_bits |= bit(m); }
  void remove(THTMLErrors m) { m_bits &= ~bit(m); }
  bool isEmpty() const { return m_bits == 0; }
  bool operator==(const THTMLErrorSet &) const = default;

private:
  static uint8_t bit(THTMLErrors m) { return uint8_t(1u << m); }
  uint8_t m_bits = 0;
};

enum TAreaShape : uint8_t { asDefault, asRect, asCircle, asPolygon };
enum TMarqueeBehaviour : uint8_t { mbScroll, mbSlide, mbAlternate };
enum TMarqueeDirection : uint8_t { mdLeft, mdRight };
enum TMarqueeAlign : uint8_t { maNone, maTop, maMiddle, maBottom };

// A colour: red in the low byte, green in the middle byte, blue in the high byte.
using THTMLColor = uint32_t;
// The colour value that leaves a colour attribute out.
constexpr THTMLColor kHTMLNoColor = 0xFE09F1;

class EHTMLException : public EWizardError {
public:
  EHTMLException(const QString &message, uint8_t code) : EWizardError(message), ErrorCode(code) {}
  uint8_t ErrorCode; // 6 BGSOUND, 10 AREA, 13 MARQUEE
};

class EHTMLError : public EHTMLException {
public:
  using EHTMLException::EHTMLException;
};

class EHTMLWarning : public EHTMLException {
public:
  EHTMLWarning(const QString &message, uint8_t code, const QString &html)
      : EHTMLException(message, code), HTML(html) {}
  QString HTML; // the element text built before the warning
};

class THTMLWriter {
public:
  QString Filename = QStringLiteral("htmlwrtr.htm");
  THTMLErrorSet Errors{erErrors, erWarnings};

  // The word written for each value.
  static QString ShapeWord(TAreaShape s);
  static QString BehaviourWord(TMarqueeBehaviour b);
  static QString DirectionWord(TMarqueeDirection d);
  static QString AlignWord(TMarqueeAlign a); // empty for none

  // loops 0 means endless.
  QString BGSound(const QString &url, uint8_t loops) const;
  QString Area(TAreaShape shape, const QList<int> &coords, const QString &href, const QString &alt) const;
  QString MarqueeStart(TMarqueeAlign align, int height, int width, uint8_t hspace, uint8_t vspace,
                       uint8_t scrollamount, int scrolldelay, TMarqueeBehaviour behaviour,
                       TMarqueeDirection direction, uint8_t loop, THTMLColor bgcolor) const;
  static QString MarqueeEnd() { return QStringLiteral("</marquee>"); }
  QString Marquee(const QString &text, TMarqueeAlign align, int height, int width, uint8_t hspace, uint8_t vspace,
                  uint8_t scrollamount, int scrolldelay, TMarqueeBehaviour behaviour, TMarqueeDirection direction,
                  uint8_t loop, THTMLColor bgcolor) const;
  // " name=n", or " name=n%" for a negative value -n (a percentage).
  static QString SizeAttr(const QString &name, int value);
  // "#RRGGBB".
  static QString ColorAttr(THTMLColor color);
};
