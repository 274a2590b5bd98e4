/*
 * Builds the Forms Wizard, a tabbed window whose pages each hold the settings for one kind of HTML
 * form element, next to a mock form whose parts select the matching tab when pressed. To Document
 * and To Clipboard set m_toClipboard and call DoIt, which picks a generator from the current tab;
 * each generator builds the element text from that page's widgets and passes it to SendTableTag or
 * sendWithInner. Those either insert into the host's active editor or put the text on the
 * clipboard and post a status message. The action URL is read from the host's settings when the
 * window is built and written back whenever a FORM element is generated.
 */
#include "formwiz.h"

#include "host.h"
#include "paralist.h"
#include "prompter.h"
#include "registry.h"
#include "savefile.h"
#include "textfileeditor.h"
#include "wizardtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

// The ACTION of the FORM in the built-in sample questionnaire that LoadTable writes into mSample.
const QString TfFormWiz::kQuestionnaireAction = QStringLiteral("http://www.example.com/cgi-bin/questionnaire");

namespace {
const QString kTitle = QStringLiteral("Quorvane Forms Wizard");
const QString kSection = QStringLiteral("Form Defaults");
const QString kActionKey = QStringLiteral("Action URL");
const QString kPartTab = QStringLiteral("qvFormTab");

QLineEdit *edit(QWidget *parent, const char *name, const QString &text = QString()) {
  auto *e = new QLineEdit(text, parent);
  e->setObjectName(QString::fromUtf8(name));
  return e;
}
// Every spin box in the wizard shares the range 1 to 240, so a starting value outside it would be
// clamped.
QSpinBox *spin(QWidget *parent, const char *name, int value) {
  auto *s = new QSpinBox(parent);
  s->setObjectName(QString::fromUtf8(name));
  s->setRange(1, 240);
  s->setValue(value);
  return s;
}
QPlainTextEdit *memo(QWidget *parent, const char *name, const QString &text) {
  auto *m = new QPlainTextEdit(text, parent);
  m->setObjectName(QString::fromUtf8(name));
  return m;
}
} // namespace

