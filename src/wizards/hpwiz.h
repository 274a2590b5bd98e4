// The home page wizard: six tabs of choices, then a complete page written
// into a new document window. It is a modal dialog, created once so that
// its fields keep their values between uses; its placement is kept in
// section "HP Wizard" of "quoropt.ini".
#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TBag;
class TQvHost;
class TQvCustomEditor;

// The 16-colour grid: a left click picks the text colour, a right click the
// background colour; both choices are marked in their cells.
class THPColorGrid : public QWidget {
  Q_OBJECT
public:
  explicit THPColorGrid(QWidget *parent = nullptr);
  int ForegroundIndex() const { return m_fg; }
  int BackgroundIndex() const { return m_bg; }
  void SetForegroundIndex(int i);
  void SetBackgroundIndex(int i);
  // The cell of a colour index, in widget coordinates.
  QRect CellRect(int index) const;
  QSize sizeHint() const override { return {240, 160}; }

signals:
  void changed();

protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *e) override;

private:
  int indexAt(const QPoint &p) const;
  int m_fg = 4, m_bg = 7;
};

class TfHPWiz : public QDialog {
  Q_OBJECT
public:
  explicit TfHPWiz(TQvHost &host);

  // The colour text of one of the 16 standard colours; empty for any other index.
  static QString StandardColorHex(int index);
  // The lines of a multi-line field: none when it is empty, and a final
  // line break starts no further line.
  static QStringList MemoLines(const QPlainTextEdit *memo);

  TBag *Prefs;
  QTabWidget *Notebook;
  QPlainTextEdit *mWelcome;
  QLineEdit *tTitle, *tSubTitle;
  QCheckBox *optWelcome;
  QRadioButton *btnLeft, *btnCentre, *btnRight;
  QCheckBox *optIncImage;
  QLineEdit *txtIM;
  QPushButton *btnBrowse2, *btnUC, *btnLC;
  QSpinBox *spnBorder;
  QCheckBox *optSlash2;
  QRadioButton *optIB, *optIA;
  QPlainTextEdit *mSections;
  QCheckBox *optLines;
  QCheckBox *optMail, *optAddress, *optUpdated;
  QPlainTextEdit *mAddress;
  THPColorGrid *grdColor;
  QCheckBox *optBColor, *optFColor, *optUseBGImage;
  QLineEdit *txtImageName;
  QPushButton *btnBrowse, *btnUpper, *btnLower;
  QCheckBox *chkslash;
  QPushButton *OKBtn, *CancelBtn, *HelpBtn;

  // Shows the wizard modally, as File > New Home Page does.
  int ShowModal();
  // The page for the choices as they stand, one item per line.
  QStringList PageLines() const;
  void OKBtnClick();
  void btnBrowseClick();
  void btnBrowse2Click();
  void HelpBtnClick();

protected:
  void showEvent(QShowEvent *e) override;
  void done(int r) override;

private:
  void WriteDeclare(QStringList &out) const;
  void WriteTitle(QStringList &out) const;
  void WriteWelcome(QStringList &out) const;
  void WriteSections(QStringList &out) const;
  void WriteFooter(QStringList &out) const;
  QString GetinlineImage() const;
  QString browseImage(const QString &current);

  TQvHost &m_host;
};

// Creates the wizard and binds File > New Home Page, Wizards > Home Page
// Wizard and the Home Page Wizard button.
void RegisterHPWiz(TQvHost &host);
