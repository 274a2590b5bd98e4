// The desk: files dropped from a file manager open as documents, document
// windows open at a useful size, the markup's colours are chosen, stored and
// read back, and the title window fits its text at any font size.
#include "paintedcolour.h"
#include "aboutbox.h"
#include "bag.h"
#include "color.h"
#include "fitcheck.h"
#include "htmlcolouring.h"
#include "shellfixture.h"
#include "testmain.h"

#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Sends a file manager's drag and drop of `files` to `target` at `pos`.
bool dropFiles(QWidget *target, const QStringList &files) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const QString &f : files)
    urls << QUrl::fromLocalFile(f);
  mime.setUrls(urls);
  const QPoint pos = target->rect().center();
  QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  if (!enter.isAccepted())
    return false;
  QDropEvent drop(QPointF(pos), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// Items of the documents' preference section, written before they open.
void storePrefs(const QList<std::pair<QString, QString>> &items) {
  TBag b;
  b.SetIniFile(QStringLiteral("quoropt.ini"));
  b.SetIniSect(QStringLiteral("Edit Window"));
  for (const auto &[k, v] : items)
    b.SetItem(k, v);
  b.SaveToIni();
}

QString storedPref(const QString &key) {
  TBag b;
  b.SetIniFile(QStringLiteral("quoropt.ini"));
  b.SetIniSect(QStringLiteral("Edit Window"));
  b.LoadFromIni();
  return b.GetItem(key);
}

} // namespace

class TestDesk : public QObject {
  Q_OBJECT
  QTemporaryDir tmp;

private slots:
  void init() { Shell::freshDirs(); }

