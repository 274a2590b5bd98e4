// The real prompter's message window: it shows its whole text at any font
// size, stays on the screen, shows tags as written and answers with the
// button pressed.
#include "fitcheck.h"
#include "messagebox.h"
#include "modal.h"
#include "prompter.h"
#include "testmain.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Runs the real prompter's message with `inspect` in place of the modal loop.
QMessageBox::StandardButton runMessage(const QString &text, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton def,
                                       const std::function<void(TQvMessageBox *)> &inspect) {
  int runs = 0;
  qv::setModalRunner([&](QDialog *d) {
    ++runs;
    auto *box = qobject_cast<TQvMessageBox *>(d);
    if (!box) {
      QTest::qFail("not the program's message window", __FILE__, __LINE__);
      return 0;
    }
    box->show();
    QCoreApplication::processEvents();
    inspect(box);
    return box->result();
  });
  qv::QtPrompter real;
  const auto answer = real.message(nullptr, QMessageBox::Question, QStringLiteral("Confirm"), text, buttons, def);
  qv::setModalRunner({});
  if (runs != 1)
    QTest::qFail("the message window did not run once", __FILE__, __LINE__);
  return answer;
}

} // namespace

class TestMessageBox : public QObject {
  Q_OBJECT
private slots:
  void fitsItsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("scrolls");
    const QString path = QStringLiteral("Save changes to : /home/someone/Documents/web/pages/"
                                        "a-rather-long-folder-name-without-any-break/index-of-the-site.html");
    const QString sentence =
        QStringLiteral("The file was changed by another program since it was opened here. ").repeated(2);
    const QString tall = QStringLiteral("A line of the report\n").repeated(200);
    for (int points : {10, 28}) {
      const QByteArray at = " at " + QByteArray::number(points) + "pt";
      QTest::newRow("short" + at) << QStringLiteral("Done.") << points << false;
      QTest::newRow("long path" + at) << path << points << false;
      QTest::newRow("long sentence" + at) << sentence << points << false;
      QTest::newRow("taller than the screen" + at) << tall << points << true;
    }
  }
  void fitsItsText() {
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(bool, scrolls);
    AppFontSize font(points);
    runMessage(text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
               [&](TQvMessageBox *box) {
                 const QStringList clipped = clippedText(box, scrolls);
                 QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
                 QCOMPARE(box->TextView->font().pointSize(), points);
                 // A text taller than the screen scrolls inside a window that fits on it.
                 QCOMPARE(box->TextView->verticalScrollBar()->maximum() > 0, scrolls);
                 QCOMPARE(box->TextView->toPlainText(), text);
                 const QRect screen = box->screen()->availableGeometry();
                 QVERIFY(box->width() <= screen.width() && box->height() <= screen.height());
                 for (QAbstractButton *b : box->Buttons->buttons())
                   QVERIFY(b->isVisible());
               });
  }

  // Messages quote tags; they show as typed, not as markup.
  void tagsShowAsWritten() {
    const QString text = QStringLiteral("Tag <B> has no end tag </B> & <!-- this --> stays");
    runMessage(text, QMessageBox::Ok, QMessageBox::Ok, [&](TQvMessageBox *box) {
      QCOMPARE(box->TextView->document()->toPlainText(), text);
      QVERIFY(box->TextView->toHtml().contains(QStringLiteral("&lt;B&gt;")));
    });
  }

  void answers_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("press"); // a button, or NoButton for Escape
    QTest::addColumn<int>("expected");
    const int ync = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const int yn = QMessageBox::Yes | QMessageBox::No;
    QTest::newRow("Yes") << ync << int(QMessageBox::Yes) << int(QMessageBox::Yes) << int(QMessageBox::Yes);
    QTest::newRow("No") << ync << int(QMessageBox::Yes) << int(QMessageBox::No) << int(QMessageBox::No);
    QTest::newRow("Escape with Cancel") << ync << int(QMessageBox::Yes) << int(QMessageBox::NoButton)
                                        << int(QMessageBox::Cancel);
    QTest::newRow("Escape with Yes/No") << yn << int(QMessageBox::NoButton) << int(QMessageBox::NoButton)
                                        << int(QMessageBox::No);
    QTest::newRow("Escape with Ok") << int(QMessageBox::Ok) << int(QMessageBox::Ok) << int(QMessageBox::NoButton)
                                    << int(QMessageBox::Ok);
    QTest::newRow("Enter takes the default") << yn << int(QMessageBox::No) << -1 << int(QMessageBox::No);
    QTest::newRow("Enter without a default: Yes") << yn << int(QMessageBox::NoButton) << -1 << int(QMessageBox::Yes);
  }
  void answers() {
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, press);
    QFETCH(int, expected);
    const auto answer = runMessage(QStringLiteral("Save changes?"), QMessageBox::StandardButtons(buttons),
                                   QMessageBox::StandardButton(defaultButton), [&](TQvMessageBox *box) {
                                     QCOMPARE(box->Buttons->buttons().size(), qPopulationCount(quint32(buttons)));
                                     if (press == -1)
                                       QTest::keyClick(box, Qt::Key_Return);
                                     else if (press == QMessageBox::NoButton)
                                       QTest::keyClick(box, Qt::Key_Escape);
                                     else
                                       box->Buttons->button(QDialogButtonBox::StandardButton(press))->click();
                                     QVERIFY(!box->isVisible());
                                   });
    QCOMPARE(int(answer), expected);
  }
};

QV_TEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
