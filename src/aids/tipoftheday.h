// The tip of the day: one entry of "TIPS.TXT" at a time, starting at a
// random one. Made and shown modally by the Tip of the Day command (at
// start-up when "Start Options"/"Tips" is set), and freed afterwards.
#pragma once
#include <functional>
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class TQvHost;

class TfTipOfTheDay : public QDialog {
  Q_OBJECT
public:
  explicit TfTipOfTheDay(QWidget *parent = nullptr);

  QLabel *lTitle, *lTip;
  QPushButton *bPrevious, *bNext, *bClose;
  QCheckBox *cbShowTips;

  int Index() const { return m_index; }
  int Count() const { return int(m_tips.size()); }
  // Steps forward or back, wrapping around, and shows that tip.
  void Step(bool forward);

  // The title of a tip's first character.
  static QString TitleFor(const QString &entry);
  // The shown text: after the first character, cut to 255 characters, each
  // "%s" a line break and "%%" a percent sign; any other "%" stays.
  static QString TextFor(const QString &entry);

  // The random start: given the count, an index from 0 to count - 1. Tests
  // fix it; an empty function restores the random generator.
  static void SetRandomSource(std::function<int(int)> source);

private:
  QStringList m_tips;
  int m_index = 0;
};

// Binds the Tip of the Day command (DisplayTips): shows the tips and, when
// "Show Tips at Startup" was unticked, writes "Start Options"/"Tips" false.
void RegisterTipOfTheDay(TQvHost &host);
