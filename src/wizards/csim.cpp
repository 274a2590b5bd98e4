#include "csim.h"

#include "host.h"
#include "imageinfo.h"
#include "prompter.h"
#include "savefile.h"
#include "wizardart.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <cmath>

namespace {
const QString kTitle = QStringLiteral("Quorvane Client Side Image Map Wizard");
// Decoding limit: an 8000 x 8000 photo needs about 250 MB.
constexpr int kAllocationLimitMB = 512;

const char *const kReadMe[] = {
    "This is a tool for creating client side image maps for your web pages.  ",
    "",
    "Here are the basic steps.",
    "",
    "To use CSIM ...",
    "",
    "1.  Select an Image file to Map.",
    "",
    "2.  Create the hotspots on the image with the mouse.",
    "",
    "3.  Enter the URL information when prompted.",
    "",
    "4.  You can view the definitions, source or preview at anytime.",
    "",
    "5.  Then, save the map to either the clipboard or a file and insert it into your HTML ",
    "Document.",
    "",
    "... and you're done.",
};
const char *const kColumns[] = {"X1", "Y1", "X2", "Y2", "URL", "ALT"};
} // namespace

// --- the image view ----------------------------------------------------------

TCSIMImageView::TCSIMImageView(TfCSIM *owner) : QWidget(nullptr), m_owner(owner) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_placeholder = qv::WizardArt(QStringLiteral("zefbmp")).toImage();
}

QSize TCSIMImageView::shownSize() const {
  const QImage &img = m_image.isNull() ? m_placeholder : m_image;
  // At its own size in device pixels.
  const qreal dpr = devicePixelRatioF();
  return QSize(int(std::ceil(img.width() / dpr)), int(std::ceil(img.height() / dpr)));
}

QSize TCSIMImageView::sizeHint() const { return shownSize().expandedTo(QSize(1, 1)); }

void TCSIMImageView::SetImage(const QImage &image) {
  m_image = image;
  m_drag = m_pressed = false;
  resize(sizeHint());
  update();
}

void TCSIMImageView::SetCaption(const QString &caption) {
  m_caption = caption;
  update();
}

void TCSIMImageView::SetAreas(const QVector<QRect> &areas) {
  m_areas.clear();
  m_areas.reserve(areas.size());
  for (const QRect &a : areas)
    m_areas << a.normalized();
  update();
}

QPoint TCSIMImageView::ToImage(const QPointF &pos) const {
  const qreal dpr = devicePixelRatioF();
  return QPoint(int(std::floor(pos.x() * dpr)), int(std::floor(pos.y() * dpr)));
}

QRectF TCSIMImageView::toWidget(const QRect &r) const {
  const qreal dpr = devicePixelRatioF();
  return QRectF(r.left() / dpr, r.top() / dpr, r.width() / dpr, r.height() / dpr);
}

QRegion TCSIMImageView::outline(const QPoint &a, const QPoint &b) const {
  // Only the four sides of the band, with a margin for the pen.
  const QRect r = toWidget(QRect(a, b).normalized()).toAlignedRect().adjusted(-2, -2, 2, 2);
  QRegion region;
  region += QRect(r.left(), r.top(), r.width(), 5);
  region += QRect(r.left(), r.bottom() - 4, r.width(), 5);
  region += QRect(r.left(), r.top(), 5, r.height());
  region += QRect(r.right() - 4, r.top(), 5, r.height());
  return region;
}

