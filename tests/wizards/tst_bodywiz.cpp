// The body wizard: colour fields, the generated tag, inserting it with and
// without an existing BODY tag, the image-name commands and the preview.
#include "bodywiz.h"
#include "fakehost.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The tag for the wizard's starting values. Note the empty BACKGROUND and the blank before ">".
const QString kDefaultTag = QStringLiteral("<BODY BACKGROUND=\"\" BGCOLOR=\"#000000\" TEXT=\"#FFFFFF\" "
                                           "LINK=\"#00FFFF\" VLINK=\"#00FF00\" ALINK=\"#0000FF\" >");

// Registers the wizard with a fake host and finds the window it created, with word wrap off so
// each line of the document stays one row.
struct Wiz {
  ScriptedPrompter prompter;
  FakeHost host;
  TfWizBody *w = nullptr;
  Wiz() {
    RegisterWizBody(host);
    w = host.main->findChild<TfWizBody *>();
    host.editor->SetWordWrap(false);
  }
  // The caret is put at 1,1 and the modified flag cleared, so insert tests can check where the tag
  // lands and that inserting sets Modified.
  void setDoc(const QString &text) {
    host.editor->ClearText();
    if (!text.isEmpty())
      QCOMPARE(host.editor->InsertText(text), 0);
    host.editor->SetCaretPosition(1, 1);
    host.editor->SetModified(false);
  }
  // The first line of the sample text in Memo1 is the generated BODY tag.
  QString tagLine() const { return w->Memo1->toPlainText().section(u'\n', 0, 0); }
};

} // namespace

class TestBodyWiz : public QObject {
  Q_OBJECT
private slots:
  void defaults() {
    Wiz t;
    QCOMPARE(t.w->windowTitle(), QStringLiteral("Quorvane Body Wizard"));
    QVERIFY(t.w->KeepOnTop());
    QCOMPARE(t.w->Memo1->toPlainText(), kDefaultTag + QStringLiteral("\n<H2>This is a heading</H2>\nThis is some text\n"
                                                                     "<A HREF=\"Link.htm\">This is a link.</a>"));
    QCOMPARE(t.w->OKBtn->text(), QStringLiteral("&Insert"));
    QVERIFY(t.host.bound.contains(QStringLiteral("BodyWizard1")));
  }

  void colourFields_data() {
    QTest::addColumn<qint32>("start");
    QTest::addColumn<QString>("action"); // "up", "down" or text to type
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint32>("value");
    // The spin buttons step by 64. 0 minus 64 keeps the value -64 but shows FFFFC0, the low six
    // hex digits. 0x10 plus 64 is 0x50. 0xFFFFC0 plus 64 is 0x1000000, which shows as 000000.
    QTest::newRow("0 minus 64") << 0 << "down"
                                << "FFFFC0" << -64;
    QTest::newRow("plus 64") << 0x10 << "up"
                             << "000050" << 0x50;
    QTest::newRow("above FFFFFF shows six digits") << 0xFFFFC0 << "up"
                                                   << "000000" << 0x1000000;
    // Typed text is padded to six upper-case digits, so "ff00c" shows 0FF00C. Text without hex
    // digits gives 0, and a seventh digit is not taken.
    QTest::newRow("1A2B") << 0 << "1A2B"
                          << "001A2B" << 0x1A2B;
    QTest::newRow("lower case typed") << 0 << "ff00c"
                                      << "0FF00C" << 0xFF00C;
    QTest::newRow("no hex digits") << 0x123 << "xyz!"
                                   << "000000" << 0;
    QTest::newRow("seven digits stop at six") << 0 << "1234567"
                                              << "123456" << 0x123456;
  }
  void colourFields() {
    QFETCH(qint32, start);
    QFETCH(QString, action);
    QFETCH(QString, shown);
    QFETCH(qint32, value);
    Wiz t;
    t.w->tBGCOLOR->SetValue(start);
    const int before = t.w->PreviewCount();
    if (action == QLatin1String("up"))
      QTest::mouseClick(t.w->sBG->btnUp, Qt::LeftButton);
    else if (action == QLatin1String("down"))
      QTest::mouseClick(t.w->sBG->btnDown, Qt::LeftButton);
    else {
      t.w->tBGCOLOR->selectAll();
      QTest::keyClick(t.w->tBGCOLOR, Qt::Key_Delete);
      QTest::keyClicks(t.w->tBGCOLOR, action);
      // Emitted by hand because the field never loses focus in the test.
      emit t.w->tBGCOLOR->editingFinished(); // the focus leaves the field
    }
    QCOMPARE(t.w->tBGCOLOR->text(), shown);
    QCOMPARE(t.w->tBGCOLOR->Value(), value);
    QVERIFY(t.tagLine().contains(QStringLiteral("BGCOLOR=\"#") + shown + u'"'));
    // Each change re-renders the preview, which PreviewCount counts.
    QVERIFY(t.w->PreviewCount() > before); // the preview follows
  }

