// A window's preferences: named text items kept in memory in insertion order,
// loaded from and saved to one section of an INI file in the settings
// directory. Item names are stored in upper case; values loaded from the
// file come back upper-cased and cut to 255 characters.
#pragma once
#include "settingserrors.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

// A font together with its colour, as a font item stores them.
struct TBagFont {
  QFont Font;
  QColor Color = QColor(Qt::black);
};

class TBag : public QObject {
  Q_OBJECT
public:
  explicit TBag(QObject *parent = nullptr);
  ~TBag() override;

  QString IniFile() const { return m_iniFile; }
  void SetIniFile(const QString &iniFile) { m_iniFile = iniFile; }
  QString IniSect() const { return m_iniSect; }
  void SetIniSect(const QString &iniSect) { m_iniSect = iniSect; }

  int Count() const { return m_count; }
  const QStringList &Keys() const { return m_keys; }
  const QStringList &Values() const { return m_values; }

  // Merges the items of section IniSect of IniFile into the bag.
  void LoadFromIni();
  // Writes every item to section IniSect of IniFile in one atomic rewrite.
  void SaveToIni();

  QString GetItem(const QString &name) const;
  void SetItem(const QString &name, const QString &value);
  void SetIntItem(const QString &name, int value);

  // The bag's own font object: a copy of `def`, overwritten by the stored
  // font when one is stored. Raises EBagError "Invalid font in INI file" or
  // EConversionError on a malformed font text.
  const TBagFont &GetFontItem(const QString &name, const TBagFont &def);
  const TBagFont &GetFontItem(const QString &name, const QFont &def, const QColor &defColor = QColor(Qt::black));
  void SetFontItem(const QString &name, const TBagFont &font);
  void SetFontItem(const QString &name, const QFont &font, const QColor &color = QColor(Qt::black));

  // Applies a stored placement (normal geometry and window state) to a window.
  void RestorePlacement(const QString &name, QWidget *window);
  // Stores the window's normal geometry and window state.
  void SavePlacement(const QString &name, QWidget *window);

  // The font text of a font and colour ("2,0<10>-13;0:Courier New").
  static QString FontToText(const QFont &font, const QColor &color);
  // Colour <-> signed colour number (red in the low byte, then green, then
  // blue; negative numbers are system colours, mapped onto the palette).
  static qint32 ColorToNumber(const QColor &color);
  static QColor NumberToColor(qint32 number);

private:
  void checkNames() const;

  QString m_iniFile, m_iniSect;
  int m_count = 0;
  QStringList m_keys;
  QStringList m_values;
  TBagFont m_font;
};
