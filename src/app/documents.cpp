// The main window's commands that act on whole documents: new, open, save,
// close, the edit and search commands, Goto, text-file insertion, tag
// stripping, link collection, bookmarks and printing.
#include "bag.h"
#include "directories.h"
#include "htmlcolouring.h"
#include "error.h"
#include "html.h"
#include "mdimain.h"
#include "modal.h"
#include "prompter.h"
#include "recovery.h"
#include "registry.h"
#include "searchdialogs.h"
#include "textfileeditor.h"
#include "selectspan.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

const QString kOpenFilter = QStringLiteral(
    "HTML Documents (*.html *.htm);;Pagora Plug In Files (*.plg);;Text Files (*.txt);;Template Files (*.tpl);;"
    "Form Definition (*.qfd);;All Files (*)");
QString absolute(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

} // namespace

TfHTML *TmdiMain::FindDocument(const QString &path) const {
  for (TfHTML *d : DocumentWindows())
    if (!d->IsUnsaved() && qv::SamePath(d->Caption(), path))
      return d;
  return nullptr;
}

TfHTML *TmdiMain::newDocumentWindow() {
  auto *doc = new TfHTML(*this, &m_owned);
  connect(doc, &TfHTML::captionChanged, this, [this] { TabsRefresh(); });
  connect(doc, &TfHTML::saved, this, [this, doc](const QString &path) {
    m_recovery->Forget(doc);
    MRUUpdate(path);
    MRUDisplay();
  });
  connect(doc, &TfHTML::reloaded, this, [this, doc] { m_recovery->Forget(doc); });
  // Closed, saved or not: the copy of its unsaved text is no longer needed.
  connect(doc, &TfHTML::closing, this, [this, doc](const QString &caption) {
    m_recovery->Forget(doc);
    RemovefromTabs(caption);
  });
  connect(doc, &TfHTML::filesDropped, this, [this](const QStringList &files) { OpenHandedFiles(files); });
  connect(doc, &TfHTML::commandRequested, this, [this](const QString &name) {
    if (QAction *a = Action(name))
      a->trigger();
  });
  return doc;
}

// Shows a new document window in the workspace with its settings applied.
void TmdiMain::adoptDocument(TfHTML *doc) {
  // The only document fills the workspace, and so does one opened while the
  // active one is maximised; others cascade at three quarters of it.
  TfHTML *active = ActiveDocument();
  const bool maximise = DocumentWindows().isEmpty() || (active && active != doc && active->isMaximized()) ||
                        (DocumentWindows().size() == 1 && DocumentWindows().first() == doc);
  if (!doc->mdiArea())
    mdiArea->addSubWindow(doc);
  if (maximise) {
    doc->showMaximized();
  } else {
    const QSize area = mdiArea->viewport()->size();
    const int step = 24 * (int(DocumentWindows().size() - 1) % 8);
    doc->resize(qMax(200, area.width() * 3 / 4), qMax(150, area.height() * 3 / 4));
    doc->move(step, step);
    doc->show();
  }
  doc->SetProperties();
  doc->txtHTML->SetModified(false);
  TabsUpdate(doc->Caption());
  SelectTabName(doc->Caption());
  doc->txtHTML->setFocus();
}

TQvTextFileEditor *TmdiMain::NewDocument() {
  TfHTML *doc = newDocumentWindow();
  ++NewDocumentCount;
  doc->SetCaption(QStringLiteral("New HTML Document ") + QString::number(NewDocumentCount));
  adoptDocument(doc);
  return doc->txtHTML;
}

TQvTextFileEditor *TmdiMain::OpenDocument(const QString &path) {
  TfHTML *doc = OpenDocumentWindow(path);
  return doc ? doc->txtHTML : nullptr;
}

TQvTextFileEditor *TmdiMain::ActivateDocument(const QString &path) {
  TfHTML *doc = FindDocument(absolute(path));
  if (!doc)
    return nullptr;
  mdiArea->setActiveSubWindow(doc);
  return doc->txtHTML;
}

