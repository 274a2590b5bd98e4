/*
 * Builds a tool window that holds a two-column table of file paths and their results, with buttons
 * to add files from a multi-select open dialog and to remove the selected row. The table is the
 * only store of the list. btnSelectClick appends rows, btnRemoveClick deletes one, and Files()
 * reads column 0 back in row order. RegisterFileTools only constructs the window and binds no
 * command to it.
 */
#include "filetools.h"

#include "host.h"
#include "prompter.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmFileTools::TfrmFileTools(TQvHost &host)
    : TQvToolWindow(host, QStringLiteral("frmFileTools"), QStringLiteral("File Tools")) {
  setWindowTitle(QStringLiteral("Quorvane File Tools"));
  auto *layout = new QVBoxLayout(this);
  // The table starts with no rows. Column 0 holds a path and column 1 a result cell, which every
  // added row gets empty.
  grdFiles = new QTableWidget(0, 2, this);
  grdFiles->setObjectName(QStringLiteral("grdFiles"));
  grdFiles->setHorizontalHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Result")});
  // Single-row selection means selectedRanges() yields at most one range of one row, which
  // btnRemoveClick relies on. With no edit triggers, paths change only through the buttons.
  grdFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdFiles->setSelectionMode(QAbstractItemView::SingleSelection);
  grdFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdFiles->verticalHeader()->hide();
  grdFiles->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  layout->addWidget(grdFiles, 1);
  auto *row = new QHBoxLayout;
  btnSelect = new QPushButton(QStringLiteral("&Select Files to Work On..."), this);
  btnRemove = new QPushButton(QStringLiteral("Remove Selected File"), this);
  btnSearch = new QPushButton(QStringLiteral("Search in Files"), this);
  btnReplace = new QPushButton(QStringLiteral("Replace in Files"), this);
  btnClose = new QPushButton(QStringLiteral("OK"), this);
  for (QPushButton *b : {btnSelect, btnRemove, btnSearch, btnReplace})
    row->addWidget(b);
  row->addStretch(1);
  row->addWidget(btnClose);
  layout->addLayout(row);
  // Only the select handler is passed to Guarded as a lambda; removal calls its handler directly.
  connect(btnSelect, &QPushButton::clicked, this, [this] { Guarded([this] { btnSelectClick(); }); });
  connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  // Searching and replacing in files are not built: the buttons do nothing.
  resize(620, 360);
  // Centred on the screen until a stored placement says otherwise.
  if (QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

QStringList TfrmFileTools::Files() const {
  QStringList files;
  for (int r = 0; r < grdFiles->rowCount(); ++r)
    files << (grdFiles->item(r, 0) ? grdFiles->item(r, 0)->text() : QString());
  return files;
}

void TfrmFileTools::btnSelectClick() {
  const QStringList chosen =
      qv::prompter().openFiles(this, QStringLiteral("Open"), QDir::currentPath(),
                               QStringLiteral("HTML Documents (*.htm);;Text Files (*.txt);;All Files (*)"), true);
  // A cancelled dialog gives an empty list; nothing is added and the status line is not touched.
  if (chosen.isEmpty())
    return;
  for (const QString &path : chosen) {
    Host().StatusMessage(QStringLiteral("Adding File : ") + path + QStringLiteral(" ..."));
    // The row count before inserting is the new row's index: with 3 rows, the file goes into row
    // 3.
    const int r = grdFiles->rowCount();
    grdFiles->insertRow(r);
    grdFiles->setItem(r, 0, new QTableWidgetItem(path)); // paths keep their case
    grdFiles->setItem(r, 1, new QTableWidgetItem(QString()));
  }
  // Runs after the loop, so the status line ends on this text however many files were added.
  Host().StatusMessage(QStringLiteral("Ready ..."));
}

void TfrmFileTools::btnRemoveClick() {
  const QList<QTableWidgetSelectionRange> ranges = grdFiles->selectedRanges();
  if (ranges.isEmpty())
    return;
  // The row's items go with it, so Files() shrinks by exactly that entry.
  grdFiles->removeRow(ranges.first().topRow());
}

void RegisterFileTools(TQvHost &host) { new TfrmFileTools(host); }
