/*
 * Hosts a table-editing window around a tHTMLStringGrid. Spin boxes, check boxes and title fields
 * push their values into the grid as they change, and the grid renders the HTML. OK re-applies the
 * titles, renders the table and puts it on the clipboard. It then inserts the text into the active
 * editor, or tells the user that only the clipboard received it. Load and Save read and write .qtb
 * table files bound to the grid's file name. After a load, SetOption copies rows, columns and
 * border back into the spin boxes. The hint refreshes whenever the window is shown or activated,
 * and program shutdown triggers the grid's autosave.
 */
#include "tablewiz.h"

#include "host.h"
#include "htmlstringgrid.h"
#include "prompter.h"
#include "textfileeditor.h"
#include "wizardtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Shown only through qv::ShownText, in FormActivate.
const QString TfTableWiz::kHint =
    QStringLiteral("Set the number of Rows and Columns.  Then enter your text into the Cells.\n\r\n\r"
                   "When ready, click on the \"OK\" button to copy the table definition to the current document.");
// Written as "description|pattern" and converted by qv::QtFilter before each file dialog.
const QString TfTableWiz::kFilter = QStringLiteral("Quorvane Table (*.qtb)|*.qtb");

namespace {
const QString kTitle = QStringLiteral("Quorvane Table Wizard");
}

