/*
 * Runs the modal dictionary setup dialog: it copies a TConfiguration into two tabs of widgets,
 * lets the user edit the main and user dictionary lists and the options, and reads the widgets
 * back into a new TConfiguration through Result(). Each list row keeps its path and name in item
 * data roles, apart from its display text. The "Add Words To" combo mirrors the user list behind a
 * leading "(none)" entry, so every change to the user list rebuilds the combo and remaps the
 * chosen row. The m_filling flag makes mainItemChanged ignore check changes the dialog makes
 * itself, and done() asks before a changed configuration is dropped.
 */
#include "dictsetup.h"

#include "dictionary.h"
#include "prompter.h"
#include "spellengine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Item data roles that hold the path and the stored name. The display text may join both, so code
// that needs the path reads kPathRole instead of the text.
constexpr int kPathRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

// Error text for a main dictionary that was checked although its path names no existing file.
QString missingMessage(const QString &path) {
  return QStringLiteral("This dictionary file:\n") + path +
         QStringLiteral("\ncould not be located.\nThis dictionary file needs to be\nmoved to the specified "
                        "directory,\nor this entry should be removed.");
}
} // namespace

// Builds both tabs, fills them from config, then connects the signals. The connections are made
// after the fill, so loading rows and check states runs no handlers. m_original keeps config for
// Changed().
TDictSetupDialog::TDictSetupDialog(QWidget *parent, const TConfiguration &config, const QString &dataDir,
                                   TSpellEngine *engine, std::function<void()> help)
    : QDialog(parent), m_original(config), m_dir(dataDir), m_engine(engine) {
  setObjectName(QStringLiteral("DictSetupDialog"));
  setWindowTitle(QStringLiteral("Dictionary Setup"));
  setModal(true);
  auto *top = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  top->addWidget(Pages);

  // --- dictionaries ---
  auto *dictPage = new QWidget;
  auto *dl = new QVBoxLayout(dictPage);
  // Makes a group box with a list on the left and a column of buttons on the right. Each button is
  // stored through the given address of its field, so fields such as btnMainAdd are set when this
  // returns. The list takes stretch 1; the buttons keep their own size.
  auto listBox = [&](const QString &title, QListWidget *&list, std::initializer_list<std::pair<QPushButton **, QString>> buttons) {
    auto *box = new QGroupBox(title, dictPage);
    auto *h = new QHBoxLayout(box);
    list = new QListWidget(box);
    h->addWidget(list, 1);
    auto *col = new QVBoxLayout;
    for (const auto &[b, text] : buttons) {
      *b = new QPushButton(text, box);
      col->addWidget(*b);
    }
    col->addStretch();
    h->addLayout(col);
    dl->addWidget(box);
  };
  listBox(QStringLiteral("Main Dictionaries"), lstMain,
          {{&btnMainAdd, QStringLiteral("&Add")}, {&btnMainRemove, QStringLiteral("&Remove")},
           {&btnMainUp, QStringLiteral("Up")}, {&btnMainDown, QStringLiteral("Down")}});
  listBox(QStringLiteral("User Dictionaries"), lstUser,
          {{&btnUserAdd, QStringLiteral("&Add")}, {&btnUserRemove, QStringLiteral("&Remove")},
           {&btnUserNew, QStringLiteral("&New")}, {&btnUserUp, QStringLiteral("Up")},
           {&btnUserDown, QStringLiteral("Down")}});
  auto *addTo = new QHBoxLayout;
  auto *addToLabel = new QLabel(QStringLiteral("Add Words &To:"), dictPage);
  cboAddTo = new QComboBox(dictPage);
  addToLabel->setBuddy(cboAddTo);
  addTo->addWidget(addToLabel);
  addTo->addWidget(cboAddTo, 1);
  dl->addLayout(addTo);
  Pages->addTab(dictPage, QStringLiteral("&Dictionaries"));

  // --- options ---
  auto *optPage = new QWidget;
  auto *ol = new QVBoxLayout(optPage);
  auto *ignore = new QGroupBox(QStringLiteral("Ignore"), optPage);
  auto *il = new QVBoxLayout(ignore);
  chkUpcase = new QCheckBox(QStringLiteral("Words in &UPPERCASE"), ignore);
  chkNumbers = new QCheckBox(QStringLiteral("Words Containing &Numbers"), ignore);
  il->addWidget(chkUpcase);
  il->addWidget(chkNumbers);
  auto *sugg = new QGroupBox(QStringLiteral("Suggestions"), optPage);
  auto *sl = new QVBoxLayout(sugg);
  chkAutoSuggest = new QCheckBox(QStringLiteral("&Generate Automatically"), sugg);
  chkPrimaryOnly = new QCheckBox(QStringLiteral("From &Primary Dictionary Only"), sugg);
  sl->addWidget(chkAutoSuggest);
  sl->addWidget(chkPrimaryOnly);
  chkRecheck = new QCheckBox(QStringLiteral("&Re-check Replaced Words"), optPage);
  chkRepeated = new QCheckBox(QStringLiteral("&Prompt on &Repeated Word"), optPage);
  btnResetIgnoreAll = new QPushButton(QStringLiteral("Reset Ignore &All"), optPage);
  btnResetChangeAll = new QPushButton(QStringLiteral("R&eset Change All"), optPage);
  ol->addWidget(ignore);
  ol->addWidget(sugg);
  ol->addWidget(chkRecheck);
  ol->addWidget(chkRepeated);
  auto *resets = new QHBoxLayout;
  resets->addWidget(btnResetIgnoreAll);
  resets->addWidget(btnResetChangeAll);
  ol->addLayout(resets);
  ol->addStretch();
  Pages->addTab(optPage, QStringLiteral("&Options"));

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  btnOK = new QPushButton(QStringLiteral("&OK"), this);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  btnHelp = new QPushButton(QStringLiteral("&Help"), this);
  btnOK->setDefault(true);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  buttons->addWidget(btnHelp);
  top->addLayout(buttons);

  // --- contents ---
  m_filling = true;
  for (const TDictEntry &e : config.Mains)
    addEntry(lstMain, e);
  for (const TDictEntry &e : config.Users)
    addEntry(lstUser, e);
  // config.UserIndex counts user rows from 0. refillAddTo shifts it by one past "(none)" and falls
  // back to "(none)" when it is out of range.
  refillAddTo(config.UserIndex);
  const TSpellOptions &o = config.Options;
  chkUpcase->setChecked(o.Upcase);
  chkNumbers->setChecked(o.Numbers);
  chkAutoSuggest->setChecked(o.AutoSuggest);
  chkPrimaryOnly->setChecked(o.PrimaryOnly);
  chkRecheck->setChecked(o.Recheck);
  chkRepeated->setChecked(o.Repeated);
  m_filling = false;
  // The reset buttons act on the engine's lists, so they are enabled only when an engine was
  // given; the click handlers check m_engine again.
  btnResetIgnoreAll->setEnabled(engine != nullptr);
  btnResetChangeAll->setEnabled(engine != nullptr);

  connect(btnMainAdd, &QPushButton::clicked, this, &TDictSetupDialog::addMainFiles);
  connect(btnMainRemove, &QPushButton::clicked, this, [this] { removeSelected(lstMain); });
  connect(btnMainUp, &QPushButton::clicked, this, [this] { move(lstMain, -1); });
  connect(btnMainDown, &QPushButton::clicked, this, [this] { move(lstMain, 1); });
  connect(btnUserAdd, &QPushButton::clicked, this, &TDictSetupDialog::addUserFiles);
  connect(btnUserNew, &QPushButton::clicked, this, &TDictSetupDialog::newUserFile);
  connect(btnUserRemove, &QPushButton::clicked, this, [this] { removeSelected(lstUser); });
  connect(btnUserUp, &QPushButton::clicked, this, [this] { move(lstUser, -1); });
  connect(btnUserDown, &QPushButton::clicked, this, [this] { move(lstUser, 1); });
  connect(lstMain, &QListWidget::itemChanged, this, &TDictSetupDialog::mainItemChanged);
  connect(btnResetIgnoreAll, &QPushButton::clicked, this, [this] {
    if (m_engine)
      m_engine->ResetIgnoreAll();
  });
  connect(btnResetChangeAll, &QPushButton::clicked, this, [this] {
    if (m_engine)
      m_engine->ResetChangeAll();
  });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // help is copied into the lambda; an empty std::function makes Help do nothing.
  connect(btnHelp, &QPushButton::clicked, this, [help] {
    if (help)
      help();
  });
  resize(560, 460);
}

