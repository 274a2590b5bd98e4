/*
 * The URL wizard window. Two editable lists offer remembered link targets and descriptions, and To
 * Document inserts an anchor with the description at the caret. It then adds both texts to their
 * lists, writes both list files and closes. Each list is put in case-insensitive order as a whole
 * on load by fillSorted, and single new items go into place by addSorted, which relies on that
 * order. LoadLists must run before the window is used, and RegisterURLWizard calls it right after
 * construction. An unreadable flag set there keeps SaveLists from writing that file until a later
 * load succeeds.
 */
#include "urlwizard.h"

#include "directories.h"
#include "host.h"
#include "prompter.h"
#include "savefile.h"

#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kTitle = QStringLiteral("Quorvane URL Wizard");

// A strict ordering that ignores case, so texts equal but for case compare equal and neither sorts
// before the other.
bool lessNoCase(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

// Puts `items` into the box sorted without regard to case, keeping the
// text being edited.
void fillSorted(QComboBox *box, QStringList items) {
  // Stable, so "Ab" and "aB" keep the order they had in the input.
  std::stable_sort(items.begin(), items.end(), lessNoCase);
  // Clearing and refilling the box moves its current index and with it the edit text, so the typed
  // text is saved here and put back after.
  const QString text = box->currentText();
  box->clear();
  box->addItems(items);
  box->setEditText(text);
}

void addSorted(QComboBox *box, const QString &item) {
  // Case counts here: "Index.htm" is still added when "index.htm" is listed.
  for (int i = 0; i < box->count(); ++i)
    if (box->itemText(i) == item)
      return;
  // After the items that sort before or level with it, so the list stays sorted.
  int lo = 0, hi = box->count();
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (lessNoCase(item, box->itemText(mid)))
      hi = mid;
    else
      lo = mid + 1;
  }
  // Inserting can change the current item, so the edit text is kept across it.
  const QString text = box->currentText();
  box->insertItem(lo, item);
  box->setEditText(text);
}

QComboBox *listBox(QWidget *parent, const QStringList &items, const QString &text, const QString &hint) {
  // An editable box whose list is filled sorted and whose edit line starts with `text`, which need
  // not be one of the items.
  auto *box = new QComboBox(parent);
  box->setEditable(true);
  // The list changes only through the wizard: typing and Enter add nothing.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setDuplicatesEnabled(true);
  // Completion offers items but keeps the letters as typed.
  box->completer()->setCaseSensitivity(Qt::CaseSensitive);
  box->setToolTip(hint);
  fillSorted(box, items);
  box->setEditText(text);
  return box;
}
} // namespace

TfrmURLWizard::TfrmURLWizard(TQvHost &host)
    : TQvToolWindow(host, QStringLiteral("frmURLWizard"), QStringLiteral("URL Wizard")) {
  setWindowTitle(kTitle);
  // These built-in items stay only while no list file replaces them in loadList.
  cmbURL = listBox(this,
                   {QStringLiteral(".htm"), QStringLiteral(".html"), QStringLiteral("http://"),
                    QStringLiteral("index.htm"), QStringLiteral("index.html"), QStringLiteral("mailto:")},
                   QStringLiteral("http://"), QStringLiteral("Select or type the document or URL to link to"));
  cmbDesc = listBox(this, {QStringLiteral("Send Mail to Me")}, QStringLiteral("Description"),
                    QStringLiteral("Select or type the Description your document will display"));
  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("Location to Link To"), cmbURL);
  form->addRow(QStringLiteral("Description of Location"), cmbDesc);
  OKBtn = new QPushButton(QStringLiteral("To Document"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("&Close"), this);
  connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OKBtnClick(); }); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);
  resize(460, 130);
  // The platform's help-contents key opens this wizard's help topic.
  auto *help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this, [this] { Host().ShowHelp(QStringLiteral("topic11.html")); });
  SetKeepOnTop(true);
}

QString TfrmURLWizard::URLFileName() { return qv::dataFile(QStringLiteral("WURLU.fil")); }
QString TfrmURLWizard::DescFileName() { return qv::dataFile(QStringLiteral("WURLD.fil")); }

QStringList TfrmURLWizard::Items(const QComboBox *box) {
  QStringList items;
  items.reserve(box->count());
  for (int i = 0; i < box->count(); ++i)
    items << box->itemText(i);
  return items;
}

void TfrmURLWizard::loadList(QComboBox *box, const QString &path, bool &unreadable) {
  unreadable = false;
  const QFileInfo info(path);
  // exists() follows links, so a dangling link reads as missing; isSymLink still lets it through,
  // and the failed read is reported and flagged instead of silently leaving the built-in list.
  if (!info.exists() && !info.isSymLink())
    return;
  try {
    // read throws on failure, which lands in the catch below and marks the file unreadable.
    QStringList lines = qv::LineFile::read(path).lines;
    // The break after the last item does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty())
      lines.removeLast();
    // The file's lines replace the built-in items entirely.
    fillSorted(box, lines);
  } catch (const std::exception &e) {
    unreadable = true;
    qv::prompter().error(Host().MainWidget(), kTitle,
                         qv::errorMessage(e) + QStringLiteral("\n\nThe list is not saved while this file cannot be read."));
  }
}

void TfrmURLWizard::LoadLists() {
  loadList(cmbURL, URLFileName(), m_urlUnreadable);
  loadList(cmbDesc, DescFileName(), m_descUnreadable);
}

void TfrmURLWizard::AddURLtoList(const QString &url) { addSorted(cmbURL, url); }
void TfrmURLWizard::AddDesctoList(const QString &description) { addSorted(cmbDesc, description); }

void TfrmURLWizard::saveList(QComboBox *box, const QString &path, bool unreadable) {
  if (unreadable)
    return; // never replace a file whose content could not be read
  try {
    qv::LineFile file;
    // The file is written with CR LF line breaks, one list item per line.
    file.format.lineBreak = qv::TextFormat::CRLF;
    // The box already holds the items in sorted order, so they are written as they stand.
    file.lines = Items(box);
    file.write(path);
  } catch (const std::exception &e) {
    qv::prompter().error(this, kTitle, qv::errorMessage(e));
  }
}

void TfrmURLWizard::SaveLists() {
  saveList(cmbURL, URLFileName(), m_urlUnreadable);
  saveList(cmbDesc, DescFileName(), m_descUnreadable);
}

void TfrmURLWizard::OKBtnClick() {
  const QString url = cmbURL->currentText();
  const QString description = cmbDesc->currentText();
  Host().InsertTag(QStringLiteral("<A HREF=\"") + url + QStringLiteral("\">") + description, QStringLiteral("</A>"));
  AddURLtoList(url);
  AddDesctoList(description);
  // Both files are written on every insertion.
  SaveLists();
  close();
}

void TfrmURLWizard::CancelBtnClick() { close(); }

void RegisterURLWizard(TQvHost &host) {
  // The window is built and its lists loaded once, at registration; the command only shows it and
  // brings it forward.
  auto *w = new TfrmURLWizard(host);
  w->LoadLists();
  host.Bind(QStringLiteral("URLWizard1"), [w] {
    w->show();
    w->raise();
    w->activateWindow();
  });
}
