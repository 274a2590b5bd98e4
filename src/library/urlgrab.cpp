/*
 * Runs the URL library window. GrabDocumentURLs scans the active document's paragraphs for anchors
 * and fills the left list with them. It then selects the last anchor in the editor and copies its
 * text to the clipboard. The arrow buttons move lines between that list and the library list on
 * the right. Save writes the library list to library.fil in the data folder. LoadList reads that
 * file and remembers its text format, and if the read failed, Save refuses to overwrite it.
 * UpdateButtons runs after each change, so each arrow is enabled only while its source list has
 * lines.
 */
#include "urlgrab.h"

#include "datafile.h"
#include "directories.h"
#include "host.h"
#include "prompter.h"
#include "textfileeditor.h"
#include "urllist.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {
// Path of the library file in the data folder, used by both LoadList and Save.
QString LibraryFile() { return dataFile(QStringLiteral("library.fil")); }
} // namespace qv

namespace {
const QString kTitle = QStringLiteral("URL Library");
} // namespace

TfURLGrab::TfURLGrab(TQvHost &host)
    : TQvToolWindow(host, QStringLiteral("fURLGrab"), QStringLiteral("URL Library Mgr")) {
  setWindowTitle(kTitle);
  auto *grid = new QGridLayout(this);
  lblNew = new QLabel(QStringLiteral("New URLs"), this);
  lblLibrary = new QLabel(QStringLiteral("URL Library"), this);
  srcList = new TQvURLList(host, false, this);
  srcList->setObjectName(QStringLiteral("srcList"));
  dstList = new TQvURLList(host, false, this);
  dstList->setObjectName(QStringLiteral("dstList"));
  lblNew->setBuddy(srcList);
  lblLibrary->setBuddy(dstList);

  auto button = [this](const QString &name, const QString &caption, const QString &hint) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    if (!hint.isEmpty())
      b->setToolTip(hint);
    return b;
  };
  IncludeBtn = button(QStringLiteral("IncludeBtn"), QStringLiteral(">"), QStringLiteral("Move Selected to Library"));
  IncAllBtn = button(QStringLiteral("IncAllBtn"), QStringLiteral(">>"), QStringLiteral("Move All to Library"));
  ExcludeBtn =
      button(QStringLiteral("ExcludeBtn"), QStringLiteral("<"), QStringLiteral("Remove Selected from Library"));
  ExAllBtn = button(QStringLiteral("ExAllBtn"), QStringLiteral("<<"), QStringLiteral("Remove All from Library"));
  OKBtn = button(QStringLiteral("OKBtn"), QStringLiteral("&Save"), QString());
  CancelBtn = button(QStringLiteral("CancelBtn"), QStringLiteral("&Cancel"), QString());
  HelpBtn = button(QStringLiteral("HelpBtn"), QStringLiteral("&Help"), QString());
  OKBtn->setDefault(true);

  auto *moves = new QVBoxLayout;
  moves->addStretch();
  for (QPushButton *b : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
    moves->addWidget(b);
  moves->addStretch();
  auto *bottom = new QHBoxLayout;
  bottom->addStretch();
  for (QPushButton *b : {OKBtn, CancelBtn, HelpBtn})
    bottom->addWidget(b);

  grid->addWidget(lblNew, 0, 0);
  grid->addWidget(lblLibrary, 0, 2);
  grid->addWidget(srcList, 1, 0);
  grid->addLayout(moves, 1, 1);
  grid->addWidget(dstList, 1, 2);
  grid->addLayout(bottom, 2, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(2, 1);

  connect(IncludeBtn, &QPushButton::clicked, this, [this] { Guarded([this] { IncludeBtnClick(); }); });
  connect(IncAllBtn, &QPushButton::clicked, this, [this] { Guarded([this] { IncAllBtnClick(); }); });
  connect(ExcludeBtn, &QPushButton::clicked, this, [this] { Guarded([this] { ExcludeBtnClick(); }); });
  connect(ExAllBtn, &QPushButton::clicked, this, [this] { Guarded([this] { ExAllBtnClick(); }); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OKBtnClick(); }); });
  connect(CancelBtn, &QPushButton::clicked, this, &QWidget::close);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { Host().ShowHelp(QStringLiteral("quorvane.html")); });
  resize(760, 420);
  UpdateButtons();
}

void TfURLGrab::Clear() {
  srcList->clear();
  UpdateButtons();
}

void TfURLGrab::Add(const QString &anchor) {
  srcList->AddLines({anchor});
  UpdateButtons();
}

QStringList TfURLGrab::Items() const { return srcList->Lines(); }