// The display text is the path alone for an unnamed entry, else "Name  (path)". The path and name
// are also stored in their roles, and the check box shows Active.
void TDictSetupDialog::addEntry(QListWidget *list, const TDictEntry &e) {
  auto *item = new QListWidgetItem(e.Name.isEmpty() ? e.Path : e.Name + QStringLiteral("  (") + e.Path + u')', list);
  item->setData(kPathRole, e.Path);
  item->setData(kNameRole, e.Name);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(e.Active ? Qt::Checked : Qt::Unchecked);
}

// Rebuilds the combo from the user list: index 0 is "(none)" and index i+1 is user row i, shown by
// its path. select is a user row; e.g. select 2 with three rows picks index 3, while -1 or any row
// past the end picks "(none)".
void TDictSetupDialog::refillAddTo(int select) {
  cboAddTo->clear();
  cboAddTo->addItem(QStringLiteral("(none)"));
  for (int i = 0; i < lstUser->count(); ++i)
    cboAddTo->addItem(lstUser->item(i)->data(kPathRole).toString());
  cboAddTo->setCurrentIndex(select >= 0 && select < lstUser->count() ? select + 1 : 0);
}

// Reads the widgets, not m_original, so the result holds every unsaved edit. Rows keep their list
// order, checked means active, and a "(none)" choice gives UserIndex -1.
TConfiguration TDictSetupDialog::Result() const {
  TConfiguration c;
  auto read = [](QListWidget *list, QList<TDictEntry> &out) {
    for (int i = 0; i < list->count(); ++i) {
      const QListWidgetItem *it = list->item(i);
      out << TDictEntry{it->data(kPathRole).toString(), it->checkState() == Qt::Checked, it->data(kNameRole).toString()};
    }
  };
  read(lstMain, c.Mains);
  read(lstUser, c.Users);
  c.UserIndex = cboAddTo->currentIndex() - 1;
  // The braced initialiser matches the six switches to the TSpellOptions fields by position, so
  // their order here must follow the field order.
  c.Options = TSpellOptions{chkUpcase->isChecked(),      chkNumbers->isChecked(), chkAutoSuggest->isChecked(),
                            chkPrimaryOnly->isChecked(), chkRecheck->isChecked(), chkRepeated->isChecked()};
  return c;
}

