/*
 * Drives an interactive spell check of one editor. TSpellCheckDialog only lays out the word boxes,
 * the suggestion list and twelve buttons; TSpellCheck owns that dialog, the engine and the run
 * state. Check loads the configuration, starts an engine run and a word parser, and calls
 * findNext, which walks the words, applies automatic replacements and stops at the first unknown
 * or repeated word for showWord to present. Each button reaches RunCommand, which resets the
 * controls, applies the action with an undo record and usually calls findNext again; reaching the
 * end or cancelling goes to finish. Extra suggestions arrive in slices from a zero-interval timer.
 */
#include "spellcheck.h"

#include "busycursor.h"
#include "textfileeditor.h"
#include "dictsetup.h"
#include "directories.h"
#include "host.h"
#include "modal.h"
#include "paralist.h"
#include "prompter.h"
#include "toolwindow.h"
#include "wordparser.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

const QString TSpellCheck::DialogCaption = QStringLiteral("Spell Check");
// Appended to the dialog's title while background suggestions are still being gathered.
const QString TSpellCheck::BackgroundWork = QStringLiteral(" (Working...)");
const QString TSpellCheck::EndMessage = QStringLiteral("Spell Check Complete");
const QString TSpellCheck::HelpTopic = QStringLiteral("spellchk.html");

// --- the dialog -----------------------------------------------------------------

TSpellCheckDialog::TSpellCheckDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SpellCheckDialog"));
  setWindowTitle(TSpellCheck::DialogCaption);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setModal(true);
  auto *grid = new QGridLayout(this);
  auto *lblNotFound = new QLabel(QStringLiteral("Not Found:"), this);
  NotFound = new QLineEdit(this);
  NotFound->setReadOnly(true);
  auto *lblEdit = new QLabel(QStringLiteral("&Replace With:"), this);
  WordEdit = new QLineEdit(this);
  lblEdit->setBuddy(WordEdit);
  auto *lblSuggest = new QLabel(QStringLiteral("&Suggestions:"), this);
  SuggestBox = new QListWidget(this);
  lblSuggest->setBuddy(SuggestBox);
  grid->addWidget(lblNotFound, 0, 0);
  grid->addWidget(NotFound, 0, 1);
  grid->addWidget(lblEdit, 1, 0);
  grid->addWidget(WordEdit, 1, 1);
  grid->addWidget(lblSuggest, 2, 0, Qt::AlignTop);
  // The suggestion list spans grid rows 2 to 4, and the two button columns span all five rows.
  grid->addWidget(SuggestBox, 2, 1, 3, 1);
  auto button = [this](const QString &text) { return new QPushButton(text, this); };
  btnIgnore = button(QStringLiteral("I&gnore"));
  btnIgnoreAll = button(QStringLiteral("&Ignore All"));
  btnChange = button(QStringLiteral("C&hange"));
  btnChangeAll = button(QStringLiteral("&Change All"));
  btnAdd = button(QStringLiteral("&Add"));
  btnAutoCorrect = button(QStringLiteral("Au&to-Correct"));
  btnSuggest = button(QStringLiteral("S&uggest"));
  btnStart = button(QStringLiteral("Start"));
  btnUndoLast = button(QStringLiteral("Undo &Last"));
  btnOptions = button(QStringLiteral("&Options"));
  btnHelp = button(QStringLiteral("Hel&p"));
  btnCancel = button(QStringLiteral("Cancel"));
  auto *col1 = new QVBoxLayout, *col2 = new QVBoxLayout;
  for (QPushButton *b : {btnIgnore, btnChange, btnAdd, btnSuggest, btnUndoLast, btnHelp})
    col1->addWidget(b);
  for (QPushButton *b : {btnIgnoreAll, btnChangeAll, btnAutoCorrect, btnStart, btnOptions, btnCancel})
    col2->addWidget(b);
  col1->addStretch();
  col2->addStretch();
  grid->addLayout(col1, 0, 2, 5, 1);
  grid->addLayout(col2, 0, 3, 5, 1);
  // No button becomes the dialog's default when it takes focus, so Enter in the replace box
  // presses none of them.
  for (QPushButton *b : findChildren<QPushButton *>())
    b->setAutoDefault(false);
  resize(520, 300);
}

