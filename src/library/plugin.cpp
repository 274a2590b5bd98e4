/*
 * Drives the Plug Ins window: a combo box of the "*.plg" files in the data directory, the entries
 * of the chosen file and the buttons that insert them. The constructor fills the list with the
 * built-in entries and then calls Scan. When plug-in files exist, Scan refills the combo box and
 * loads the first file. Choosing another file in the combo box loads that file. Each entry keeps
 * its whole line as item data while the list shows a shortened copy, and SplitPlugInEntry tells
 * the chooser list how to cut a line into the texts it inserts. Insert leaves the work to the
 * chooser list.
 */
#include "plugin.h"

#include "chooserlist.h"
#include "columnsdelegate.h"
#include "directories.h"
#include "host.h"
#include "prompter.h"
#include "savefile.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

std::pair<QString, QString> SplitPlugInEntry(const QString &line) {
  // Everything up to the first TAB is the description and is dropped. For "Bold\t<B>\t</B>",
  // SplitAtTab receives "<B>\t</B>"; a line without a TAB is passed whole.
  const qsizetype tab = line.indexOf(u'\t');
  return TQvChooserList::SplitAtTab(tab < 0 ? line : line.mid(tab + 1));
}

QStringList BuiltInPlugIns() {
  // Most entries end in a TAB, so their right text is empty. The last one splits inside the
  // quotes, so the selection ends up between BACKGROUND=" and ">.
  return {
      QStringLiteral("Background Color : Black\t<BODY BGCOLOR=\"#000000\">\t"),
      QStringLiteral("Background Color : Blue\t<BODY BGCOLOR=\"#0000FF\">\t"),
      QStringLiteral("Background Color : Cyan\t<BODY BGCOLOR=\"#00FFFF\">\t"),
      QStringLiteral("Background Color : Green\t<BODY BGCOLOR=\"#00FF00\">\t"),
      QStringLiteral("Background Color : Magenta\t<BODY BGCOLOR=\"#FF00FF\">\t"),
      QStringLiteral("Background Color : Nice Yellow\t<BODY BGCOLOR=\"#FFE27F\" TEXT=\"#000000\">\t"),
      QStringLiteral("Background Color : Red\t<BODY BGCOLOR=\"#FF0000\">\t"),
      QStringLiteral("Background Color : White\t<BODY BGCOLOR=\"#FFFFFF\">\t"),
      QStringLiteral("Background Color : Yellow\t<BODY BGCOLOR=\"#FFFF00\">\t"),
      QStringLiteral("Background Extended\t<BODY BGCOLOR=\"#000000\" TEXT=\"#FFFFFF\" LINK=\"#FF0000\" "
                     "VLINK=\"#C000C0\" ALINK=\"#FF0000\">\t"),
      QStringLiteral("Background Simple\t<BODY BACKGROUND=\"\t\">"),
  };
}

} // namespace qv

namespace {
// Orders strings ignoring letter case and breaks ties case-sensitively, so the order is total.
// "ABC" and "abc" compare equal at first, then "ABC" comes first because upper-case letters have
// lower code points.
bool lessNoCase(const QString &a, const QString &b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}
} // namespace