void TmdiMain::FileNew() {
  StatusMessage(QStringLiteral("Created a New HTML Document ..."));
  TfHTML *doc = newDocumentWindow();
  ++NewDocumentCount;
  doc->SetCaption(QStringLiteral("New HTML Document ") + QString::number(NewDocumentCount));
  const QString tpl = qv::dataFile(QStringLiteral("standard.tpl"));
  mdiArea->addSubWindow(doc);
  if (QFileInfo(tpl).isFile()) {
    try {
      doc->txtHTML->LoadFromFile(tpl);
    } catch (const EQvException &e) {
      qv::prompter().error(this, QStringLiteral("New Document"), e.message());
    }
  } else {
    qv::prompter().info(this, QStringLiteral("Information"),
                        QStringLiteral("Quorvane was unable to find the default template (standard.tpl)  in the "
                                       "Quorvane Directory.  You will need to create a new version."));
  }
  adoptDocument(doc);
  StatusMessage(QStringLiteral("Ready ..."));
}

TfHTML *TmdiMain::OpenDocumentWindow(const QString &path) {
  const QString file = absolute(path);
  if (FindDocument(file)) {
    qv::prompter().info(this, QStringLiteral("Information"), path + QStringLiteral(" is already open."));
    return nullptr;
  }
  const QFileInfo info(file);
  if (!info.exists()) {
    qv::prompter().info(this, QStringLiteral("Information"), QStringLiteral("Unable to find ") + path + u'.');
    return nullptr;
  }
  if (!info.isFile()) {
    qv::prompter().error(this, QStringLiteral("Open Document"),
                         path + QStringLiteral(" is not a file and cannot be opened as a document."));
    return nullptr;
  }
  {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
      qv::prompter().error(this, QStringLiteral("Open Document"),
                           QStringLiteral("Unable to read ") + path + QStringLiteral(": ") + f.errorString());
      return nullptr;
    }
    // NUL bytes near the start mark a binary file: ask before loading it.
    if (f.read(4096).contains('\0')) {
      const auto answer = qv::prompter().ask(
          this, QStringLiteral("Open Document"),
          path + QStringLiteral(" looks like a binary file, not text.\n\nOpen it anyway?"),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
      if (answer != QMessageBox::Yes)
        return nullptr;
    }
  }
  TfHTML *doc = newDocumentWindow();
  // Taken before reading, so a change made while the file is read shows later.
  const qv::FileIdentity identity = qv::FileIdentity::Of(file);
  doc->txtHTML->SetMakeBackup(m_ini->ReadBool(QStringLiteral("System"), QStringLiteral("Create Backup"), true));
  doc->SetCaption(file);
  try {
    doc->txtHTML->LoadFromFile(file);
  } catch (const std::exception &e) {
    // A window whose file failed to load never exists, so it can never save
    // its empty text over the file.
    delete doc;
    const QString why = qv::errorMessage(e);
    qv::prompter().error(this, QStringLiteral("Open Document"),
                         QStringLiteral("Unable to open ") + path + QStringLiteral(".\n\n") + why);
    StatusMessage(QStringLiteral("Unable to open ") + path);
    return nullptr;
  }
  doc->RememberDisk(identity);
  adoptDocument(doc);
  MRUUpdate(file);
  MRUDisplay();
  return doc;
}

void TmdiMain::FileOpen() {
  const QStringList files =
      qv::prompter().openFiles(this, QStringLiteral("Open Document(s)"), QString(), kOpenFilter, true);
  for (const QString &f : files) {
    StatusMessage(QStringLiteral("Opening File : ") + f + QStringLiteral(" ..."));
    Guarded([&] { OpenDocumentWindow(f); });
  }
  StatusMessage(QStringLiteral("Ready ..."));
}

void TmdiMain::FileSave() {
  if (TfHTML *doc = ActiveDocument())
    if (!doc->Save())
      return;
  StatusMessage(QStringLiteral("Ready ..."));
}

void TmdiMain::FileSaveAs() {
  TfHTML *doc = ActiveDocument();
  if (!doc)
    return;
  StatusLine->setText(QStringLiteral("Saving ..."));
  if (doc->SaveAs(QStringLiteral("Save Document As")))
    StatusMessage(QStringLiteral("Ready ..."));
}

void TmdiMain::FileCloseChild() {
  if (TfHTML *doc = ActiveDocument())
    doc->close();
}

// Close All stops at the first window that refuses to close: a Cancel in its
// save prompt cancels the whole command, as it does for Exit, and a failed
// save keeps that window and the ones not yet asked.
void TmdiMain::CloseAll1Click() {
  QList<TfHTML *> docs = DocumentWindows();
  for (qsizetype i = docs.size() - 1; i >= 0; --i)
    if (!docs[i]->close())
      break;
}

// ---------------------------------------------------------------------------
// Edit commands

