// The template window: driven through the test host with the modal runner
// answering the dialog.
#include "fakehost.h"
#include "modal.h"
#include "scriptedprompter.h"
#include "template.h"
#include "testmain.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

QStringList paras(TQvCustomEditor *e) {
  QStringList out;
  for (int p = 1; p <= e->ParaCount(); ++p)
    out << e->List().ParaText(p);
  return out;
}

void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

struct Templates {
  ScriptedPrompter prompter;
  FakeHost host;
  TfTemplate *w;
  int runs = 0;
  // What the "user" does while the window is shown; returns the result.
  std::function<void(TfTemplate *)> user;
  Templates() {
    RegisterTemplate(host);
    w = host.main->findChild<TfTemplate *>();
    qv::setModalRunner([this](QDialog *d) {
      ++runs;
      if (user)
        user(static_cast<TfTemplate *>(d));
      return d->result();
    });
  }
  ~Templates() { qv::setModalRunner({}); }
  // New from Template with the page `page` chosen and OK clicked.
  TQvTextFileEditor *choose(int page) {
    user = [page](TfTemplate *t) {
      if (page >= 0)
        t->TabSet->setCurrentIndex(page);
      t->OKBtn->click();
    };
    TQvTextFileEditor *before = host.editor;
    host.Trigger(QStringLiteral("NewfromTemplate1"));
    return host.editor == before ? nullptr : host.editor;
  }
};

} // namespace

class TestTemplate : public QObject {
  Q_OBJECT
private slots:
  void builtInTemplatesGoInExactly_data() {
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::newRow("Simple") << 0 << 16 << 1 << "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//2.0\"> ";
    QTest::newRow("Coloured") << 1 << 18 << 10
                              << "<body bgcolor=\"#0F0F8F\" text=\"#FFE27F\" LINK=\"#FFFFFF\" VLINK=\"#FF0000\" "
                                 "ALINK=\"#FFFFFF\">";
    QTest::newRow("Graphical") << 2 << 18 << 12 << "<IMG SRC=\"YourImageHere\" ALT=\" \" BORDER=1 ALIGN=LEFT>";
    QTest::newRow("Frame Sets") << 3 << 13 << 10 << "      <FRAME SRC=\"\" NAME=\"\">";
  }
  void builtInTemplatesGoInExactly() {
    QFETCH(int, page);
    QFETCH(int, count);
    QFETCH(int, line);
    QFETCH(QString, text);
    Templates t;
    QCOMPARE(t.w->windowTitle(), QStringLiteral("Quorvane Templates"));
    QCOMPARE(t.w->TabSet->tabText(page), QStringList({"&Simple", "&Coloured", "&Graphical", "&Frame Sets"})[page]);
    const QStringList &lines = TfTemplate::BuiltIn(page);
    QCOMPARE(lines.size(), count);
    QCOMPARE(lines[line - 1], text);
    TQvTextFileEditor *e = t.choose(page);
    QVERIFY(e);
    QCOMPARE(t.runs, 1);
    QCOMPARE(t.w->result(), int(QDialog::Accepted));
    // Every line whole (no case change, no trimming, no indentation added),
    // then one empty paragraph.
    QCOMPARE(paras(e), lines + QStringList{QString()});
    QVERIFY(!e->Modified());
    QVERIFY(e->FileName().isEmpty());
    QCOMPARE(t.host.statuses.last(), QStringLiteral("Created a New HTML Document from Template..."));
    // The window shows the same lines.
    TQvTextFileEditor *memo[] = {t.w->mSimple, t.w->mColor, t.w->mGraph, t.w->mFrames};
    QCOMPARE(paras(memo[page]), lines);
    QVERIFY(memo[page]->ReadOnly());
  }

  void lastPageIsRememberedAndCancelCreatesNothing() {
    Templates t;
    QVERIFY(t.choose(2));
    // Shown again, the Graphical page is still chosen.
    int shownPage = -1;
    t.user = [&](TfTemplate *w) {
      shownPage = w->Notebook->currentIndex();
      w->CancelBtn->click();
    };
    TQvTextFileEditor *before = t.host.editor;
    t.host.Trigger(QStringLiteral("NewfromTemplate1"));
    QCOMPARE(shownPage, 2);
    QCOMPARE(t.w->TabSet->currentIndex(), 2);
    QCOMPARE(t.host.editor, before);
    QCOMPARE(t.w->result(), int(QDialog::Rejected));
    // OK without choosing again uses the remembered page.
    QCOMPARE(paras(t.choose(-1)).first(), TfTemplate::BuiltIn(2).first());
  }

