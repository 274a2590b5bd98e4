// The list of links that Grab URLs collects from the active document. The
// URL library builds its commands on this window; here it shows the
// collected anchors.
#pragma once
#include "toolwindow.h"

class QListWidget;
class TQvHost;

class TfURLGrab : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfURLGrab(TQvHost &host);
  QListWidget *lstURLs;
  void Clear();
  void Add(const QString &anchor);
  QStringList Items() const;

  // Grab URLs: collects every "<A HREF=" ... "</A>" of the active document,
  // puts the last one on the clipboard and shows the list; tells the user
  // when there is none.
  void GrabDocumentURLs();
};

// Creates the window and binds Tools > Grab URLs.
void RegisterURLGrab(TQvHost &host);
