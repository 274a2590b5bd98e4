// The table wizard: the user types a table into the grid, gives it a border,
// a header row and up to two titles, and OK writes it as HTML at the caret of
// the active document. Tables can be saved to and loaded from table files.
#pragma once
#include "toolwindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class tHTMLStringGrid;

class TfTableWiz : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfTableWiz(TQvHost &host);

  QSpinBox *spnRows, *spnCols, *spnBorder;
  QCheckBox *chkHeader;
  QLineEdit *txtHead;
  QPushButton *btnSetHead;
  QLineEdit *txtTitle1, *txtTitle2;
  QCheckBox *optUseTitle1, *optUseTitle2, *opt2asfooter;
  tHTMLStringGrid *grdTable;
  QPushButton *OKBtn, *CancelBtn, *HelpBtn;
  QPushButton *btnLoadTable, *btnSaveTable, *btnSaveTableAs, *cmdClear;
  QLabel *pnlHint;

  static const QString kHint;   // with its old-style LF CR line breaks
  static const QString kFilter; // "desc|pattern"

  void ShowWizard();
  void SetRows();
  void SetCols();
  void SetBorder();
  void chkHeaderClick();
  void SetHeading();
  void SetTitles();
  void SaveHTMLClick();
  void CancelBtnClick();
  void HelpBtnClick();
  void btnLoadTableClick();
  void btnSaveTableClick();
  void btnSaveTableAsClick();
  void cmdClearClick();
  void SetOption();
  void FormActivate();

  // The table as the text OK inserts: every line followed by a line break.
  QString RenderedText();
  // Saves a changed table to its bound file as the program ends.
  void ProgramClosing() override;

protected:
  void changeEvent(QEvent *e) override;
  void showEvent(QShowEvent *e) override;
};

// Creates the window and binds Wizards > Table Wizard.
void RegisterTableWiz(TQvHost &host);