// The texts of the list's rows in their shown order, including any rows the background pass added.
QStringList TSpellCheckDialog::Suggestions() const {
  QStringList out;
  for (int i = 0; i < SuggestBox->count(); ++i)
    out << SuggestBox->item(i)->text();
  return out;
}

// --- the component --------------------------------------------------------------

TSpellCheck::TSpellCheck(TQvHost &host, QObject *parent)
    : QObject(parent), m_host(host), m_dialog(new TSpellCheckDialog(host.MainWidget())) {
  // With interval 0 the timer fires each time the event loop is idle, so the background pass runs
  // in small steps while the dialog keeps responding.
  m_bgTimer.setInterval(0);
  connect(&m_bgTimer, &QTimer::timeout, this, [this] { TQvToolWindow::Guarded([this] { backgroundStep(); }); });
  TSpellCheckDialog *d = m_dialog;
  // Maps each dialog button to its command, so every click goes through RunCommand.
  const std::pair<QPushButton *, Command> commands[] = {
      {d->btnChangeAll, ChangeAll}, {d->btnChange, Change},   {d->btnIgnoreAll, IgnoreAll},
      {d->btnIgnore, Ignore},       {d->btnAdd, Add},         {d->btnAutoCorrect, AutoCorrect},
      {d->btnSuggest, Suggest},     {d->btnStart, Start},     {d->btnUndoLast, UndoLast},
      {d->btnOptions, Options},     {d->btnHelp, Help},       {d->btnCancel, Cancel}};
  for (const auto &[b, c] : commands)
    connect(b, &QPushButton::clicked, this, [this, c = c] { TQvToolWindow::Guarded([this, c] { RunCommand(c); }); });
  // Change, Change All and Auto-Correct follow the replacement text as it is edited.
  connect(d->WordEdit, &QLineEdit::textChanged, this, [this] { updateChangeButtons(); });
  // A suggestion that becomes current is copied into the replace box and selected, but only while
  // a word is waiting. The empty text sent when the list is cleared is ignored.
  connect(d->SuggestBox, &QListWidget::currentTextChanged, this, [this](const QString &t) {
    if (!m_waiting || t.isEmpty())
      return;
    m_dialog->WordEdit->setText(t);
    m_dialog->WordEdit->selectAll();
  });
  m_engine.SetDirectory(qv::dataDir());
  // No word is shown yet, so the word controls start disabled.
  disableWordControls();
}

TSpellCheck::~TSpellCheck() = default;

void TSpellCheck::CheckSpelling() {
  if (TQvCustomEditor *e = m_host.ActiveEditor())
    Check(e);
}

QWidget *TSpellCheck::promptParent() const {
  return m_dialog->isVisible() ? static_cast<QWidget *>(m_dialog) : m_host.MainWidget();
}

// Every message the engine returns from loading is shown as an error, and the caller carries on.
void TSpellCheck::loadDictionaries() {
  for (const QString &m : m_engine.LoadDictionaries())
    qv::prompter().error(promptParent(), DialogCaption, m);
}

