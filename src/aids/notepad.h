// The notepad: a scratch text kept between runs in "notes.txt" in the data
// directory. It is loaded when the window is shown and written when it is
// closed, also when the program ends with the notepad open.
#pragma once
#include "savefile.h"
#include "toolwindow.h"

class QMenu;
class QMenuBar;
class QPlainTextEdit;

class TfNotePad : public TQvToolWindow {
  Q_OBJECT
public:
  explicit TfNotePad(TQvHost &host);

  QMenuBar *MainMenu1;
  QPlainTextEdit *mNP;
  QMenu *PopupMenu1;

  // The text when there is no "notes.txt".
  static QStringList DefaultText();
  static QString NotesPath();
  QStringList Lines() const;

  // Replaces the text by the lines of "notes.txt" when it exists.
  void LoadNotes();
  // Writes the text to "notes.txt"; a failure is shown in a message box and
  // the text stays. Nothing is written over a notes file that could not be read.
  void SaveNotes();

protected:
  void LoadPreferences() override;
  void SavePreferences() override;

private:
  qv::TextFormat m_format;
  bool m_unreadable = false;
};

// Creates the window and binds Tools > Display Note Pad.
void RegisterNotePad(TQvHost &host);
