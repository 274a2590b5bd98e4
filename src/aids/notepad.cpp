/*
 * Provides a scratch-text tool window around a plain text editor whose contents are read from and
 * written to "notes.txt" in the data directory through qv::LineFile. The LoadPreferences and
 * SavePreferences overrides forward to LoadNotes and SaveNotes. LoadNotes keeps the file's
 * TextFormat in m_format and sets m_unreadable when reading throws. SaveNotes refuses to write
 * while that flag is set; otherwise it writes the lines back in the remembered format, switching
 * to UTF-8 when needed. An Edit menu and a context menu route clipboard and undo actions to the
 * editor.
 */
#include "notepad.h"

#include "directories.h"
#include "host.h"
#include "prompter.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Counted in QChar units: one line longer than 10000 characters turns wrapping off for the whole
// text.
const qsizetype kLongLine = 10000;
}

TfNotePad::TfNotePad(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fNotePad"), QStringLiteral("NotePad")) {
  setWindowTitle(QStringLiteral("Quorvane NotePad"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MainMenu1 = new QMenuBar(this);
  layout->setMenuBar(MainMenu1);
  AddFileMenu(MainMenu1);
  mNP = new QPlainTextEdit(this);
  mNP->setObjectName(QStringLiteral("mNP"));
  mNP->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Stays on screen when no notes file exists, and is what the first save then writes.
  mNP->setPlainText(DefaultText().join(u'\n'));
  layout->addWidget(mNP);

  // The Edit menu acts on the notepad's text. Its keys only work inside this
  // window: while the text has the focus it takes Ctrl+X/C/V itself, so the
  // main window's items of the same keys never reach a document from here.
  QMenu *edit = MainMenu1->addMenu(QStringLiteral("&Edit"));
  // Creates the action, names it and connects it to the given editor slot. A shortcut is set only
  // for a non-empty key: the popup items pass {} so their keys do not clash with the Edit menu's.
  auto add = [this](QMenu *menu, const QString &caption, const QString &name, void (QPlainTextEdit::*slot)(),
                    const QKeySequence &key) {
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    connect(a, &QAction::triggered, mNP, slot);
    return a;
  };
  add(edit, QStringLiteral("Cu&t"), QStringLiteral("Cut1"), &QPlainTextEdit::cut, QKeySequence(Qt::CTRL | Qt::Key_X));
  add(edit, QStringLiteral("&Copy"), QStringLiteral("Copy1"), &QPlainTextEdit::copy,
      QKeySequence(Qt::CTRL | Qt::Key_C));
  add(edit, QStringLiteral("&Paste"), QStringLiteral("Paste1"), &QPlainTextEdit::paste,
      QKeySequence(Qt::CTRL | Qt::Key_V));

  PopupMenu1 = new QMenu(this);
  add(PopupMenu1, QStringLiteral("&Undo"), QStringLiteral("Undo2"), &QPlainTextEdit::undo, {});
  PopupMenu1->addSeparator();
  add(PopupMenu1, QStringLiteral("&Copy"), QStringLiteral("Copy2"), &QPlainTextEdit::copy, {});
  add(PopupMenu1, QStringLiteral("Cu&t"), QStringLiteral("Cut2"), &QPlainTextEdit::cut, {});
  add(PopupMenu1, QStringLiteral("&Paste"), QStringLiteral("Paste2"), &QPlainTextEdit::paste, {});
  // The custom policy replaces the editor's own context menu. The request gives a point in editor
  // coordinates, which popup needs mapped to the screen.
  mNP->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(mNP, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &p) { PopupMenu1->popup(mNP->mapToGlobal(p)); });
  SetKeepOnTop(true);
  resize(420, 320);
}

QStringList TfNotePad::DefaultText() {
  return {QStringLiteral("Welcome to the Quorvane NotePad."),
          QString(),
          QStringLiteral("Hints:"),
          QString(),
          QStringLiteral("Click the right mouse button to perform Clipboard functions."),
          QString(),
          QStringLiteral("Your Notepad contents will be automatically saved between "),
          QStringLiteral("sessions.")};
}

QString TfNotePad::NotesPath() { return qv::dataFile(QStringLiteral("notes.txt")); }

// split keeps empty parts: an empty text gives one empty line, and a text ending in '\n' gives a
// trailing empty line.
QStringList TfNotePad::Lines() const { return mNP->toPlainText().split(u'\n'); }

void TfNotePad::LoadPreferences() { LoadNotes(); }

void TfNotePad::SavePreferences() { SaveNotes(); }

void TfNotePad::LoadNotes() {
  const QString path = NotesPath();
  const QFileInfo info(path);
  // Cleared on every load, so a file that has become readable again can be saved.
  m_unreadable = false;
  // A missing file keeps the current text and m_format. A dangling symlink does not exist but is a
  // link, so it is still read; if that read throws, the notes are marked unreadable instead of
  // being written over.
  if (!info.exists() && !info.isSymLink())
    return;
  try {
    qv::LineFile file = qv::LineFile::read(path);
    // Remembered so that SaveNotes writes back in the same format.
    m_format = file.format;
    // Wrapping a very long line takes the text control minutes: such notes
    // are shown unwrapped, with a horizontal scroll bar.
    const bool longLine =
        std::any_of(file.lines.cbegin(), file.lines.cend(), [](const QString &l) { return l.size() > kLongLine; });
    // Set on every load, so notes that lose their long line get wrapping back.
    mNP->setLineWrapMode(longLine ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    mNP->setPlainText(file.lines.join(u'\n'));
  } catch (const std::exception &e) {
    // Keep whatever is in the window and never write over that file.
    m_unreadable = true;
    // The failure is shown only in the status line, not in a message box.
    Host().StatusMessage(qv::errorMessage(e));
  }
}

void TfNotePad::SaveNotes() {
  const QString path = NotesPath();
  if (m_unreadable) {
    qv::prompter().error(
        this, windowTitle(),
        QStringLiteral("The notes were not saved: \"%1\" could not be read, so it is left as it is.").arg(path));
    return;
  }
  // Starts from the format of the last load or save; if nothing was read, m_format is whatever the
  // TextFormat default gives.
  qv::LineFile file{Lines(), m_format};
  QByteArray probe;
  // Text the file's encoding cannot hold turns the notes into UTF-8.
  if (file.format.encoding == qv::TextFormat::Windows1252 && !qv::tryEncodeCp1252(mNP->toPlainText(), probe))
    file.format.encoding = qv::TextFormat::Utf8;
  // Always ends the file with a line break, whatever the loaded file had.
  file.format.finalBreak = true;
  try {
    file.write(path);
    // Updated only after a successful write, so a switch to UTF-8 holds for later saves; a failed
    // write keeps the previous format.
    m_format = file.format;
  } catch (const std::exception &e) {
    qv::prompter().error(this, windowTitle(), qv::errorMessage(e));
  }
}

void RegisterNotePad(TQvHost &host) {
  auto *w = new TfNotePad(host);
  // The same pattern as the tag chooser: one window, reused and brought forward on each command.
  host.Bind(QStringLiteral("DisplayNotePad1"), [w] {
    w->show();
    w->raise();
    w->activateWindow();
  });
}