// Returns false at once when there is no editor or a run already holds an editor. Otherwise it
// returns only after the run ends, with true unless the run was cancelled.
bool TSpellCheck::Check(TQvCustomEditor *editor) {
  if (!editor || Running())
    return false;
  m_engine.SetDirectory(qv::dataDir());
  m_engine.LoadConfiguration();
  // Without a main dictionary the user may set one up first.
  for (;;) {
    bool any = false;
    for (const TDictEntry &e : m_engine.Config().Mains)
      any = any || e.Active;
    if (any)
      break;
    if (qv::prompter().ask(m_host.MainWidget(), DialogCaption,
                           QStringLiteral("A main dictionary has yet to be\nset for this configuration.\n\nEdit "
                                          "configuration?")) != QMessageBox::Yes)
      break;
    if (!Configure())
      break;
  }
  loadDictionaries();
  m_engine.StartRun();
  m_editor = editor;
  m_cancelled = false;
  m_noAutoPara = 0;
  // The parser walks the editor's paragraph list and asks the engine which characters belong to
  // words.
  m_parser = std::make_unique<TWordParser>(
      editor->List(), [this](char32_t c) { return m_engine.IsWordChar(c); }, true);
  // Start stays disabled until Options changes the configuration during the run.
  m_dialog->btnStart->setEnabled(false);
  // If findNext finds no word to show, it calls finish before the dialog appears; m_editor is then
  // null again and the modal step is skipped.
  findNext();
  if (Running()) {
    qv::execModal(m_dialog);
    if (Running()) // closed without Cancel: ended as cancelled
      finish(true);
  }
  return !m_cancelled;
}

// Outside a run, the configuration is reread from the data directory. During a run, the live
// configuration is edited, and the engine is handed to the dialog so its reset buttons work. A
// save failure is reported, yet the new configuration still takes effect and true is returned.
bool TSpellCheck::Configure() {
  if (!Running()) {
    m_engine.SetDirectory(qv::dataDir());
    m_engine.LoadConfiguration();
  }
  // During a run the setup dialog belongs to the spell dialog, so it is shown above it.
  TDictSetupDialog dlg(promptParent(), m_engine.Config(), m_engine.Directory(), Running() ? &m_engine : nullptr,
                       [this] { m_host.ShowHelp(HelpTopic); });
  if (qv::execModal(&dlg) != QDialog::Accepted)
    return false;
  const TConfiguration c = dlg.Result();
  try {
    c.Save(m_engine.ConfigPath());
  } catch (const EQvError &e) {
    qv::prompter().error(promptParent(), DialogCaption, e.message());
  }
  m_engine.Config() = c;
  return true;
}

// Clears m_waiting, then takes words until one needs the user. When Repeated is on, a repeated
// word is shown before any lookup; accepted words are passed over, and automatic replacements are
// applied in place. When no words are left, the run ends normally.
void TSpellCheck::findNext() {
  m_waiting = false;
  while (m_parser->Next()) {
    const QString w = m_parser->Word();
    const int para = m_parser->Para(), pos = m_parser->Pos();
    if (m_engine.Config().Options.Repeated && m_parser->Repeated()) {
      m_word = w;
      m_repeated = true;
      showWord();
      return;
    }
    // Words inside text put in by a rechecked change are looked up but may not be replaced
    // automatically, so a replacement is not itself replaced again.
    const bool inChanged = para == m_noAutoPara && pos >= m_noAutoFrom && pos < m_noAutoTo;
    QString replacement;
    switch (m_engine.Check(w, &replacement, !inChanged)) {
    case TSpellEngine::Accepted:
      continue;
    case TSpellEngine::Replace:
      // The parser is told the new length so it goes on after the replacement; e.g. a 4-letter
      // word replaced by 6 letters moves the next start 2 characters further.
      replaceText(para, pos, int(w.size()), replacement);
      m_parser->SetWordLength(int(replacement.size()));
      continue;
    case TSpellEngine::NotFound:
      m_word = w;
      m_repeated = false;
      showWord();
      return;
    }
  }
  finish(false);
}

bool TSpellCheck::canReceive() { return m_engine.Receiving() != nullptr; }