bool TmdiMain::DocumentHasSelection() {
  TfHTML *doc = ActiveDocument();
  return doc && doc->txtHTML->HasSelection();
}

void TmdiMain::DeleteActiveSelection() {
  if (TfHTML *doc = ActiveDocument())
    doc->txtHTML->DeleteSelection();
}

void TmdiMain::Clear1Click() {
  TfHTML *doc = ActiveDocument();
  if (!doc)
    return;
  StatusMessage(QStringLiteral("Clearing Contents ..."));
  const auto answer = qv::prompter().message(
      this, QMessageBox::Warning, QStringLiteral("Warning"),
      QStringLiteral("This action will remove all data from the document.\n\nAre You Sure ?"),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer == QMessageBox::Yes) {
    doc->txtHTML->ClearText();
    doc->txtHTML->SetModified(true);
  }
  StatusMessage(QStringLiteral("Ready ..."));
}

// ---------------------------------------------------------------------------
// Find, replace, Goto

void TmdiMain::Find1Click() {
  if (!ActiveDocument())
    return;
  FindDialog1->show();
  FindDialog1->raise();
  FindDialog1->FindText->setFocus();
}

void TmdiMain::doFind(const QString &text) {
  FindDialog1->hide();
  LastSearchText = text;
  FindAgain1Click();
}

void TmdiMain::FindAgain1Click() {
  TfHTML *doc = ActiveDocument();
  if (!doc)
    return;
  if (doc->txtHTML->Search(LastSearchText, sfPlain)) {
    doc->FindAgainEnabled = true;
    mdiArea->setActiveSubWindow(doc);
    doc->txtHTML->setFocus();
  } else {
    doc->FindAgainEnabled = false;
    qv::prompter().info(this, QStringLiteral("Find"), QStringLiteral("Search string not found !"));
  }
  updateFindAgain();
}

void TmdiMain::Replace1Click() {
  if (!ActiveDocument())
    return;
  ReplaceDialog1->show();
  ReplaceDialog1->raise();
  ReplaceDialog1->FindText->setFocus();
}

void TmdiMain::HandleReplace(const QString &findText, const QString &replaceText, int options) {
  TfHTML *doc = ActiveDocument();
  if (!doc)
    return;
  const int n = doc->txtHTML->Replace(findText, replaceText, options);
  if (n < 1)
    StatusMessage(QStringLiteral("Ready ..."));
  else
    StatusMessage(QString::number(n) + QStringLiteral(" : occurences were replaced."));
}

bool TmdiMain::SelectElement(const QString &start, const QString &end, bool fromTop) {
  TfHTML *doc = ActiveDocument();
  if (!doc)
    return false;
  StatusMessage(QStringLiteral("Searching for ") + start + QStringLiteral(" ..."));
  const bool found = qv::SelectSpan(doc->txtHTML, start, end, fromTop);
  StatusMessage(QStringLiteral("Ready ..."));
  return found;
}

// ---------------------------------------------------------------------------
// Text files, tag stripping, links

void TmdiMain::InsertFile1Click() {
  if (!ActiveDocument())
    return;
  const QStringList files =
      qv::prompter().openFiles(this, QStringLiteral("Insert Text File"), QString(), kOpenFilter, false);
  if (!files.isEmpty()) {
    StatusMessage(QStringLiteral("Inserting File : ") + files.first() + QStringLiteral(" ..."));
    InsertTextFile(files.first());
  }
  StatusMessage(QStringLiteral("Ready ..."));
}

void TmdiMain::InsertTextFile(const QString &path) {
  TfHTML *doc = ActiveDocument();
  if (!doc)
    return;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    throw EInOutError(QStringLiteral("Unable to read ") + path + QStringLiteral(": ") + f.errorString());
  // Decoded like any document: the same encodings and line breaks.
  TParaList lines;
  TQvTextFile::DecodeInto(lines, f.readAll(), false);
  int count = lines.ParaCount();
  // The list always ends with a paragraph for the text after the last break.
  if (count > 0 && lines.ParaLength(count) == 0)
    --count;
  QString text;
  for (int p = 1; p <= count; ++p)
    text += lines.ParaText(p) + u'\n';
  // One insertion: a text the editor refuses (a limit) leaves the document as it was.
  if (const int code = doc->txtHTML->InsertText(text)) {
    doc->txtHTML->ReportError(code);
    return;
  }
  doc->txtHTML->SetModified(true);
}