TfTableWiz::TfTableWiz(TQvHost &host)
    : TQvToolWindow(host, QStringLiteral("fTableWiz"), QStringLiteral("Table Wizard")) {
  setWindowTitle(kTitle);
  SetKeepOnTop(true);

  // Values are set here, before the connections further down exist, so no handler runs for these
  // initial values. Only border and titles are pushed to the grid explicitly at the end of the
  // constructor.
  auto spin = [this](const char *name, int lo, int hi, int value, const char *hint) {
    auto *s = new QSpinBox(this);
    s->setObjectName(QString::fromUtf8(name));
    s->setRange(lo, hi);
    s->setValue(value);
    s->setToolTip(QString::fromUtf8(hint));
    return s;
  };
  spnRows = spin("spnRows", 1, 500, 2, "Set No of Rows");
  spnCols = spin("spnCols", 1, 500, 2, "Set No of Columns");
  spnBorder = spin("spnBorder", 1, 50, 1, "Set the Table Border Width");
  chkHeader = new QCheckBox(QStringLiteral("First Row is Header"), this);
  chkHeader->setObjectName(QStringLiteral("chkHeader"));
  chkHeader->setToolTip(QStringLiteral("If Selected all Text in first Row will be treated as Headings"));
  chkHeader->setChecked(true);
  txtHead = new QLineEdit(QStringLiteral("Heading"), this);
  txtHead->setObjectName(QStringLiteral("txtHead"));
  btnSetHead = new QPushButton(QStringLiteral("Set"), this);
  btnSetHead->setObjectName(QStringLiteral("btnSetHead"));
  txtTitle1 = new QLineEdit(QStringLiteral("My Title"), this);
  txtTitle1->setObjectName(QStringLiteral("txtTitle1"));
  optUseTitle1 = new QCheckBox(QStringLiteral("Use Title 1 ?"), this);
  optUseTitle1->setObjectName(QStringLiteral("optUseTitle1"));
  optUseTitle1->setChecked(true);
  txtTitle2 = new QLineEdit(this);
  txtTitle2->setObjectName(QStringLiteral("txtTitle2"));
  optUseTitle2 = new QCheckBox(QStringLiteral("Use Title 2 ?"), this);
  optUseTitle2->setObjectName(QStringLiteral("optUseTitle2"));
  opt2asfooter = new QCheckBox(QStringLiteral("As Footer ?"), this);
  opt2asfooter->setObjectName(QStringLiteral("opt2asfooter"));
  opt2asfooter->setChecked(true);

  grdTable = new tHTMLStringGrid(this);
  grdTable->setObjectName(QStringLiteral("grdTable"));
  grdTable->SetColWidth(0, 146);
  grdTable->SetColWidth(1, 159);

  auto button = [this](const QString &text, const char *name) {
    auto *b = new QPushButton(text, this);
    b->setObjectName(QString::fromUtf8(name));
    return b;
  };
  OKBtn = button(QStringLiteral("OK"), "OKBtn");
  OKBtn->setDefault(true);
  CancelBtn = button(QStringLiteral("&Cancel"), "CancelBtn");
  HelpBtn = button(QStringLiteral("&Help"), "HelpBtn");
  btnLoadTable = button(QStringLiteral("Load Table ..."), "btnLoadTable");
  btnSaveTable = button(QStringLiteral("Save Table ..."), "btnSaveTable");
  btnSaveTableAs = button(QStringLiteral("Save Table As ..."), "btnSaveTableAs");
  cmdClear = button(QStringLiteral("Clear Text"), "cmdClear");
  pnlHint = new QLabel(this);
  pnlHint->setObjectName(QStringLiteral("pnlHint"));
  pnlHint->setWordWrap(true);

  // Layout: settings on the left, the grid in the middle, commands below.
  auto *settings = new QGridLayout;
  int row = 0;
  settings->addWidget(new QLabel(QStringLiteral("Rows"), this), row, 0);
  settings->addWidget(spnRows, row++, 1);
  settings->addWidget(new QLabel(QStringLiteral("Columns"), this), row, 0);
  settings->addWidget(spnCols, row++, 1);
  settings->addWidget(new QLabel(QStringLiteral("Border Width"), this), row, 0);
  settings->addWidget(spnBorder, row++, 1);
  settings->addWidget(chkHeader, row++, 0, 1, 2);
  settings->addWidget(txtHead, row, 0);
  settings->addWidget(btnSetHead, row++, 1);
  settings->addWidget(new QLabel(QStringLiteral("Title 1"), this), row++, 0, 1, 2);
  settings->addWidget(txtTitle1, row++, 0, 1, 2);
  settings->addWidget(optUseTitle1, row++, 0, 1, 2);
  settings->addWidget(new QLabel(QStringLiteral("Title 2"), this), row++, 0, 1, 2);
  settings->addWidget(txtTitle2, row++, 0, 1, 2);
  settings->addWidget(optUseTitle2, row, 0);
  settings->addWidget(opt2asfooter, row++, 1);
  settings->setRowStretch(row, 1);

  auto *top = new QHBoxLayout;
  top->addLayout(settings);
  top->addWidget(grdTable, 1);
  auto *files = new QHBoxLayout;
  for (QPushButton *b : {btnLoadTable, btnSaveTable, btnSaveTableAs, cmdClear})
    files->addWidget(b);
  files->addStretch(1);
  for (QPushButton *b : {OKBtn, CancelBtn, HelpBtn})
    files->addWidget(b);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(pnlHint);
  layout->addLayout(files);
  resize(760, 420);

  // Each handler is wrapped in Guarded. The inner lambda is copied into the slot, so nothing
  // dangles after the constructor returns.
  auto guarded = [](auto f) { return [f] { Guarded(f); }; };
  // valueChanged fires on every step and, with default keyboard tracking, while digits are typed,
  // so the grid resizes live.
  connect(spnRows, &QSpinBox::valueChanged, this, guarded([this] { SetRows(); }));
  connect(spnCols, &QSpinBox::valueChanged, this, guarded([this] { SetCols(); }));
  connect(spnBorder, &QSpinBox::valueChanged, this, guarded([this] { SetBorder(); }));
  connect(chkHeader, &QCheckBox::clicked, this, guarded([this] { chkHeaderClick(); }));
  // The heading is applied both when editing finishes and when Set is pressed.
  connect(txtHead, &QLineEdit::editingFinished, this, guarded([this] { SetHeading(); }));
  connect(btnSetHead, &QPushButton::clicked, this, guarded([this] { SetHeading(); }));
  connect(txtTitle1, &QLineEdit::editingFinished, this, guarded([this] { SetTitles(); }));
  connect(txtTitle2, &QLineEdit::editingFinished, this, guarded([this] { SetTitles(); }));
  // Any of the three title check boxes reapplies all caption settings at once.
  for (QCheckBox *c : {optUseTitle1, optUseTitle2, opt2asfooter})
    connect(c, &QCheckBox::clicked, this, guarded([this] { SetTitles(); }));
  connect(OKBtn, &QPushButton::clicked, this, guarded([this] { SaveHTMLClick(); }));
  connect(CancelBtn, &QPushButton::clicked, this, guarded([this] { CancelBtnClick(); }));
  connect(HelpBtn, &QPushButton::clicked, this, guarded([this] { HelpBtnClick(); }));
  connect(btnLoadTable, &QPushButton::clicked, this, guarded([this] { btnLoadTableClick(); }));
  connect(btnSaveTable, &QPushButton::clicked, this, guarded([this] { btnSaveTableClick(); }));
  connect(btnSaveTableAs, &QPushButton::clicked, this, guarded([this] { btnSaveTableAsClick(); }));
  connect(cmdClear, &QPushButton::clicked, this, guarded([this] { cmdClearClick(); }));

  // These pushes give the grid the starting border and captions, since the values were set before
  // any signal was connected.
  SetBorder();
  SetTitles();
}