// Selects the current word and shows it in the dialog with its suggestions.
void TSpellCheck::showWord(const QStringList *given) {
  TParaList &l = m_editor->List();
  int l1, c1, l2, c2;
  // The word's start and end are turned from paragraph positions into line and column pairs before
  // the word is selected in the editor.
  l.ParaToLine(m_parser->Para(), m_parser->Pos(), l1, c1);
  l.ParaToLine(m_parser->Para(), m_parser->Pos() + m_parser->Length(), l2, c2);
  m_editor->SetSelection(l1, c1, l2, c2);
  TSpellCheckDialog *d = m_dialog;
  // m_waiting is set before the list is refilled, so choosing the first suggestion reaches the
  // replace box.
  m_waiting = true;
  d->NotFound->setText(m_word);
  d->SuggestBox->clear();
  d->WordEdit->clear();
  for (QWidget *w : std::initializer_list<QWidget *>{d->btnIgnoreAll, d->btnIgnore, d->NotFound, d->WordEdit, d->SuggestBox})
    w->setEnabled(true);
  // Add needs a receiving user dictionary, and Suggest is offered only when suggestions are not
  // produced automatically.
  d->btnAdd->setEnabled(canReceive());
  d->btnSuggest->setEnabled(!m_engine.Config().Options.AutoSuggest);
  d->btnUndoLast->setEnabled(m_engine.HasUndo());
  QStringList list;
  // A given list is shown as it is, which keeps the suggestions when the same word is shown again;
  // repeated words get no automatic suggestions.
  if (given) {
    list = *given;
  } else if (!m_repeated && m_engine.Config().Options.AutoSuggest) {
    qv::BusyCursor busy;
    list = m_engine.Suggest(m_word);
  }
  d->SuggestBox->addItems(list);
  // A repeated word gets no preselected suggestion; its empty replace box lets Change delete the
  // repeat.
  if (!list.isEmpty() && !m_repeated) {
    d->SuggestBox->setCurrentRow(0); // copies it into WordEdit, selected
  }
  updateChangeButtons();
  // The background pass starts from the suggestions already shown and adds more. The timer runs,
  // and the title marks it, only when the pass has work left.
  if (!m_repeated) {
    m_bg = std::make_unique<TBackgroundSuggest>(m_engine, m_word, d->Suggestions());
    if (!m_bg->Done()) {
      d->setWindowTitle(DialogCaption + u' ' + BackgroundWork);
      m_bgTimer.start();
    }
  }
  d->WordEdit->setFocus();
}

void TSpellCheck::disableWordControls() {
  TSpellCheckDialog *d = m_dialog;
  for (QWidget *w : std::initializer_list<QWidget *>{d->btnChangeAll, d->btnChange, d->btnAutoCorrect, d->btnIgnoreAll,
                                                     d->btnIgnore, d->btnAdd, d->btnSuggest, d->btnUndoLast,
                                                     d->NotFound, d->WordEdit, d->SuggestBox})
    w->setEnabled(false);
}

// Change needs a replacement that differs from the word; for a repeated word an empty box counts
// as different, which deletes the repeat. Change All and Auto-Correct never apply to repeats, and
// Auto-Correct also needs text and a receiving dictionary.
void TSpellCheck::updateChangeButtons() {
  TSpellCheckDialog *d = m_dialog;
  const QString t = d->WordEdit->text();
  const bool differs = m_waiting && t != m_word;
  d->btnChange->setEnabled(differs);
  d->btnChangeAll->setEnabled(differs && !m_repeated);
  d->btnAutoCorrect->setEnabled(m_waiting && !m_repeated && !t.isEmpty() && canReceive());
}

// Takes one step of the background pass and appends its new suggestions. A finished pass, or no
// pass at all, stops the timer and restores the title.
void TSpellCheck::backgroundStep() {
  if (!m_bg) {
    stopBackground();
    return;
  }
  QStringList added;
  const bool more = m_bg->Step(400, added);
  m_dialog->SuggestBox->addItems(added);
  if (!more)
    stopBackground();
}

// Runs steps synchronously until the pass stops the timer.
void TSpellCheck::FinishBackground() {
  while (m_bg && m_bgTimer.isActive())
    backgroundStep();
}

void TSpellCheck::stopBackground() {
  m_bgTimer.stop();
  m_bg.reset();
  m_dialog->setWindowTitle(DialogCaption);
}