  void insert_data() {
    QTest::addColumn<QString>("doc");
    QTest::addColumn<int>("answer"); // 0: no question expected
    QTest::addColumn<QString>("expected");
    // Without a BODY tag, the tag goes in at the caret before the text. With one, the user is
    // asked first: Yes replaces the old tag in place, and No puts the new tag in front of it.
    QTest::newRow("no BODY") << "<HTML>\n</HTML>" << 0 << kDefaultTag + "<HTML>\n</HTML>";
    QTest::newRow("BODY, Yes") << "<HEAD></HEAD>\n<BODY BGCOLOR=red>\ntext" << int(QMessageBox::Yes)
                               << "<HEAD></HEAD>\n" + kDefaultTag + "\ntext";
    QTest::newRow("BODY, No") << "<HEAD></HEAD>\n<BODY BGCOLOR=red>\ntext" << int(QMessageBox::No)
                              << "<HEAD></HEAD>\n" + kDefaultTag + "<BODY BGCOLOR=red>\ntext";
  }
  void insert() {
    QFETCH(QString, doc);
    QFETCH(int, answer);
    QFETCH(QString, expected);
    Wiz t;
    t.setDoc(doc);
    if (answer)
      t.prompter.answers << answer;
    t.w->OKBtn->click();
    QCOMPARE(FakeHost::Text(t.host.editor), expected);
    if (answer) {
      QCOMPARE(t.prompter.shown.size(), 1);
      QCOMPARE(t.prompter.lastText(), QStringLiteral("Replace existing Body Definition ?"));
    } else {
      QVERIFY(t.prompter.shown.isEmpty());
    }
    QVERIFY(t.host.editor->Modified());
    // A single Undo takes back the whole insert or replacement.
    t.host.editor->Undo();
    QCOMPARE(FakeHost::Text(t.host.editor), doc);
    // Without a document, nothing.
    t.host.editor = nullptr;
    t.w->OKBtn->click();
    QCOMPARE(t.prompter.shown.size(), answer ? 1 : 0);
  }

  void imageNameCommands_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    // Slash turns backslashes into forward slashes and leaves other names alone. Upper and Lower
    // change the case of the whole name.
    QTest::newRow("slash") << "C:\\web\\img\\back.gif"
                           << "btnSlash"
                           << "C:/web/img/back.gif";
    QTest::newRow("slash, none") << "img/back.gif"
                                 << "btnSlash"
                                 << "img/back.gif";
    QTest::newRow("upper") << "Img/Back.gif"
                           << "btnUpper"
                           << "IMG/BACK.GIF";
    QTest::newRow("lower") << "Img/Back.GIF"
                           << "btnLower"
                           << "img/back.gif";
  }
  void imageNameCommands() {
    QFETCH(QString, image);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    Wiz t;
    t.w->tImage->setText(image);
    t.w->findChild<QPushButton *>(button)->click();
    QCOMPARE(t.w->tImage->text(), expected);
    QVERIFY(t.tagLine().startsWith(QStringLiteral("<BODY BACKGROUND=\"") + expected + u'"'));
  }

  void browseTakesTheFullPath() {
    Wiz t;
    QTemporaryDir dir;
    const QString img = dir.filePath(QStringLiteral("back.gif"));
    // Only one answer is queued, so the second Browse gets none and tImage keeps the first path.
    t.prompter.answers << QStringList{img};
    t.w->btnBrowse->click();
    QCOMPARE(t.prompter.shown.first().title, QStringLiteral("Open File"));
    QCOMPARE(t.w->tImage->text(), img);
    // Cancelled: unchanged.
    t.w->btnBrowse->click();
    QCOMPARE(t.w->tImage->text(), img);
  }

  void previewIsGivenTheSampleAndTheDocumentsFolder() {
    Wiz t;
    const QString odd = QStringLiteral("my \"bäck\" <img>.gif");
    t.w->tImage->setText(odd); // written verbatim
    // The image name goes into the preview unescaped, quotes and angle brackets included. The
    // preview HTML is exactly the sample text.
    QCOMPARE(t.w->PreviewHtml(), t.w->Memo1->toPlainText());
    QVERIFY(t.w->PreviewHtml().startsWith(QStringLiteral("<BODY BACKGROUND=\"") + odd + u'"'));
    QCOMPARE(t.w->PreviewBase(), QUrl(QStringLiteral("file:///")));
    t.host.activePath = QStringLiteral("/tmp/site/index.html");
    const int before = t.w->PreviewCount();
    t.w->btnPreview->click();
    QCOMPARE(t.w->PreviewCount(), before + 1);
    QCOMPARE(t.w->PreviewBase(), QUrl::fromLocalFile(QStringLiteral("/tmp/site/")));
  }

  void realRender() {
    Wiz t;
    // The web view is made only when the window is first shown. The colour 0x102030 renders as
    // rgb(16, 32, 48), since 0x10 = 16, 0x20 = 32 and 0x30 = 48.
    QVERIFY(!t.w->prevHTML); // no browser engine until the window is shown
    t.w->tBGCOLOR->SetValue(0x102030);
    t.w->tImage->setText(QStringLiteral("no such \"image\".gif"));
    t.host.Trigger(QStringLiteral("BodyWizard1"));
    QVERIFY(t.w->isVisible());
    QVERIFY(t.w->prevHTML);
    QSignalSpy loaded(t.w->prevHTML, &QWebEngineView::loadFinished);
    t.w->btnPreview->click();
    QVERIFY(loaded.wait(60000));
    QString colour, heading;
    t.w->prevHTML->page()->runJavaScript(QStringLiteral("getComputedStyle(document.body).backgroundColor"),
                                         [&](const QVariant &v) { colour = v.toString(); });
    t.w->prevHTML->page()->runJavaScript(QStringLiteral("document.querySelector('h2').textContent"),
                                         [&](const QVariant &v) { heading = v.toString(); });
    // runJavaScript answers through its callback later, so the values are polled until they arrive
    // or the time runs out.
    QTRY_COMPARE_WITH_TIMEOUT(colour, QStringLiteral("rgb(16, 32, 48)"), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(heading, QStringLiteral("This is a heading"), 60000);
    t.w->close();
  }
};

QV_TEST_MAIN(TestBodyWiz)
#include "tst_bodywiz.moc"
