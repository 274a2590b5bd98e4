// The application options: tag case and insertion behaviour, editor
// settings, the user's details and the system settings of "QUORVANE.INI".
// The settings are read again each time the dialog opens; Save writes them,
// Cancel leaves them (except the tips box, which is written when clicked).
#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TQvHost;

class TfOptions : public QDialog {
  Q_OBJECT
public:
  explicit TfOptions(TQvHost &host);

  QTabWidget *tabApp;
  QRadioButton *optLowerCase, *optUpperCase, *optPagora;
  QRadioButton *optLeaveSel, *optStaySel;
  QCheckBox *optST, *optWW;
  QSpinBox *nTabs;
  QLineEdit *txtUser, *txtEMail, *txtHP, *txtOrg;
  QLineEdit *txtStartup;
  QCheckBox *chkTPL, *chkBKUP, *chkTips;
  QPushButton *OKBtn, *CancelBtn, *HelpBtn;

  // Shows the stored settings.
  void LoadIniSettings();
  // Writes "Start Options"/"Tips" from the tips box at once.
  void ResetTips();
  // Writes every field and closes; a failed write is shown and the dialog
  // stays open with the user's entries.
  void OKBtnClick();

  // The startup directory to store for a typed one: one trailing "/" removed,
  // "~/" expanded, a relative path made absolute; the data directory when
  // that is no existing directory.
  static QString StartupDirectoryFor(const QString &typed);

private:
  TQvHost &m_host;
};

// Creates the dialog and binds Options > Application Options.
void RegisterOptions(TQvHost &host);