void TCSIMImageView::paintEvent(QPaintEvent *e) {
  ++m_paints;
  QPainter p(this);
  const QRegion &region = e->region();
  const QRect clip = region.boundingRect();
  const qreal dpr = devicePixelRatioF();
  const QImage &img = m_image.isNull() ? m_placeholder : m_image;
  // Only the exposed parts of the picture: a band step exposes four thin strips.
  for (const QRect &part : region) {
    p.fillRect(part, palette().window());
    if (img.isNull())
      continue;
    const QRect source = QRect(int(part.left() * dpr), int(part.top() * dpr), int(std::ceil(part.width() * dpr)) + 1,
                               int(std::ceil(part.height() * dpr)) + 1)
                             .intersected(img.rect());
    if (!source.isEmpty())
      p.drawImage(toWidget(source), img, source);
  }
  if (m_image.isNull() && !m_caption.isEmpty()) {
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(0, 0), shownSize()).adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignBottom,
               m_caption);
  }
  // Dotted outlines, black dots over white so they show on any picture.
  // Only the parts of the sides inside the exposed box are drawn, dot by
  // dot, so a long outline costs nothing where it is not repainted.
  const QRect clipImage = QRect(int(clip.left() * dpr) - 3, int(clip.top() * dpr) - 3,
                                int(std::ceil(clip.width() * dpr)) + 6, int(std::ceil(clip.height() * dpr)) + 6);
  QVector<QPoint> dots;
  auto side = [&](int fixed, int from, int to, bool horizontal, int lo, int hi, int flo, int fhi) {
    if (fixed < flo || fixed > fhi)
      return;
    const int a = std::max(from, lo), b = std::min(to, hi);
    if (a > b)
      return;
    p.setPen(Qt::white);
    if (horizontal)
      p.drawLine(a, fixed, b, fixed);
    else
      p.drawLine(fixed, a, fixed, b);
    for (int v = a + ((a - from) & 1); v <= b; v += 2)
      dots << (horizontal ? QPoint(v, fixed) : QPoint(fixed, v));
  };
  auto drawBox = [&](const QRect &imageRect) {
    if (!imageRect.intersects(clipImage))
      return;
    const QRect r = toWidget(imageRect).toAlignedRect();
    side(r.top(), r.left(), r.right(), true, clip.left(), clip.right(), clip.top(), clip.bottom());
    side(r.bottom(), r.left(), r.right(), true, clip.left(), clip.right(), clip.top(), clip.bottom());
    side(r.left(), r.top(), r.bottom(), false, clip.top(), clip.bottom(), clip.left(), clip.right());
    side(r.right(), r.top(), r.bottom(), false, clip.top(), clip.bottom(), clip.left(), clip.right());
  };
  for (const QRect &a : std::as_const(m_areas))
    drawBox(a);
  if (m_drag)
    drawBox(QRect(m_start, m_end).normalized());
  p.setPen(Qt::black);
  p.drawPoints(dots.constData(), int(dots.size()));
}

void TCSIMImageView::mousePressEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton)
    return;
  m_start = m_end = ToImage(e->position());
  m_pressed = true;
}

void TCSIMImageView::mouseMoveEvent(QMouseEvent *e) {
  const QPoint pt = ToImage(e->position());
  m_owner->ShowHint(QString::number(pt.x()) + QStringLiteral(" : ") + QString::number(pt.y()));
  if (!(e->buttons() & Qt::LeftButton) || !m_pressed) {
    if (m_drag)
      update(outline(m_start, m_end));
    m_drag = false;
    return;
  }
  // Repaint only the old and the new band.
  QRegion dirty = m_drag ? outline(m_start, m_end) : QRegion();
  m_drag = true;
  m_end = pt;
  dirty += outline(m_start, m_end);
  update(dirty);
}

void TCSIMImageView::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton)
    return;
  const bool dragged = m_drag;
  // Releasing ends the drag: a click right after it adds nothing.
  m_drag = m_pressed = false;
  if (dragged) {
    update(outline(m_start, m_end));
    m_owner->AddRect(m_start.x(), m_start.y(), m_end.x(), m_end.y());
  }
}

// --- the window ----------------------------------------------------------------

