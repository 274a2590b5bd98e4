/*
 * Builds the image browser tool window and turns its file dialog filter into Qt's form. Browse
 * asks for one file and hands it to ShowImage, which reads the figures of the image, sizes the
 * preview label to fit the square box in proportion and copies width and height into the spin
 * boxes. OK assembles the start of an IMG element from the name and the spin boxes and gives it,
 * with the closing "\">", to the host's InsertTag; Close hides the window, which the base class
 * treats as a close that stores the placement.
 */
#include "imagebrowser.h"

#include "busycursor.h"
#include "host.h"
#include "imageinfo.h"
#include "prompter.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString kMediaFilter = QStringLiteral(
    "All "
    "Media|*.BMP;*.CMS;*.GIF;*.JPG;*.PCX;*.PNG;*.RTF;*.SCM;*.TIF;*.WAV;*.MID;*.RMI;*.AVI;*.MOV;|BMP|*.BMP|CMS|*.CMS|"
    "GIF|*.GIF|JPG|*.JPG|PCX|*.PCX|PNG|*.PNG|SCM|*.SCM|TIF|*.TIF|Wav|*.WAV|Mid|*.MID|RMI|*.RMI|AVI|*.AVI|Mov|*.MOV");
const QString kNA = QStringLiteral("N/A");
} // namespace

namespace qv {

QString QtFileFilter(const QString &pairs) {
  const QStringList parts = pairs.split(u'|');
  QStringList filters;
  // Parts go in description and pattern pairs; a description left without patterns at the end is
  // ignored.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    // Empty patterns, as after the last ";" of kMediaFilter, are skipped: "All Media|*.BMP;*.MOV;"
    // becomes "All Media (*.BMP *.bmp *.MOV *.mov)".
    for (const QString &p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      const QString pattern = p.trimmed();
      // A match-all pattern is kept once as "*", without case variants.
      if (pattern == QLatin1String("*.*")) {
        patterns << QStringLiteral("*");
        continue;
      }
      // Both cases are added unless already there, so a pattern without letters appears once.
      for (const QString &v : {pattern.toUpper(), pattern.toLower()})
        if (!patterns.contains(v))
          patterns << v;
    }
    // A pair whose patterns were all empty adds no filter; Qt separates filters with ";;".
    if (!patterns.isEmpty())
      filters << parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return filters.join(QStringLiteral(";;"));
}

} // namespace qv

