// The colour chooser: picks a colour from the standard grid or the colour
// dialog and inserts its HTML code ("#RRGGBB") at the caret of the active
// document.
#pragma once
#include "toolwindow.h"

class QLineEdit;
class QPushButton;
class TQvColorGrid;

class TfColorChooser : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfColorChooser(TQvHost &host);

  TQvColorGrid *ColorGrid;
  QLineEdit *txtCl;
  QPushButton *btnMore, *OKBtn, *CancelBtn;

  void ColorGridChange();
  void btnMoreClick();
  // Inserts the text of txtCl as typed.
  void OKBtnClick();
};

// Creates the window and binds Tools > Color Chooser.
void RegisterColorChooser(TQvHost &host);