TfCSIM::TfCSIM(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fCSIM"), QStringLiteral("CSIM Wizard")) {
  setWindowTitle(kTitle);
  HTMLOut.Filename = QStringLiteral("workfile.tmp");
  HTMLOut.Errors = THTMLErrorSet();

  MainMenu = new QMenuBar(this);
  QMenu *file = MainMenu->addMenu(QStringLiteral("&File"));
  QAction *open = file->addAction(QStringLiteral("&Open Image File ..."));
  open->setObjectName(QStringLiteral("OpenImage1"));
  QAction *save = file->addAction(QStringLiteral("&Save HTML to File ..."));
  save->setObjectName(QStringLiteral("SaveHTML1"));
  QAction *copy = file->addAction(QStringLiteral("Copy HTML to &Clipboard"));
  copy->setObjectName(QStringLiteral("CopyHTML1"));
  file->addSeparator();
  QAction *exit = file->addAction(QStringLiteral("E&xit"));
  exit->setObjectName(QStringLiteral("ExitItem1"));

  Notebook1 = new QTabWidget(this);

  // Image
  imgPic = new TCSIMImageView(this);
  imgPic->SetCaption(QStringLiteral("Open Image File to start"));
  scrPic = new QScrollArea;
  scrPic->setWidget(imgPic);
  scrPic->setWidgetResizable(false);
  scrPic->viewport()->setMouseTracking(true);
  scrPic->viewport()->installEventFilter(this);
  imgPic->resize(imgPic->sizeHint());
  Notebook1->addTab(scrPic, QStringLiteral("Image"));

  // URLs
  auto *urls = new QWidget;
  auto *project = new QGroupBox(QStringLiteral("Map Project Information"), urls);
  txtMapName = new QLineEdit(QStringLiteral("MapName"), project);
  txtMapName->setStatusTip(QStringLiteral("Enter the Internal HTML Name for this Map"));
  txtDefURL = new QLineEdit(QStringLiteral("NOHREF"), project);
  txtDefURL->setStatusTip(QStringLiteral("Specifies the Default URL for the Map"));
  btnNoHref = new QPushButton(QStringLiteral("None"), project);
  btnNoHref->setStatusTip(QStringLiteral("Click to set No Default URL"));
  auto *defRow = new QHBoxLayout;
  defRow->addWidget(txtDefURL, 1);
  defRow->addWidget(btnNoHref);
  auto *pl = new QFormLayout(project);
  pl->addRow(QStringLiteral("Map Name"), txtMapName);
  pl->addRow(QStringLiteral("Default URL"), defRow);
  auto *info = new QGroupBox(QStringLiteral("Image Information"), urls);
  pnlImgName = new QLabel(info);
  pnlImgSize = new QLabel(info);
  pnlImgColors = new QLabel(info);
  pnlImgName->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto *infol = new QVBoxLayout(info);
  for (QLabel *l : {pnlImgName, pnlImgSize, pnlImgColors})
    infol->addWidget(l);
  grdCoord = new QTableWidget(0, 6, urls);
  QStringList headers;
  for (const char *c : kColumns)
    headers << QString::fromLatin1(c);
  grdCoord->setHorizontalHeaderLabels(headers);
  grdCoord->setTabKeyNavigation(true);
  const int w = grdCoord->horizontalHeader()->defaultSectionSize();
  grdCoord->setColumnWidth(4, 2 * w);
  grdCoord->setColumnWidth(5, 2 * w);
  auto *ul = new QVBoxLayout(urls);
  auto *top = new QHBoxLayout;
  top->addWidget(project, 1);
  top->addWidget(info, 1);
  ul->addLayout(top);
  ul->addWidget(grdCoord, 1);
  Notebook1->addTab(urls, QStringLiteral("URLs"));

  // HTML
  auto *html = new QWidget;
  txtHTML = new QPlainTextEdit(html);
  txtHTML->setStatusTip(QStringLiteral("This is the HTML generated for the current Map"));
  txtHTML->setLineWrapMode(QPlainTextEdit::NoWrap);
  btnSaveHTMLFile = new QPushButton(QStringLiteral("Save HTML to File ..."), html);
  btnSaveHTMLFile->setStatusTip(QStringLiteral("Saves the HTML to a disk file"));
  btnSaveHTMLClip = new QPushButton(QStringLiteral("Save HTML to Clipboard"), html);
  btnSaveHTMLClip->setStatusTip(QStringLiteral("Copies the HTML to the Windows Clipboard"));
  auto *hb = new QHBoxLayout;
  hb->addWidget(btnSaveHTMLFile);
  hb->addWidget(btnSaveHTMLClip);
  hb->addStretch(1);
  auto *hl = new QVBoxLayout(html);
  hl->addWidget(txtHTML, 1);
  hl->addLayout(hb);
  Notebook1->addTab(html, QStringLiteral("HTML"));

  // Web Preview: the view is made when the page is first shown.
  pgPreview = new QWidget;
  new QVBoxLayout(pgPreview);
  pgPreview->layout()->setContentsMargins(0, 0, 0, 0);
  Notebook1->addTab(pgPreview, QStringLiteral("Web Preview"));

  // Read Me
  memReadMe = new QPlainTextEdit;
  memReadMe->setReadOnly(true);
  QStringList readMe;
  for (const char *l : kReadMe)
    readMe << QString::fromLatin1(l);
  memReadMe->setPlainText(readMe.join(u'\n'));
  Notebook1->addTab(memReadMe, QStringLiteral("Read Me"));

  StatusBar = new QStatusBar(this);
  StatusBar->setSizeGripEnabled(false);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(MainMenu);
  layout->addWidget(Notebook1, 1);
  layout->addWidget(StatusBar);

  connect(open, &QAction::triggered, this, [this] { Guarded([this] { OpenImageClick(); }); });
  connect(save, &QAction::triggered, this, [this] { Guarded([this] { btnSaveHTMLFileClick(); }); });
  connect(copy, &QAction::triggered, this, [this] { Guarded([this] { btnSaveHTMLClipClick(); }); });
  connect(exit, &QAction::triggered, this, [this] { ExitItemClick(); });
  connect(btnSaveHTMLFile, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveHTMLFileClick(); }); });
  connect(btnSaveHTMLClip, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveHTMLClipClick(); }); });
  connect(btnNoHref, &QPushButton::clicked, this, [this] { btnNoHrefClick(); });
  connect(Notebook1, &QTabWidget::currentChanged, this, [this](int i) { Guarded([this, i] { TabSet1Click(i); }); });
  connect(grdCoord, &QTableWidget::cellChanged, this, [this] {
    if (!m_filling)
      areasChanged();
  });
  auto *help = new QShortcut(QKeySequence::HelpContents, this);
  connect(help, &QShortcut::activated, this, [this] { Host().ShowHelp(QStringLiteral("topic17.html")); });
  resize(720, 560);
}

