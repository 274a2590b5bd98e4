// "Quorvane Progress": one percentage meter shown while a long command works.
#pragma once
#include "toolwindow.h"

class QProgressBar;

class TfProgress : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfProgress(TQvHost &host);
  QProgressBar *gS;
  // Shows the window (not modally) with the meter at `percent`.
  void SetProgress(int percent);
};

// Creates the window and binds Tools > Import URLs from Netscape (the
// bookmark import shows its progress here).
void RegisterProgress(TQvHost &host);