  void userDefinedWithoutAFileGivesOneEmptyLine() {
    Templates t;
    TQvTextFileEditor *e = t.choose(TfTemplate::UserDefined);
    QCOMPARE(paras(e), QStringList({QString(), QString()}));
    QVERIFY(!e->Modified());
  }

  void userDefinedFileBrowsedFromTheCurrentFolder() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString longLine(5000, u'x');
    // Lines kept exactly: trailing blanks, TABs, a long line, CR LF + lone CR.
    writeBytes(folder + QStringLiteral("/page.TPL"), ("<P>  \r\n\tTab\r" + longLine + "\r\n\r\n").toUtf8());
    writeBytes(folder + QStringLiteral("/b.html"), "<B>\n");
    writeBytes(folder + QStringLiteral("/a.htm"), "<A>\n");
    writeBytes(folder + QStringLiteral("/notes.txt"), "n\n");
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder);
    Templates t;
    QStringList listed[3];
    t.user = [&](TfTemplate *w) {
      QCOMPARE(w->Directory(), QDir(folder).absolutePath());
      for (int f = 0; f < 3; ++f) {
        w->FilterBox1->setCurrentIndex(f);
        for (int i = 0; i < w->FileBox1->count(); ++i)
          listed[f] << w->FileBox1->item(i)->text();
      }
      w->FilterBox1->setCurrentIndex(0);
      w->TabSet->setCurrentIndex(TfTemplate::UserDefined);
      w->FileBox1->show();
      QListWidgetItem *item = w->FileBox1->item(0);
      emit w->FileBox1->itemClicked(item);
      w->OKBtn->click();
    };
    t.host.Trigger(QStringLiteral("NewfromTemplate1"));
    QDir::setCurrent(saved);
    QCOMPARE(listed[0], QStringList({"page.TPL"}));
    QCOMPARE(listed[1], QStringList({"a.htm", "b.html"}));
    QCOMPARE(listed[2], QStringList({"a.htm", "b.html", "notes.txt", "page.TPL"}));
    const QStringList expect{"<P>  ", "\tTab", longLine, QString()};
    QCOMPARE(paras(t.w->Memo1), expect);
    QCOMPARE(paras(t.host.editor), expect + QStringList{QString()});
  }

  void unreadableTemplateKeepsTheShownLines_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("gone") << "gone";
  }
  void unreadableTemplateKeepsTheShownLines() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.tpl"));
    const QString bad = dir.filePath(QStringLiteral("bad.tpl"));
    writeBytes(good, QByteArray("one\0two\r\n", 9));
    if (kind == QLatin1String("folder"))
      QVERIFY(QDir().mkpath(bad));
    else if (kind == QLatin1String("fifo"))
      QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    Templates t;
    QVERIFY(t.w->UpdateMemo(good));
    QCOMPARE(paras(t.w->Memo1), QStringList({QString::fromUtf16(u"one\0two", 7)}));
    QVERIFY(!t.w->UpdateMemo(bad));
    QCOMPARE(t.prompter.shown.size(), 1);
    QVERIFY2(t.prompter.lastText().contains(bad), qPrintable(t.prompter.lastText()));
    QCOMPARE(t.w->MemoLines(), QStringList({QString::fromUtf16(u"one\0two", 7)}));
    QCOMPARE(paras(t.w->Memo1), t.w->MemoLines());
  }

  void helpOpensTheHelp() {
    Templates t;
    t.user = [](TfTemplate *w) { w->HelpBtn->click(); };
    t.host.Trigger(QStringLiteral("NewfromTemplate1"));
    QCOMPARE(t.host.helpTopics.size(), 1);
  }
};

QV_TEST_MAIN(TestTemplate)
#include "tst_template.moc"