QString TfCSIM::title() const { return kTitle; }

bool TfCSIM::eventFilter(QObject *watched, QEvent *e) {
  // The mouse over the page but outside the picture: nothing to report.
  if (watched == scrPic->viewport() && e->type() == QEvent::MouseMove)
    StatusBar->clearMessage();
  return TQvToolWindow::eventFilter(watched, e);
}

bool TfCSIM::event(QEvent *e) {
  // The hint of the control under the mouse goes to this window's status bar.
  if (e->type() == QEvent::StatusTip) {
    StatusBar->showMessage(static_cast<QStatusTipEvent *>(e)->tip());
    return true;
  }
  return TQvToolWindow::event(e);
}

void TfCSIM::ShowHint(const QString &text) { StatusBar->showMessage(text); }

void TfCSIM::OpenImageClick() {
  const QStringList files = qv::prompter().openFiles(
      this, QStringLiteral("Open File"), QString(),
      QStringLiteral("All Media (*.BMP *.CMS *.GIF *.JPG *.PCX *.PNG *.RTF *.SCM *.TIF *.WAV *.MID *.RMI *.AVI "
                     "*.MOV);;BMP (*.BMP);;CMS (*.CMS);;GIF (*.GIF);;JPG (*.JPG);;PCX (*.PCX);;PNG (*.PNG);;SCM "
                     "(*.SCM);;TIF (*.TIF)"),
      false);
  if (!files.isEmpty())
    OpenImage(files.first());
}

