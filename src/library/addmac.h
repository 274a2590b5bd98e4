// The macro palette: every macro (user entries first, then the system list)
// in one list; a double-click or a drag puts the bracketed name into the
// document. The list is rebuilt each time the palette becomes active.
#pragma once
#include "toolwindow.h"

class QMenuBar;
class TQvChooserList;
class TQvHost;

class TfAddMac : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfAddMac(TQvHost &host);

  QMenuBar *MainMenu1;
  TQvChooserList *lMac;

  // Replaces the list by the lines of "user.mcr" and the system list,
  // keeping the current entry and the scroll position. An unreadable
  // "user.mcr" keeps the list as it was and is reported once.
  void RebuildList();

protected:
  bool event(QEvent *e) override;
  void showEvent(QShowEvent *e) override;

private:
  QString m_lastError;
};

// Creates the palette and binds Insert > Macro.
void RegisterAddMac(TQvHost &host);
