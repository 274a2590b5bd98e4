// The image browser: picks an image file, shows its figures and a preview
// in proportion, and inserts an IMG element for it.
#pragma once
#include "toolwindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TQvHost;

namespace qv {
// A file-dialog filter of "description|pattern;pattern|..." pairs in Qt's
// form, each pattern in upper and lower case so that file names match
// either way; an empty pattern (after a last ";") is dropped.
QString QtFileFilter(const QString &pairs);
} // namespace qv

class TfImageBrowser : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfImageBrowser(TQvHost &host);

  QLineEdit *txtImageName;
  QPushButton *btnBrowse, *btnUpper, *btnLower;
  QSpinBox *spnBorder, *oW, *oH;
  QCheckBox *chkslash;
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8;
  QLabel *PImage;
  QPushButton *OKBtn, *CancelBtn, *HelpBtn;

  // The side of the square preview area.
  int PreviewBox() const { return m_box; }

  void btnBrowseClick();
  // Shows the figures and preview of `path` and takes it as the name.
  void ShowImage(const QString &path);
  void OKBtnClick();

private:
  int m_box = 150;
};

// Creates the window and binds the Image Wizard (and with it Insert > Images > Pick).
void RegisterImageBrowser(TQvHost &host);