// Replaces characters of a paragraph as one step of the editor's undo.
void TSpellCheck::replaceText(int para, int pos, int len, const QString &text) {
  // Both ends are converted to line and column before the edit, since the edit moves the text
  // after it. A length of 0 inserts at the caret, and an empty text deletes. Afterwards pos is
  // converted again against the edited text, and the caret is placed there.
  TParaList &l = m_editor->List();
  int l1, c1, l2, c2;
  l.ParaToLine(para, pos, l1, c1);
  l.ParaToLine(para, pos + len, l2, c2);
  TUndoGroup group(l);
  if (len > 0) {
    m_editor->SetSelection(l1, c1, l2, c2);
    if (text.isEmpty())
      m_editor->DeleteSelection();
    else
      m_editor->ReplaceSelection(text);
  } else if (!text.isEmpty()) {
    m_editor->SetCaretPosition(l1, c1);
    m_editor->ReplaceSelection(text);
  }
  l.ParaToLine(para, pos, l1, c1);
  m_editor->SetCaretPosition(l1, c1);
}

void TSpellCheck::change(const QString &text, TSpellUndo::Kind kind, const TSpellUndo &extra) {
  const int para = m_parser->Para();
  int pos = m_parser->Pos(), len = m_parser->Length();
  QString original = m_word;
  if (m_repeated && text.isEmpty()) {
    // A repeated word goes with the blanks before it.
    pos = m_parser->RepeatGapStart();
    // E.g. a word at Pos 6 with Length 3 and a gap start of 4 gives pos 4 and len 5; text() takes
    // a 0-based offset, hence pos - 1.
    len = m_parser->Pos() + m_parser->Length() - pos;
    original = m_editor->List().Para(para)->text(pos - 1, len);
  }
  // extra carries kind-specific fields such as the auto-correct pair, and the common fields are
  // filled here. changed marks that the text was edited, so UndoLast may put it back.
  TSpellUndo u = extra;
  u.kind = kind;
  u.word = original;
  u.para = para;
  u.pos = pos;
  u.replacement = text;
  u.changed = true;
  replaceText(para, pos, len, text);
  m_engine.PushUndo(u);
  // Under Recheck the parser returns to the start of the new text, and the span is recorded for
  // findNext; otherwise the parser resumes right after the new text.
  if (m_engine.Config().Options.Recheck && !text.isEmpty()) {
    m_noAutoPara = para;
    m_noAutoFrom = pos;
    m_noAutoTo = pos + int(text.size());
    m_parser->MoveTo(para, pos);
  } else {
    m_parser->MoveTo(para, pos + int(text.size()));
  }
}

