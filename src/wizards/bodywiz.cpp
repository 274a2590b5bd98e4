#include "bodywiz.h"

#include "host.h"
#include "paralist.h"
#include "prompter.h"
#include "textfileeditor.h"
#include "wizardtext.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>

const QString TfWizBody::kMediaFilter = QStringLiteral(
    "All Media|*.BMP;*.CMS;*.GIF;*.JPG;*.PCX;*.PNG;*.RTF;*.SCM;*.TIF;*.WAV;*.MID;*.RMI;*.AVI;*.MOV;|BMP|*.BMP|CMS|*."
    "CMS|GIF|*.GIF|JPG|*.JPG|PCX|*.PCX|PNG|*.PNG|SCM|*.SCM|TIF|*.TIF|Wav|*.WAV|Mid|*.MID|RMI|*.RMI|AVI|*.AVI|Mov|*."
    "MOV");

namespace {
const QString kTitle = QStringLiteral("Quorvane Body Wizard");
}

// --- colour fields ------------------------------------------------------------

TQvColorField::TQvColorField(QWidget *parent) : QLineEdit(parent) {
  setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,6}")), this));
  setMaxLength(6);
  setToolTip(QStringLiteral("Enter a RGB Value"));
  connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
    const QString upper = text.toUpper();
    if (upper != text) {
      const int pos = cursorPosition();
      setText(upper);
      setCursorPosition(pos);
    }
    m_value = qint32(upper.toUInt(nullptr, 16));
  });
  connect(this, &QLineEdit::editingFinished, this, [this] {
    setText(Shown(m_value));
    emit valueEdited();
  });
  setText(Shown(0));
}

QString TQvColorField::Shown(qint32 v) {
  return QStringLiteral("%1").arg(quint32(v), 8, 16, QLatin1Char('0')).toUpper().right(6);
}

void TQvColorField::SetValue(qint32 v) {
  m_value = v;
  setText(Shown(v));
}

void TQvColorField::StepBy(qint32 delta) { SetValue(qint32(quint32(m_value) + quint32(delta))); }

TQvColorSpinner::TQvColorSpinner(TQvColorField *field, QWidget *parent) : QWidget(parent) {
  setToolTip(QStringLiteral("Click to Change RGB Value"));
  btnUp = new QToolButton(this);
  btnUp->setArrowType(Qt::UpArrow);
  btnDown = new QToolButton(this);
  btnDown->setArrowType(Qt::DownArrow);
  for (QToolButton *b : {btnUp, btnDown}) {
    b->setAutoRepeat(true);
    b->setFixedSize(18, 12);
  }
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(btnUp);
  layout->addWidget(btnDown);
  connect(btnUp, &QToolButton::clicked, this, [this, field] {
    field->StepBy(kStep);
    emit stepped();
  });
  connect(btnDown, &QToolButton::clicked, this, [this, field] {
    field->StepBy(-kStep);
    emit stepped();
  });
}

// --- the window -----------------------------------------------------------------

