#include "color.h"

#include "bag.h"
#include "colorgrid.h"
#include "error.h"
#include "fontfamily.h"
#include "host.h"
#include "htmlcolouring.h"
#include "modal.h"
#include "prompter.h"
#include "textfileeditor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSyntaxHighlighter>
#include <QVBoxLayout>

#include <vector>

namespace {

const QString kPlace = QStringLiteral("FORM_PLACE");

const char *const kSample[] = {
    "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//3.0\">",
    "<HTML>",
    "<!-- Sample Template for a HTML Document created by Pagora for Windows Version 2 -->",
    "<HEAD>",
    "<TITLE>Document Title</TITLE>",
    "<STYLE>H1 { color: navy }</STYLE>",
    "</HEAD>",
    "<BODY BGCOLOR=\"#FFFFFF\">",
    "<H1 ALIGN=center>Main Page Title</H1>",
    "This is the body text &amp; more.",
    "</BODY>",
    "</HTML>",
    "",
};

QFont withInstalledFamily(QFont f) {
  f.setFamily(qv::InstalledFamily(f.family()));
  return f;
}

// Colours the sample as the documents' colouring would, with the window's
// current choice of colours. The sample is read-only and highlighted in
// order from the top, so each line starts where the one before ended.
class SampleColouring : public QSyntaxHighlighter {
public:
  SampleColouring(QTextDocument *doc, const QColor *colours) : QSyntaxHighlighter(doc), m_colours(colours) {}

protected:
  void highlightBlock(const QString &text) override {
    const size_t b = size_t(currentBlock().blockNumber());
    if (m_ends.size() <= b)
      m_ends.resize(b + 1);
    THtmlLexState st = b > 0 ? m_ends[b - 1] : THtmlLexState{};
    LexHtmlString(text, st, [&](int s, int e, THtmlToken t) {
      if (t != THtmlToken::Text)
        setFormat(s, e - s, m_colours[int(t)]);
    });
    LexLineBreak(st);
    m_ends[b] = st;
  }

private:
  const QColor *m_colours;
  std::vector<THtmlLexState> m_ends;
};

QIcon swatch(const QColor &c, const QSize &size) {
  QPixmap pm(size);
  pm.fill(c);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
  return QIcon(pm);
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

  for (THtmlToken k : THtmlColouring::Kinds)
    m_colours[int(k)] = THtmlColouring::DefaultColour(k);
  m_highlighter = new SampleColouring(mSamp->document(), m_colours);
  auto *markup = new QGroupBox(QStringLiteral("HTML Colouring"), this);
  auto *grid = new QGridLayout(markup);
  int n = 0;
  for (THtmlToken k : THtmlColouring::Kinds) {
    auto *b = new QPushButton(THtmlColouring::KindName(k), markup);
    b->setObjectName(THtmlColouring::ColourKey(k));
    grid->addWidget(b, n / 2, n % 2);
    ColourButtons << b;
    connect(b, &QPushButton::clicked, this, [this, k] { ColourButtonClick(k); });
    ++n;
  }
  cmdStandardColours = new QPushButton(QStringLiteral("Standard Colours"), markup);
  grid->addWidget(cmdStandardColours, n / 2, n % 2);
  layout->insertWidget(1, markup);
  for (THtmlToken k : THtmlColouring::Kinds)
    SetSampleColour(k, m_colours[int(k)]);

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
  connect(cmdStandardColours, &QPushButton::clicked, this, [this] { cmdStandardColoursClick(); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cmdDefault, &QPushButton::clicked, this, [this] { cmdDefaultClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { m_host.ShowHelp(QStringLiteral("quorvane.html")); });
  resize(sizeHint().expandedTo(QSize(560, 440)));
}

QColor TfColor::SampleBackground() const { return mSamp->palette().color(QPalette::Base); }
QColor TfColor::SampleTextColor() const { return mSamp->palette().color(QPalette::Text); }
QFont TfColor::SampleFont() const { return mSamp->font(); }
QColor TfColor::SampleColour(THtmlToken kind) const { return m_colours[int(kind)]; }

void TfColor::SetSampleColour(THtmlToken kind, const QColor &colour) {
  if (kind == THtmlToken::Text)
    return;
  const QColor c = colour.isValid() ? colour : THtmlColouring::DefaultColour(kind);
  m_colours[int(kind)] = c;
  for (int i = 0; i < ColourButtons.size(); ++i)
    if (THtmlColouring::Kinds[i] == kind) {
      QPushButton *b = ColourButtons[i];
      b->setIcon(swatch(c, b->iconSize()));
      b->setToolTip(TQvColorGrid::HtmlCode(c));
    }
  m_highlighter->rehighlight();
}

void TfColor::ColourButtonClick(THtmlToken kind) {
  QColor c = SampleColour(kind);
  if (qv::prompter().color(this, THtmlColouring::KindName(kind), c))
    SetSampleColour(kind, c);
}

void TfColor::cmdStandardColoursClick() {
  for (THtmlToken k : THtmlColouring::Kinds)
    SetSampleColour(k, THtmlColouring::DefaultColour(k));
}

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
    if (THtmlColouring *c = THtmlColouring::Of(e))
      for (THtmlToken k : THtmlColouring::Kinds)
        SetSampleColour(k, c->Colours[int(k)]);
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
    if (THtmlColouring *c = THtmlColouring::Of(e))
      for (THtmlToken k : THtmlColouring::Kinds)
        c->SetColour(k, SampleColour(k));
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
        for (THtmlToken k : THtmlColouring::Kinds)
          Prefs->SetIntItem(THtmlColouring::ColourKey(k), TBag::ColorToNumber(SampleColour(k)));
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
