/*
 * Builds a modal home-page wizard with six tabs of choices and a 16-cell colour grid, then writes
 * a complete HTML page into a new document window when Create is clicked. Each OKBtnClick calls
 * PageLines, which runs WriteDeclare, WriteTitle, WriteWelcome, WriteSections and WriteFooter in
 * that order on one list of lines, because each step closes a tag the one before it opened. The
 * grid holds the text and background colour indices that WriteTitle reads through
 * StandardColorHex. The dialog's placement is restored in showEvent and saved in done, both
 * through the Prefs bag under the same key. RegisterHPWiz creates a single instance and binds two
 * commands to it, so field values carry over from one use to the next.
 */
#include "hpwiz.h"

#include "bag.h"
#include "clock.h"
#include "customeditor.h"
#include "host.h"
#include "modal.h"
#include "prompter.h"
#include "textfileeditor.h"
#include "toolwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The key that both showEvent and done pass to the Prefs bag, so a placement saved on close is
// found again on the next open.
const QString kPlace = QStringLiteral("FORM_PLACE");

// Joined with line breaks in the constructor; each empty string becomes a blank line in the
// read-only welcome text.
const char *const kWelcome[] = {
    "Welcome to the Quorvane Home Page Wizard !",
    "",
    "This wizard will step you through the creation of your Home Page.",
    "",
    "A HTML document can be considered to be made up of several ",
    "distinct sections.",
    "",
    "\tA document header and title section.",
    "\tThe main body of the document, and ",
    "\tA footer.",
    "",
    "Simply work your way through each section providing information ",
    "and/or selecting choices as you go.",
    "",
    "When you have answered all questions, click on the Create button at ",
    "the top right and 'Presto' there it is, your very own home page.  ",
    "",
    "Created without once using a HTML command.",
};

// Takes the text by value, so the field's own text is left as it is; for example "pics\me.gif"
// gives "pics/me.gif" when change is true and is returned unchanged otherwise.
QString slashes(QString s, bool change) { return change ? s.replace(u'\\', u'/') : s; }
} // namespace

// --- the colour grid -------------------------------------------------------