QList<qv::FoundAnchor> TfURLGrab::CollectAnchors(TParaList &list) {
  // Matched case-insensitively, so "<a href=" also counts, but only with exactly this spacing.
  static const QString start = QStringLiteral("<A HREF=");
  static const QString end = QStringLiteral("</A>");
  QList<qv::FoundAnchor> found;
  const int paras = list.ParaCount();
  // Paragraphs are numbered from 1; p is the current paragraph and from is the search offset
  // within its text.
  int p = 1;
  // With no paragraphs the loop never runs and the result is empty.
  QString text = paras ? list.ParaText(1) : QString();
  qsizetype from = 0;
  while (p <= paras) {
    const qsizetype s = text.indexOf(start, from, Qt::CaseInsensitive);
    // No further start in this paragraph, so the scan moves to the next one from column 0.
    if (s < 0) {
      if (++p > paras)
        break;
      text = list.ParaText(p);
      from = 0;
      continue;
    }
    // The end may lie in a later paragraph: the pieces between are kept.
    qv::FoundAnchor a;
    a.para1 = p;
    // Positions are stored 1-based: a start at index 4 gives pos1 = 5.
    a.pos1 = int(s) + 1;
    QStringList pieces;
    int q = p;
    QString qText = text;
    // qBegin marks where the anchor's piece begins in the current paragraph; later paragraphs
    // contribute from column 0.
    qsizetype qFrom = s + start.size(), qBegin = s;
    qsizetype e = -1;
    for (;;) {
      // The search for the end begins after the start tag, so "</A>" is looked for only past "<A
      // HREF=".
      e = qText.indexOf(end, qFrom, Qt::CaseInsensitive);
      if (e >= 0)
        break;
      pieces << qText.mid(qBegin);
      if (++q > paras)
        break;
      qText = list.ParaText(q);
      qFrom = qBegin = 0;
    }
    if (e < 0)
      break; // no "</A>" after the last start: the scan ends
    // The last piece ends just after "</A>".
    pieces << qText.mid(qBegin, e + end.size() - qBegin);
    a.para2 = q;
    // pos2 is the 1-based column just past the end tag. For example, "</A>" at index 10 gives 10 +
    // 4 + 1 = 15.
    a.pos2 = int(e + end.size()) + 1;
    // The line breaks are kept here because this text is what goes to the clipboard.
    a.text = pieces.join(u'\n');
    // A multi-line anchor becomes one working entry: each break one blank.
    a.entry = pieces.join(u' ');
    found << a;
    // The scan resumes right after this anchor's end tag in the paragraph where it ended, so a
    // start inside an anchor's text is not reported on its own.
    p = q;
    text = qText;
    from = e + end.size();
  }
  return found;
}

void TfURLGrab::GrabDocumentURLs() {
  TQvTextFileEditor *e = Host().ActiveEditor();
  // Without an active editor nothing happens, not even a status message.
  if (!e)
    return;
  Host().StatusMessage(QStringLiteral("Search for URLs ..."));
  // Each grab replaces the left list rather than adding to it.
  srcList->clear();
  const QList<qv::FoundAnchor> found = CollectAnchors(e->List());
  QStringList entries;
  entries.reserve(found.size());
  for (const qv::FoundAnchor &a : found) {
    entries << a.entry;
    Host().StatusMessage(QStringLiteral("Found URL ") + a.entry);
  }
  srcList->AddLines(entries);
  UpdateButtons();
  if (found.isEmpty()) {
    qv::prompter().info(Host().MainWidget(), kTitle, QStringLiteral("No URLs found !"));
  } else {
    const qv::FoundAnchor &last = found.last();
    int l1, c1, l2, c2;
    // Paragraph positions are converted to line and column, so the selection spans the last anchor
    // found.
    e->List().ParaToLine(last.para1, last.pos1, l1, c1);
    e->List().ParaToLine(last.para2, last.pos2, l2, c2);
    e->SetSelection(l1, c1, l2, c2, true);
    QApplication::clipboard()->setText(last.text);
    // The window is shown only when at least one anchor was found.
    show();
    raise();
    activateWindow();
  }
  Host().StatusMessage(QStringLiteral("Ready ..."));
}

void TfURLGrab::IncludeBtnClick() {
  // TakeSelected removes the selected lines from the left list, and they are appended to the
  // library list.
  dstList->AddLines(srcList->TakeSelected());
  UpdateButtons();
}

void TfURLGrab::IncAllBtnClick() {
  // All left-hand lines are appended to the library first, and only then is the left list cleared.
  dstList->AddLines(srcList->Lines());
  srcList->clear();
  UpdateButtons();
}

void TfURLGrab::ExcludeBtnClick() {
  srcList->AddLines(dstList->TakeSelected());
  UpdateButtons();
}

void TfURLGrab::ExAllBtnClick() {
  srcList->AddLines(dstList->Lines());
  dstList->clear();
  UpdateButtons();
}

void TfURLGrab::UpdateButtons() {
  // Each pair of arrows depends only on whether its own source list has any line.
  const bool src = srcList->count() > 0, dst = dstList->count() > 0;
  IncludeBtn->setEnabled(src);
  IncAllBtn->setEnabled(src);
  ExcludeBtn->setEnabled(dst);
  ExAllBtn->setEnabled(dst);
}

void TfURLGrab::LoadList() {
  const QString path = qv::LibraryFile();
  // Reset on every load, so a later successful read lifts the block on Save.
  m_unreadable = false;
  try {
    qv::LineFile f = qv::LineFile::readIfExists(path);
    m_format = f.format;
    dstList->SetLines(f.lines);
  } catch (const EQvError &err) {
    // Keep the file: Save must not replace a library it could not read.
    m_unreadable = true;
    dstList->clear();
    qv::prompter().error(this, kTitle, err.message());
  }
  UpdateButtons();
}

// Returns false and leaves the window open when the write is refused or fails; it closes only
// after a successful write.
bool TfURLGrab::OKBtnClick() {
  const QString path = qv::LibraryFile();
  if (m_unreadable) {
    qv::prompter().error(this, kTitle,
                         QStringLiteral("The URL library ") + path +
                             QStringLiteral(" could not be read, so it is not replaced."));
    return false;
  }
  try {
    // Written in the text format LoadList read, so the file keeps its encoding.
    qv::WriteDataFile(path, dstList->Lines(), m_format);
  } catch (const EQvError &err) {
    qv::prompter().error(this, kTitle, err.message());
    return false;
  }
  close();
  return true;
}

// Creates one window and binds only the grab command; the window then stays alive for the closure.
void RegisterURLGrab(TQvHost &host) {
  auto *w = new TfURLGrab(host);
  host.Bind(QStringLiteral("GrabURLs1"), [w] { w->GrabDocumentURLs(); });
}