TfWizBody::TfWizBody(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fWizBody"), QStringLiteral("Body Wizard")) {
  setWindowTitle(kTitle);
  SetKeepOnTop(true);

  auto button = [this](const QString &text, const char *name, const QString &hint) {
    auto *b = new QPushButton(text, this);
    b->setObjectName(QString::fromUtf8(name));
    if (!hint.isEmpty())
      b->setToolTip(hint);
    return b;
  };
  tImage = new QLineEdit(this);
  tImage->setObjectName(QStringLiteral("tImage"));
  btnBrowse = button(QStringLiteral("&Browse ..."), "btnBrowse", QStringLiteral("Browse for an Image"));
  btnUpper = button(QStringLiteral("&UpperCase"), "btnUpper", QStringLiteral("Change Image name to Uppercase"));
  btnLower = button(QStringLiteral("&LowerCase"), "btnLower", QStringLiteral("Change Image name to Lowercase"));
  btnSlash = button(QStringLiteral("Change &\\ to /"), "btnSlash", QStringLiteral("Change Slashes to Unix Type"));

  auto field = [this](const char *name) {
    auto *f = new TQvColorField(this);
    f->setObjectName(QString::fromUtf8(name));
    return f;
  };
  tBGCOLOR = field("tBGCOLOR");
  tText = field("tText");
  tLink = field("tLink");
  tVLink = field("tVLink");
  tALink = field("tALink");
  auto spinner = [this](TQvColorField *f, const char *name) {
    auto *s = new TQvColorSpinner(f, this);
    s->setObjectName(QString::fromUtf8(name));
    return s;
  };
  sBG = spinner(tBGCOLOR, "sBG");
  sTC = spinner(tText, "sTC");
  sLC = spinner(tLink, "sLC");
  sVC = spinner(tVLink, "sVC");
  sAC = spinner(tALink, "sAC");
  // FormCreate's colours.
  tBGCOLOR->SetValue(0);
  tText->SetValue(0xFFFFFF);
  tLink->SetValue(0xFFFF);
  tALink->SetValue(0xFF);
  tVLink->SetValue(0xFF00);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setToolTip(QStringLiteral("The formatted BODY shown is shown here"));
  Memo1->setMaximumHeight(90);
  m_previewHost = new QWidget(this);
  m_previewHost->setObjectName(QStringLiteral("prevHost"));
  m_previewHost->setToolTip(QStringLiteral("WWW preview of the body command."));
  m_previewHost->setMinimumSize(260, 160);
  new QVBoxLayout(m_previewHost);
  m_previewHost->layout()->setContentsMargins(0, 0, 0, 0);
  btnPreview = button(QStringLiteral("&Preview"), "btnPreview", QString());
  OKBtn = button(QStringLiteral("&Insert"), "OKBtn", QStringLiteral("Paste BODY tag to document"));
  OKBtn->setDefault(true);
  CancelBtn = button(QStringLiteral("&Close"), "CancelBtn", QString());

  auto *grid = new QGridLayout;
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("Background Image"), this), row, 0);
  grid->addWidget(tImage, row, 1, 1, 2);
  grid->addWidget(btnBrowse, row++, 3);
  auto *imageButtons = new QHBoxLayout;
  for (QPushButton *b : {btnUpper, btnLower, btnSlash})
    imageButtons->addWidget(b);
  grid->addLayout(imageButtons, row++, 1, 1, 3);
  const std::pair<const char *, std::pair<TQvColorField *, TQvColorSpinner *>> colours[] = {
      {"Background Color", {tBGCOLOR, sBG}},
      {"Text Color", {tText, sTC}},
      {"Link Color", {tLink, sLC}},
      {"Visited Link Color", {tVLink, sVC}},
      {"Active Link Color", {tALink, sAC}}};
  for (const auto &[label, pair] : colours) {
    grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
    grid->addWidget(pair.first, row, 1);
    grid->addWidget(pair.second, row++, 2, Qt::AlignLeft);
  }
  auto *left = new QVBoxLayout;
  left->addLayout(grid);
  left->addWidget(Memo1);
  left->addStretch(1);
  auto *top = new QHBoxLayout;
  top->addLayout(left);
  top->addWidget(m_previewHost, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton *b : {btnPreview, OKBtn, CancelBtn})
    buttons->addWidget(b);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
  resize(780, 380);

  auto guarded = [](auto f) { return [f] { Guarded(f); }; };
  connect(tImage, &QLineEdit::textChanged, this, [this] { UpdateHTML(); });
  for (TQvColorField *f : {tBGCOLOR, tText, tLink, tVLink, tALink})
    connect(f, &TQvColorField::valueEdited, this, [this] { UpdateHTML(); });
  for (TQvColorSpinner *s : {sBG, sTC, sLC, sVC, sAC})
    connect(s, &TQvColorSpinner::stepped, this, [this] { UpdateHTML(); });
  connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreviewClick(); });
  connect(btnBrowse, &QPushButton::clicked, this, guarded([this] { btnBrowseClick(); }));
  connect(btnUpper, &QPushButton::clicked, this, [this] { btnUpperClick(); });
  connect(btnLower, &QPushButton::clicked, this, [this] { btnLowerClick(); });
  connect(btnSlash, &QPushButton::clicked, this, [this] { btnSlashClick(); });
  connect(OKBtn, &QPushButton::clicked, this, guarded([this] { OKBtnClick(); }));
  connect(CancelBtn, &QPushButton::clicked, this, &QWidget::close);
  RedoMemo();
}

void TfWizBody::ShowIt() {
  show();
  raise();
  activateWindow();
}