THPColorGrid::THPColorGrid(QWidget *parent) : QWidget(parent) {
  // With the 4 by 4 layout of CellRect, this keeps every cell at least 40 by 25 pixels.
  setMinimumSize(160, 100);
  // The right button picks the background colour, so a right click must not also open a context
  // menu, not even one belonging to a parent widget.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

// The range check also catches the -1 that indexAt returns for a click outside every cell; nothing
// is repainted and no changed signal is sent when the index is already the chosen one.
void THPColorGrid::SetForegroundIndex(int i) {
  if (i < 0 || i > 15 || i == m_fg)
    return;
  m_fg = i;
  update();
  emit changed();
}

void THPColorGrid::SetBackgroundIndex(int i) {
  if (i < 0 || i > 15 || i == m_bg)
    return;
  m_bg = i;
  update();
  emit changed();
}

// Integer division, so any leftover pixels fall outside every cell: at width 163, w is 40 and the
// last three columns of pixels belong to no cell. Index 6 lies in column 2, row 1.
QRect THPColorGrid::CellRect(int index) const {
  const int w = width() / 4, h = height() / 4;
  return QRect((index % 4) * w, (index / 4) * h, w, h);
}

// Returns -1 for a point in the leftover strip at the right or bottom edge.
int THPColorGrid::indexAt(const QPoint &p) const {
  for (int i = 0; i < 16; ++i)
    if (CellRect(i).contains(p))
      return i;
  return -1;
}

// A middle click, or any button other than left or right, changes nothing.
void THPColorGrid::mousePressEvent(QMouseEvent *e) {
  const int i = indexAt(e->position().toPoint());
  if (e->button() == Qt::LeftButton)
    SetForegroundIndex(i);
  else if (e->button() == Qt::RightButton)
    SetBackgroundIndex(i);
}

void THPColorGrid::paintEvent(QPaintEvent *) {
  QPainter p(this);
  for (int i = 0; i < 16; ++i) {
    // The one-pixel inset leaves a gap between neighbouring cells.
    const QRect r = CellRect(i).adjusted(1, 1, -1, -1);
    const QColor c(TfHPWiz::StandardColorHex(i));
    p.fillRect(r, c);
    p.setPen(Qt::gray);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // Marks readable on any cell: black or white after the cell's lightness.
    const QColor ink = c.lightness() > 128 ? Qt::black : Qt::white;
    QString mark;
    if (i == m_fg)
      mark += QStringLiteral("FG");
    // When both indices name the same cell, the mark reads "FG BG".
    if (i == m_bg)
      mark += mark.isEmpty() ? QStringLiteral("BG") : QStringLiteral(" BG");
    if (!mark.isEmpty()) {
      p.setPen(QPen(ink, 2));
      // A second frame inside the cell, in the same ink as the text, shows a chosen cell even
      // where the text is clipped.
      p.drawRect(r.adjusted(2, 2, -3, -3));
      p.drawText(r, Qt::AlignCenter, mark);
    }
  }
}

// --- the wizard ------------------------------------------------------------

TfHPWiz::TfHPWiz(TQvHost &host) : QDialog(host.MainWidget()), m_host(host) {
  setObjectName(QStringLiteral("fHPWiz"));
  setWindowTitle(QStringLiteral("Home Page Wizard"));
  // The bag is a child of the dialog and goes with it; both settings must be in place before
  // showEvent calls LoadFromIni.
  Prefs = new TBag(this);
  Prefs->SetIniFile(QStringLiteral("quoropt.ini"));
  Prefs->SetIniSect(QStringLiteral("HP Wizard"));

  Notebook = new QTabWidget(this);

  // Welcome
  mWelcome = new QPlainTextEdit;
  mWelcome->setReadOnly(true);
  QStringList welcome;
  for (const char *line : kWelcome)
    welcome << QString::fromLatin1(line);
  mWelcome->setPlainText(welcome.join(u'\n'));
  Notebook->addTab(mWelcome, QStringLiteral("Welcome"));

  // Document Title
  auto *titlePage = new QWidget;
  tTitle = new QLineEdit(QStringLiteral("My Home Page"), titlePage);
  tSubTitle = new QLineEdit(titlePage);
  optWelcome = new QCheckBox(QStringLiteral("Include a \"Welcome to\" greeting ?"), titlePage);
  optWelcome->setChecked(true);
  auto *align = new QGroupBox(QStringLiteral("Heading Alignment"), titlePage);
  btnLeft = new QRadioButton(QStringLiteral("Left"), align);
  btnCentre = new QRadioButton(QStringLiteral("Centre"), align);
  btnRight = new QRadioButton(QStringLiteral("Right"), align);
  // The three buttons share the group box as parent, so Qt makes them exclusive; Left is checked
  // so WriteWelcome always finds one of them set.
  btnLeft->setChecked(true);
  auto *al = new QHBoxLayout(align);
  for (QRadioButton *b : {btnLeft, btnCentre, btnRight})
    al->addWidget(b);
  auto *tl = new QVBoxLayout(titlePage);
  tl->addWidget(new QLabel(QStringLiteral("Please enter a title for this home page"), titlePage));
  tl->addWidget(tTitle);
  tl->addWidget(new QLabel(QStringLiteral("Please enter a Sub-Title (if required)"), titlePage));
  tl->addWidget(tSubTitle);
  tl->addWidget(optWelcome);
  tl->addWidget(align);
  tl->addStretch(1);
  Notebook->addTab(titlePage, QStringLiteral("Document &Title"));

  // Page Image
  auto *imagePage = new QWidget;
  optIncImage = new QCheckBox(QStringLiteral("Include an Image in your Home Page Header"), imagePage);
  optIncImage->setChecked(true);
  txtIM = new QLineEdit(QStringLiteral("Image Name"), imagePage);
  btnBrowse2 = new QPushButton(QStringLiteral("&Browse ..."), imagePage);
  btnUC = new QPushButton(QStringLiteral("&Upper Case"), imagePage);
  btnLC = new QPushButton(QStringLiteral("&Lower Case"), imagePage);
  spnBorder = new QSpinBox(imagePage);
  // The value goes straight into the BORDER attribute of the image tag.
  spnBorder->setRange(0, 50);
  spnBorder->setValue(1);
  spnBorder->setToolTip(QStringLiteral("Set Border Size"));
  optSlash2 = new QCheckBox(QStringLiteral("Change \"\\\" to \"/\""), imagePage);
  optSlash2->setChecked(true);
  optIB = new QRadioButton(QStringLiteral("Position Before Heading"), imagePage);
  optIA = new QRadioButton(QStringLiteral("Position After Heading"), imagePage);
  optIB->setChecked(true);
  auto *imgButtons = new QHBoxLayout;
  for (QPushButton *b : {btnBrowse2, btnUC, btnLC})
    imgButtons->addWidget(b);
  imgButtons->addStretch(1);
  auto *border = new QHBoxLayout;
  border->addWidget(new QLabel(QStringLiteral("Border Size"), imagePage));
  border->addWidget(spnBorder);
  border->addStretch(1);
  auto *il = new QVBoxLayout(imagePage);
  il->addWidget(optIncImage);
  il->addWidget(txtIM);
  il->addLayout(imgButtons);
  il->addLayout(border);
  il->addWidget(optSlash2);
  il->addWidget(optIB);
  il->addWidget(optIA);
  il->addStretch(1);
  Notebook->addTab(imagePage, QStringLiteral("Page &Image"));

  // Sections
  auto *sectionsPage = new QWidget;
  mSections = new QPlainTextEdit(QStringLiteral("Introduction\nAbout Me"), sectionsPage);
  optLines = new QCheckBox(QStringLiteral("Add Lines between sections ?"), sectionsPage);
  optLines->setChecked(true);
  auto *sl = new QVBoxLayout(sectionsPage);
  auto *sectionsLabel = new QLabel(
      QStringLiteral("Please enter the title of each section you would like to include (one per line)."), sectionsPage);
  sectionsLabel->setWordWrap(true);
  sl->addWidget(sectionsLabel);
  sl->addWidget(mSections, 1);
  sl->addWidget(optLines);
  Notebook->addTab(sectionsPage, QStringLiteral("&Sections"));

  // Footer
  auto *footerPage = new QWidget;
  optMail = new QCheckBox(QStringLiteral("Add a Mail to me Link"), footerPage);
  optAddress = new QCheckBox(QStringLiteral("Add an Address Section"), footerPage);
  optUpdated = new QCheckBox(QStringLiteral("Add a Last Updated Section"), footerPage);
  mAddress = new QPlainTextEdit(QStringLiteral("Your Address"), footerPage);
  mAddress->setToolTip(QStringLiteral("Enter the Address text in here"));
  // Every footer part is on by default.
  for (QCheckBox *c : {optMail, optAddress, optUpdated})
    c->setChecked(true);
  auto *fl = new QVBoxLayout(footerPage);
  fl->addWidget(optMail);
  fl->addWidget(optAddress);
  fl->addWidget(mAddress, 1);
  fl->addWidget(optUpdated);
  Notebook->addTab(footerPage, QStringLiteral("&Footer"));

  // Appearance
  auto *lookPage = new QWidget;
  // The grid starts with its own default indices, which the Set Colour boxes below turn into
  // BGCOLOR and TEXT attributes.
  grdColor = new THPColorGrid(lookPage);
  optBColor = new QCheckBox(QStringLiteral("Set Background Colour"), lookPage);
  optFColor = new QCheckBox(QStringLiteral("Set Text Colour"), lookPage);
  optUseBGImage = new QCheckBox(QStringLiteral("Use a Background Image"), lookPage);
  for (QCheckBox *c : {optBColor, optFColor, optUseBGImage})
    c->setChecked(true);
  txtImageName = new QLineEdit(QStringLiteral("Image Name"), lookPage);
  btnBrowse = new QPushButton(QStringLiteral("&Browse ..."), lookPage);
  btnUpper = new QPushButton(QStringLiteral("&Upper Case"), lookPage);
  btnLower = new QPushButton(QStringLiteral("&Lower Case"), lookPage);
  chkslash = new QCheckBox(QStringLiteral("Change \"\\\" to \"/\""), lookPage);
  chkslash->setChecked(true);
  auto *gridText = new QVBoxLayout;
  for (const char *t : {"Use Left Mouse button to select the ", "Foreground Colour and the Right button to ",
                        "select the Background Colour"})
    gridText->addWidget(new QLabel(QString::fromLatin1(t), lookPage));
  gridText->addWidget(optBColor);
  gridText->addWidget(optFColor);
  gridText->addStretch(1);
  auto *gridRow = new QHBoxLayout;
  gridRow->addWidget(grdColor, 1);
  gridRow->addLayout(gridText);
  auto *bgButtons = new QHBoxLayout;
  for (QPushButton *b : {btnBrowse, btnUpper, btnLower})
    bgButtons->addWidget(b);
  bgButtons->addStretch(1);
  auto *ll = new QVBoxLayout(lookPage);
  ll->addLayout(gridRow, 1);
  ll->addWidget(optUseBGImage);
  ll->addWidget(txtImageName);
  ll->addLayout(bgButtons);
  ll->addWidget(chkslash);
  Notebook->addTab(lookPage, QStringLiteral("&Appearance"));

  OKBtn = new QPushButton(QStringLiteral("Create it"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  auto *buttons = new QVBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  buttons->addStretch(1);
  auto *layout = new QHBoxLayout(this);
  layout->addWidget(Notebook, 1);
  layout->addLayout(buttons);

  // Create runs through TQvToolWindow::Guarded; Cancel below ends the dialog through reject, which
  // also passes through done and saves the placement.
  connect(OKBtn, &QPushButton::clicked, this, [this] { TQvToolWindow::Guarded([this] { OKBtnClick(); }); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
  connect(btnBrowse2, &QPushButton::clicked, this, [this] { btnBrowse2Click(); });
  // The case buttons change only the text in the field, not any file on disk.
  connect(btnUpper, &QPushButton::clicked, this, [this] { txtImageName->setText(txtImageName->text().toUpper()); });
  connect(btnLower, &QPushButton::clicked, this, [this] { txtImageName->setText(txtImageName->text().toLower()); });
  connect(btnUC, &QPushButton::clicked, this, [this] { txtIM->setText(txtIM->text().toUpper()); });
  connect(btnLC, &QPushButton::clicked, this, [this] { txtIM->setText(txtIM->text().toLower()); });
  // The help key opens topic10.html, while the Help button opens topic200.html.
  auto *help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this, [this] { m_host.ShowHelp(QStringLiteral("topic10.html")); });
  resize(640, 420);
  // Created hidden and kept for the program's run; ShowModal brings it up each time.
  hide();
}

// The table holds exactly 16 entries to match the grid's 16 cells; an index outside 0 to 15 gives
// an empty string, which the range check keeps off the array.
QString TfHPWiz::StandardColorHex(int index) {
  static const char *const colors[16] = {"#000000", "#770000", "#339933", "#999900", "#000099", "#993399",
                                         "#009999", "#CCCCCC", "#777777", "#FF3333", "#00FF33", "#FFFF00",
                                         "#3333FF", "#FF66CC", "#00FFFF", "#FFFFFF"};
  if (index < 0 || index > 15)
    return QString();
  return QString::fromLatin1(colors[index]);
}

// For example "A\n\nB\n" splits into "A", "", "B", "", and dropping the last piece leaves three
// lines, the middle one blank. A field holding only "\n" gives one blank line.
QStringList TfHPWiz::MemoLines(const QPlainTextEdit *memo) {
  const QString text = memo->toPlainText();
  if (text.isEmpty())
    return {};
  QStringList lines = text.split(u'\n');
  if (text.endsWith(u'\n'))
    lines.removeLast();
  return lines;
}

// Every open starts on the Welcome tab, whatever tab was showing when the wizard last closed.
int TfHPWiz::ShowModal() {
  Notebook->setCurrentIndex(0);
  return qv::execModal(this);
}

// The ini file is read again on each show, so the placement saved by the last done is the one
// restored.
void TfHPWiz::showEvent(QShowEvent *e) {
  try {
    Prefs->LoadFromIni();
    Prefs->RestorePlacement(kPlace, this);
  } catch (const std::exception &) {
    // A malformed placement is skipped: the wizard opens where Qt puts it.
  }
  QDialog::showEvent(e);
}

// Saving is skipped when the dialog is not showing; a failed save is reported on the status bar
// and the dialog still closes.
void TfHPWiz::done(int r) {
  if (isVisible()) {
    try {
      Prefs->SavePlacement(kPlace, this);
      Prefs->SaveToIni();
    } catch (const std::exception &ex) {
      m_host.StatusMessage(qv::errorMessage(ex));
    }
  }
  QDialog::done(r);
}

// Cancelling the file prompt leaves the current text in place; the first chosen file is used as it
// stands, with no case or slash change.
QString TfHPWiz::browseImage(const QString &current) {
  const QStringList files = qv::prompter().openFiles(
      this, QStringLiteral("Choose an Image"), QString(),
      QStringLiteral("Graphics Files (*.gif *.jpg);;GIF Files (*.gif);;JPEG Files (*.jpg);;All Files (*)"), false);
  return files.isEmpty() ? current : files.first(); // the path as chosen
}

void TfHPWiz::btnBrowseClick() { txtImageName->setText(browseImage(txtImageName->text())); }
void TfHPWiz::btnBrowse2Click() { txtIM->setText(browseImage(txtIM->text())); }
void TfHPWiz::HelpBtnClick() { m_host.ShowHelp(QStringLiteral("topic200.html")); }

// Leaves HEAD open; WriteTitle closes it after the title, so these two must run in this order.
void TfHPWiz::WriteDeclare(QStringList &out) const {
  out << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//3.0\">") << QStringLiteral("<HTML>")
      << QStringLiteral("<HEAD>");
}

// Writes the title, closes HEAD and opens BODY. With only the background colour box checked and
// index 7 chosen, the line is BODY, BGCOLOR set to that colour, then a blank before the closing
// bracket; with all three boxes clear it is a bare BODY tag.
void TfHPWiz::WriteTitle(QStringList &out) const {
  out << QStringLiteral("<TITLE>") + tTitle->text() + QStringLiteral("</TITLE>") << QStringLiteral("</HEAD>")
      << QString();
  if (!optFColor->isChecked() && !optBColor->isChecked() && !optUseBGImage->isChecked()) {
    out << QStringLiteral("<BODY>");
  } else {
    QString body = QStringLiteral("<BODY ");
    if (optUseBGImage->isChecked())
      body += QStringLiteral("BACKGROUND=\"") + slashes(txtImageName->text(), chkslash->isChecked()) +
              QStringLiteral("\" ");
    if (optBColor->isChecked())
      body += QStringLiteral("BGCOLOR=\"") + StandardColorHex(grdColor->BackgroundIndex()) + QStringLiteral("\" ");
    if (optFColor->isChecked())
      body += QStringLiteral("TEXT=\"") + StandardColorHex(grdColor->ForegroundIndex()) + u'"';
    out << body + u'>';
  }
  out << QString();
}

// With "pics\me.gif", slash change on and border 1 this gives an IMG tag with SRC "pics/me.gif"
// and BORDER=1.
QString TfHPWiz::GetinlineImage() const {
  return QStringLiteral("<IMG SRC=\"") + slashes(txtIM->text(), optSlash2->isChecked()) + QStringLiteral("\" BORDER=") +
         QString::number(spnBorder->value()) + u'>';
}

// One alignment word serves all three headings; Left is the fallback when neither Centre nor Right
// is checked.
void TfHPWiz::WriteWelcome(QStringList &out) const {
  const QString a = btnCentre->isChecked()  ? QStringLiteral("CENTER")
                    : btnRight->isChecked() ? QStringLiteral("RIGHT")
                                            : QStringLiteral("LEFT");
  if (optWelcome->isChecked())
    out << QStringLiteral("<h3 ALIGN=") + a + QStringLiteral(">Welcome to</h3>");
  // An image placed before the heading comes after the Welcome greeting but before the main title;
  // one placed after comes after the paragraph tag that ends the heading block.
  if (optIncImage->isChecked() && optIB->isChecked())
    out << GetinlineImage();
  out << QStringLiteral("<h1 ALIGN=") + a + u'>' + tTitle->text() + QStringLiteral("</h1>");
  // Only an empty sub-title is left out; a sub-title of blanks still gets its own heading.
  if (!tSubTitle->text().isEmpty())
    out << QStringLiteral("<h2 ALIGN=") + a + u'>' + tSubTitle->text() + QStringLiteral("</h2>");
  out << QStringLiteral("<p>");
  if (optIncImage->isChecked() && optIA->isChecked())
    out << GetinlineImage();
  if (optLines->isChecked())
    out << QStringLiteral("<HR SIZE=2>");
}

// Every line of the sections field, blank lines included, becomes a heading with a placeholder
// comment and a paragraph tag, followed by a thin rule when lines between sections are on.
void TfHPWiz::WriteSections(QStringList &out) const {
  for (const QString &s : MemoLines(mSections)) {
    out << QStringLiteral("<h1>") + s + QStringLiteral("</h1>")
        << QStringLiteral("<!-- The text for \"") + s + QStringLiteral("\" goes here. -->") << QStringLiteral("<P>");
    if (optLines->isChecked())
      out << QStringLiteral("<HR SIZE=1>");
  }
}

void TfHPWiz::WriteFooter(QStringList &out) const {
  // Both settings are read from the host even when neither the mail link nor the last-updated line
  // is written.
  const QString e = m_host.UserSetting(QStringLiteral("EMail"));
  const QString u = m_host.UserSetting(QStringLiteral("User Name"));
  if (optMail->isChecked())
    out << QStringLiteral("Send comments and mail to <A HREF=\"Mailto:") + e + QStringLiteral("\">") + u +
               QStringLiteral("</a><P>");
  if (optAddress->isChecked()) {
    out << QStringLiteral("<ADDRESS>");
    const QStringList lines = MemoLines(mAddress);
    // The first address line is set in bold; every line, the first included, ends with a line
    // break tag.
    for (qsizetype i = 0; i < lines.size(); ++i)
      out << (i == 0 ? QStringLiteral("<STRONG>") + lines[i] + QStringLiteral("</STRONG><BR>")
                     : lines[i] + QStringLiteral("<BR>"));
    out << QStringLiteral("</ADDRESS><P>");
  }
  if (optUpdated->isChecked()) {
    // The date is the current one in the locale's short format, taken when Create is clicked.
    out << QStringLiteral("<hr><p>")
        << QStringLiteral("<I>Last updated by ") + u + QStringLiteral(" on ") +
               qv::locale().toString(qv::now().date(), QLocale::ShortFormat) + QStringLiteral("</I>");
  }
}

// The closing tags are followed by an empty string, so the joined text ends with a blank line.
QStringList TfHPWiz::PageLines() const {
  QStringList out;
  WriteDeclare(out);
  WriteTitle(out);
  WriteWelcome(out);
  WriteSections(out);
  WriteFooter(out);
  out << QStringLiteral("</BODY>") << QStringLiteral("</HTML>") << QString();
  return out;
}

// The page text is built before the new document is asked for; when NewDocument returns null
// nothing is written, but the status is reset and the dialog still closes.
void TfHPWiz::OKBtnClick() {
  const QStringList lines = PageLines();
  TQvTextFileEditor *e = m_host.NewDocument();
  if (e) {
    // Anything the new document starts with is removed first, so it holds only the page.
    e->ClearText();
    // Each line ends with a break, as typed line by line; one insertion is one undo step.
    (void)e->InsertText(lines.join(u'\n') + u'\n');
    // Marked as modified so the new page counts as unsaved.
    e->SetModified(true);
  }
  m_host.StatusMessage(QStringLiteral("Ready ..."));
  accept();
}

// One dialog serves both commands, so its fields keep their values between uses. The lambda holds
// the host by reference, so the host must outlive every binding.
void RegisterHPWiz(TQvHost &host) {
  auto *w = new TfHPWiz(host);
  auto run = [w, &host] {
    host.StatusMessage(QStringLiteral("Loading Home Page Wizard ..."));
    w->ShowModal();
    host.StatusMessage(QStringLiteral("Ready ..."));
  };
  host.Bind(QStringLiteral("NewHomePage1"), run);
  host.Bind(QStringLiteral("HomePageWizard1"), run);
}