// Runs on every change to a main row, but only a row that became checked is tested. If its path is
// not a regular file, the user is told and the check is taken back, with m_filling set so the
// uncheck is not handled as a new change.
void TDictSetupDialog::mainItemChanged(QListWidgetItem *item) {
  if (m_filling || item->checkState() != Qt::Checked)
    return;
  const QString path = item->data(kPathRole).toString();
  if (!QFileInfo(path).isFile()) {
    qv::prompter().error(this, windowTitle(), missingMessage(path));
    m_filling = true;
    item->setCheckState(Qt::Unchecked);
    m_filling = false;
  }
}

void TDictSetupDialog::addMainFiles() {
  const QStringList files = qv::prompter().openFiles(this, QStringLiteral("Add Main Dictionary"), m_dir,
                                                     QStringLiteral("Dictionaries (*.dct);;All files (*)"), true);
  for (const QString &f : files) {
    const QString path = QFileInfo(f).absoluteFilePath();
    // Main rows show "Name  (path)", so a substring match on the display text finds a row holding
    // this path; a file that is already listed is skipped.
    if (!lstMain->findItems(path, Qt::MatchContains).isEmpty())
      continue;
    TDictEntry e{path, true, QString()};
    // The dictionary is loaded only to read its name. A file that fails to load with EQvError is
    // reported and left out, and the remaining chosen files are still handled.
    try {
      e.Name = TDictionary::Load(path)->Name();
    } catch (const EQvError &err) {
      qv::prompter().error(this, windowTitle(), err.message());
      continue;
    }
    addEntry(lstMain, e);
  }
}

