// The image browser: insertion of the IMG element, Browse with its figures
// and proportional preview, and a failed read.
#include "fakehost.h"
#include "imagebrowser.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Loads text into the editor as the starting document: clears it, turns off word wrap so columns
// count along one unwrapped line, expects InsertText to return 0, and marks the document
// unmodified.
void setText(TQvCustomEditor *e, const QString &text) {
  e->ClearText();
  e->SetWordWrap(false);
  QCOMPARE(e->InsertText(text), 0);
  e->SetModified(false);
}

// Gathers the eight read-only figure fields in order, so a test can compare them all as one
// QStringList.
QStringList fields(const TfImageBrowser *w) {
  return {w->Edit1->text(), w->Edit2->text(), w->Edit3->text(), w->Edit4->text(),
          w->Edit5->text(), w->Edit6->text(), w->Edit7->text(), w->Edit8->text()};
}

} // namespace

class TestImageBrowser : public QObject {
  Q_OBJECT
  QTemporaryDir dir;

private slots:
  // Each row gives the path typed, the width, height and border, whether backslashes become
  // slashes, the editor text selected before OK, and the exact tag expected; a zero width or
  // height leaves that attribute out, and each WIDTH or HEIGHT written is followed by two spaces.
  void insertion_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("border");
    QTest::addColumn<bool>("slash");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("expected");
    QTest::newRow("worked example") << "c:\\web\\logo.gif" << 120 << 60 << 1 << true << "Logo"
                                    << "<IMG SRC=\"c:/web/logo.gif\" BORDER=1 WIDTH=120  HEIGHT=60  ALT=\"Logo\">";
    QTest::newRow("no width or height") << "pic.png" << 0 << 0 << 0 << true << ""
                                        << "<IMG SRC=\"pic.png\" BORDER=0 ALT=\"\">";
    QTest::newRow("width only") << "a.gif" << 50 << 0 << 2 << true << ""
                                << "<IMG SRC=\"a.gif\" BORDER=2 WIDTH=50  ALT=\"\">";
    QTest::newRow("height only") << "a.gif" << 0 << 7 << 1 << true << "x"
                                 << "<IMG SRC=\"a.gif\" BORDER=1 HEIGHT=7  ALT=\"x\">";
    // With slash unchecked the path is kept as typed, case included, and a border of 50 is the
    // spin box maximum.
    QTest::newRow("backslashes kept") << "c:\\web\\Logo.GIF" << 0 << 0 << 50 << false << ""
                                      << "<IMG SRC=\"c:\\web\\Logo.GIF\" BORDER=50 ALT=\"\">";
  }
  void insertion() {
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, border);
    QFETCH(bool, slash);
    QFETCH(QString, selected);
    QFETCH(QString, expected);
    FakeHost host;
    RegisterImageBrowser(host);
    auto *w = host.main->findChild<TfImageBrowser *>();
    QVERIFY(host.Trigger(QStringLiteral("ImageWizard1")));
    QVERIFY(w->isVisible());
    w->txtImageName->clear();
    QTest::keyClicks(w->txtImageName, name);
    w->oW->setValue(width);
    w->oH->setValue(height);
    w->spnBorder->setValue(border);
    w->chkslash->setChecked(slash);
    setText(host.editor, selected);
    // Selects the whole first line; columns are 1-based with an exclusive end, so "Logo" of 4
    // characters spans columns 1 to 5, and that selection becomes the ALT text.
    if (!selected.isEmpty())
      host.editor->SetSelection(1, 1, 1, int(selected.size()) + 1);
    w->OKBtn->click();
    QCOMPARE(FakeHost::Text(host.editor), expected);
    if (selected.isEmpty()) {
      // The caret waits between the quotes of ALT.
      int col = 0;
      host.editor->GetCaretPosition(col);
      // Columns are 1-based, so expected.size() - 1 is the column of the closing quote, leaving
      // exactly the two characters quote and > after the caret.
      QCOMPARE(col, int(expected.size()) - 1);
    }
  }

  void defaultsAndRanges() {
    FakeHost host;
    RegisterImageBrowser(host);
    auto *w = host.main->findChild<TfImageBrowser *>();
    QCOMPARE(w->txtImageName->text(), QStringLiteral("Image Name"));
    QCOMPARE(w->spnBorder->value(), 1);
    QCOMPARE(w->spnBorder->maximum(), 50);
    QCOMPARE(w->oW->maximum(), 99999999);
    QVERIFY(w->chkslash->isChecked());
    // Before any Browse, every figure field reads N/A.
    QCOMPARE(fields(w), QStringList(8, QStringLiteral("N/A")));
    w->txtImageName->setText(QStringLiteral("Dir/Pic.Gif"));
    // Upper and Lower convert the whole name, directory part included.
    w->btnUpper->click();
    QCOMPARE(w->txtImageName->text(), QStringLiteral("DIR/PIC.GIF"));
    w->btnLower->click();
    QCOMPARE(w->txtImageName->text(), QStringLiteral("dir/pic.gif"));
    // Without a document OK inserts nothing.
    host.editor = nullptr;
    w->OKBtn->click();
    QVERIFY(host.insertions.isEmpty());
  }

  void browseShowsFiguresAndProportionalPreview_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("preview");
    // The longer side is scaled to the 150-pixel box and the other kept in proportion: 100 x 200
    // gives 150/200 = 0.75, so 75 x 150; 300 x 100 gives 150 x 50; a 40 x 40 image is enlarged to
    // 150 x 150.
    QTest::newRow("portrait 100 x 200") << QSize(100, 200) << QSize(75, 150);
    QTest::newRow("landscape 300 x 100") << QSize(300, 100) << QSize(150, 50);
    QTest::newRow("square") << QSize(40, 40) << QSize(150, 150);
  }
  void browseShowsFiguresAndProportionalPreview() {
    QFETCH(QSize, size);
    QFETCH(QSize, preview);
    // A file name with a space and an upper-case extension, so reading it must not depend on
    // either.
    const QString path = dir.filePath(QStringLiteral("Mixed Case.PNG"));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path, "PNG"));
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterImageBrowser(host);
    auto *w = host.main->findChild<TfImageBrowser *>();
    host.Trigger(QStringLiteral("ImageWizard1"));
    QCOMPARE(w->PreviewBox(), 150);
    // The prompter answers the next dialog with this path, and shown records each dialog, checked
    // here for exactly one titled "Open File".
    prompter.answers.enqueue(QStringList{path});
    w->btnBrowse->click();
    QCOMPARE(prompter.shown.size(), 1);
    QCOMPARE(prompter.shown.first().title, QStringLiteral("Open File"));
    QCOMPARE(w->txtImageName->text(), path);
    QCOMPARE(w->PImage->size(), preview);
    QVERIFY(!w->PImage->pixmap().isNull());
    // The fields hold width and height, then "24" although the image was built as RGB32,
    // "16777216" which is 2 to the 24th, the PNG format and Deflate, and the size in bytes taken
    // from disk; Browse also copies width and height into oW and oH.
    QCOMPARE(fields(w), QStringList({QString::number(size.width()), QString::number(size.height()), "24", "1",
                                     "16777216", "PNG", "Deflate", QString::number(QFileInfo(path).size())}));
    QCOMPARE(w->oW->value(), size.width());
    QCOMPARE(w->oH->value(), size.height());
  }

  void failedReadEmptiesTheFields() {
    const QString sound = dir.filePath(QStringLiteral("Chime.WAV"));
    QFile f(sound);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Writes a 16-byte header, its explicit length keeping the NUL bytes, plus 100 zero bytes: a
    // file that is not an image the browser can read.
    f.write(QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) + QByteArray(100, '\0'));
    f.close();
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterImageBrowser(host);
    auto *w = host.main->findChild<TfImageBrowser *>();
    // Values set beforehand show that a failed read leaves oW and oH alone while the figure fields
    // become empty, not N/A.
    w->oW->setValue(33);
    w->oH->setValue(44);
    prompter.answers.enqueue(QStringList{sound});
    w->btnBrowse->click();
    QCOMPARE(w->txtImageName->text(), sound);
    QCOMPARE(fields(w), QStringList(8, QString()));
    QCOMPARE(w->oW->value(), 33);
    QCOMPARE(w->oH->value(), 44);
    QVERIFY(w->PImage->pixmap().isNull());
    // A cancelled dialog changes nothing.
    w->btnBrowse->click();
    // The answer queue is now empty, so the prompter gives no path and the name field keeps the
    // previous one.
    QCOMPARE(w->txtImageName->text(), sound);
  }

  void fileFilter() {
    // QtFileFilter turns a pipe-separated description|patterns list into Qt's ";;" form:
    // semicolons become spaces, the empty pattern after a trailing semicolon is dropped, each
    // upper-case pattern gains a lower-case twin, and *.* becomes *.
    const QString f = qv::QtFileFilter(QStringLiteral("All Media|*.BMP;*.GIF;|BMP|*.BMP|Any|*.*"));
    QCOMPARE(f, QStringLiteral("All Media (*.BMP *.bmp *.GIF *.gif);;BMP (*.BMP *.bmp);;Any (*)"));
  }
};

QV_TEST_MAIN(TestImageBrowser)
#include "tst_imagebrowser.moc"
