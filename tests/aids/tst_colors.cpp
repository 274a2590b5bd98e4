// The colour chooser and the editing-colours window against the test host.
#include "paintedcolour.h"
#include "bag.h"
#include "color.h"
#include "colorchooser.h"
#include "colorgrid.h"
#include "directories.h"
#include "fakehost.h"
#include "htmlcolouring.h"
#include "modal.h"
#include "scriptedprompter.h"
#include "testmain.h"

#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSyntaxHighlighter>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

void clickCell(TQvColorGrid *grid, int index, Qt::MouseButton button = Qt::LeftButton) {
  QTest::mouseClick(grid, button, {}, grid->CellRect(index).center());
}

// A fixed-pitch family other than the editor's default.
QString otherFixedFamily() {
  for (const QString &f : QFontDatabase::families())
    if (QFontDatabase::isFixedPitch(f) && f != QLatin1String("Liberation Mono") &&
        !f.contains(QLatin1String("Courier")))
      return f;
  return QStringLiteral("Liberation Mono");
}

QString optIni() { return qv::configFile(QStringLiteral("quoropt.ini")); }

QString iniValue(const QString &section, const QString &key) {
  QFile f(optIni());
  if (!f.open(QIODevice::ReadOnly))
    return QString();
  QString current;
  for (const QString &line : QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")))) {
    if (line.startsWith(u'['))
      current = line.mid(1, line.size() - 2);
    else if (current.compare(section, Qt::CaseInsensitive) == 0 &&
             line.section(u'=', 0, 0).compare(key, Qt::CaseInsensitive) == 0)
      return line.section(u'=', 1);
  }
  return QString();
}

void setText(TQvCustomEditor *e, const QString &text) {
  e->ClearText();
  e->SetWordWrap(false);
  QCOMPARE(e->InsertText(text), 0);
  e->SetModified(false);
}

// The colour the sample shows at character `off` of its line `line`;
// invalid for the text colour.
QColor sampleColour(TfColor *w, int line, int off) {
  const QTextBlock b = w->mSamp->document()->findBlockByNumber(line);
  for (const QTextLayout::FormatRange &r : b.layout()->formats())
    if (r.start <= off && off < r.start + r.length && r.format.hasProperty(QTextFormat::ForegroundBrush))
      return r.format.foreground().color();
  return QColor();
}

QPushButton *colourButton(TfColor *w, THtmlToken kind) {
  return w->findChild<QPushButton *>(THtmlColouring::ColourKey(kind));
}

} // namespace

class TestColors : public QObject {
  Q_OBJECT
private slots:
  void init() {
    QFile::remove(optIni());
    qv::setModalRunner({});
  }

  // ------------------------------------------------------------ colour chooser

  void gridAndDialogSetTheCode_data() {
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("code");
    QTest::newRow("cell 9") << 9 << "#FF0000";
    QTest::newRow("cell 12") << 12 << "#0000FF";
    QTest::newRow("cell 0") << 0 << "#000000";
    QTest::newRow("cell 7") << 7 << "#C0C0C0";
  }
  void gridAndDialogSetTheCode() {
    QFETCH(int, cell);
    QFETCH(QString, code);
    FakeHost host;
    RegisterColorChooser(host);
    auto *w = host.main->findChild<TfColorChooser *>();
    QVERIFY(!w->isVisible());
    QVERIFY(host.Trigger(QStringLiteral("ColorChooser1")));
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Color Chooser"));
    QCOMPARE(w->txtCl->text(), QStringLiteral("#FFFFFF"));
    clickCell(w->ColorGrid, cell);
    QCOMPARE(w->txtCl->text(), code);
    QCOMPARE(w->ColorGrid->ForegroundIndex(), cell);
    // A right click picks no background in this grid.
    clickCell(w->ColorGrid, 3, Qt::RightButton);
    QCOMPARE(w->txtCl->text(), code);
  }