void TDictSetupDialog::addUserFiles() {
  const QStringList files =
      qv::prompter().openFiles(this, QStringLiteral("Add User Dictionary"), m_dir,
                               QStringLiteral("User dictionaries (*.udt *.dic);;All files (*)"), true);
  // New rows are appended at the end, so the chosen user row keeps its index and is restored after
  // the rebuild.
  const int sel = cboAddTo->currentIndex() - 1;
  for (const QString &f : files) {
    const QString path = QFileInfo(f).absoluteFilePath();
    // User rows have no name and show the bare path, so an exact match on the display text finds
    // duplicates.
    if (lstUser->findItems(path, Qt::MatchExactly).isEmpty())
      addEntry(lstUser, TDictEntry{path, true, QString()});
  }
  refillAddTo(sel);
}

void TDictSetupDialog::newUserFile() {
  QString path = qv::prompter().saveFile(this, QStringLiteral("New User Dictionary"), m_dir + u'/',
                                         QStringLiteral("User dictionaries (*.udt)"));
  // An empty path means the save prompt was cancelled.
  if (path.isEmpty())
    return;
  // A name typed without an extension gets .udt. Only a list entry is made here; no file is
  // written.
  if (QFileInfo(path).suffix().isEmpty())
    path += QStringLiteral(".udt");
  path = QFileInfo(path).absoluteFilePath();
  const int sel = cboAddTo->currentIndex() - 1;
  if (lstUser->findItems(path, Qt::MatchExactly).isEmpty())
    addEntry(lstUser, TDictEntry{path, true, QString()});
  refillAddTo(sel);
}

// Moves the current row one place up (delta -1) or down (delta 1). Nothing happens when there is
// no current row or the row is already at that end.
void TDictSetupDialog::move(QListWidget *list, int delta) {
  const int row = list->currentRow();
  const int to = row + delta;
  if (row < 0 || to < 0 || to >= list->count())
    return;
  const int sel = cboAddTo->currentIndex() - 1;
  // m_filling is set while the row is taken out and put back, so mainItemChanged ignores any item
  // change this raises.
  m_filling = true;
  QListWidgetItem *item = list->takeItem(row);
  list->insertItem(to, item);
  list->setCurrentRow(to);
  m_filling = false;
  // Keeps the combo on the same dictionary: if the moved row was chosen, the choice follows it to
  // to; if the row it swapped with was chosen, that row is now at row. E.g. moving row 1 down to 2
  // turns sel 1 into 2 and sel 2 into 1, and leaves sel 0 as it is.
  if (list == lstUser)
    refillAddTo(sel == row ? to : sel == to ? row : sel);
}

// Deletes the current row; takeItem hands the item over, which is why it is deleted here.
void TDictSetupDialog::removeSelected(QListWidget *list) {
  const int row = list->currentRow();
  if (row < 0)
    return;
  const int sel = cboAddTo->currentIndex() - 1;
  delete list->takeItem(row);
  // Removing the chosen user row selects "(none)". Rows after it move up one, e.g. sel 3 becomes 2
  // when row 1 is removed.
  if (list == lstUser)
    refillAddTo(sel == row ? -1 : sel > row ? sel - 1 : sel);
}

// In QDialog, every rejection comes through here, whether by Cancel, Escape or closing the window.
// With unsaved changes, any answer other than Yes keeps the dialog open; accepting never asks.
void TDictSetupDialog::done(int r) {
  if (r == QDialog::Rejected && Changed() &&
      qv::prompter().ask(this, windowTitle(), QStringLiteral("Exit without saving configuration?")) !=
          QMessageBox::Yes)
    return;
  QDialog::done(r);
}
