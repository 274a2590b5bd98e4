// The URL wizard: the link it inserts, its two sorted lists and their files.
#include "fakehost.h"
#include "scriptedprompter.h"
#include "testmain.h"
#include "urlwizard.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
QByteArray fileBytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
// Truncate makes the list file hold exactly the given bytes; a failed QVERIFY here returns only
// from this helper, so the calling test goes on and fails at a later check.
void writeBytes(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}
// Both lists go back to their built-in items when the files are missing, which init relies on so
// that no test sees lists saved by an earlier one.
void removeLists() {
  QFile::remove(TfrmURLWizard::URLFileName());
  QFile::remove(TfrmURLWizard::DescFileName());
}
// Compares each item only with its neighbour and ignores case, so "Index.htm" and "index.htm"
// count as sorted in either order; an empty or one-item list is always sorted.
bool sortedNoCase(const QStringList &items) {
  for (int i = 1; i < items.size(); ++i)
    if (QString::compare(items[i - 1], items[i], Qt::CaseInsensitive) > 0)
      return false;
  return true;
}
} // namespace

class TestURLWizard : public QObject {
  Q_OBJECT

  TfrmURLWizard *start(FakeHost &host) {
    // The wizard is looked up after registration, then the URLWizard1 action is triggered; callers
    // expect the returned window to be showing.
    RegisterURLWizard(host);
    auto *w = host.main->findChild<TfrmURLWizard *>();
    host.Trigger(QStringLiteral("URLWizard1"));
    return w;
  }
  // OK both inserts the link into the host's editor and saves the two lists.
  void enter(TfrmURLWizard *w, const QString &url, const QString &desc) {
    w->cmbURL->setEditText(url);
    w->cmbDesc->setEditText(desc);
    QTest::mouseClick(w->OKBtn, Qt::LeftButton);
  }

private slots:
  void init() { removeLists(); }

  void insertsLinksAndKeepsSortedLists() {
    FakeHost host;
    auto *w = start(host);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Quorvane URL Wizard"));
    QVERIFY(w->KeepOnTop());
    QCOMPARE(TfrmURLWizard::Items(w->cmbURL),
             QStringList({".htm", ".html", "http://", "index.htm", "index.html", "mailto:"}));
    QCOMPARE(TfrmURLWizard::Items(w->cmbDesc), QStringList({"Send Mail to Me"}));
    QCOMPARE(w->cmbURL->currentText(), QStringLiteral("http://"));
    QCOMPARE(w->cmbDesc->currentText(), QStringLiteral("Description"));

    // OK with the starting texts adds "Description" ahead of the built-in item, and the saved file
    // ends every item with CR LF.
    QTest::mouseClick(w->OKBtn, Qt::LeftButton);
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("<A HREF=\"http://\">Description</A>"));
    QVERIFY(!w->isVisible());
    QCOMPARE(TfrmURLWizard::Items(w->cmbDesc), QStringList({"Description", "Send Mail to Me"}));
    QCOMPARE(fileBytes(TfrmURLWizard::DescFileName()), QByteArray("Description\r\nSend Mail to Me\r\n"));

    // Typing and Enter never add an item; completion keeps the case typed.
    const int before = w->cmbURL->count();
    w->cmbURL->lineEdit()->clear();
    QTest::keyClicks(w->cmbURL->lineEdit(), QStringLiteral("Index.htm"));
    QTest::keyClick(w->cmbURL->lineEdit(), Qt::Key_Return);
    QCOMPARE(w->cmbURL->count(), before);
    QCOMPARE(w->cmbURL->currentText(), QStringLiteral("Index.htm"));

