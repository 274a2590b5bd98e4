// The editing-colours window: background colour, text colour and font of the
// documents' editors, tried on a sample, applied to the open documents and
// stored as the default for new ones.
#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TBag;
class TQvColorGrid;
class TQvHost;

class TfColor : public QDialog {
  Q_OBJECT
public:
  explicit TfColor(TQvHost &host);

  TBag *Prefs;
  TQvColorGrid *ColorGrid;
  QPlainTextEdit *mSamp;
  QPushButton *cmdFont, *OKBtn, *cmdDefault, *CancelBtn, *HelpBtn;

  QColor SampleBackground() const;
  QColor SampleTextColor() const;
  QFont SampleFont() const;

  // On show: the bag and placement; the active editor's colours and font.
  void SetDefC();
  void ColorGridChange();
  void cmdFontClick();
  // Apply: the sample's colours and font go to every open document (none
  // without an active document), then the window closes.
  void OKBtnClick();
  // Default: stores the sample as the documents' default and applies it.
  void cmdDefaultClick();

  void done(int r) override;

private:
  void applyToDocuments();
  void setSampleColors(const QColor &back, const QColor &text);
  TQvHost &m_host;
};

// Creates the window and binds Options > Set Editor Properties.
void RegisterColor(TQvHost &host);
