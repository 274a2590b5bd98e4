/*
 * Runs a Symbols tool window whose chooser list shows lines of the form code TAB description,
 * sorted case-insensitively. The list starts from the built-in kSymbols table. It is replaced by
 * the lines of "symbols.web" in the data directory when that regular file exists. FormActivate
 * rereads the file only when its size or modification time differ from the last successful read.
 * It runs on every window activation and before the bound command shows the window. symbolPair
 * makes the chooser list insert only the part before the TAB, with an empty second half.
 */
#include "symbol.h"

#include "chooserlist.h"
#include "directories.h"
#include "host.h"
#include "savefile.h"
#include "twocolumns.h"

#include <QEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Each row is {text to insert, description}; BuiltInSymbols joins the two with a TAB.
const char *const kSymbols[][2] = {
    {"&Aacute;", "A, acute accent"},
    {"&aacute;", "a, acute accent"},
    {"&Acirc;", "A, circumflex accent"},
    {"&acirc;", "a, circumflex accent"},
    {"&aelig;", "ae dipthong (ligature)"},
    {"&AElig;", "AE, dipthong (ligature)"},
    {"&Agrave;", "A, grave accent"},
    {"&agrave;", "a, grave accent"},
    {"&amp;", "Ampersand &"},
    {"&Aring;", "A, ring"},
    {"&aring;", "a, ring"},
    {"&Atilde;", "A, tilde"},
    {"&atilde;", "a, tilde"},
    {"&Auml;", "A, dieresis or umlaut mark"},
    {"&auml;", "a, dieresis or umlaut mark"},
    {"&Ccedil;", "C, cedilla"},
    {"&ccedil;", "c, cedilla"},
    {"&copy;", "copyright \u00A9 "},
    {"&Eacute;", "E, acute accent"},
    {"&eacute;", "e, acute accent"},
    {"&Ecirc;", "E, circumflex accent"},
    {"&ecirc;", "e, circumflex accent"},
    {"&Egrave;", "E, grave accent"},
    {"&egrave;", "e, grave accent"},
    {"&emdash;", "one-point hyphen"},
    {"&emsp;", "one-point space"},
    {"&endash;", "half-point hyphen"},
    {"&ensp;", "half-point space"},
    {"&ETH;", "Eth, Icelandic"},
    {"&eth;", "eth, Icelandic"},
    {"&Euml;", "E, dieresis or umlaut mark"},
    {"&euml;", "e, dieresis or umlaut mark"},
    {"&gt;", "Greater than > "},
    {"&Iacute;", "I, acute accent"},
    {"&iacute;", "i, acute accent"},
    {"&Icirc;", "I, circumflex accent"},
    {"&icirc;", "i, circumflex accent"},
    {"&Igrave;", "I, grave accent"},
    {"&igrave;", "i, grave accent"},
    {"&Iuml;", "I, dieresis or umlaut mark"},
    {"&iuml;", "i, dieresis or umlaut mark"},
    {"&lt", "Less than <"},
    {"&nbsp;", "non-breaking Space "},
    {"&Ntilde;", "N, tilde"},
    {"&ntilde;", "n, tilde"},
    {"&Oacute;", "O, acute accent"},
    {"&oacute;", "o, acute accent"},
    {"&Ocirc;", "O, circumflex accent"},
    {"&ocirc;", "o, circumflex accent"},
    {"&Ograve;", "O, grave accent"},
    {"&ograve;", "o, grave accent"},
    {"&Oslash;", "O, slash"},
    {"&oslash;", "o, slash"},
    {"&Otilde;", "O, tilde"},
    {"&otilde;", "o, tilde"},
    {"&Ouml;", "O, dieresis or umlaut mark"},
    {"&ouml;", "o, dieresis or umlaut mark"},
    {"&quot;", "Double quote \""},
    {"&reg;", "registered trademark \u00AE"},
    {"&szlig;", "sharp s, German (sz ligature)"},
    {"&THORN;", "THORN, Icelandic"},
    {"&thorn;", "thorn, Icelandic"},
    {"&Uacute;", "U, acute accent"},
    {"&uacute;", "u, acute accent"},
    {"&Ucirc;", "U, circumflex accent"},
    {"&ucirc;", "u, circumflex accent"},
    {"&Ugrave;", "U, grave accent"},
    {"&ugrave;", "u, grave accent"},
    {"&Uuml;", "U, dieresis or umlaut mark"},
    {"&uuml;", "u, dieresis or umlaut mark"},
    {"&Yacute;", "Y, acute accent"},
    {"&yacute;", "y, acute accent"},
    {"&yuml;", "y, dieresis or umlaut mark"},
    {"<SUP><FONT SIZE=1>tm</FONT></SUP>", "trademark (tm)"},
};

