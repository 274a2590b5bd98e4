// The file tools: a list of files to work on, gathered with a file dialog.
// Its menu item is hidden and disabled, so users cannot reach it yet; the
// window is still created, and keeps its list for the run.
#pragma once
#include "toolwindow.h"

class QPushButton;
class QTableWidget;

class TfrmFileTools : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfrmFileTools(TQvHost &host);

  QTableWidget *grdFiles;
  QPushButton *btnSelect, *btnRemove, *btnClose, *btnSearch, *btnReplace;

  // The paths listed, top to bottom.
  QStringList Files() const;
  // Adds the files chosen in the file dialog, in the order returned.
  void btnSelectClick();
  // Removes the selected file row; the rows below move up.
  void btnRemoveClick();
};

// Creates the window. No command is bound: its menu item stays hidden and disabled.
void RegisterFileTools(TQvHost &host);