void TmdiMain::ConvertHtmlToText() {
  TfHTML *doc = ActiveDocument();
  if (!doc)
    return;
  TQvTextFileEditor *e = doc->txtHTML;
  StatusMessage(QStringLiteral("Converting to Text ..."));
  QString lastTag;
  for (bool fromTop = true; qv::SelectSpan(e, QStringLiteral("<"), QStringLiteral(">"), fromTop); fromTop = false) {
    // Work on the text itself; the clipboard only receives the last tag.
    lastTag = e->SelectedText();
    e->DeleteSelection();
  }
  if (!lastTag.isEmpty())
    QApplication::clipboard()->setText(lastTag);
  StatusMessage(QStringLiteral("Ready ..."));
}

QString TmdiMain::StandardColorHex(int index) {
  static const char *const colors[16] = {"#000000", "#770000", "#339933", "#999900", "#000099", "#993399",
                                         "#009999", "#CCCCCC", "#777777", "#FF3333", "#00FF33", "#FFFF00",
                                         "#3333FF", "#FF66CC", "#00FFFF", "#FFFFFF"};
  if (index < 0 || index > 15)
    return QString();
  return QString::fromLatin1(colors[index]);
}

// ---------------------------------------------------------------------------
// Bookmarks and View switches

void TmdiMain::WordWrap1Click() {
  QAction *item = Action(QStringLiteral("WordWrap1"));
  TfHTML *doc = ActiveDocument();
  if (!doc) {
    // The item is checkable: without a document it keeps its state.
    item->setChecked(!item->isChecked());
    return;
  }
  TQvTextFileEditor *e = doc->txtHTML;
  e->SetWordWrap(!e->WordWrap());
  e->SetScrollBars(e->WordWrap() ? 2 : 3);
  item->setChecked(e->WordWrap());
  m_ini->WriteBool(QStringLiteral("Editor"), QStringLiteral("Word Wrap"), e->WordWrap());
  doc->FormResize();
}

void TmdiMain::SmartTabs1Click() {
  QAction *item = Action(QStringLiteral("SmartTabs1"));
  TfHTML *doc = ActiveDocument();
  if (!doc) {
    item->setChecked(!item->isChecked());
    return;
  }
  TQvTextFileEditor *e = doc->txtHTML;
  e->SetAutoIndent(!e->AutoIndent());
  item->setChecked(e->AutoIndent());
  m_ini->WriteBool(QStringLiteral("Editor"), QStringLiteral("Smart Tabs"), e->AutoIndent());
}

// ---------------------------------------------------------------------------
// Printing

QStringList TmdiMain::PrintLines(TQvCustomEditor *editor, bool selectionOnly) {
  QStringList lines;
  int l1 = 1, c1 = 1, l2 = editor->LineCount(), c2 = 0;
  const bool sel = selectionOnly && editor->GetSelection(l1, c1, l2, c2);
  if (!sel) {
    for (int l = 1; l <= editor->LineCount(); ++l)
      lines << editor->GetLineString(l);
    return lines;
  }
  const int tab = qMax(1, editor->TabSize());
  for (int l = l1; l <= l2; ++l) {
    QString raw = editor->List().LineText(l);
    if (l == l2)
      raw.truncate(qMax(0, c2 - 1));
    if (l == l1)
      for (int i = 0; i < qMin(c1 - 1, int(raw.size())); ++i)
        raw[i] = u' ';
    QString out;
    for (QChar ch : std::as_const(raw)) {
      if (ch == u'\t')
        out += QString(tab - out.size() % tab, u' ');
      else
        out += ch;
    }
    lines << out;
  }
  return lines;
}

void TmdiMain::FilePrint() {
  TfHTML *doc = ActiveDocument();
  if (!doc)
    return;
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, doc->txtHTML->HasSelection());
  if (qv::execModal(&dialog) == QDialog::Accepted) {
    const QStringList lines = PrintLines(doc->txtHTML, printer.printRange() == QAbstractPrintDialog::Selection);
    QPainter painter;
    if (!painter.begin(&printer))
      throw EQvError(QStringLiteral("Unable to start the print job"));
    QFont font = doc->txtHTML->FixedFont();
    painter.setFont(QFont(font, painter.device()));
    const QFontMetrics fm = painter.fontMetrics();
    const QRect page = painter.viewport();
    int y = fm.ascent();
    for (const QString &line : lines) {
      if (y + fm.descent() > page.height()) {
        printer.newPage();
        y = fm.ascent();
      }
      painter.drawText(0, y, line);
      y += fm.lineSpacing();
    }
    painter.end();
  }
  StatusMessage(QStringLiteral("Ready ..."));
}

