// "Edit Default Font and Colors": the preview view's default font name,
// font colour, font size, link colour and background colour. Run modally;
// the caller reads the values back after OK.
#pragma once
#include <QColor>
#include <QDialog>

class QFontComboBox;
class QPushButton;
class QSpinBox;
class TBag;
class TQvHost;

class TFontForm : public QDialog {
  Q_OBJECT
public:
  explicit TFontForm(QWidget *parent = nullptr);
  TBag *Prefs;

  QFontComboBox *cbFontName;
  QSpinBox *seFontSize;
  QPushButton *btnFontColor, *btnLinkColor, *btnBackColor, *OKBtn, *CancelBtn;

  void SetValues(const QString &fontName, const QColor &fontColor, int fontSize, const QColor &linkColor,
                 const QColor &backColor);
  QString FontName() const;
  int FontSize() const;
  QColor FontColor() const { return m_fontColor; }
  QColor LinkColor() const { return m_linkColor; }
  QColor BackColor() const { return m_backColor; }
  // Sets a colour as its button's chooser does.
  void SetFontColor(const QColor &c);
  void SetLinkColor(const QColor &c);
  void SetBackColor(const QColor &c);

protected:
  void showEvent(QShowEvent *e) override;
  void hideEvent(QHideEvent *e) override;

private:
  void chooseColor(QPushButton *button, QColor &color);
  static void paintButton(QPushButton *button, const QColor &color);
  QColor m_fontColor, m_linkColor, m_backColor;
};

// Creates the dialog once, hidden, as a child of the main window.
void RegisterFontForm(TQvHost &host);
