#include "color.h"

#include "bag.h"
#include "colorgrid.h"
#include "error.h"
#include "fontfamily.h"
#include "host.h"
#include "modal.h"
#include "prompter.h"
#include "textfileeditor.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kPlace = QStringLiteral("FORM_PLACE");

const char *const kSample[] = {
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//3.0\">",
    "<HTML>",
    "<!-- Sample Template for a HTML Document created by Pagora for Windows Version 2 -->",
    "<HEAD>",
    "<TITLE>Document Title</TITLE>",
    "</HEAD>",
    "<BODY>",
    "<H1>Main Page Title</H1>",
    "This is the body text.",
    "</BODY>",
    "</HTML>",
    "",
};

QFont withInstalledFamily(QFont f) {
  f.setFamily(qv::InstalledFamily(f.family()));
  return f;
}

} // namespace

TfColor::TfColor(TQvHost &host) : QDialog(host.MainWidget()), m_host(host) {
  setObjectName(QStringLiteral("fColor"));
  setWindowTitle(QStringLiteral("Set Editing Colors"));
  Prefs = new TBag(this);
  Prefs->SetIniFile(QStringLiteral("quoropt.ini"));
  Prefs->SetIniSect(QStringLiteral("Editor Colors"));

  auto *layout = new QVBoxLayout(this);
  ColorGrid = new TQvColorGrid(true, this);
  ColorGrid->setObjectName(QStringLiteral("ColorGrid"));
  layout->addWidget(ColorGrid);
  mSamp = new QPlainTextEdit(this);
  mSamp->setObjectName(QStringLiteral("mSamp"));
  mSamp->setReadOnly(true);
  mSamp->setLineWrapMode(QPlainTextEdit::NoWrap);
  QStringList lines;
  for (const char *l : kSample)
    lines << QString::fromUtf8(l);
  mSamp->setPlainText(lines.join(u'\n'));
  layout->addWidget(mSamp, 1);
  setSampleColors(Qt::white, Qt::black);

  auto *buttons = new QHBoxLayout;
  cmdFont = new QPushButton(QStringLiteral("Set Editor Font ..."), this);
  OKBtn = new QPushButton(QStringLiteral("Apply"), this);
  OKBtn->setToolTip(QStringLiteral("Apply to current Window Only"));
  cmdDefault = new QPushButton(QStringLiteral("Default"), this);
  cmdDefault->setToolTip(QStringLiteral("Set As Default"));
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  buttons->addWidget(cmdFont);
  buttons->addStretch(1);
  for (QPushButton *b : {OKBtn, cmdDefault, CancelBtn, HelpBtn})
    buttons->addWidget(b);
  layout->addLayout(buttons);

  connect(ColorGrid, &TQvColorGrid::changed, this, [this] { ColorGridChange(); });
  connect(cmdFont, &QPushButton::clicked, this, [this] { cmdFontClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cmdDefault, &QPushButton::clicked, this, [this] { cmdDefaultClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { m_host.ShowHelp(QStringLiteral("quorvane.html")); });
  resize(560, 380);
}

QColor TfColor::SampleBackground() const { return mSamp->palette().color(QPalette::Base); }
QColor TfColor::SampleTextColor() const { return mSamp->palette().color(QPalette::Text); }
QFont TfColor::SampleFont() const { return mSamp->font(); }

void TfColor::setSampleColors(const QColor &back, const QColor &text) {
  QPalette pal = mSamp->palette();
  if (back.isValid())
    pal.setColor(QPalette::Base, back);
  if (text.isValid())
    pal.setColor(QPalette::Text, text);
  mSamp->setPalette(pal);
}

void TfColor::SetDefC() {
  // A malformed preference is skipped; the window still opens.
  try {
    Prefs->LoadFromIni();
  } catch (const std::exception &) {
  }
  try {
    Prefs->RestorePlacement(kPlace, this);
  } catch (const std::exception &) {
  }
  if (TQvTextFileEditor *e = m_host.ActiveEditor()) {
    setSampleColors(e->palette().color(QPalette::Base), e->palette().color(QPalette::Text));
    mSamp->setFont(withInstalledFamily(e->FixedFont()));
  }
}

void TfColor::ColorGridChange() {
  setSampleColors(TQvColorGrid::StandardColor(ColorGrid->BackgroundIndex()),
                  TQvColorGrid::StandardColor(ColorGrid->ForegroundIndex()));
}

void TfColor::cmdFontClick() {
  QFont f = SampleFont();
  if (qv::prompter().font(this, QStringLiteral("Set Editor Font"), f, true))
    mSamp->setFont(withInstalledFamily(f));
}

void TfColor::applyToDocuments() {
  if (!m_host.ActiveEditor())
    return;
  const QFont sample = SampleFont();
  // Every open document takes the sample, so none of them writes an older
  // font back as the default when it closes.
  for (const TQvHostDocument &d : m_host.Documents()) {
    TQvTextFileEditor *e = d.editor;
    if (!e)
      continue;
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, SampleBackground());
    pal.setColor(QPalette::Text, SampleTextColor());
    e->setPalette(pal);
    QFont f = e->FixedFont();
    f.setFamily(sample.family());
    if (sample.pointSizeF() > 0)
      f.setPointSizeF(sample.pointSizeF());
    else if (sample.pixelSize() > 0)
      f.setPixelSize(sample.pixelSize());
    e->SetFixedFont(f);
  }
}

void TfColor::OKBtnClick() {
  applyToDocuments();
  accept();
}

void TfColor::cmdDefaultClick() {
  if (m_host.ActiveEditor()) {
    try {
      for (const char *section : {"Edit Window", "Editor Colors"}) {
        Prefs->SetIniSect(QString::fromLatin1(section));
        Prefs->SetIntItem(QStringLiteral("Edit_Color"), TBag::ColorToNumber(SampleBackground()));
        Prefs->SetFontItem(QStringLiteral("Edit_Font"), SampleFont(), SampleTextColor());
        Prefs->SaveToIni();
      }
    } catch (const std::exception &e) {
      qv::prompter().error(this, windowTitle(), qv::errorMessage(e));
    }
    Prefs->SetIniSect(QStringLiteral("Editor Colors"));
    applyToDocuments();
  }
  accept();
}

void TfColor::done(int r) {
  try {
    Prefs->SavePlacement(kPlace, this);
    Prefs->SaveToIni();
  } catch (const std::exception &e) {
    m_host.StatusMessage(qv::errorMessage(e));
  }
  QDialog::done(r);
}

void RegisterColor(TQvHost &host) {
  auto *w = new TfColor(host);
  host.Bind(QStringLiteral("SetEditorProperties1"), [w, &host] {
    host.StatusMessage(QStringLiteral("Loading Color Dialog ..."));
    w->SetDefC();
    qv::execModal(w);
    host.StatusMessage(QStringLiteral("Ready ..."));
  });
}