QString TfWizBody::BodyTag() const {
  return QStringLiteral(
             "<BODY BACKGROUND=\"%1\" BGCOLOR=\"#%2\" TEXT=\"#%3\" LINK=\"#%4\" VLINK=\"#%5\" ALINK=\"#%6\" >")
      .arg(tImage->text(), TQvColorField::Shown(tBGCOLOR->Value()), TQvColorField::Shown(tText->Value()),
           TQvColorField::Shown(tLink->Value()), TQvColorField::Shown(tVLink->Value()),
           TQvColorField::Shown(tALink->Value()));
}

void TfWizBody::RedoMemo() {
  Memo1->setPlainText(BodyTag());
  RestoreSample();
}

void TfWizBody::RestoreSample() {
  Memo1->appendPlainText(QStringLiteral("<H2>This is a heading</H2>"));
  Memo1->appendPlainText(QStringLiteral("This is some text"));
  Memo1->appendPlainText(QStringLiteral("<A HREF=\"Link.htm\">This is a link.</a>"));
}

void TfWizBody::UpdateHTML() {
  RedoMemo();
  m_previewHtml = Memo1->toPlainText();
  // Relative image names resolve against the active document's folder.
  const QString doc = Host().ActiveDocumentPath();
  m_previewBase = doc.isEmpty() ? QUrl(QStringLiteral("file:///"))
                                : QUrl::fromLocalFile(QFileInfo(doc).absolutePath() + QLatin1Char('/'));
  ++m_previewCount;
  if (prevHTML)
    prevHTML->setHtml(m_previewHtml, m_previewBase);
}

void TfWizBody::btnBrowseClick() {
  const QStringList chosen =
      qv::prompter().openFiles(this, QStringLiteral("Open File"), QString(), qv::QtFilter(kMediaFilter), false);
  if (!chosen.isEmpty())
    tImage->setText(QFileInfo(chosen.first()).absoluteFilePath());
}

void TfWizBody::btnUpperClick() { tImage->setText(tImage->text().toUpper()); }
void TfWizBody::btnLowerClick() { tImage->setText(tImage->text().toLower()); }
void TfWizBody::btnSlashClick() {
  QString t = tImage->text();
  tImage->setText(t.replace(u'\\', u'/'));
}

void TfWizBody::OKBtnClick() {
  TQvTextFileEditor *e = Host().ActiveEditor();
  if (!e)
    return;
  const QString tag = Memo1->toPlainText().section(u'\n', 0, 0);
  bool replace = false;
  if (Host().SelectElement(QStringLiteral("<BODY"), QStringLiteral(">"), true))
    replace =
        qv::prompter().ask(this, kTitle, QStringLiteral("Replace existing Body Definition ?")) == QMessageBox::Yes;
  // Removing the old tag and inserting the new one is one change to undo.
  TUndoGroup group(e->List());
  if (replace)
    Host().DeleteActiveSelection();
  Host().InsertTag(tag, QString());
}

void TfWizBody::showEvent(QShowEvent *e) {
  TQvToolWindow::showEvent(e);
  if (!prevHTML) {
    // The browser engine takes seconds to start: only when first needed.
    prevHTML = new QWebEngineView(m_previewHost);
    prevHTML->setObjectName(QStringLiteral("prevHTML"));
    prevHTML->setToolTip(QStringLiteral("WWW preview of the body command."));
    QWebEngineSettings *s = prevHTML->settings();
    s->setFontFamily(QWebEngineSettings::StandardFont, QStringLiteral("Times New Roman"));
    s->setFontFamily(QWebEngineSettings::SerifFont, QStringLiteral("Times New Roman"));
    s->setFontFamily(QWebEngineSettings::FixedFont, QStringLiteral("Courier New"));
    s->setFontSize(QWebEngineSettings::DefaultFontSize, 13); // 10 points
    s->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    m_previewHost->layout()->addWidget(prevHTML);
  }
  UpdateHTML();
}

void TfWizBody::changeEvent(QEvent *e) {
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && prevHTML)
    UpdateHTML();
  TQvToolWindow::changeEvent(e);
}

void RegisterWizBody(TQvHost &host) {
  auto *w = new TfWizBody(host);
  host.Bind(QStringLiteral("BodyWizard1"), [w] { w->ShowIt(); });
}