  void moreColorsAndInsertion() {
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterColorChooser(host);
    auto *w = host.main->findChild<TfColorChooser *>();
    host.Trigger(QStringLiteral("ColorChooser1"));
    prompter.answers << QVariant::fromValue(QColor(0x12, 0x34, 0x56));
    w->btnMore->click();
    QCOMPARE(prompter.shown.last().kind, QStringLiteral("color"));
    QCOMPARE(w->txtCl->text(), QStringLiteral("#123456"));
    prompter.answers << QVariant(); // cancelled
    w->btnMore->click();
    QCOMPARE(w->txtCl->text(), QStringLiteral("#123456"));

    setText(host.editor, QStringLiteral("<BODY BGCOLOR=\"\">"));
    host.editor->SetCaretPosition(1, 16);
    w->OKBtn->click();
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("<BODY BGCOLOR=\"#123456\">"));
    QCOMPARE(host.insertions.last(), std::make_pair(QStringLiteral("#123456"), QString()));

    // Typed text goes in as typed, unchecked, cut at seven characters.
    w->txtCl->clear();
    QTest::keyClicks(w->txtCl, QStringLiteral("red!?xyz"));
    QCOMPARE(w->txtCl->text(), QStringLiteral("red!?xy"));
    setText(host.editor, QString());
    w->OKBtn->click();
    QCOMPARE(FakeHost::Text(host.editor), QStringLiteral("red!?xy"));
    w->CancelBtn->click();
    QVERIFY(!w->isVisible());
  }

  // ------------------------------------------------------------ editing colours

  void gridSetsTheSampleColours() {
    FakeHost host;
    RegisterColor(host);
    auto *w = host.main->findChild<TfColor *>();
    QCOMPARE(w->windowTitle(), QStringLiteral("Set Editing Colors"));
    QCOMPARE(w->ColorGrid->ForegroundIndex(), 0);
    QCOMPARE(w->ColorGrid->BackgroundIndex(), 15);
    w->show();
    clickCell(w->ColorGrid, 4, Qt::RightButton);
    QCOMPARE(w->ColorGrid->BackgroundIndex(), 4);
    QCOMPARE(w->SampleBackground(), QColor(0x00, 0x00, 0x80));
    QCOMPARE(w->SampleTextColor(), QColor(Qt::black));
    clickCell(w->ColorGrid, 11);
    QCOMPARE(w->ColorGrid->ForegroundIndex(), 11);
    QCOMPARE(w->ColorGrid->BackgroundIndex(), 4);
    QCOMPARE(w->SampleTextColor(), QColor(0xFF, 0xFF, 0x00));
    QCOMPARE(w->mSamp->toPlainText().split(u'\n').size(), 13);
    QVERIFY(w->mSamp->toPlainText().startsWith(
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN//3.0\">\n<HTML>\n")));
    w->close();
  }

  void commandShowsTheActiveEditorsLook() {
    ScriptedPrompter prompter;
    FakeHost host;
    RegisterColor(host);
    auto *w = host.main->findChild<TfColor *>();
    const QString family = otherFixedFamily();
    // The editor's font as a preference file gives it back: upper-cased.
    QFont f(family.toUpper(), 13);
    host.editor->SetFixedFont(f);
    QPalette pal = host.editor->palette();
    pal.setColor(QPalette::Base, QColor(0x80, 0x80, 0x00));
    host.editor->setPalette(pal);
    int runs = 0;
    qv::setModalRunner([&](QDialog *d) {
      ++runs;
      [&] {
        QCOMPARE(d, static_cast<QDialog *>(w));
        QCOMPARE(host.statuses.last(), QStringLiteral("Loading Color Dialog ..."));
        QCOMPARE(w->SampleBackground(), QColor(0x80, 0x80, 0x00));
        QCOMPARE(w->SampleFont().family(), family);
        QCOMPARE(w->SampleFont().pointSize(), 13);
        // The font dialog offers fixed-pitch fonts, starting at the sample's font.
        prompter.answers << QVariant::fromValue(QFont(family, 15));
        w->cmdFont->click();
        QVERIFY(prompter.fontFixedPitchOnly);
        QCOMPARE(w->SampleFont().pointSize(), 15);
        w->CancelBtn->click();
      }();
      return int(QDialog::Rejected);
    });
    QVERIFY(host.Trigger(QStringLiteral("SetEditorProperties1")));
    QCOMPARE(runs, 1);
    QCOMPARE(host.statuses.last(), QStringLiteral("Ready ..."));
    // Cancel changed nothing in the document.
    QCOMPARE(host.editor->FixedFont().pointSize(), 13);
    qv::setModalRunner({});
  }

  void applyAndDefault_data() {
    QTest::addColumn<bool>("withDocument");
    QTest::addColumn<bool>("isDefault");
    QTest::newRow("Apply") << true << false;
    QTest::newRow("Default") << true << true;
    QTest::newRow("Apply without a document") << false << false;
    QTest::newRow("Default without a document") << false << true;
  }
  void applyAndDefault() {
    QFETCH(bool, withDocument);
    QFETCH(bool, isDefault);
    ScriptedPrompter prompter;
    FakeHost host;
    TQvTextFileEditor *first = host.NewDocument();
    TQvTextFileEditor *second = host.NewDocument();
    if (!withDocument)
      host.editor = nullptr;
    RegisterColor(host);
    auto *w = host.main->findChild<TfColor *>();
    const QString family = otherFixedFamily();
    const QFont before = first->FixedFont();
    w->SetDefC();
    w->show();
    clickCell(w->ColorGrid, 14, Qt::RightButton); // aqua background
    clickCell(w->ColorGrid, 1);                   // maroon text
    prompter.answers << QVariant::fromValue(QFont(family, 12));
    w->cmdFont->click();
    (isDefault ? w->cmdDefault : w->OKBtn)->click();
    QVERIFY(!w->isVisible());
    for (TQvTextFileEditor *e : {first, second}) {
      if (withDocument) {
        QCOMPARE(e->palette().color(QPalette::Base), QColor(0x00, 0xFF, 0xFF));
        QCOMPARE(e->palette().color(QPalette::Text), QColor(0x80, 0x00, 0x00));
        QCOMPARE(e->FixedFont().family(), family);
        QCOMPARE(e->FixedFont().pointSize(), 12);
      } else {
        QCOMPARE(e->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(e->FixedFont(), before);
      }
    }
    const bool stored = withDocument && isDefault;
    for (const QString &section : {QStringLiteral("Edit Window"), QStringLiteral("Editor Colors")}) {
      const QString font = iniValue(section, QStringLiteral("EDIT_FONT"));
      QCOMPARE(!font.isEmpty(), stored);
      if (stored) {
        QCOMPARE(iniValue(section, QStringLiteral("EDIT_COLOR")),
                 QString::number(TBag::ColorToNumber(QColor(0x00, 0xFF, 0xFF))));
        QVERIFY2(font.startsWith(QStringLiteral("0,")) && font.contains(QStringLiteral("<12>")), qPrintable(font));
        QVERIFY(font.endsWith(u':' + family));
        QVERIFY(font.contains(u';' + QString::number(TBag::ColorToNumber(QColor(0x80, 0, 0))) + u':'));
      }
    }
  }

  // ------------------------------------------------------------ markup colours

  void markupColoursReachTheDocuments_data() {
    QTest::addColumn<bool>("isDefault");
    QTest::newRow("Apply") << false;
    QTest::newRow("Default") << true;
  }
  void markupColoursReachTheDocuments() {
    QFETCH(bool, isDefault);
    ScriptedPrompter prompter;
    FakeHost host;
    TQvTextFileEditor *first = host.NewDocument();
    TQvTextFileEditor *second = host.NewDocument(); // active
    for (TQvTextFileEditor *e : {first, second}) {
      setText(e, QStringLiteral("<P CLASS=x>&amp; <!-- c -->"));
      (new THtmlColouring(e))->SetEnabled(true);
    }
    const QColor comment(0x40, 0x50, 0x60), tag(0x12, 0x34, 0x56);
    THtmlColouring::Of(second)->SetColour(THtmlToken::Comment, comment);
    RegisterColor(host);
    auto *w = host.main->findChild<TfColor *>();
    w->SetDefC();
    w->show();
    // The window starts from the active document's colours.
    QCOMPARE(w->SampleColour(THtmlToken::Comment), comment);
    QCOMPARE(w->SampleColour(THtmlToken::Tag), THtmlColouring::DefaultColour(THtmlToken::Tag));
    QCOMPARE(sampleColour(w, 2, 0), comment); // "<!-- Sample ..."
    QCOMPARE(w->ColourButtons.size(), 7);

    prompter.answers << QVariant::fromValue(tag);
    colourButton(w, THtmlToken::Tag)->click();
    QCOMPARE(prompter.shown.last().kind, QStringLiteral("color"));
    QCOMPARE(w->SampleColour(THtmlToken::Tag), tag);
    QCOMPARE(sampleColour(w, 1, 0), tag);      // "<HTML>"
    QVERIFY(!sampleColour(w, 9, 0).isValid()); // "This is the body text ..."
    prompter.answers << QVariant();            // cancelled
    colourButton(w, THtmlToken::AttrName)->click();
    QCOMPARE(w->SampleColour(THtmlToken::AttrName), THtmlColouring::DefaultColour(THtmlToken::AttrName));
    // Nothing reaches the documents before the window is confirmed.
    QCOMPARE(paintedColour(first, 1, 1), THtmlColouring::DefaultColour(THtmlToken::Tag));

    (isDefault ? w->cmdDefault : w->OKBtn)->click();
    QVERIFY(!w->isVisible());
    for (TQvTextFileEditor *e : {first, second}) {
      QCOMPARE(paintedColour(e, 1, 1), tag);
      QCOMPARE(paintedColour(e, 1, 4), THtmlColouring::DefaultColour(THtmlToken::AttrName));
      QCOMPARE(paintedColour(e, 1, 19), comment);
    }
    for (const QString &section : {QStringLiteral("Edit Window"), QStringLiteral("Editor Colors")})
      for (THtmlToken k : THtmlColouring::Kinds) {
        const QString stored = iniValue(section, THtmlColouring::ColourKey(k));
        if (!isDefault)
          QVERIFY(stored.isEmpty());
        else
          QCOMPARE(stored, QString::number(TBag::ColorToNumber(w->SampleColour(k))));
      }
  }

  void standardColoursAndNoDocument() {
    ScriptedPrompter prompter;
    FakeHost host;
    host.editor = nullptr;
    RegisterColor(host);
    auto *w = host.main->findChild<TfColor *>();
    w->SetDefC();
    for (THtmlToken k : THtmlColouring::Kinds)
      w->SetSampleColour(k, QColor(0x11, 0x22, 0x33));
    QCOMPARE(sampleColour(w, 0, 0), QColor(0x11, 0x22, 0x33));
    w->cmdStandardColours->click();
    for (THtmlToken k : THtmlColouring::Kinds)
      QCOMPARE(w->SampleColour(k), THtmlColouring::DefaultColour(k));
    QCOMPARE(sampleColour(w, 0, 0), THtmlColouring::DefaultColour(THtmlToken::Doctype));
    QCOMPARE(sampleColour(w, 5, 8), THtmlColouring::DefaultColour(THtmlToken::Script)); // "<STYLE>H1 ..."
    // Without a document, Default stores nothing.
    w->cmdDefault->click();
    QVERIFY(iniValue(QStringLiteral("Edit Window"), THtmlColouring::ColourKey(THtmlToken::Tag)).isEmpty());
  }
};

QV_TEST_MAIN(TestColors)
#include "tst_colors.moc"
