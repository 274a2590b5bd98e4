// The URL wizard: inserts a link whose target and text come from two
// remembered lists or are typed in. Both lists are kept sorted without
// regard to case and live in "WURLU.fil" and "WURLD.fil" in the data folder.
#pragma once
#include "toolwindow.h"

class QComboBox;
class QPushButton;

class TfrmURLWizard : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfrmURLWizard(TQvHost &host);

  QComboBox *cmbURL, *cmbDesc;
  QPushButton *OKBtn, *CancelBtn;

  static QString URLFileName();  // full path of "WURLU.fil"
  static QString DescFileName(); // full path of "WURLD.fil"

  // Reads both list files; a missing file keeps the built-in items, a file
  // that cannot be read is reported and then never written over.
  void LoadLists();
  void OKBtnClick();
  void CancelBtnClick();
  // Adds the item unless the list holds exactly that text (case counts).
  void AddURLtoList(const QString &url);
  void AddDesctoList(const QString &description);
  // Writes both lists; a failure is reported with the file and the reason.
  void SaveLists();

  static QStringList Items(const QComboBox *box);

private:
  void loadList(QComboBox *box, const QString &path, bool &unreadable);
  void saveList(QComboBox *box, const QString &path, bool unreadable);
  bool m_urlUnreadable = false, m_descUnreadable = false;
};

// Creates the window (loading the lists) and binds Wizards > URL Wizard.
void RegisterURLWizard(TQvHost &host);