TfFormWiz::TfFormWiz(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fFormWiz"), QStringLiteral("Forms Wizard")) {
  setWindowTitle(kTitle);
  SetKeepOnTop(true);

  TabSet1 = new QTabBar(this);
  TabSet1->setObjectName(QStringLiteral("TabSet1"));
  Notebook1 = new QStackedWidget(this);
  Notebook1->setObjectName(QStringLiteral("Notebook1"));
  // Each call adds a stacked page and a tab with the same caption in the same order, so tab index
  // i and page index i stay in step; the connection from TabSet1 to Notebook1 depends on this.
  auto page = [this](const QString &caption) {
    auto *p = new QWidget(Notebook1);
    p->setObjectName(caption);
    Notebook1->addWidget(p);
    TabSet1->addTab(caption);
    return new QFormLayout(p);
  };

  QFormLayout *f = page(QStringLiteral("Form"));
  // This fetches the page just made only if tabForm and the other tab constants follow the order
  // of the page() calls; adding or moving a page means updating those constants too.
  QWidget *pg = Notebook1->widget(tabForm);
  tMethod = new QComboBox(pg);
  tMethod->setObjectName(QStringLiteral("tMethod"));
  // The quotes are part of the item text, so FormStart emits METHOD="POST" without adding quotes
  // of its own.
  tMethod->addItems({QStringLiteral("\"POST\""), QStringLiteral("\"GET\"")});
  tMethod->setCurrentIndex(0);
  tAction = edit(pg, "tAction");
  tMime = edit(pg, "tMime", QStringLiteral("application/x-www-form-urlencoded"));
  btnURLLib = new QPushButton(QStringLiteral("URLs"), pg);
  btnURLLib->setObjectName(QStringLiteral("btnURLLib"));
  btnURLLib->setToolTip(QStringLiteral("Drag n Drop a URL from the Library"));
  f->addRow(QStringLiteral("Method"), tMethod);
  auto *actionRow = new QHBoxLayout;
  actionRow->addWidget(tAction, 1);
  actionRow->addWidget(btnURLLib);
  f->addRow(QStringLiteral("Action (URL to activate)"), actionRow);
  f->addRow(QStringLiteral("Mime type"), tMime);

  f = page(QStringLiteral("Submit"));
  pg = Notebook1->widget(tabSubmit);
  tSubValue = edit(pg, "tSubValue", QStringLiteral("SUBMIT"));
  tSubName = edit(pg, "tSubName");
  f->addRow(QStringLiteral("Caption"), tSubValue);
  f->addRow(QStringLiteral("Name (optional)"), tSubName);
  auto *submitNote = new QLabel(
      QStringLiteral("If a SUBMIT button is pressed in order to submit the form and that button has a NAME attribute "
                     "specified, then the SUBMIT button sends a name and value pair to the submitted data. "),
      pg);
  submitNote->setWordWrap(true);
  f->addRow(submitNote);

  f = page(QStringLiteral("Reset"));
  pg = Notebook1->widget(tabReset);
  tResetValue = edit(pg, "tResetValue", QStringLiteral("RESET"));
  f->addRow(QStringLiteral("Caption"), tResetValue);

  f = page(QStringLiteral("TextLine"));
  pg = Notebook1->widget(tabTextLine);
  tTextName = edit(pg, "tTextName", QStringLiteral("NAME"));
  tTextDefault = edit(pg, "tTextDefault");
  sTextMax = spin(pg, "sTextMax", 50);
  sTextSize = spin(pg, "sTextSize", 50);
  f->addRow(QStringLiteral("Name"), tTextName);
  f->addRow(QStringLiteral("Default Text (optional)"), tTextDefault);
  f->addRow(QStringLiteral("Maximum Length"), sTextMax);
  f->addRow(QStringLiteral("Size of Input Box"), sTextSize);

  f = page(QStringLiteral("MultiLine"));
  pg = Notebook1->widget(tabMultiLine);
  tMultiName = edit(pg, "tMultiName", QStringLiteral("NAME"));
  mMultiText = memo(pg, "mMultiText", QString());
  oMultiLines = spin(pg, "oMultiLines", 3);
  oMultiSize = spin(pg, "oMultiSize", 50);
  f->addRow(QStringLiteral("Name"), tMultiName);
  f->addRow(QStringLiteral("Default Text (optional)"), mMultiText);
  f->addRow(QStringLiteral("No of Lines"), oMultiLines);
  f->addRow(QStringLiteral("Width of Input Box"), oMultiSize);

  f = page(QStringLiteral("Option"));
  pg = Notebook1->widget(tabOption);
  tOptText = edit(pg, "tOptText", QStringLiteral("NAME"));
  tOptRetVal = edit(pg, "tOptRetVal");
  oOptCB = new QCheckBox(QStringLiteral("Check Box"), pg);
  oOptCB->setObjectName(QStringLiteral("oOptCB"));
  oOptRB = new QCheckBox(QStringLiteral("Radio Button"), pg);
  oOptRB->setObjectName(QStringLiteral("oOptRB"));
  auto *align = new QGroupBox(QStringLiteral("Caption Alignment"), pg);
  btnLeft = new QRadioButton(QStringLiteral("Left"), align);
  btnLeft->setObjectName(QStringLiteral("btnLeft"));
  btnCentre = new QRadioButton(QStringLiteral("Centre"), align);
  btnCentre->setObjectName(QStringLiteral("btnCentre"));
  btnRight = new QRadioButton(QStringLiteral("Right"), align);
  btnRight->setObjectName(QStringLiteral("btnRight"));
  btnLeft->setChecked(true);
  auto *alignLayout = new QHBoxLayout(align);
  for (QRadioButton *b : {btnLeft, btnCentre, btnRight})
    alignLayout->addWidget(b);
  f->addRow(QStringLiteral("Name"), tOptText);
  f->addRow(QStringLiteral("Value to Return on Submit (optional)"), tOptRetVal);
  f->addRow(oOptCB);
  f->addRow(oOptRB);
  f->addRow(align);
  // Check box and radio button exclude each other; neither means a radio button.
  connect(oOptCB, &QCheckBox::toggled, this, [this](bool on) {
    if (on)
      oOptRB->setChecked(false);
  });
  connect(oOptRB, &QCheckBox::toggled, this, [this](bool on) {
    if (on)
      oOptCB->setChecked(false);
  });

  f = page(QStringLiteral("Select"));
  pg = Notebook1->widget(tabSelect);
  tSelName = edit(pg, "tSelName", QStringLiteral("NAME"));
  oSelLines = spin(pg, "oSelLines", 1);
  oSelMulti = new QCheckBox(QStringLiteral("Allow Multiple Selections"), pg);
  oSelMulti->setObjectName(QStringLiteral("oSelMulti"));
  mSel = memo(pg, "mSel", QStringLiteral("Option 1"));
  f->addRow(QStringLiteral("Name"), tSelName);
  f->addRow(QStringLiteral("No of Lines"), oSelLines);
  f->addRow(oSelMulti);
  f->addRow(new QLabel(QStringLiteral("Enter the options in the box below (1 per line)"), pg));
  f->addRow(mSel);
  auto *selNote = new QLabel(
      QStringLiteral(
          "Hint: Some browsers may render a SELECT area as a Drop Down List when the Number of Lines is set to 1."),
      pg);
  selNote->setWordWrap(true);
  f->addRow(selNote);

  f = page(QStringLiteral("Predefined"));
  pg = Notebook1->widget(tabPredefined);
  mSample = memo(pg, "mSample", QString());
  mSample->setLineWrapMode(QPlainTextEdit::NoWrap);
  btnSampleQuest = new QPushButton(QStringLiteral("Sample Questionnaire"), pg);
  btnSampleQuest->setObjectName(QStringLiteral("btnSampleQuest"));
  BitBtn1 = new QPushButton(QStringLiteral("Watch this space for more samples"), pg);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  btnLoadForm = new QPushButton(QStringLiteral("Load a Form Definition from disk"), pg);
  btnLoadForm->setObjectName(QStringLiteral("btnLoadForm"));
  f->addRow(mSample);
  f->addRow(btnSampleQuest);
  f->addRow(BitBtn1);
  f->addRow(btnLoadForm);

  // The mock form: each part jumps to the tab that generates it.
  Panel1 = new QGroupBox(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto *mock = new QVBoxLayout(Panel1);
  // The tab number and the event filter go on the widget and on every child it already has, so a
  // press on a group's radio button or a list's viewport also selects the tab; children added
  // after this call get neither.
  auto part = [this, mock](QWidget *w, int tab) {
    mock->addWidget(w);
    PanelParts << w;
    w->setProperty("qvFormTab", tab);
    w->installEventFilter(this);
    for (QWidget *child : w->findChildren<QWidget *>()) {
      child->setProperty("qvFormTab", tab);
      child->installEventFilter(this);
    }
  };
  part(new QPushButton(QStringLiteral("Form Declaration"), Panel1), tabForm);
  part(new QPushButton(QStringLiteral("Submit Button"), Panel1), tabSubmit);
  part(new QPushButton(QStringLiteral("Reset Button"), Panel1), tabReset);
  auto *textArea = new QLineEdit(QStringLiteral("Text Input Area"), Panel1);
  textArea->setReadOnly(true);
  part(textArea, tabTextLine);
  auto *multi = new QPlainTextEdit(QStringLiteral("A multi line\ntext input\narea"), Panel1);
  multi->setReadOnly(true);
  multi->setMaximumHeight(64);
  part(multi, tabMultiLine);
  part(new QRadioButton(QStringLiteral("Option Button"), Panel1), tabOption);
  auto *group = new QGroupBox(QStringLiteral("Select Option Area"), Panel1);
  auto *groupLayout = new QVBoxLayout(group);
  groupLayout->addWidget(new QRadioButton(QStringLiteral("Option 1"), group));
  groupLayout->addWidget(new QRadioButton(QStringLiteral("Option 2"), group));
  part(group, tabSelect);
  auto *list = new QListWidget(Panel1);
  list->addItems({QStringLiteral("Option 1"), QStringLiteral("Option 2"), QStringLiteral("Option 3")});
  list->setMaximumHeight(64);
  part(list, tabSelect);
  part(new QPushButton(QStringLiteral("Predefined"), Panel1), tabPredefined);
  mock->addStretch(1);

  auto button = [this](const QString &text, const char *name) {
    auto *b = new QPushButton(text, this);
    b->setObjectName(QString::fromUtf8(name));
    return b;
  };
  btnToDoc = button(QStringLiteral("To Document"), "btnToDoc");
  btnToClip = button(QStringLiteral("To Clipboard"), "btnToClip");
  btnCancel = button(QStringLiteral("Cancel"), "btnCancel");
  HelpBtn = button(QStringLiteral("&Help"), "HelpBtn");

  auto *right = new QVBoxLayout;
  right->addWidget(TabSet1);
  right->addWidget(Notebook1, 1);
  auto *body = new QHBoxLayout;
  body->addWidget(Panel1);
  body->addLayout(right, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton *b : {btnToDoc, btnToClip, btnCancel, HelpBtn})
    buttons->addWidget(b);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(body, 1);
  layout->addLayout(buttons);
  resize(720, 460);

  connect(TabSet1, &QTabBar::currentChanged, Notebook1, &QStackedWidget::setCurrentIndex);
  auto guarded = [](auto fn) { return [fn] { Guarded(fn); }; };
  connect(btnToDoc, &QPushButton::clicked, this, guarded([this] { btnToDocClick(); }));
  connect(btnToClip, &QPushButton::clicked, this, guarded([this] { btnToClipClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { Host().ShowHelp(QStringLiteral("wizards.html")); });
  // Both sample buttons restore the built-in questionnaire, replacing any edits or a loaded
  // definition in mSample.
  connect(btnSampleQuest, &QPushButton::clicked, this, [this] { LoadTable(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { LoadTable(); });
  connect(btnLoadForm, &QPushButton::clicked, this, guarded([this] { btnLoadFormClick(); }));

  tAction->setText(Host().IniControl().ReadString(kSection, kActionKey, QStringLiteral("http://")));
  LoadTable();
}

void TfFormWiz::ShowWizard() {
  show();
  raise();
  activateWindow();
}

void TfFormWiz::SelectTab(int index) { TabSet1->setCurrentIndex(index); }

// A press on any mock part switches the tab bar, whose currentChanged signal also switches
// Notebook1; the event is passed on to the base filter rather than consumed.
bool TfFormWiz::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::MouseButtonPress) {
    const QVariant tab = watched->property("qvFormTab");
    if (tab.isValid())
      SelectTab(tab.toInt());
  }
  return TQvToolWindow::eventFilter(watched, event);
}

void TfFormWiz::btnToDocClick() {
  m_toClipboard = false;
  DoIt();
}

void TfFormWiz::btnToClipClick() {
  m_toClipboard = true;
  DoIt();
}

void TfFormWiz::DoIt() {
  // With no tab selected the index is -1 and falls through to default, so nothing is generated.
  switch (TabSet1->currentIndex()) {
  case tabForm: doTableTag(); break;
  case tabSubmit: doSubmitTag(); break;
  case tabReset: doResetTag(); break;
  case tabTextLine: doTextTag(); break;
  case tabMultiLine: doMultiTag(); break;
  case tabOption: doOptionTag(); break;
  case tabSelect: doSelectTag(); break;
  case tabPredefined: doSample(); break;
  default: break;
  }
}

// For the document, start and end go to InsertTag together; for the clipboard, end follows on a
// new line only when non-empty, so a FORM gives two lines and a SUBMIT button one.
void TfFormWiz::SendTableTag(const QString &start, const QString &end) {
  if (!m_toClipboard) {
    Host().InsertTag(start, end);
    return;
  }
  QString text = start;
  if (!end.isEmpty())
    text += u'\n' + end;
  QApplication::clipboard()->setText(text);
  Host().StatusMessage(QStringLiteral("Form Element copied to Clipboard."));
}

// --- generators ---------------------------------------------------------------

QString TfFormWiz::FormStart() const {
  return QStringLiteral("<FORM METHOD=") + tMethod->currentText() + QStringLiteral(" ACTION=\"") + tAction->text() +
         QStringLiteral("\" ENCTYPE=\"") + tMime->text() + QStringLiteral("\">");
}

QString TfFormWiz::SubmitStart() const {
  QString s = QStringLiteral("<INPUT TYPE=SUBMIT VALUE=\"") + tSubValue->text() + u'"';
  // The NAME attribute appears only when a name is typed, e.g. <INPUT TYPE=SUBMIT VALUE="SUBMIT">
  // with the name left empty.
  if (!tSubName->text().isEmpty())
    s += QStringLiteral(" NAME=\"") + tSubName->text() + u'"';
  return s + u'>';
}

QString TfFormWiz::ResetStart() const {
  return QStringLiteral("<INPUT TYPE=\"RESET\" VALUE=\"") + tResetValue->text() + QStringLiteral("\">");
}

QString TfFormWiz::TextStart() const {
  // The two-string arg fills %1 and %2 in one pass, then the integer args fill %3 with the size
  // and %4 with the maximum; defaults give NAME="NAME" VALUE="" SIZE="50" MAXLENGTH="50".
  return QStringLiteral("<INPUT TYPE=TEXT NAME=\"%1\" VALUE=\"%2\" SIZE=\"%3\" MAXLENGTH=\"%4\">")
      .arg(tTextName->text(), tTextDefault->text())
      .arg(sTextSize->value())
      .arg(sTextMax->value());
}

QString TfFormWiz::MultiStart() const {
  // Defaults give <TEXTAREA NAME="NAME" ROWS=3 COLS=50>.
  return QStringLiteral("<TEXTAREA NAME=\"%1\" ROWS=%2 COLS=%3>")
      .arg(tMultiName->text())
      .arg(oMultiLines->value())
      .arg(oMultiSize->value());
}

QString TfFormWiz::OptionStart() const {
  const QString style = oOptCB->isChecked() ? QStringLiteral("CHECKBOX") : QStringLiteral("RADIO");
  // Centre is tested before Right, and Left is the fallback when neither is checked.
  const QString align = btnCentre->isChecked()  ? QStringLiteral("center")
                        : btnRight->isChecked() ? QStringLiteral("right")
                                                : QStringLiteral("left");
  return QStringLiteral("<INPUT TYPE=\"%1\" NAME=\"%2\" VALUE=\"%3\" ALIGN=%4>")
      .arg(style, tOptText->text(), tOptRetVal->text(), align);
}

QString TfFormWiz::SelectStart() const {
  // %3 is " MULTIPLE" or empty, and the space before the closing bracket stays either way;
  // defaults give <SELECT NAME="NAME" SIZE=1 >.
  return QStringLiteral("<SELECT NAME=\"%1\" SIZE=%2%3 >")
      .arg(tSelName->text())
      .arg(oSelLines->value())
      .arg(oSelMulti->isChecked() ? QStringLiteral(" MULTIPLE") : QString());
}

void TfFormWiz::doTableTag() {
  SendTableTag(FormStart(), QStringLiteral("</FORM>"));
  // The action URL is saved after the element is sent, so the next session starts from the last
  // URL used for a FORM.
  Host().IniControl().WriteString(kSection, kActionKey, tAction->text());
}

void TfFormWiz::doSubmitTag() { SendTableTag(SubmitStart(), QString()); }
void TfFormWiz::doResetTag() { SendTableTag(ResetStart(), QString()); }
void TfFormWiz::doTextTag() { SendTableTag(TextStart(), QString()); }
void TfFormWiz::doOptionTag() { SendTableTag(OptionStart(), QString()); }

// Clipboard output is start, inner text, a line break and end; document output is inserted in
// three steps around the caret.
void TfFormWiz::sendWithInner(const QString &start, const QString &inner, const QString &end) {
  if (m_toClipboard) {
    // The whole element, as it would go into a document.
    QApplication::clipboard()->setText(start + inner + u'\n' + end);
    Host().StatusMessage(QStringLiteral("Form Element copied to Clipboard."));
    return;
  }
  TQvTextFileEditor *e = Host().ActiveEditor();
  // Without an active editor nothing is inserted and no message is shown.
  if (!e)
    return;
  // The group is held until the function returns, spanning all three insertions below.
  TUndoGroup group(e->List());
  // The element goes in front of a selection, which is kept: inserting the
  // inner text at the caret must not replace the selected text.
  if (e->HasSelection())
    e->CollapseSelection(false);
  Host().InsertTag(start, QString());
  if (!inner.isEmpty()) {
    // A non-zero code from InsertText is reported, but the closing tag is still inserted
    // afterwards.
    if (const int code = e->InsertText(inner))
      e->ReportError(code);
  }
  Host().InsertTag(QString(), end);
}

void TfFormWiz::doMultiTag() {
  // The lines qv::FieldLines returns are joined with nothing between them, so the default text
  // becomes one run inside the TEXTAREA.
  sendWithInner(MultiStart(), qv::FieldLines(mMultiText->toPlainText()).join(QString()), QStringLiteral("</TEXTAREA>"));
}

void TfFormWiz::doSelectTag() {
  QString options;
  // Each option line gets its own <OPTION> prefix with no separator, e.g. the default "Option 1"
  // becomes <OPTION>Option 1.
  for (const QString &line : qv::FieldLines(mSel->toPlainText()))
    options += QStringLiteral("<OPTION>") + line;
  sendWithInner(SelectStart(), options, QStringLiteral("</SELECT>"));
}

void TfFormWiz::doSample() {
  // The sample is only ever inserted into a document; To Clipboard does nothing on this tab.
  if (m_toClipboard)
    return;
  TQvTextFileEditor *e = Host().ActiveEditor();
  if (!e)
    return;
  QString text;
  for (const QString &line : qv::FieldLines(mSample->toPlainText()))
    text += line + u'\n'; // each sample line becomes one document line
  // Empty sample text inserts nothing and leaves the modified flag as it was.
  if (text.isEmpty())
    return;
  // On failure the error is reported and the document is not marked modified.
  if (const int code = e->InsertText(text)) {
    e->ReportError(code);
    return;
  }
  e->SetModified(true);
}

void TfFormWiz::LoadTable() {
  // The built-in questionnaire replaces whatever mSample held, including a loaded definition.
  mSample->setPlainText(
      QStringList{QStringLiteral("<H1>My Questionnaire</H1>"),
                  QStringLiteral("<FORM METHOD=\"POST\" ACTION=\"") + kQuestionnaireAction + QStringLiteral("\">"),
                  QStringLiteral("  Your Name:<BR><INPUT TYPE=TEXT NAME=\"name\" size=\"50\"><P><BR>"),
                  QStringLiteral("  Your Address:<BR><TEXTAREA NAME=\"addr\" cols=50 rows=5></TEXTAREA><P><BR>"),
                  QStringLiteral("  Your E-Mail Address:<BR><INPUT TYPE=TEXT NAME=\"email\" SIZE=\"50\"><P><BR>"),
                  QStringLiteral("  <INPUT VALUE=\"SUBMIT\" TYPE=SUBMIT> <INPUT VALUE=\"RESET\" TYPE=RESET>"),
                  QStringLiteral("</FORM><P>")}
          .join(u'\n'));
}

void TfFormWiz::btnLoadFormClick() {
  const QStringList chosen =
      qv::prompter().openFiles(this, QStringLiteral("Load a Form Definition"), QString(),
                               qv::QtFilter(QStringLiteral("Quorvane Form Definition|*.qfd")), false);
  // Cancelling the dialog leaves mSample unchanged; only the first chosen file is read.
  if (chosen.isEmpty())
    return;
  try {
    // If reading throws, the message is shown and mSample keeps its previous text.
    mSample->setPlainText(qv::LineFile::read(chosen.first()).lines.join(u'\n'));
  } catch (const std::exception &e) {
    qv::prompter().error(this, kTitle, qv::errorMessage(e));
  }
}

// One window is created at registration and the binding shows that same instance each time, so
// entered values persist between uses.
void RegisterFormWiz(TQvHost &host) {
  auto *w = new TfFormWiz(host);
  host.Bind(QStringLiteral("FormsWizard1"), [w] { w->ShowWizard(); });
}
