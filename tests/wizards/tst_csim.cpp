// The client-side image map editor: drags with the mouse on generated
// pictures, the HTML and preview texts, saving, copying, the information
// panels, bad image files and one real preview render.
#include "csim.h"
#include "fakehost.h"
#include "imageinfo.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <sys/stat.h>

namespace {
QString writeImage(const QString &path, const QImage &img, int quality = -1) {
  QImageWriter w(path);
  if (quality >= 0)
    w.setQuality(quality);
  return w.write(img) ? path : QString();
}

QImage rgbImage(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(QColor(40, 120, 200));
  return img;
}

QImage indexedImage(int w, int h, int colours) {
  QImage img(w, h, QImage::Format_Indexed8);
  QVector<QRgb> table;
  for (int i = 0; i < colours; ++i)
    table << qRgb(i * 15, 255 - i * 15, 128);
  img.setColorTable(table);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, uint((x / 8 + y / 8) % colours));
  return img;
}

quint32 crc32(const QByteArray &data) {
  quint32 c = 0xFFFFFFFFu;
  for (char ch : data) {
    c ^= quint8(ch);
    for (int k = 0; k < 8; ++k)
      c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

// A PNG whose header claims width x height (its pixels do not follow).
QByteArray pngHeader(quint32 width, quint32 height) {
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray ihdr("IHDR");
  for (quint32 v : {width, height})
    for (int s = 24; s >= 0; s -= 8)
      ihdr += char((v >> s) & 0xFF);
  ihdr += QByteArray("\x08\x02\x00\x00\x00", 5);
  png += QByteArray("\x00\x00\x00\x0d", 4) + ihdr;
  const quint32 crc = crc32(ihdr);
  for (int s = 24; s >= 0; s -= 8)
    png += char((crc >> s) & 0xFF);
  return png;
}

void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

void sendMove(QWidget *w, const QPoint &pos, Qt::MouseButtons buttons) {
  QMouseEvent e(QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, buttons,
                Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

QStringList rowCells(QTableWidget *g, int row) {
  QStringList cells;
  for (int c = 0; c < 6; ++c)
    cells << (g->item(row, c) ? g->item(row, c)->text() : QString());
  return cells;
}
} // namespace

class TestCSIM : public QObject {
  Q_OBJECT
  QTemporaryDir dir;
  FakeHost *host = nullptr;
  TfCSIM *w = nullptr;
  QString rgbPath, indexedPath;

  // Press at a, move through the points, release at the last one.
  void drag(const QPoint &a, const QList<QPoint> &moves) {
    QTest::mousePress(w->imgPic, Qt::LeftButton, {}, a);
    for (const QPoint &p : moves)
      sendMove(w->imgPic, p, Qt::LeftButton);
    QTest::mouseRelease(w->imgPic, Qt::LeftButton, {}, moves.isEmpty() ? a : moves.last());
  }
  void setCell(int row, int col, const QString &text) { w->grdCoord->item(row, col)->setText(text); }

private slots:
  void initTestCase() {
    rgbPath = writeImage(dir.path() + QStringLiteral("/Pics/Photo.PNG"), rgbImage(200, 150));
    if (rgbPath.isEmpty()) {
      QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/Pics")));
      rgbPath = writeImage(dir.path() + QStringLiteral("/Pics/Photo.PNG"), rgbImage(200, 150));
    }
    indexedPath = writeImage(dir.path() + QStringLiteral("/Pics/Sixteen.png"), indexedImage(64, 48, 16));
    QVERIFY(!rgbPath.isEmpty() && !indexedPath.isEmpty());
  }
  void init() {
    host = new FakeHost;
    RegisterCSIM(*host);
    w = host->main->findChild<TfCSIM *>();
    QVERIFY(w);
    QVERIFY(host->Trigger(QStringLiteral("ClientSideImageMapWizard1")));
    QVERIFY(QTest::qWaitForWindowExposed(w));
  }
  void cleanup() {
    delete host;
    QApplication::clipboard()->clear();
  }

  void startsWithPlaceholderAndPages() {
    QCOMPARE(w->windowTitle(), QStringLiteral("Quorvane Client Side Image Map Wizard"));
    QCOMPARE(w->imgPic->Caption(), QStringLiteral("Open Image File to start"));
    QVERIFY(w->imgPic->Image().isNull());
    QVERIFY(w->imgPic->width() > 1); // the placeholder drawing is shown
    const QStringList pages = {"Image", "URLs", "HTML", "Web Preview", "Read Me"};
    QCOMPARE(w->Notebook1->count(), 5);
    for (int i = 0; i < 5; ++i)
      QCOMPARE(w->Notebook1->tabText(i), pages[i]);
    QStringList menu;
    for (QAction *a : w->MainMenu->actions().first()->menu()->actions())
      menu << a->text();
    QCOMPARE(menu, QStringList({"&Open Image File ...", "&Save HTML to File ...", "Copy HTML to &Clipboard", "",
                                "E&xit"}));
    QCOMPARE(w->grdCoord->columnCount(), 6);
    QCOMPARE(w->grdCoord->horizontalHeaderItem(4)->text(), QStringLiteral("URL"));
    QCOMPARE(w->grdCoord->columnWidth(5), 2 * w->grdCoord->horizontalHeader()->defaultSectionSize());
    const QStringList readMe = w->memReadMe->toPlainText().split(u'\n');
    QCOMPARE(readMe.size(), 18);
    QCOMPARE(readMe.first(), QStringLiteral("This is a tool for creating client side image maps for your web pages.  "));
    QCOMPARE(readMe.last(), QStringLiteral("... and you're done."));
    QCOMPARE(w->HTMLOut.Filename, QStringLiteral("workfile.tmp"));
    QVERIFY(w->HTMLOut.Errors.isEmpty());
    QVERIFY(!w->HTMLViewer);
    // Exit hides the window.
    w->MainMenu->actions().first()->menu()->actions().last()->trigger();
    QVERIFY(!w->isVisible());
  }

  void infoPanels() {
    ScriptedPrompter prompter;
    prompter.answers.enqueue(QStringList{rgbPath});
    w->findChild<QAction *>(QStringLiteral("OpenImage1"))->trigger();
    QCOMPARE(prompter.shown.first().title, QStringLiteral("Open File"));
    QCOMPARE(w->ImageFileName(), rgbPath);
    QCOMPARE(w->imgPic->Image().size(), QSize(200, 150));
    QCOMPARE(w->imgPic->Caption(), QString());
    QCOMPARE(w->pnlImgName->text(), QStringLiteral("Image Filename : ") + rgbPath); // case kept
    QCOMPARE(w->pnlImgSize->text(),
             QStringLiteral("Image Size : 200 x 150 - ") + QString::number(QFileInfo(rgbPath).size()) +
                 QStringLiteral(" Bytes"));
    QCOMPARE(w->pnlImgColors->text(), QStringLiteral("No of Colors : 16777216"));
    // An indexed picture: its figures come from the image-information layer.
    QVERIFY(w->OpenImage(indexedPath));
    QCOMPARE(w->pnlImgSize->text().left(20), QStringLiteral("Image Size : 64 x 48"));
    QCOMPARE(w->pnlImgColors->text(),
             QStringLiteral("No of Colors : ") + QString::number(qv::ReadImageInfo(indexedPath).colors));
  }

  void drags_data() {
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QStringList>("row"); // empty: no area added
    QTest::newRow("forward") << QPoint(10, 20) << QList<QPoint>{{60, 40}, {110, 70}} << QVariant("a.htm")
                             << QStringList{"10", "20", "110", "70", "a.htm", "a.htm"};
    QTest::newRow("reversed") << QPoint(110, 70) << QList<QPoint>{{50, 50}, {10, 20}} << QVariant("http://")
                              << QStringList{"10", "20", "110", "70", "http://", "http://"};
    QTest::newRow("off the top left") << QPoint(50, 40) << QList<QPoint>{{-10, -5}} << QVariant("b")
                                      << QStringList{"1", "1", "50", "40", "b", "b"};
    QTest::newRow("off the bottom right") << QPoint(150, 100) << QList<QPoint>{{250, 170}} << QVariant("c")
                                          << QStringList{"150", "100", "250", "170", "c", "c"};
    QTest::newRow("quotes in the answer") << QPoint(5, 5) << QList<QPoint>{{9, 9}} << QVariant("x\"y'z")
                                          << QStringList{"5", "5", "9", "9", "x\"y'z", "x\"y'z"};
    QTest::newRow("cancelled") << QPoint(10, 10) << QList<QPoint>{{40, 40}} << QVariant() << QStringList{};
    QTest::newRow("click only") << QPoint(10, 10) << QList<QPoint>{} << QVariant("never") << QStringList{};
  }
  void drags() {
    QFETCH(QPoint, press);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QVariant, answer);
    QFETCH(QStringList, row);
    QVERIFY(w->OpenImage(rgbPath));
    ScriptedPrompter prompter;
    prompter.answers.enqueue(answer);
    sendMove(w->imgPic, QPoint(3, 4), Qt::NoButton); // the mouse arrives with no button held
    QCOMPARE(w->StatusBar->currentMessage(), QStringLiteral("3 : 4"));
    drag(press, moves);
    if (row.isEmpty()) {
      QCOMPARE(w->AreaCount(), 0);
      QCOMPARE(w->grdCoord->rowCount(), 0);
      QCOMPARE(prompter.shown.size(), moves.isEmpty() ? 0 : 1);
      return;
    }
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown.first().title, QStringLiteral("URL to Trigger"));
    QCOMPARE(w->AreaCount(), 1);
    QCOMPARE(rowCells(w->grdCoord, 0), row);
    QVERIFY(!w->imgPic->Dragging());
    // A click right after the drag adds nothing.
    QTest::mouseClick(w->imgPic, Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(w->AreaCount(), 1);
    QCOMPARE(prompter.shown.size(), 1);
  }

  void bandRepaintsOnlyItsOutline() {
    QVERIFY(w->OpenImage(rgbPath));
    QTest::mousePress(w->imgPic, Qt::LeftButton, {}, QPoint(20, 20));
    sendMove(w->imgPic, QPoint(120, 90), Qt::LeftButton);
    QVERIFY(w->imgPic->Dragging());
    QCOMPARE(w->imgPic->BandEnd(), QPoint(120, 90));
    QCOMPARE(w->StatusBar->currentMessage(), QStringLiteral("120 : 90"));
    // The painted band is dotted over the picture; the middle is untouched.
    const QImage shot = w->imgPic->grab().toImage();
    QCOMPARE(shot.pixelColor(70, 55), QColor(40, 120, 200));
    bool marked = false;
    for (int x = 20; x <= 120 && !marked; ++x)
      marked = shot.pixelColor(x, 20) != QColor(40, 120, 200);
    QVERIFY(marked);
    ScriptedPrompter prompter; // cancels the link question
    QTest::mouseRelease(w->imgPic, Qt::LeftButton, {}, QPoint(120, 90));
    QCOMPARE(w->AreaCount(), 0);
  }

  void html() {
    ScriptedPrompter prompter;
    QVERIFY(w->OpenImage(rgbPath));
    // No areas.
    w->Notebook1->setCurrentIndex(TfCSIM::pgHTML);
    const QString img = QStringLiteral("<IMG SRC=\"") + rgbPath + QStringLiteral("\" USEMAP=\"#MapName\" ALT=\"MapName\">");
    QCOMPARE(w->txtHTML->toPlainText().split(u'\n'),
             QStringList({img, "", "<MAP NAME=\"MapName\">", "<AREA SHAPE=DEFAULT NOHREF>", "</MAP>"}));
    w->Notebook1->setCurrentIndex(TfCSIM::pgImage);

    for (const char *url : {"a.htm", "b.htm", "c.htm", "d.htm", "e.htm"})
      prompter.answers.enqueue(QString::fromLatin1(url));
    drag({10, 20}, {{110, 70}});
    drag({0, 1}, {{30, 30}}); // (0, 0) would mean the centre to QTest
    drag({40, 40}, {{50, 50}});
    drag({60, 60}, {{70, 70}});
    drag({80, 80}, {{90, 90}});
    QCOMPARE(w->AreaCount(), 5);
    setCell(1, 4, QString()); // emptied URL: nohref
    setCell(1, 5, QString()); // emptied ALT: no alt
    setCell(2, 0, QStringLiteral("-5"));
    setCell(3, 2, QStringLiteral("1e3"));
    setCell(4, 3, QStringLiteral("12345678901234567890"));
    w->txtMapName->setText(QStringLiteral("Nav"));
    w->txtDefURL->setText(QStringLiteral("NoHref"));
    prompter.shown.clear();
    w->Notebook1->setCurrentIndex(TfCSIM::pgHTML);
    const QStringList expected = {
        "<IMG SRC=\"" + rgbPath + "\" USEMAP=\"#Nav\" ALT=\"Nav\">",
        "",
        "<MAP NAME=\"Nav\">",
        "<area shape=rect coords=\"10,20,110,70\" href=\"a.htm\" alt=\"a.htm\">",
        "<area shape=rect coords=\"1,1,30,30\" nohref>",
        "<area shape=rect coords=\"-5,40,50,50\" href=\"c.htm\" alt=\"c.htm\">",
        "<AREA SHAPE=DEFAULT NOHREF>",
        "</MAP>",
    };
    QCOMPARE(w->txtHTML->toPlainText().split(u'\n'), expected);
    // The cells that are no whole numbers are named.
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.lastText().contains(QStringLiteral("row 4, column X2")));
    QVERIFY(prompter.lastText().contains(QStringLiteral("row 5, column Y2")));
    QVERIFY(!prompter.lastText().contains(QStringLiteral("row 3")));
    // They are left out of the drawing too.
    QCOMPARE(w->ValidAreas().count(QRect()), 2);

    // The preview page wraps the same lines.
    QCOMPARE(w->memHTML, QStringList({"<H1>Preview of Client Side Map</H1>", "<HR>", "<P>", ""}) + expected +
                             QStringList({"", "<P><HR><P>", "Created by the Quorvane Pro Client Side Image Map Tool"}));

    // A default link as typed; None sets it back.
    w->txtDefURL->setText(QStringLiteral("Home.htm"));
    w->RefreshHTML();
    QVERIFY(w->txtHTML->toPlainText().contains(QStringLiteral("<AREA SHAPE=DEFAULT HREF=\"Home.htm\">\n</MAP>")));
    QTest::mouseClick(w->btnNoHref, Qt::LeftButton);
    QCOMPARE(w->txtDefURL->text(), QStringLiteral("NOHREF"));
    // Another image keeps the areas.
    QVERIFY(w->OpenImage(indexedPath));
    QCOMPARE(w->AreaCount(), 5);
  }

  void saveAndCopy() {
    ScriptedPrompter prompter;
    QVERIFY(w->OpenImage(rgbPath));
    prompter.answers.enqueue(QStringLiteral("a.htm"));
    drag({10, 20}, {{110, 70}});
    // Never generated: Save generates first and adds ".htm".
    const QString target = dir.path() + QStringLiteral("/Map");
    prompter.answers.enqueue(target);
    QTest::mouseClick(w->btnSaveHTMLFile, Qt::LeftButton);
    QCOMPARE(prompter.shown.last().title, QStringLiteral("Save Map HTML"));
    QFile f(target + QStringLiteral(".htm"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    QVERIFY(saved.startsWith("<IMG SRC=\""));
    QVERIFY(saved.endsWith("<AREA SHAPE=DEFAULT NOHREF>\n</MAP>\n"));
    QVERIFY(!saved.contains('\r'));
    QCOMPARE(saved, (w->txtHTML->toPlainText() + u'\n').toUtf8());
    // The user's edits are saved as they stand, in UTF-8; an extension is kept.
    w->txtHTML->setPlainText(QStringLiteral("<P>edited \u00e9</P>"));
    prompter.answers.enqueue(dir.path() + QStringLiteral("/edit.txt"));
    w->findChild<QAction *>(QStringLiteral("SaveHTML1"))->trigger();
    QFile g(dir.path() + QStringLiteral("/edit.txt"));
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(g.readAll(), QByteArray("<P>edited \xc3\xa9</P>\n"));
    // A failure names the file and the reason.
    const QString bad = dir.path() + QStringLiteral("/no/such/folder/x.htm");
    prompter.answers.enqueue(bad);
    const int before = prompter.shown.size();
    QTest::mouseClick(w->btnSaveHTMLFile, Qt::LeftButton);
    QCOMPARE(prompter.shown.size(), before + 2);
    QVERIFY(prompter.lastText().contains(bad));
    // Copy: the clipboard holds the text, then the message shows.
    w->txtHTML->setPlainText(QStringLiteral("<MAP>copied</MAP>"));
    w->findChild<QAction *>(QStringLiteral("CopyHTML1"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("<MAP>copied</MAP>"));
    QCOMPARE(prompter.lastText(), QStringLiteral("The HTML Source has been saved to the Windows Clipboard\n\nYou can "
                                                 "now Paste it into your HTML document."));
  }

  void copyBeforeGenerationGeneratesAndWaitsForTheClipboard() {
    // A prompter that looks at the clipboard when the message shows.
    struct ClipWatch : ScriptedPrompter {
      QString seen;
      QMessageBox::StandardButton message(QWidget *p, QMessageBox::Icon i, const QString &t, const QString &x,
                                          QMessageBox::StandardButtons b, QMessageBox::StandardButton d) override {
        seen = QApplication::clipboard()->text();
        return ScriptedPrompter::message(p, i, t, x, b, d);
      }
    } prompter;
    QTest::mouseClick(w->btnSaveHTMLClip, Qt::LeftButton);
    QVERIFY(prompter.seen.startsWith(QStringLiteral("<IMG SRC=\"\" USEMAP=\"#MapName\"")));
    QCOMPARE(prompter.seen, QApplication::clipboard()->text());
  }

  void badImagesChangeNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("empty file") << "empty";
    QTest::newRow("truncated PNG") << "truncated";
    QTest::newRow("not an image") << "text";
    QTest::newRow("a directory") << "dir";
    QTest::newRow("missing") << "missing";
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("30000 x 30000 header") << "huge";
  }
  void badImagesChangeNothing() {
    QFETCH(QString, kind);
    ScriptedPrompter prompter;
    QVERIFY(w->OpenImage(rgbPath));
    const QString panel = w->pnlImgSize->text();
    QString path = dir.path() + QStringLiteral("/bad-") + kind + QStringLiteral(".png");
    if (kind == "empty")
      writeBytes(path, QByteArray());
    if (kind == "truncated") {
      QFile f(rgbPath);
      QVERIFY(f.open(QIODevice::ReadOnly));
      writeBytes(path, f.readAll().left(60));
    }
    if (kind == "text") {
      path = dir.path() + QStringLiteral("/sound.wav");
      writeBytes(path, QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16));
    }
    if (kind == "dir")
      QVERIFY(QDir().mkpath(path));
    if (kind == "fifo")
      QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (kind == "huge")
      writeBytes(path, pngHeader(30000, 30000));
    QVERIFY(!w->OpenImage(path));
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY2(prompter.lastText().contains(path), qPrintable(prompter.lastText()));
    QVERIFY(prompter.lastText().size() > path.size() + 20); // with a reason
    QCOMPARE(w->ImageFileName(), rgbPath);
    QCOMPARE(w->pnlImgSize->text(), panel);
    QCOMPARE(w->imgPic->Image().size(), QSize(200, 150));
  }

  void largePhotoLoadsAndScrolls() {
    const QString big = writeImage(dir.path() + QStringLiteral("/big.png"), rgbImage(8000, 8000), 90);
    QVERIFY(!big.isEmpty());
    QVERIFY(w->OpenImage(big));
    QCOMPARE(w->imgPic->Image().size(), QSize(8000, 8000));
    w->Notebook1->setCurrentIndex(TfCSIM::pgImage);
    QScrollBar *bar = w->scrPic->verticalScrollBar();
    QVERIFY(bar->maximum() > 7000);
    bar->setValue(5000);
    w->scrPic->horizontalScrollBar()->setValue(3000);
    // Positions are image pixels whatever the scrolling.
    sendMove(w->imgPic, QPoint(3100, 5200), Qt::NoButton);
    QCOMPARE(w->StatusBar->currentMessage(), QStringLiteral("3100 : 5200"));
    // Past the picture's edge, over the page: the status clears.
    sendMove(w->scrPic->viewport(), QPoint(5, 5), Qt::NoButton);
    QCOMPARE(w->StatusBar->currentMessage(), QString());
    ScriptedPrompter prompter;
    prompter.answers.enqueue(QStringLiteral("far.htm"));
    drag({3050, 5050}, {{3200, 5300}});
    QCOMPARE(rowCells(w->grdCoord, 0).mid(0, 4), QStringList({"3050", "5050", "3200", "5300"}));
  }

  void previewRenders() {
    ScriptedPrompter prompter;
    QVERIFY(w->OpenImage(rgbPath));
    prompter.answers.enqueue(QStringLiteral("http://example.invalid/a"));
    drag({10, 20}, {{110, 70}});
    w->Notebook1->setCurrentIndex(TfCSIM::pgWebPreview);
    QVERIFY(w->HTMLViewer);
    QSignalSpy loaded(w->HTMLViewer, &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(60000));
    QVERIFY(loaded.first().first().toBool());
    QVariant result;
    bool done = false;
    w->HTMLViewer->page()->runJavaScript(
        QStringLiteral("[document.querySelectorAll('area').length, document.images[0].complete && "
                       "document.images[0].naturalWidth, document.querySelector('h1').textContent].join('|')"),
        [&](const QVariant &v) {
          result = v;
          done = true;
        });
    QTRY_VERIFY_WITH_TIMEOUT(done, 30000);
    QCOMPARE(result.toString(), QStringLiteral("2|200|Preview of Client Side Map"));
  }
};

QV_TEST_MAIN(TestCSIM)
#include "tst_csim.moc"
