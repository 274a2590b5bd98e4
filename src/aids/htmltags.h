// The tag chooser: a fixed list of HTML start tags with their end tags. A
// double-click or a drag onto a document puts the pair around the selection
// (or at the caret) of the active document.
#pragma once
#include "toolwindow.h"

class QMenuBar;
class TQvChooserList;

class TfHTMLTags : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfHTMLTags(TQvHost &host);

  QMenuBar *MainMenu1;
  TQvChooserList *lstHTML;

  // The list's lines: "start<TAB>end", groups separated by empty lines.
  static QStringList TagLines();
  // Inserts the focused line's pair (double-click).
  void InsertHTML();
};

// Creates the window and binds Tools > HTML Tags Chooser.
void RegisterHTMLTags(TQvHost &host);