// Does nothing outside a run. Every command first stops the background pass and disables the word
// controls. Commands that show the same word again return through showWord(&shown); the rest go on
// with findNext.
void TSpellCheck::RunCommand(Command c) {
  if (!Running())
    return;
  // The replacement is taken before the controls are reset.
  const QString edit = m_dialog->WordEdit->text();
  const QStringList shown = m_dialog->Suggestions();
  stopBackground();
  // m_waiting is cleared before the box is emptied, so the textChanged signal this raises disables
  // the change buttons.
  m_waiting = false;
  m_dialog->WordEdit->clear();
  disableWordControls();
  const QString w = m_word;
  switch (c) {
  case ChangeAll:
    m_engine.AddChangeAll(w, edit);
    change(edit, TSpellUndo::ChangeAll, {});
    break;
  case Change:
    change(edit, TSpellUndo::PlainChange, {});
    break;
  case AutoCorrect: {
    const int index = m_engine.ReceivingIndex();
    TUserDictionary *u = m_engine.User(index);
    // Without a receiving dictionary or a replacement, the word is shown again unchanged.
    if (!u || edit.isEmpty()) {
      showWord(&shown);
      return;
    }
    TSpellUndo extra;
    extra.userIndex = index;
    // The previous pair, and whether one existed, go into the undo record.
    extra.oldPair = u->SetAutoCorrect(w, edit, &extra.hadPair);
    change(edit, TSpellUndo::AutoCorrect, extra);
    break;
  }
  case IgnoreAll: {
    // The text does not change; the record lets UndoLast revert the list change through
    // UndoListChange.
    m_engine.AddIgnoreAll(w);
    TSpellUndo u;
    u.kind = TSpellUndo::IgnoreAll;
    u.word = w;
    u.para = m_parser->Para();
    u.pos = m_parser->Pos();
    m_engine.PushUndo(u);
    break;
  }
  case Ignore:
    break;
  case Add: {
    const int index = m_engine.ReceivingIndex();
    // With no receiving dictionary, the word is simply passed over.
    if (TUserDictionary *d = m_engine.User(index)) {
      d->AddWord(w);
      TSpellUndo u;
      u.kind = TSpellUndo::Add;
      u.word = w;
      u.para = m_parser->Para();
      u.pos = m_parser->Pos();
      u.userIndex = index;
      m_engine.PushUndo(u);
    }
    break;
  }
  case Suggest: {
    qv::BusyCursor busy;
    // Suggests for the replace box text when there is some, else for the word.
    const QStringList list = m_engine.Suggest(edit.isEmpty() ? w : edit);
    showWord(&list);
    return;
  }
  case Start:
    // Moves the parser back to the current word and clears the protected span, so the word is
    // checked again under the configuration that Options changed.
    m_dialog->btnStart->setEnabled(false);
    m_noAutoPara = 0;
    m_parser->MoveTo(m_parser->Para(), m_parser->Pos());
    break;
  case UndoLast: {
    if (!m_engine.HasUndo()) {
      showWord(&shown);
      return;
    }
    const TSpellUndo u = m_engine.PopUndo();
    if (u.changed) {
      // The text comes back only when the replacement is still where it was put.
      TParaList &l = m_editor->List();
      // The text is restored only when the paragraph exists and its characters at pos still equal
      // the replacement; e.g. pos 5 with a 3-letter replacement needs a paragraph at least 7
      // characters long.
      if (u.para <= l.ParaCount()) {
        const TParaNode *n = l.Para(u.para);
        if (u.pos - 1 + u.replacement.size() <= n->len && n->text(u.pos - 1, int(u.replacement.size())) == u.replacement)
          replaceText(u.para, u.pos, int(u.replacement.size()), u.word);
      }
    }
    // List changes are reverted whether or not the text was, and the parser returns to the undone
    // word to check it again.
    m_engine.UndoListChange(u);
    m_noAutoPara = 0;
    m_parser->MoveTo(u.para, u.pos);
    break;
  }
  case Options: {
    // After an accepted setup, the dictionaries are reloaded and Start is enabled so the current
    // word can be checked again.
    if (Configure()) {
      loadDictionaries();
      m_dialog->btnStart->setEnabled(true);
    }
    showWord(&shown);
    return;
  }
  case Help:
    m_host.ShowHelp(HelpTopic);
    showWord(&shown);
    return;
  case Cancel:
    finish(true);
    return;
  }
  findNext();
}

void TSpellCheck::finish(bool cancelled) {
  // m_editor is cleared before the dialog closes, so Check sees that the run has ended. The
  // completion notice appears only on a normal end. User dictionaries are saved either way, and
  // each failure is reported.
  stopBackground();
  m_waiting = false;
  m_cancelled = cancelled;
  m_parser.reset();
  m_editor = nullptr;
  disableWordControls();
  m_dialog->done(cancelled ? QDialog::Rejected : QDialog::Accepted);
  if (!cancelled)
    qv::prompter().info(m_host.MainWidget(), DialogCaption, EndMessage);
  for (const QString &m : m_engine.SaveUserDictionaries())
    qv::prompter().error(m_host.MainWidget(), DialogCaption, m);
  m_engine.StartRun(); // the lists of the run go with it
}

void RegisterSpellCheck(TQvHost &host) {
  // The component is parented to the main widget, which therefore deletes it; both bound actions
  // share it.
  auto *s = new TSpellCheck(host, host.MainWidget());
  host.Bind(QStringLiteral("CheckSpelling1"), [s] { s->CheckSpelling(); });
  host.Bind(QStringLiteral("ConfigSpellCheck1"), [s] { s->Configure(); });
}