TfImageBrowser::TfImageBrowser(TQvHost &host)
    : TQvToolWindow(host, QStringLiteral("fImageBrowser"), QStringLiteral("Image Browser")) {
  setWindowTitle(QStringLiteral("Image Browser"));
  auto *layout = new QVBoxLayout(this);

  auto *paste = new QGroupBox(QStringLiteral("Paste Image Name as ..."), this);
  auto *pl = new QGridLayout(paste);
  txtImageName = new QLineEdit(QStringLiteral("Image Name"), paste);
  txtImageName->setObjectName(QStringLiteral("txtImageName"));
  btnBrowse = new QPushButton(QStringLiteral("&Browse ..."), paste);
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  btnUpper = new QPushButton(QStringLiteral("&Upper Case"), paste);
  btnUpper->setObjectName(QStringLiteral("btnUpper"));
  btnLower = new QPushButton(QStringLiteral("&Lower Case"), paste);
  btnLower->setObjectName(QStringLiteral("btnLower"));
  auto spin = [paste](const QString &name, const QString &hint, int max, int value) {
    auto *s = new QSpinBox(paste);
    s->setObjectName(name);
    s->setToolTip(hint);
    s->setRange(0, max);
    s->setValue(value);
    return s;
  };
  spnBorder = spin(QStringLiteral("spnBorder"), QStringLiteral("Set Border Size"), 50, 1);
  // Zero leaves WIDTH or HEIGHT out of the inserted tag; ShowImage fills them from the image.
  oW = spin(QStringLiteral("oW"), QStringLiteral("Set Width (leave at 0 to exclude)"), 99999999, 0);
  oH = spin(QStringLiteral("oH"), QStringLiteral("Set Height (leave at 0 to exclude)"), 99999999, 0);
  chkslash = new QCheckBox(QStringLiteral("Change \"\\\" to \"/\""), paste);
  chkslash->setObjectName(QStringLiteral("chkslash"));
  chkslash->setChecked(true);
  pl->addWidget(txtImageName, 0, 0, 1, 3);
  pl->addWidget(btnBrowse, 0, 3);
  pl->addWidget(btnUpper, 1, 2);
  pl->addWidget(btnLower, 1, 3);
  pl->addWidget(new QLabel(QStringLiteral("Border Size"), paste), 2, 0);
  pl->addWidget(spnBorder, 2, 1);
  pl->addWidget(new QLabel(QStringLiteral("Width"), paste), 3, 0);
  pl->addWidget(oW, 3, 1);
  pl->addWidget(new QLabel(QStringLiteral("Height"), paste), 3, 2);
  pl->addWidget(oH, 3, 3);
  pl->addWidget(chkslash, 4, 0, 1, 4);
  layout->addWidget(paste);

  auto *infoBox = new QGroupBox(QStringLiteral("Image Information"), this);
  auto *il = new QHBoxLayout(infoBox);
  auto *form = new QFormLayout;
  auto field = [infoBox, form](const QString &name, const QString &label) {
    auto *e = new QLineEdit(kNA, infoBox);
    e->setObjectName(name);
    e->setReadOnly(true);
    form->addRow(label, e);
    return e;
  };
  Edit1 = field(QStringLiteral("Edit1"), QStringLiteral("Width"));
  Edit2 = field(QStringLiteral("Edit2"), QStringLiteral("Height"));
  Edit3 = field(QStringLiteral("Edit3"), QStringLiteral("Bits per Pixel"));
  Edit4 = field(QStringLiteral("Edit4"), QStringLiteral("Planes"));
  Edit5 = field(QStringLiteral("Edit5"), QStringLiteral("Num of Colors"));
  Edit6 = field(QStringLiteral("Edit6"), QStringLiteral("File Type"));
  Edit7 = field(QStringLiteral("Edit7"), QStringLiteral("Compression"));
  Edit8 = field(QStringLiteral("Edit8"), QStringLiteral("Size"));
  il->addLayout(form, 1);
  // The preview area is square; the image inside it keeps its proportions.
  auto *area = new QWidget(infoBox);
  // The label is a child of this area, outside any layout, so its size is set by hand and its
  // scaled contents stretch the preview to that size.
  area->setFixedSize(m_box, m_box);
  area->setAutoFillBackground(true);
  area->setBackgroundRole(QPalette::Button);
  PImage = new QLabel(area);
  PImage->setObjectName(QStringLiteral("PImage"));
  PImage->setScaledContents(true);
  PImage->setGeometry(0, 0, m_box, m_box);
  il->addWidget(area, 0, Qt::AlignTop);
  layout->addWidget(infoBox);

  auto *buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("&OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("&Close"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  HelpBtn = new QPushButton(QStringLiteral("&Help"), this);
  HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
  buttons->addStretch(1);
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBtn);
  layout->addLayout(buttons);

  connect(btnBrowse, &QPushButton::clicked, this, [this] { Guarded([this] { btnBrowseClick(); }); });
  connect(btnUpper, &QPushButton::clicked, this, [this] { txtImageName->setText(txtImageName->text().toUpper()); });
  connect(btnLower, &QPushButton::clicked, this, [this] { txtImageName->setText(txtImageName->text().toLower()); });
  connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded([this] { OKBtnClick(); }); });
  // Closing only hides the window; the base class stores its placement on that hide.
  connect(CancelBtn, &QPushButton::clicked, this, &QWidget::close);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { Host().ShowHelp(QStringLiteral("quorvane.html")); });
  SetKeepOnTop(true);
}

