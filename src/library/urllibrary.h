// The URL library window: the links of "library.fil", inserted into the
// active document by double-click or by dragging one onto it.
#pragma once
#include "toolwindow.h"

class QMenuBar;
class TQvHost;
class TQvURLList;

class TfURLLibrary : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfURLLibrary(TQvHost &host);

  QMenuBar *MainMenu1;
  TQvURLList *lstURL;

  // Replaces the list by the library file's lines (a missing file leaves it
  // as it is); an unreadable file is reported by name.
  void LoadLibrary();

protected:
  void LoadPreferences() override { LoadLibrary(); }
};

// Creates the window and binds "URL &Library" and "&Pick from Library ...".
void RegisterURLLibrary(TQvHost &host);
