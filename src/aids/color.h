// The editing-colours window: background colour, text colour, font and the
// HTML colouring's colours of the documents' editors, tried on a sample,
// applied to the open documents and stored as the default for new ones.
#pragma once
#include "htmllexer.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QSyntaxHighlighter;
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
  // One button per coloured kind of markup (in THtmlColouring::Kinds order),
  // showing its colour; a click offers the colour dialog.
  QList<QPushButton *> ColourButtons;
  QPushButton *cmdStandardColours;

  QColor SampleBackground() const;
  QColor SampleTextColor() const;
  QFont SampleFont() const;
  // The colour the sample gives a kind of markup.
  QColor SampleColour(THtmlToken kind) const;
  void SetSampleColour(THtmlToken kind, const QColor &colour);

  // On show: the bag and placement; the active editor's colours and font.
  void SetDefC();
  void ColorGridChange();
  void cmdFontClick();
  // Picks the colour of one kind of markup in the colour dialog.
  void ColourButtonClick(THtmlToken kind);
  // Back to the standard colours of the markup.
  void cmdStandardColoursClick();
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
  QColor m_colours[8];
  QSyntaxHighlighter *m_highlighter;
};

// Creates the window and binds Options > Set Editor Properties.
void RegisterColor(TQvHost &host);