    // The same target twice is listed once; another letter case is a new item.
    host.editor->ClearText();
    // An empty description gives an anchor with an empty body.
    enter(w, QStringLiteral("Index.htm"), QString());
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("<A HREF=\"Index.htm\"></A>"));
    enter(w, QStringLiteral("Index.htm"), QStringLiteral("Home"));
    const QStringList urls = TfrmURLWizard::Items(w->cmbURL);
    // The second "Index.htm" entry is not listed again, and the built-in "index.htm" stays beside
    // it, so the list grows by exactly one.
    QCOMPARE(urls.count(QStringLiteral("Index.htm")), 1);
    QVERIFY(urls.contains(QStringLiteral("index.htm")));
    QCOMPARE(urls.size(), before + 1);
    QVERIFY(sortedNoCase(urls));
    QVERIFY(TfrmURLWizard::Items(w->cmbDesc).contains(QString())); // the empty description is an item too

    // A selection ends up after the description.
    host.editor->ClearText();
    // The selection covers the three inserted characters; the link replaces it, and "sel" follows
    // the typed "A ", giving "A sel".
    QCOMPARE(host.editor->InsertText(QStringLiteral("sel")), 0);
    host.editor->SetSelection(1, 1, 1, 4);
    enter(w, QStringLiteral("a.htm"), QStringLiteral("A "));
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("<A HREF=\"a.htm\">A sel</A>"));

    // Close inserts and saves nothing.
    const QByteArray saved = fileBytes(TfrmURLWizard::URLFileName());
    // The wizard is hidden after OK, so it is triggered again before Cancel is tested.
    host.Trigger(QStringLiteral("URLWizard1"));
    w->cmbURL->setEditText(QStringLiteral("never.htm"));
    QTest::mouseClick(w->CancelBtn, Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(fileBytes(TfrmURLWizard::URLFileName()), saved);
  }

  void listsComeBackAtTheNextStart() {
    {
      FakeHost host;
      auto *w = start(host);
      enter(w, QStringLiteral("zeta.htm"), QStringLiteral("Zeta"));
      host.editor = nullptr; // no document: the lists are still saved
      host.Trigger(QStringLiteral("URLWizard1"));
      enter(w, QStringLiteral("Alpha.htm"), QStringLiteral("Alpha"));
    }
    // Only the description list is deleted, so the URL list must load on its own while the
    // descriptions fall back to the built-in item.
    QVERIFY(QFile::remove(TfrmURLWizard::DescFileName()));
    FakeHost host;
    auto *w = start(host);
    const QStringList urls = TfrmURLWizard::Items(w->cmbURL);
    QVERIFY(urls.contains(QStringLiteral("zeta.htm")) && urls.contains(QStringLiteral("Alpha.htm")));
    // ".htm" sorts ahead of "Alpha.htm" and "zeta.htm" because '.' comes before letters.
    QCOMPARE(urls.first(), QStringLiteral(".htm"));
    QVERIFY(sortedNoCase(urls));
    QCOMPARE(TfrmURLWizard::Items(w->cmbDesc), QStringList({"Send Mail to Me"}));
  }

  void oddListFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("item");
    // The rows cover several kinds of input: CR-only breaks, where "A" must sort first, a last
    // line with no break, a NUL kept inside an item, many lines and one very long line. None of
    // them may raise a prompt.
    QTest::newRow("empty") << QByteArray() << 0 << QString();
    QTest::newRow("CR only") << QByteArray("b\rA\rc\r") << 3 << "A";
    QTest::newRow("no final break") << QByteArray("one\ntwo") << 2 << "two";
    QTest::newRow("NUL bytes") << QByteArray("a\0b\nc\n", 6) << 2 << QString::fromLatin1("a\0b", 3);
    QByteArray many;
    for (int i = 0; i < 100000; ++i)
      many += "item" + QByteArray::number(i) + "\r\n";
    QTest::newRow("100000 lines") << many << 100000 << "item99999";
    QTest::newRow("1 MB line") << QByteArray(1 << 20, 'x') + "\n" << 1 << QString(1 << 20, u'x');
  }
  void oddListFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QString, item);
    writeBytes(TfrmURLWizard::URLFileName(), bytes);
    ScriptedPrompter prompter;
    FakeHost host;
    auto *w = start(host);
    // None of these files is treated as an error, so no prompt may appear.
    QCOMPARE(prompter.shown.size(), 0);
    const QStringList items = TfrmURLWizard::Items(w->cmbURL);
    QCOMPARE(items.size(), count);
    if (count)
      QVERIFY(items.contains(item));
    QVERIFY(sortedNoCase(items));
    QCOMPARE(w->cmbURL->currentText(), QStringLiteral("http://"));
  }

  void unreadableListIsNeverOverwritten() {
    // A folder in the place of the list file cannot be read.
    QVERIFY(QDir().mkpath(TfrmURLWizard::URLFileName()));
    ScriptedPrompter prompter;
    FakeHost host;
    auto *w = start(host);
    // A list that cannot be read raises one prompt naming its file, and the combo keeps the six
    // built-in items.
    QCOMPARE(prompter.shown.size(), 1);
    QVERIFY(prompter.shown.first().text.contains(QStringLiteral("WURLU.fil")));
    QCOMPARE(w->cmbURL->count(), 6); // the built-in items
    enter(w, QStringLiteral("new.htm"), QStringLiteral("New"));
    // The save leaves the folder where it is and raises no second prompt, while the description
    // list is still written.
    QCOMPARE(prompter.shown.size(), 1); // the save skips that list silently
    QVERIFY(QFileInfo(TfrmURLWizard::URLFileName()).isDir());
    QVERIFY(fileBytes(TfrmURLWizard::DescFileName()).contains("New\r\n"));
    // QFile::remove in init cannot delete a folder, so the folder is removed here.
    QDir(TfrmURLWizard::URLFileName()).removeRecursively();
  }

  void failedSaveIsReportedAndTheLinkStays() {
    // A list that reads well but whose folder cannot take the new file.
    QVERIFY(QFile::link(QStringLiteral("/proc/version"), TfrmURLWizard::DescFileName()));
    ScriptedPrompter prompter;
    FakeHost host;
    auto *w = start(host);
    QCOMPARE(prompter.shown.size(), 0);
    enter(w, QStringLiteral("x.htm"), QStringLiteral("X"));
    // The link is inserted even though saving the description list fails.
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("<A HREF=\"x.htm\">X</A>"));
    QCOMPARE(prompter.shown.size(), 1);
    // The prompt names the description file, and the URL list is saved all the same.
    QVERIFY2(prompter.lastText().contains(QStringLiteral("WURLD.fil")), qPrintable(prompter.lastText()));
    QVERIFY(fileBytes(TfrmURLWizard::URLFileName()).contains("x.htm\r\n"));
    // Removes the link itself, not its target.
    QFile::remove(TfrmURLWizard::DescFileName());
  }
};

QV_TEST_MAIN(TestURLWizard)
#include "tst_urlwizard.moc"
