// Text macros: a bracketed name ("[ORG]") in a document that Expand Macros
// Now replaces by its text. The system macros come from "system.mcr", the
// user's from "user.mcr", both in the data directory, one entry a line:
// "[NAME]" TAB expansion. The macro window edits the user list; the palette
// (addmac.h) inserts names.
#pragma once
#include "toolwindow.h"

#include <functional>
#include <QHash>
#include <QStringList>

class QListWidget;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TQvCustomEditor;
class TQvHost;

namespace qv {

// The three entries the system list holds until "system.mcr" is read.
QStringList BuiltInSystemMacros();
// The sample user entry the user list starts with.
QString SampleUserMacro();

// Looks up a bracketed text among macro entries: an entry matches when it
// starts with the text, letter case aside; the first matching entry wins.
class MacroTable {
public:
  explicit MacroTable(const QStringList &entries);
  // The expansion of `key` ("[HURL]"), or false when no entry matches.
  bool Find(const QString &key, QString &expansion) const;

private:
  QHash<QString, QString> m_map; // case-folded key -> expansion
};

struct MacroRun {
  int spans = 0;    // bracketed spans seen, matched or not
  int expanded = 0; // spans replaced by their expansion
  QString last;     // the last expansion, or the last bracketed text when it did not match
};

// Replaces every "[...]" of the editor's text that names a macro by its
// text, from the top, each paragraph rewritten once, the whole run one undo
// step. A span may cross lines (it then never matches); a "[" without a
// later "]" ends the run. An expansion is not looked at again. The caret
// ends after the last span. `onSpan` hears the text of each span as the
// status line shows it.
MacroRun ExpandMacros(TQvCustomEditor *editor, const MacroTable &table,
                      const std::function<void(const QString &)> &onSpan = {});

// The lines of a macro file; a missing file gives none. Raises EFileError
// for a file that exists but cannot be read (a folder, a FIFO, no access).
QStringList ReadMacroFile(const QString &name);

} // namespace qv

// The macro definitions window (modal): the system list, the user list and
// the fields to add an entry.
class TfMacros : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfMacros(TQvHost &host);

  QTabWidget *tabMacro;
  QListWidget *lstSystemMacros;
  QListWidget *lstUserMacros;
  QLineEdit *txtMacro;
  QLineEdit *txtExpandTo;
  QPushButton *cmdAdd, *cmdRemove, *cmdOK, *cmdClose, *cmdHelp;

  QStringList SystemMacros() const;
  QStringList UserMacros() const;

  // Reads "system.mcr" and "user.mcr" into the lists; a missing file leaves
  // its list as it is, an unreadable one is reported and leaves it too.
  void LoadLists();
  void cmdAddClick();
  void cmdRemoveClick();
  // Writes the user list to "user.mcr" and closes; a failed write is
  // reported and the window stays open with its list.
  void cmdOKClick();

  // Expand Macros Now over the active document.
  void ExpandMacrosNow();

protected:
  void showEvent(QShowEvent *e) override;

private:
  static void setLines(QListWidget *list, const QStringList &lines);
  static QStringList linesOf(const QListWidget *list);
};

// The system list as it stands (the built-ins until the macro window read "system.mcr").
QStringList CurrentSystemMacros(TQvHost &host);

// Creates the macro window and binds Define Macros and Expand Macros Now.
void RegisterMacros(TQvHost &host);