bool TfCSIM::OpenImage(const QString &path) {
  auto refuse = [&](const QString &reason) {
    qv::prompter().error(this, kTitle,
                         QStringLiteral("Cannot open \"") + path + QStringLiteral("\": ") +
                             (reason.isEmpty() ? QStringLiteral("not an image this program can read") : reason));
    return false;
  };
  const qv::ImageInfo info = qv::ReadImageInfo(path);
  if (!info.ok)
    return refuse(info.error);
  // Decoded here at full size (the preview call scales); same allocation limit.
  QImageReader reader(path);
  reader.setAllocationLimit(kAllocationLimitMB);
  const QImage image = reader.read();
  if (image.isNull())
    return refuse(reader.errorString());
  m_imageFile = path; // as chosen: names keep their case
  imgPic->SetCaption(QString());
  imgPic->SetImage(image);
  pnlImgName->setText(QStringLiteral("Image Filename : ") + path);
  pnlImgSize->setText(QStringLiteral("Image Size : ") + QString::number(info.width) + QStringLiteral(" x ") +
                      QString::number(info.height) + QStringLiteral(" - ") + QString::number(info.fileSize) +
                      QStringLiteral(" Bytes"));
  pnlImgColors->setText(QStringLiteral("No of Colors : ") + QString::number(info.colors));
  return true;
}

void TfCSIM::AddRect(int x1, int y1, int x2, int y2) {
  QString url = QStringLiteral("http://");
  if (!qv::prompter().input(this, QStringLiteral("URL to Trigger"),
                            QStringLiteral("Enter the URL that will be opened\nwhen this area is selected."), url))
    return;
  ++m_count;
  if (x2 < x1)
    std::swap(x1, x2);
  if (y2 < y1)
    std::swap(y1, y2);
  x1 = std::max(x1, 1);
  y1 = std::max(y1, 1);
  m_filling = true;
  grdCoord->setRowCount(m_count);
  const QStringList cells = {QString::number(x1), QString::number(y1), QString::number(x2), QString::number(y2), url,
                             url};
  for (int c = 0; c < 6; ++c)
    grdCoord->setItem(m_count - 1, c, new QTableWidgetItem(cells[c]));
  m_filling = false;
  areasChanged();
}

QVector<QRect> TfCSIM::ValidAreas(QStringList *bad) const {
  QVector<QRect> areas;
  areas.reserve(m_count);
  for (int r = 0; r < m_count; ++r) {
    int v[4];
    bool ok = true;
    for (int c = 0; c < 4; ++c) {
      const QTableWidgetItem *item = grdCoord->item(r, c);
      bool cellOk = false;
      v[c] = item ? item->text().trimmed().toInt(&cellOk) : 0;
      if (!cellOk) {
        ok = false;
        if (bad)
          *bad << QStringLiteral("row %1, column %2").arg(r + 1).arg(QString::fromLatin1(kColumns[c]));
      }
    }
    if (ok)
      areas << QRect(QPoint(v[0], v[1]), QPoint(v[2], v[3]));
    else
      areas << QRect(); // keeps the row numbering; drawn and written by nobody
  }
  return areas;
}

void TfCSIM::areasChanged() {
  QVector<QRect> areas;
  for (const QRect &r : ValidAreas())
    if (!r.isNull())
      areas << r;
  imgPic->SetAreas(areas);
}