void TfTableWiz::ShowWizard() {
  show();
  raise();
  activateWindow();
}

void TfTableWiz::SetRows() { grdTable->SetRowCount(spnRows->value()); }
void TfTableWiz::SetCols() { grdTable->SetColCount(spnCols->value()); }
void TfTableWiz::SetBorder() { grdTable->SetGridLineWidth(spnBorder->value()); }
void TfTableWiz::chkHeaderClick() { grdTable->SetHeaderOn(chkHeader->isChecked()); }

// Does nothing unless the header option is on. With no current column (a negative index), qMax
// falls back to column 0, so the heading lands in the first row of column 0.
void TfTableWiz::SetHeading() {
  if (chkHeader->isChecked())
    grdTable->SetCell(qMax(0, grdTable->CurrentCol()), 0, txtHead->text());
}

void TfTableWiz::SetTitles() {
  // An unchecked title passes an empty string, which clears that caption.
  grdTable->SetCaption1(optUseTitle1->isChecked() ? txtTitle1->text() : QString());
  grdTable->SetCaption2(optUseTitle2->isChecked() ? txtTitle2->text() : QString());
  // Placement follows the footer box even when title 2 is unused.
  grdTable->SetCaption2Placement(opt2asfooter->isChecked() ? cpBottom : cpTop);
}

QString TfTableWiz::RenderedText() { return grdTable->HTMLText(); }

void TfTableWiz::SaveHTMLClick() {
  // Re-applies the titles because editingFinished may not have fired for text still being typed in
  // a title field.
  SetTitles();
  const QString text = RenderedText();
  // The clipboard gets the table too, but the document gets the text itself:
  // reading the clipboard back is unreliable under clipboard managers.
  QApplication::clipboard()->setText(text);
  if (TQvTextFileEditor *e = Host().ActiveEditor()) {
    // A non-zero code from InsertText is a failure, which the editor reports. Only success marks
    // the document modified and moves focus to the editor.
    if (const int code = e->InsertText(text)) {
      e->ReportError(code);
    } else {
      e->SetModified(true);
      e->setFocus();
    }
  } else {
    qv::prompter().info(this, kTitle,
                        QStringLiteral("No current document : Table definition copied to Clipboard instead"));
  }
  // The window closes in every case, including an insert failure or no editor.
  close();
}

void TfTableWiz::CancelBtnClick() { close(); }

void TfTableWiz::HelpBtnClick() { Host().ShowHelp(QStringLiteral("wizards.html")); }