TfPlugIn::TfPlugIn(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fPlugIn"), QStringLiteral("Plug Ins")) {
  setWindowTitle(QStringLiteral("Quorvane Plug Ins"));
  auto *layout = new QVBoxLayout(this);
  MainMenu1 = new QMenuBar(this);
  AddFileMenu(MainMenu1);
  QMenu *refresh = MainMenu1->addMenu(QStringLiteral("&Refresh"));
  QAction *rescan = refresh->addAction(QStringLiteral("&Rescan for PlugIn Files"));
  rescan->setObjectName(QStringLiteral("RescanforPlugInFiles1"));
  // The Rescan menu item and the Refresh List button both run the same Scan.
  connect(rescan, &QAction::triggered, this, [this] { Guarded([this] { Scan(); }); });
  layout->setMenuBar(MainMenu1);

  lstPFiles = new QComboBox(this);
  lstPFiles->setObjectName(QStringLiteral("lstPFiles"));
  lstPFiles->setToolTip(QStringLiteral("Select a Plug In file to display"));
  layout->addWidget(lstPFiles);

  auto *headings = new QHBoxLayout;
  headings->addWidget(new QLabel(QStringLiteral("Description"), this), 35);
  headings->addWidget(new QLabel(QStringLiteral("Insert Left"), this), 40);
  headings->addWidget(new QLabel(QStringLiteral("Insert Right"), this), 25);
  layout->addLayout(headings);

  lPlug = new TQvChooserList(host, this);
  lPlug->setObjectName(QStringLiteral("lPlug"));
  lPlug->setToolTip(QStringLiteral("Double Click or Drag & Drop to Insert HTML Tag"));
  lPlug->SetPairOf(&qv::SplitPlugInEntry);
  // The fractions are the column starts, 0%, 35% and 75% of the width, matching the 35/40/25
  // stretch of the headings above.
  lPlug->setItemDelegate(new TQvColumnsDelegate({0.0, 0.35, 0.75}, lPlug));
  layout->addWidget(lPlug, 1);

  auto *buttons = new QHBoxLayout;
  btnRefresh = new QPushButton(QStringLiteral("&Refresh List"), this);
  btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
  btnRefresh->setToolTip(QStringLiteral("Refresh list of Plug In Files"));
  OKBtn = new QPushButton(QStringLiteral("&Insert"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("&Close"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  buttons->addWidget(btnRefresh);
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  layout->addLayout(buttons);

  connect(btnRefresh, &QPushButton::clicked, this, [this] { Guarded([this] { Scan(); }); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded([this] { Insert(); }); });
  connect(CancelBtn, &QPushButton::clicked, this, &QWidget::close);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { Host().ShowHelp(QStringLiteral("quorvane.html")); });
  // textActivated fires only on a user's choice, so the refill inside Scan does not trigger a
  // second load.
  connect(lstPFiles, &QComboBox::textActivated, this,
          [this](const QString &name) { Guarded([this, name] { LoadFile(name); }); });

  // These entries stay when Scan finds no plug-in file.
  setEntries(qv::BuiltInPlugIns());
  SetKeepOnTop(true);
  resize(620, 380);
  Scan();
}

void TfPlugIn::setEntries(QStringList lines) {
  // The list is always shown sorted, so Entries returns the lines in this order rather than in
  // file order.
  std::stable_sort(lines.begin(), lines.end(), lessNoCase);
  // Painting is held off while the list is rebuilt item by item.
  lPlug->setUpdatesEnabled(false);
  lPlug->clear();
  for (const QString &line : lines) {
    auto *item = new QListWidgetItem(lPlug);
    // Only the first 300 characters are shown, with TABs turned into spaces; the untouched line
    // goes into the item data for splitting and insertion.
    item->setText(QString(line.left(300)).replace(u'\t', u' '));
    item->setData(Qt::UserRole, line);
  }
  lPlug->setUpdatesEnabled(true);
}

QStringList TfPlugIn::Entries() const {
  QStringList lines;
  for (int i = 0; i < lPlug->count(); ++i)
    lines << TQvChooserList::LineOf(lPlug->item(i));
  return lines;
}

void TfPlugIn::Scan() {
  QDir dir(qv::dataDir());
  QStringList names;
  // Hidden and system files are included. The size check excludes a file named only ".plg".
  // Subfolders are not listed.
  for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (name.endsWith(QLatin1String(".plg"), Qt::CaseInsensitive) && name.size() > 4)
      names << name;
  // With no plug-in file, both the combo box and the entries are left as they were.
  if (names.isEmpty())
    return;
  std::sort(names.begin(), names.end(), lessNoCase);
  {
    // Signals are blocked during the refill, and the first file is loaded once, explicitly, below.
    const QSignalBlocker block(lstPFiles);
    lstPFiles->clear();
    lstPFiles->addItems(names);
    lstPFiles->setCurrentIndex(0);
  }
  LoadFile(names.first());
}

void TfPlugIn::LoadFile(const QString &name) {
  const QString path = qv::dataDir() + u'/' + name;
  try {
    // If reading throws, setEntries is never reached, so the previous entries remain.
    setEntries(qv::LineFile::read(path).lines);
  } catch (const EQvError &e) {
    qv::prompter().error(this, windowTitle(), e.message());
  }
}

void TfPlugIn::Insert() { lPlug->InsertCurrent(); }

void RegisterPlugIn(TQvHost &host) {
  // One window per host, created at registration; the command only shows it, non-modally.
  auto *w = new TfPlugIn(host);
  host.Bind(QStringLiteral("PlugIns1"), [w] {
    w->show();
    w->raise();
    w->activateWindow();
  });
}