void TfImageBrowser::btnBrowseClick() {
  const QStringList files =
      qv::prompter().openFiles(this, QStringLiteral("Open File"), QString(), qv::QtFileFilter(kMediaFilter), false);
  if (files.isEmpty())
    return;
  ShowImage(files.first());
}

void TfImageBrowser::ShowImage(const QString &path) {
  qv::BusyCursor busy;
  // The path keeps its case: on Linux another case names another file.
  txtImageName->setText(path);
  // The label goes back to the full box first, so an unreadable file leaves it square and empty.
  PImage->setGeometry(0, 0, m_box, m_box);
  const qv::ImageInfo info = qv::ReadImageInfo(path);
  QLineEdit *fields[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8};
  // On failure the figures are cleared, not reset to N/A, and the spin boxes keep their earlier
  // values.
  if (!info.ok) {
    for (QLineEdit *e : fields)
      e->clear();
    PImage->clear();
    return;
  }
  const int w = info.width, h = info.height;
  int pw = m_box, ph = m_box;
  // The longer side fills the box and the other is scaled: 300 by 150 gives 150 by 75, 200 by 400
  // gives 75 by 150, and a square image fills the box.
  if (w < h)
    pw = int(std::lround(double(w) / h * m_box));
  else
    ph = int(std::lround(double(h) / w * m_box));
  // A very thin image can round to 0 (1 by 1000 gives lround(0.15) = 0), so each side is at least
  // 1.
  PImage->setGeometry(0, 0, std::max(pw, 1), std::max(ph, 1));
  const QString values[] = {QString::number(w),
                            QString::number(h),
                            QString::number(info.bitsPerPixel),
                            QString::number(info.planes),
                            QString::number(info.colors),
                            info.fileType,
                            info.compression,
                            QString::number(info.fileSize)};
  // values lists the figures in the order of fields, Edit1 to Edit8.
  for (int i = 0; i < 8; ++i)
    fields[i]->setText(values[i]);
  // Sizes above the spin boxes' maximum are capped there.
  oW->setValue(int(std::min<qint64>(w, oW->maximum())));
  oH->setValue(int(std::min<qint64>(h, oH->maximum())));
  // The preview is asked for at the label's size.
  const QImage preview = qv::ReadImagePreview(path, QSize(std::max(pw, 1), std::max(ph, 1)));
  if (preview.isNull())
    PImage->clear();
  else
    PImage->setPixmap(QPixmap::fromImage(preview));
}

void TfImageBrowser::OKBtnClick() {
  if (!Host().ActiveEditor())
    return;
  QString name = txtImageName->text();
  // Backslashes become forward slashes only while the box is checked.
  if (chkslash->isChecked())
    name.replace(u'\\', u'/');
  // Each attribute carries its own blanks, so a zero width or height adds nothing: name a.gif,
  // border 1 and both at 0 give <IMG SRC="a.gif" BORDER=1 ALT=", and the end "\">" closes the ALT
  // value and the element.
  const QString width = oW->value() > 0 ? QStringLiteral(" WIDTH=") + QString::number(oW->value()) + u' ' : QString();
  const QString height = oH->value() > 0 ? QStringLiteral(" HEIGHT=") + QString::number(oH->value()) + u' ' : QString();
  const QString start = QStringLiteral("<IMG SRC=\"") + name + QStringLiteral("\" BORDER=") +
                        QString::number(spnBorder->value()) + width + height + QStringLiteral(" ALT=\"");
  Host().InsertTag(start, QStringLiteral("\">"));
}

void RegisterImageBrowser(TQvHost &host) {
  // One window serves the whole run; the bound command shows it, brings it forward and gives it
  // the focus, and showing it restores the stored placement.
  auto *w = new TfImageBrowser(host);
  host.Bind(QStringLiteral("ImageWizard1"), [w] {
    w->show();
    w->raise();
    w->activateWindow();
  });
}