void TfTableWiz::btnLoadTableClick() {
  const QStringList chosen =
      qv::prompter().openFiles(this, QStringLiteral("Load Table"), QString(), qv::QtFilter(kFilter), false);
  // An empty list means the dialog was cancelled.
  if (chosen.isEmpty())
    return;
  const QString name = chosen.first();
  if (!QFileInfo::exists(name)) {
    qv::prompter().error(this, kTitle, name + QStringLiteral(" was not found."));
    return;
  }
  tHTMLStringGrid::TableData t;
  try {
    // Parsing fills a local first, so a file that throws leaves the grid exactly as it was.
    t = tHTMLStringGrid::ParseTableFile(name);
  } catch (const std::exception &e) {
    qv::prompter().error(this, kTitle, qv::errorMessage(e));
    return;
  }
  // The grid shows the file's table alone, not merged with what it held.
  grdTable->ApplyTable(t, true);
  // Binding the name lets a later Save write back to this file without asking.
  grdTable->BindFileName(name);
  // Brings the spin boxes in line with the loaded table. A value that differs from the current one
  // fires valueChanged, which pushes it back to the grid.
  SetOption();
}

void TfTableWiz::btnSaveTableClick() {
  if (grdTable->FileName().isEmpty()) {
    // With no bound name yet, the user is asked. A cancelled dialog returns an empty name, and
    // then nothing is written.
    const QString name =
        qv::AskSaveName(this, QStringLiteral("Save Table"), QString(), qv::QtFilter(kFilter), QStringLiteral("qtb"));
    if (!name.isEmpty())
      grdTable->BindFileName(name);
  }
  if (!grdTable->FileName().isEmpty())
    grdTable->SaveTableFile(grdTable->FileName());
}

void TfTableWiz::btnSaveTableAsClick() {
  // The dialog starts from the current bound name, which may be empty.
  const QString name = qv::AskSaveName(this, QStringLiteral("Save Table As"), grdTable->FileName(),
                                       qv::QtFilter(kFilter), QStringLiteral("qtb"));
  if (name.isEmpty())
    return; // cancelled: nothing is written
  grdTable->BindFileName(name);
  grdTable->SaveTableFile(name);
}

void TfTableWiz::cmdClearClick() { grdTable->ClearCells(); }

void TfTableWiz::SetOption() {
  spnRows->setValue(grdTable->RowCount());
  spnCols->setValue(grdTable->ColCount());
  // The border is clamped to the box's 1..50 range, so a width of 0 from a file shows as 1. Rows
  // and columns rely on the spin boxes' own clamping.
  spnBorder->setValue(qBound(spnBorder->minimum(), grdTable->GridLineWidth(), spnBorder->maximum()));
}

// The hint text is reset on each call.
void TfTableWiz::FormActivate() { pnlHint->setText(qv::ShownText(kHint)); }

void TfTableWiz::ProgramClosing() {
  // The base handler runs first; the grid's autosave follows it.
  TQvToolWindow::ProgramClosing();
  grdTable->AutoSaveNow();
}

void TfTableWiz::changeEvent(QEvent *e) {
  // ActivationChange arrives both when the window gains focus and when it loses it; isActiveWindow
  // keeps only the gain. The base handler still sees every event.
  if (e->type() == QEvent::ActivationChange && isActiveWindow())
    FormActivate();
  TQvToolWindow::changeEvent(e);
}

void TfTableWiz::showEvent(QShowEvent *e) {
  TQvToolWindow::showEvent(e);
  // Refreshes the hint after the base class has handled showing the window.
  FormActivate();
}

void RegisterTableWiz(TQvHost &host) {
  // One instance is created at registration, and the bound action reshows it, so the grid keeps
  // its contents between uses.
  auto *w = new TfTableWiz(host);
  host.Bind(QStringLiteral("TableWizard1"), [w] { w->ShowWizard(); });
}