void TmdiMain::FilePrintSetup() {
  QPrinter printer;
  QPageSetupDialog dialog(&printer, this);
  qv::execModal(&dialog);
}

// ---------------------------------------------------------------------------
// Copies of unsaved work

void TmdiMain::RecoveryTick() {
  const QStringList problems = m_recovery->Tick(DocumentWindows());
  // Said once, not every few seconds: typing goes on either way.
  const QString problem = problems.isEmpty() ? QString() : problems.first();
  if (problem != m_recoveryProblem && !problem.isEmpty())
    StatusMessage(QStringLiteral("No recovery copy of unsaved work: ") + problem);
  m_recoveryProblem = problem;
}

void TmdiMain::OfferRecovery() {
  const QList<TRecovery::Orphan> orphans = TRecovery::Orphans();
  if (orphans.isEmpty())
    return;
  QStringList names, unreadable;
  for (const TRecovery::Orphan &o : orphans) {
    if (!o.error.isEmpty())
      unreadable << o.file + QStringLiteral(": ") + o.error;
    else
      names << (o.caption.isEmpty() ? o.path : o.caption);
  }
  if (!unreadable.isEmpty())
    qv::prompter().error(this, QStringLiteral("Recovery"),
                         QStringLiteral("These copies of unsaved work could not be read and were left where they "
                                        "are:\n\n") +
                             unreadable.join(u'\n'));
  if (names.isEmpty())
    return;
  const auto answer = qv::prompter().ask(
      this, QStringLiteral("Recovery"),
      QStringLiteral("Quorvane did not close normally. Recover the unsaved text of these documents?\n\n") +
          names.join(u'\n'),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  for (const TRecovery::Orphan &o : orphans) {
    if (!o.error.isEmpty())
      continue;
    if (answer != QMessageBox::Yes) {
      QFile::remove(o.file); // the user let that work go
      continue;
    }
    TfHTML *doc = newDocumentWindow();
    if (o.path.isEmpty())
      doc->SetCaption(QStringLiteral("New HTML Document ") + QString::number(++NewDocumentCount));
    else
      doc->SetCaption(o.path);
    try {
      doc->txtHTML->LoadFromBytes(o.bytes, o.path);
    } catch (const std::exception &e) {
      // Kept on disk: offered again at the next start.
      delete doc;
      qv::prompter().error(this, QStringLiteral("Recovery"),
                           QStringLiteral("Unable to recover ") + o.file + QStringLiteral(".\n\n") +
                               qv::errorMessage(e));
      continue;
    }
    if (!o.path.isEmpty())
      doc->RememberDisk();
    adoptDocument(doc);
    // Unsaved work again: closing asks, and Save writes it where it belongs.
    doc->txtHTML->SetModified(true);
    QFile::remove(o.file);
  }
  RecoveryTick();
}

void TmdiMain::OpenHandedFiles(const QStringList &files) {
  for (const QString &f : files) {
    StatusMessage(QStringLiteral("Opening File : ") + f + QStringLiteral(" ..."));
    Guarded([&] { OpenDocumentWindow(f); });
  }
  StatusMessage(QStringLiteral("Ready ..."));
  if (isMinimized())
    showNormal();
  raise();
  activateWindow();
}

void TmdiMain::HTMLColouring1Click() {
  const bool on = Action(QStringLiteral("HTMLColouring1"))->isChecked();
  TBag prefs;
  prefs.SetIniFile(QStringLiteral("quoropt.ini"));
  prefs.SetIniSect(QStringLiteral("Edit Window"));
  try {
    prefs.LoadFromIni();
  } catch (const std::exception &) {
    // A malformed file: the choice is still written below.
  }
  prefs.SetItem(QStringLiteral("Edit_Colouring"), on ? QStringLiteral("1") : QStringLiteral("0"));
  prefs.SaveToIni();
  for (TfHTML *d : DocumentWindows()) {
    d->Prefs->SetItem(QStringLiteral("Edit_Colouring"), on ? QStringLiteral("1") : QStringLiteral("0"));
    d->Colouring->SetEnabled(TfHTML::ColouringWanted(d->Caption(), on));
  }
}
