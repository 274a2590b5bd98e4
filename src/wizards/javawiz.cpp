/*
 * Builds the APPLET wizard window from two groups: required fields (code, width, height,
 * alignment) and optional ones (code base, alternate text, name, vertical and horizontal space).
 * AppletStartText reads the widgets as they stand and joins them into a start tag. OKBtnClick
 * first commits pending spin-box text, then builds that tag, closes the window and hands both the
 * start text and "</APPLET>" to the host. RegisterJavaWiz makes a single window and binds an
 * action that reshows it.
 */
#include "javawiz.h"

#include "host.h"
#include "wizardart.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace {
// Pixel fields run from 0 to the int maximum in steps of 10. For the optional spacing, 0 means the
// attribute is left out.
QSpinBox *pixelField(QWidget *parent, int value, const QString &hint) {
  auto *s = new QSpinBox(parent);
  s->setRange(0, std::numeric_limits<int>::max());
  s->setSingleStep(10);
  s->setValue(value);
  s->setToolTip(hint);
  return s;
}

// The given text is real field content, not a placeholder, so the optional fields start non-empty.
// Their attributes are written, for example CODEBASE=CodeBaseURL, unless the user clears them.
QLineEdit *textField(QWidget *parent, const QString &text, const QString &hint) {
  auto *e = new QLineEdit(text, parent);
  e->setToolTip(hint);
  return e;
}
} // namespace

TfrmJavaWiz::TfrmJavaWiz(TQvHost &host)
    : TQvToolWindow(host, QStringLiteral("frmJavaWiz"), QStringLiteral("Java Wizard")) {
  setWindowTitle(QStringLiteral("Quorvane Java Wizard"));

  auto *required = new QGroupBox(QStringLiteral("Required"), this);
  auto *req = new QFormLayout(required);
  tCode = textField(required, QStringLiteral("AppletFile"),
                    QStringLiteral("The file that contains the applet's compiled Applet subclass (required)"));
  tWidth = pixelField(required, 100,
                      QStringLiteral("The initial width (in pixels) of the applet display area (required)"));
  tHeight = pixelField(required, 100,
                       QStringLiteral("The initial height (in pixels) of the applet display area (required)"));
  tAlign = new QComboBox(required);
  tAlign->addItems({QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Top"), QStringLiteral("TextTop"),
                    QStringLiteral("Middle"), QStringLiteral("AbsMiddle"), QStringLiteral("Baseline"),
                    QStringLiteral("Bottom"), QStringLiteral("AbsBottom")});
  // Index 0 is "Left"; the visible item text is written as the ALIGN value.
  tAlign->setCurrentIndex(0);
  tAlign->setToolTip(QStringLiteral("Specifies the alignment of the applet (required)"));
  req->addRow(QStringLiteral("Code"), tCode);
  req->addRow(QStringLiteral("Width"), tWidth);
  req->addRow(QStringLiteral("Height"), tHeight);
  req->addRow(QStringLiteral("Alignment"), tAlign);

  auto *optional = new QGroupBox(QStringLiteral("Optional"), this);
  auto *opt = new QFormLayout(optional);
  tCBase = textField(optional, QStringLiteral("CodeBaseURL"), QStringLiteral("Specifies the base URL of the applet (optional)"));
  tAlt = textField(optional, QStringLiteral("AlternateText"),
                   QStringLiteral("Specifies the text that should be displayed if the browser cannot display Java "
                                  "Applets (optional)"));
  tName = textField(optional, QStringLiteral("AppletInstanceName"),
                    QStringLiteral("Specifies a name for the applet instance (optional)"));
  tVSpace = pixelField(optional, 0, QStringLiteral("Specify the space (in pixels) above and below the applet (optional)"));
  tHSpace = pixelField(optional, 0, QStringLiteral("Specify the space (in pixels) each side the applet (optional)"));
  opt->addRow(QStringLiteral("CodeBase"), tCBase);
  opt->addRow(QStringLiteral("Alternate"), tAlt);
  opt->addRow(QStringLiteral("Name"), tName);
  opt->addRow(QStringLiteral("Vertical Space"), tVSpace);
  opt->addRow(QStringLiteral("Horizontal Space"), tHSpace);

  imgLogo = new QLabel(this);
  imgLogo->setPixmap(qv::WizardArt(QStringLiteral("java")));
  imgLogo->setAlignment(Qt::AlignCenter);

  OKBtn = new QPushButton(QStringLiteral("To Document"), this);
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OKBtnClick(); }); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

  auto *side = new QVBoxLayout;
  side->addWidget(imgLogo);
  side->addStretch(1);
  side->addWidget(OKBtn);
  side->addWidget(CancelBtn);
  auto *fields = new QVBoxLayout;
  fields->addWidget(required);
  fields->addWidget(optional);
  auto *layout = new QHBoxLayout(this);
  layout->addLayout(fields, 1);
  layout->addLayout(side);
  SetKeepOnTop(true);
}

// The four required attributes are always written; optional ones only when non-empty or positive.
// Every attribute is followed by a space, so with code "A.class", 100 by 100, Left and the
// optional fields cleared, the result is "<APPLET CODE=A.class WIDTH=100 HEIGHT=100 ALIGN=Left >".
// Values are inserted as typed.
QString TfrmJavaWiz::AppletStartText() const {
  QString s = QStringLiteral("<APPLET ");
  s += QStringLiteral("CODE=") + tCode->text() + u' ';
  s += QStringLiteral("WIDTH=") + QString::number(tWidth->value()) + u' ';
  s += QStringLiteral("HEIGHT=") + QString::number(tHeight->value()) + u' ';
  s += QStringLiteral("ALIGN=") + tAlign->currentText() + u' ';
  if (!tCBase->text().isEmpty())
    s += QStringLiteral("CODEBASE=") + tCBase->text() + u' ';
  // The spacing boxes cannot go below 0, so only positive spacing reaches the tag.
  if (tVSpace->value() > 0)
    s += QStringLiteral("VSPACE=") + QString::number(tVSpace->value()) + u' ';
  if (tHSpace->value() > 0)
    s += QStringLiteral("HSPACE=") + QString::number(tHSpace->value()) + u' ';
  if (!tName->text().isEmpty())
    s += QStringLiteral("NAME=") + tName->text() + u' ';
  if (!tAlt->text().isEmpty())
    s += QStringLiteral("ALT=") + tAlt->text() + u' ';
  return s + u'>';
}

void TfrmJavaWiz::OKBtnClick() {
  // Text still being typed in a spin box counts as its value.
  for (QSpinBox *s : {tWidth, tHeight, tVSpace, tHSpace})
    s->interpretText();
  // The tag is read from the widgets before close() and inserted after it.
  const QString start = AppletStartText();
  close();
  // The end text goes to the host separately from the start text.
  Host().InsertTag(start, QStringLiteral("</APPLET>"));
}

void TfrmJavaWiz::CancelBtnClick() { close(); }

void RegisterJavaWiz(TQvHost &host) {
  // The window is created once; the bound action reshows the same instance, so fields keep what
  // the user last entered.
  auto *w = new TfrmJavaWiz(host);
  host.Bind(QStringLiteral("JavaWizard1"), [w] {
    w->show();
    w->raise();
    w->activateWindow();
  });
}
