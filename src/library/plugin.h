// Plug-ins: files "*.plg" in the data directory, each line a description,
// a left and a right text separated by TABs. The window lists the files and
// the entries of the chosen one and puts an entry's texts around the
// selection of the active document.
#pragma once
#include "toolwindow.h"

#include <utility>

class QComboBox;
class QMenuBar;
class QPushButton;
class TQvChooserList;
class TQvHost;

namespace qv {
// The left and right text of an entry: the fields after the first TAB,
// split at the next one. With one TAB only, the left text is empty and the
// right text is the rest; without a TAB the whole line is the right text.
std::pair<QString, QString> SplitPlugInEntry(const QString &line);
// The eleven entries the window shows until a plug-in file is found.
QStringList BuiltInPlugIns();
} // namespace qv

class TfPlugIn : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfPlugIn(TQvHost &host);

  QMenuBar *MainMenu1;
  QComboBox *lstPFiles;
  TQvChooserList *lPlug;
  QPushButton *OKBtn, *CancelBtn, *HelpBtn, *btnRefresh;

  // Looks for "*.plg" (any letter case) in the data directory; when there
  // are some, lists them by name and shows the first one's entries.
  void Scan();
  // Shows the entries of the listed file `name`; an unreadable file is
  // reported and the entries stay.
  void LoadFile(const QString &name);
  // Puts the current entry around the selection; nothing without one.
  void Insert();
  QStringList Entries() const;

private:
  void setEntries(QStringList lines);
};

// Creates the window and binds Tools > Plug Ins.
void RegisterPlugIn(TQvHost &host);