void TfCSIM::RefreshHTML() {
  const QString m = txtMapName->text();
  QStringList lines;
  lines << QStringLiteral("<IMG SRC=\"") + m_imageFile + QStringLiteral("\" USEMAP=\"#") + m +
               QStringLiteral("\" ALT=\"") + m + QStringLiteral("\">")
        << QString() << QStringLiteral("<MAP NAME=\"") + m + QStringLiteral("\">");
  QStringList bad;
  const QVector<QRect> areas = ValidAreas(&bad);
  for (int r = 0; r < areas.size(); ++r) {
    const QRect &a = areas[r];
    if (a.isNull())
      continue;
    auto cell = [&](int c) {
      const QTableWidgetItem *item = grdCoord->item(r, c);
      return item ? item->text() : QString();
    };
    lines << HTMLOut.Area(asRect, {a.left(), a.top(), a.right(), a.bottom()}, cell(4), cell(5));
  }
  const QString def = txtDefURL->text();
  lines << (def.toUpper() == QLatin1String("NOHREF")
                ? QStringLiteral("<AREA SHAPE=DEFAULT NOHREF>")
                : QStringLiteral("<AREA SHAPE=DEFAULT HREF=\"") + def + QStringLiteral("\">"))
        << QStringLiteral("</MAP>");
  txtHTML->setPlainText(lines.join(u'\n'));
  memHTML = QStringList{QStringLiteral("<H1>Preview of Client Side Map</H1>"), QStringLiteral("<HR>"),
                        QStringLiteral("<P>"), QString()} +
            lines +
            QStringList{QString(), QStringLiteral("<P><HR><P>"),
                        QStringLiteral("Created by the Quorvane Pro Client Side Image Map Tool")};
  m_generated = true;
  if (!bad.isEmpty())
    qv::prompter().error(this, kTitle,
                         QStringLiteral("These cells do not hold a whole number, so their areas are left out:\n") +
                             bad.join(u'\n'));
}

void TfCSIM::Showpreview() {
  RefreshHTML();
  if (!HTMLViewer) {
    HTMLViewer = new QWebEngineView(pgPreview);
    QWebEngineSettings *settings = HTMLViewer->settings();
    settings->setFontFamily(QWebEngineSettings::StandardFont, QStringLiteral("Times New Roman"));
    settings->setFontFamily(QWebEngineSettings::SerifFont, QStringLiteral("Times New Roman"));
    settings->setFontFamily(QWebEngineSettings::FixedFont, QStringLiteral("Courier New"));
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    pgPreview->layout()->addWidget(HTMLViewer);
    connect(HTMLViewer->page(), &QWebEnginePage::linkHovered, this, [this](const QString &url) { ShowHint(url); });
  }
  // Based at the root, so absolute image paths resolve.
  HTMLViewer->setHtml(memHTML.join(u'\n'), QUrl(QStringLiteral("file:///")));
}

void TfCSIM::TabSet1Click(int index) {
  if (index == pgWebPreview)
    Showpreview();
  else if (index == pgHTML)
    RefreshHTML();
}

void TfCSIM::btnNoHrefClick() { txtDefURL->setText(QStringLiteral("NOHREF")); }

void TfCSIM::btnSaveHTMLFileClick() {
  if (!m_generated)
    RefreshHTML();
  QString path = qv::prompter().saveFile(this, QStringLiteral("Save Map HTML"), QString(),
                                         QStringLiteral("HTML Files (*.htm);;Text File (*.txt);;All Files (*)"));
  if (path.isEmpty())
    return;
  // No extension (a leading dot does not start one): the page gets ".htm".
  if (QFileInfo(path).fileName().lastIndexOf(u'.') <= 0)
    path += QStringLiteral(".htm");
  QString text = txtHTML->toPlainText();
  if (!text.isEmpty() && !text.endsWith(u'\n'))
    text += u'\n';
  try {
    qv::SaveFile::writeFile(path, text.toUtf8());
  } catch (const std::exception &e) {
    qv::prompter().error(this, kTitle, qv::errorMessage(e));
  }
}

void TfCSIM::btnSaveHTMLClipClick() {
  if (!m_generated)
    RefreshHTML();
  QApplication::clipboard()->setText(txtHTML->toPlainText());
  qv::prompter().info(this, kTitle,
                      QStringLiteral("The HTML Source has been saved to the Windows Clipboard\n\nYou can now Paste "
                                     "it into your HTML document."));
}

void TfCSIM::ExitItemClick() { close(); }

void RegisterCSIM(TQvHost &host) {
  auto *w = new TfCSIM(host);
  host.Bind(QStringLiteral("ClientSideImageMapWizard1"), [w] {
    w->show();
    w->raise();
    w->activateWindow();
  });
}