// Only the text before the first TAB is inserted; an entry without a TAB
// inserts nothing.
TQvChooserList::Pair symbolPair(const QString &line) {
  // For example "&amp;\tAmpersand &" gives the pair ("&amp;", ""), so nothing is put after the
  // selection.
  const qsizetype tab = line.indexOf(u'\t');
  return {tab < 0 ? QString() : line.left(tab), QString()};
}

} // namespace

TfSymbol::TfSymbol(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fSymbol"), QStringLiteral("Symbols")) {
  setWindowTitle(QStringLiteral("Symbols"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MainMenu1 = new QMenuBar(this);
  layout->setMenuBar(MainMenu1);
  AddFileMenu(MainMenu1);
  lSym = new TQvChooserList(host, this);
  lSym->setObjectName(QStringLiteral("lSym"));
  // Installed before any lines are added, so every line is read through symbolPair.
  lSym->SetPairOf(&symbolPair);
  lSym->setToolTip(QStringLiteral("Double Click or Drag & Drop to Insert Symbol"));
  // Lets the view assume all rows share one height, which speeds up layout of a long list.
  lSym->setUniformItemSizes(true);
  lSym->setItemDelegate(new TQvTwoColumnDelegate(0.3, lSym));
  layout->addWidget(lSym);
  // The built-in lines also go through setLines, so they are sorted like the file's.
  setLines(BuiltInSymbols());
  SetKeepOnTop(true);
  resize(340, 420);
}

QStringList TfSymbol::BuiltInSymbols() {
  QStringList lines;
  // The descriptions are decoded as UTF-8 because some contain non-ASCII signs.
  for (const auto &row : kSymbols)
    lines << QString::fromUtf8(row[0]) + u'\t' + QString::fromUtf8(row[1]);
  return lines;
}

void TfSymbol::SortSymbols(QStringList &lines) {
  // Whole lines are compared, descriptions included. "&Aacute;\tA, acute accent" and "&aacute;\ta,
  // acute accent" are equal ignoring case, so stable_sort keeps their input order. Entries
  // starting with '<' sort after those starting with '&'.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

QStringList TfSymbol::Lines() const {
  QStringList lines;
  lines.reserve(lSym->count());
  // Rebuilt from the items with LineOf, so the result follows the sorted order on screen.
  for (int i = 0; i < lSym->count(); ++i)
    lines << TQvChooserList::LineOf(lSym->item(i));
  return lines;
}

// The list is taken by value, so sorting does not change the caller's copy. Updates are off during
// clear and addItems so the view is not repainted in between.
void TfSymbol::setLines(QStringList lines) {
  SortSymbols(lines);
  lSym->setUpdatesEnabled(false);
  lSym->clear();
  lSym->addItems(lines);
  lSym->setUpdatesEnabled(true);
}

void TfSymbol::FormActivate() {
  const QString path = qv::dataFile(QStringLiteral("symbols.web"));
  const QFileInfo info(path);
  // Only a regular file is read: a folder or FIFO counts as missing.
  if (!info.isFile())
    return;
  // m_haveStamp is false until the first successful read, so the first activation always reads.
  // After that, an equal size and modification time skip the read even if the contents changed.
  if (m_haveStamp && info.size() == m_size && info.lastModified() == m_modified)
    return;
  try {
    qv::LineFile file = qv::LineFile::read(path);
    setLines(std::move(file.lines));
    // The stamp is stored only after a successful read, so a file that failed is tried again on
    // the next activation.
    m_haveStamp = true;
    m_size = info.size();
    m_modified = info.lastModified();
  } catch (const std::exception &) {
    // An unreadable file leaves the list as it is.
  }
}

bool TfSymbol::event(QEvent *e) {
  // Fires each time the window becomes active, so edits to the file show up when the user returns
  // to the window.
  if (e->type() == QEvent::WindowActivate)
    FormActivate();
  return TQvToolWindow::event(e);
}

void RegisterSymbol(TQvHost &host) {
  auto *w = new TfSymbol(host);
  host.Bind(QStringLiteral("Symbol1"), [w] {
    // Called before show so the list is current on first display. The activation that follows
    // calls it again, and the stamp check makes that call return early.
    w->FormActivate();
    w->show();
    w->raise();
    w->activateWindow();
  });
}