  void droppedFilesOpen_data() {
    QTest::addColumn<bool>("onDocument");
    QTest::newRow("on the main window") << false;
    QTest::newRow("on a document") << true;
  }
  void droppedFilesOpen() {
    QFETCH(bool, onDocument);
    const QString a = tmp.path() + QStringLiteral("/Dropped One.htm"), b = tmp.path() + QStringLiteral("/two.txt");
    writeFile(a, "one\n");
    writeFile(b, "two\n");
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("here"));
    QWidget *target = onDocument ? e->viewport() : static_cast<QWidget *>(s.w.get());
    QVERIFY(dropFiles(target, {a, b}));
    QVERIFY(s.w->FindDocument(a));
    QVERIFY(s.w->FindDocument(b));
    QCOMPARE(docText(s.w->FindDocument(b)->txtHTML), QStringLiteral("two\n"));
    // The text of the document dropped on is untouched.
    QCOMPARE(docText(e), QStringLiteral("here"));
    // Text (no files) is not taken.
    QMimeData text;
    text.setText(QStringLiteral("<B>"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(s.w.get(), &enter);
    QVERIFY(!enter.isAccepted());
  }

  void documentWindowsOpenAtAUsefulSize() {
    Shell s;
    Shell::quietStart(s);
    s.w->FileNew();
    TfHTML *first = s.active();
    QVERIFY(first->isMaximized());
    // Opened while the active one is maximised: maximised too.
    s.w->FileNew();
    QVERIFY(s.active() != first);
    QVERIFY(s.active()->isMaximized());
    // Not maximised: three quarters of the workspace, cascading.
    s.active()->showNormal();
    first->showNormal();
    s.w->FileNew();
    TfHTML *third = s.active();
    QVERIFY(!third->isMaximized());
    const QSize area = s.w->mdiArea->viewport()->size();
    QVERIFY(qAbs(third->width() - area.width() * 3 / 4) <= 2);
    QVERIFY(qAbs(third->height() - area.height() * 3 / 4) <= 2);
  }

  // Stored colours of the markup are read by each document as it opens; a
  // malformed one leaves that kind its standard colour.
  void markupColoursFromThePreferences() {
    const QColor tag(0x10, 0x20, 0x30);
    const auto key = [](THtmlToken k) { return THtmlColouring::ColourKey(k); };
    storePrefs({{key(THtmlToken::Tag), QString::number(TBag::ColorToNumber(tag))},
                {key(THtmlToken::Comment), QStringLiteral("blue")},
                {key(THtmlToken::Entity), QStringLiteral("16777216")},
                {key(THtmlToken::AttrName), QStringLiteral("-2147483640")},
                {key(THtmlToken::AttrValue), QString()}});
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *e = s.emptyDoc(QStringLiteral("<P CLASS=x>&amp; <!-- c -->"));
    THtmlColouring *c = s.active()->Colouring;
    QCOMPARE(paintedColour(e, 1, 1), tag);
    for (THtmlToken k :
         {THtmlToken::Comment, THtmlToken::Entity, THtmlToken::AttrName, THtmlToken::AttrValue, THtmlToken::Doctype})
      QCOMPARE(c->Colours[int(k)], THtmlColouring::DefaultColour(k));
    QCOMPARE(paintedColour(e, 1, 19), THtmlColouring::DefaultColour(THtmlToken::Comment));
    // Closing writes the document's colours back beside its background.
    s.active()->close();
    QCOMPARE(storedPref(key(THtmlToken::Tag)), QString::number(TBag::ColorToNumber(tag)));
    QCOMPARE(storedPref(key(THtmlToken::Comment)),
             QString::number(TBag::ColorToNumber(THtmlColouring::DefaultColour(THtmlToken::Comment))));
    QVERIFY(!storedPref(QStringLiteral("Edit_Color")).isEmpty());
  }

  // Options > Set Editor Properties: a colour picked there and stored as the
  // default reaches the open document and every document opened later.
  void markupColourChosenInTheColoursWindow() {
    Shell s;
    Shell::quietStart(s);
    TQvTextFileEditor *open = s.emptyDoc(QStringLiteral("<B>bold</B>"));
    const QColor tag(0xAA, 0x00, 0x55);
    int runs = 0;
    qv::setModalRunner([&](QDialog *d) {
      if (auto *w = qobject_cast<TfColor *>(d)) {
        ++runs;
        s.prompter.answers << QVariant::fromValue(tag);
        w->findChild<QPushButton *>(THtmlColouring::ColourKey(THtmlToken::Tag))->click();
        w->cmdDefault->click();
      }
      return int(QDialog::Accepted);
    });
    s.trigger(QStringLiteral("SetEditorProperties1"));
    QCOMPARE(runs, 1);
    QCOMPARE(paintedColour(open, 1, 0), tag);
    QCOMPARE(storedPref(THtmlColouring::ColourKey(THtmlToken::Tag)), QString::number(TBag::ColorToNumber(tag)));
    TQvTextFileEditor *later = s.emptyDoc(QStringLiteral("<I>slanted</I>"));
    QVERIFY(later != open);
    QCOMPARE(paintedColour(later, 1, 1), tag);
    QCOMPARE(paintedColour(later, 1, 3), QColor()); // the text keeps the editor's colour
  }

  void titleWindowFitsItsText_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("about");
    for (int points : {10, 28}) {
      QTest::newRow(qPrintable(QStringLiteral("title at %1pt").arg(points))) << points << false;
      QTest::newRow(qPrintable(QStringLiteral("about at %1pt").arg(points))) << points << true;
    }
  }
  void titleWindowFitsItsText() {
    QFETCH(int, points);
    QFETCH(bool, about);
    AppFontSize font(points);
    std::unique_ptr<QDialog> w;
    if (about)
      w = std::make_unique<TAboutBox>();
    else
      w = std::make_unique<TfrmTitle>();
    w->show();
    QCoreApplication::processEvents();
    QVERIFY(w->findChildren<QLabel *>().size() >= 3);
    const QStringList clipped = clippedText(w.get());
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    // The text grew with the font.
    QVERIFY(w->findChildren<QLabel *>().last()->fontInfo().pointSize() >= points);
  }
};

QV_TEST_MAIN(TestDesk)
#include "tst_desk.moc"
