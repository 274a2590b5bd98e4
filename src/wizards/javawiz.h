// The Java applet wizard: builds an APPLET element from the applet's file,
// size, alignment and optional attributes and puts it around the selection
// of the active document.
#pragma once
#include "toolwindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfrmJavaWiz : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfrmJavaWiz(TQvHost &host);

  QLineEdit *tCode, *tCBase, *tAlt, *tName;
  QSpinBox *tWidth, *tHeight, *tVSpace, *tHSpace;
  QComboBox *tAlign;
  QLabel *imgLogo;
  QPushButton *OKBtn, *CancelBtn;

  // The start text "<APPLET ... >" for the fields as they stand.
  QString AppletStartText() const;
  void OKBtnClick();
  void CancelBtnClick();
};

// Creates the window and binds Wizards > Java Wizard (and its button and alias).
void RegisterJavaWiz(TQvHost &host);
