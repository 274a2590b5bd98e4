// The tag command catalogue, driven through the real menus, shortcuts and
// toolbar buttons: each row names a menu path by its captions and the texts
// the command must insert.
#include "clock.h"
#include "shellfixture.h"
#include "testmain.h"
#include "toolwindow.h"

#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusTipEvent>
#include <QToolBar>

namespace {

// A menu path of captions separated by "/", its shortcut text ("" when it has none), and the texts
// written before and after the caret or selection.
struct Row {
  const char *path, *shortcut, *start, *end;
};

// Fixed insertions, in menu order.
const Row kFixed[] = {
    {"&Insert/&Alignment/&Center Paragraph ", "", "<CENTER>", "</CENTER>"},
    {"&Insert/&Font Styles/&Size ", "", "<FONT SIZE=n>", "</FONT>"},
    {"&Insert/&Font Styles/&Bold", "Ctrl+B", "<B>", "</B>"},
    {"&Insert/&Font Styles/&Emphasis", "", "<EM>", "</EM>"},
    {"&Insert/&Font Styles/&Italics", "Ctrl+I", "<I>", "</I>"},
    {"&Insert/&Font Styles/S&trong", "", "<STRONG>", "</STRONG>"},
    {"&Insert/&Font Styles/&Underline", "Ctrl+Shift+U", "<U>", "</U>"},
    {"&Insert/&Font Styles/&Address", "", "<ADDRESS>", "</ADDRESS>"},
    {"&Insert/&Font Styles/Bli&nk", "", "<BLINK>", "</BLINK>"},
    {"&Insert/&Font Styles/Block &Quote", "", "<BLOCKQUOTE>", "</BLOCKQUOTE>"},
    {"&Insert/&Font Styles/&Citation", "", "<CITE>", "</CITE>"},
    {"&Insert/&Font Styles/Co&de", "", "<CODE>", "</CODE>"},
    {"&Insert/&Font Styles/&Keyboard", "", "<KBD>", "</KBD>"},
    {"&Insert/&Font Styles/&Preformatted Text", "", "<PRE>", "</PRE>"},
    {"&Insert/&Font Styles/Pre&formatted Text with Width", "", "<PRE WIDTH=\"80\">", "</PRE>"},
    {"&Insert/&Font Styles/Sa&mple", "", "<SAMP>", "</SAMP>"},
    {"&Insert/&Font Styles/&Variable", "", "<VAR>", "</VAR>"},
    {"&Insert/F&orms/&Form Declare", "", "<FORM METHOD=\"POST\" ACTION=\"http://\">", "</FORM>"},
    {"&Insert/F&orms/Text &Input Line", "", "<INPUT TYPE=\"TEXT\" NAME=\"\" VALUE=\"\" MAXLENGTH=50>", ""},
    {"&Insert/F&orms/&Text Area", "", "<TEXTAREA NAME=\"\" ROWS=\"\" COLS=\"\">", "</TEXTAREA>"},
    {"&Insert/F&orms/&Check Box", "", "<INPUT TYPE=\"CHECKBOX\" NAME=\"\" VALUE=\"\" ALIGN=Left>", ""},
    {"&Insert/F&orms/&Radio Style Button", "", "<INPUT TYPE=\"RADIO\" NAME=\"\" VALUE=\"\" ALIGN=Left>", ""},
    {"&Insert/F&orms/R&eset Button", "", "<INPUT TYPE=\"RESET\" VALUE=\"Reset\">", ""},
    {"&Insert/F&orms/Su&bmit Button", "", "<INPUT TYPE=\"SUBMIT\" VALUE=\"Submit\">", ""},
    {"&Insert/F&orms/&Option", "", "<OPTION>", ""},
    {"&Insert/F&orms/&Select Options Area", "", "<SELECT NAME=\"\" SIZE=\"\" MULTIPLE>", "</SELECT>"},
    {"&Insert/Frame S&ets/Frame&Set Declaration (Abbr)", "", "<FRAMESET>", "</FRAMESET>"},
    {"&Insert/Frame S&ets/FrameSet &Declaration (Full)", "", "<FRAMESET ROWS=\"\" COLS=\"\">", "</FRAMESET>"},
    {"&Insert/Frame S&ets/&Frame (Abbr)", "", "<FRAME>", "<!-- END OF FRAME -->"},
    {"&Insert/Frame S&ets/Fra&me (Full)", "",
     "<FRAME SRC=\"\" NAME=\"\" MARGINWIDTH=\"\" MARGINHEIGHT=\"\" SCROLLING=\"YES\">", "<!-- END OF FRAME -->"},
    {"&Insert/Frame S&ets/Frame - Non &Resizeable (Full)", "",
     "<FRAME SRC=\"\" NAME=\"\" MARGINWIDTH=\"\" MARGINHEIGHT=\"\" SCROLLING=\"YES\" NORESIZE>",
     "<!-- END OF FRAME -->"},
    {"&Insert/Frame S&ets/&No Frame Option", "", "<NOFRAMES>", "</NOFRAMES>"},
    {"&Insert/&Headings/Heading Level &1", "Ctrl+Shift+1", "<H1>", "</H1>"},
    {"&Insert/&Headings/Heading Level &2", "Ctrl+Shift+2", "<H2>", "</H2>"},
    {"&Insert/&Headings/Heading Level &3", "Ctrl+Shift+3", "<H3>", "</H3>"},
    {"&Insert/&Headings/Heading Level &4", "Ctrl+Shift+4", "<H4>", "</H4>"},
    {"&Insert/&Headings/Heading Level &5", "Ctrl+Shift+5", "<H5>", "</H5>"},
    {"&Insert/&Headings/Heading Level &6", "Ctrl+Shift+6", "<H6>", "</H6>"},
    {"&Insert/Headings - Ali&gned/Heading Level &1", "Ctrl+Alt+1", "<H1 ALIGN=LEFT>", "</H1>"},
    {"&Insert/Headings - Ali&gned/Heading Level &2", "Ctrl+Alt+2", "<H2 ALIGN=LEFT>", "</H2>"},
    {"&Insert/Headings - Ali&gned/Heading Level &3", "Ctrl+Alt+3", "<H3 ALIGN=LEFT>", "</H3>"},
    {"&Insert/Headings - Ali&gned/Heading Level &4", "Ctrl+Alt+4", "<H4 ALIGN=LEFT>", "</H4>"},
    {"&Insert/Headings - Ali&gned/Heading Level &5", "Ctrl+Alt+5", "<H5 ALIGN=LEFT>", "</H5>"},
    {"&Insert/Headings - Ali&gned/Heading Level &6", "Ctrl+Alt+6", "<H6 ALIGN=LEFT>", "</H6>"},
    {"&Insert/Hori&zontal Line/&Horizontal Line", "Ctrl+H", "<HR>", ""},
    {"&Insert/Hori&zontal Line/Hori&zontal Line with Size", "Ctrl+Shift+H", "<HR SIZE=n>", ""},
    {"&Insert/HTML St&ructures/&Document Type", "", "<!DOCTYPE HTML PUBLIC ", "\"-//IETF//DTD HTML//EN//3.0\">"},
    {"&Insert/HTML St&ructures/H&TML", "", "<HTML>", "</HTML>"},
    {"&Insert/HTML St&ructures/Document &Header", "", "<HEAD>", "</HEAD>"},
    {"&Insert/HTML St&ructures/Document &Title", "", "<TITLE>", "</TITLE>"},
    {"&Insert/HTML St&ructures/Document &Body", "", "<BODY>", "</BODY>"},
    {"&Insert/HTML St&ructures/Document Body w/ Bac&kground", "",
     "<BODY BACKGROUND=\"\" BGCOLOR=\"#rrggbb\" TEXT=\"#rrggbb\" LINK=\"#rrggbb\" VLINK=\"#rrggbb\" ALINK=\"#rrggbb\">",
     "</BODY>"},
    {"&Insert/&Java Applet/&Java Simple", "", "<APPLET CODE=\"MyApplet.class\" WIDTH=100 HEIGHT=110>", "</APPLET>"},
    {"&Insert/&Java Applet/Java &Extended (without Prompts)", "",
     "<APPLET CODEBASE=\"\" CODE=\"\" ALT=\"\" NAME=\"\" WIDTH= HEIGHT= ALIGN= VSPACE= HSPACE=>", "</APPLET>"},
    {"&Insert/&Java Applet/Java E&xtended (with Prompts)", "",
     "<APPLET CODEBASE=\"CodeBaseURL\" CODE=\"AppletFile\" ALT=\"AlternateText\" NAME=\"AppletInstanceName\" "
     "WIDTH=pixels HEIGHT=pixels ALIGN=Alignment VSPACE=pixels HSPACE=pixels>",
     "</APPLET>"},
    {"&Insert/&Java Applet/&Parameter", "", "<PARAM NAME=\"AppletAttribute\" VALUE=\"Value\">", ""},
    {"&Insert/L&ists/&Definition List", "", "<DL>", "</DL>"},
    {"&Insert/L&ists/Di&rectory", "", "<DIR>", "</DIR>"},
    {"&Insert/L&ists/&Menu", "", "<MENU>", "</MENU>"},
    {"&Insert/L&ists/&Ordered List", "", "<OL>", "</OL>"},
    {"&Insert/L&ists/&Unordered List", "", "<UL>", "</UL>"},
    {"&Insert/L&ists/&List Item", "", "<LI>", ""},
    {"&Insert/L&ists/Definintion &Term", "", "<DT>", "</DT>"},
    {"&Insert/L&ists/Term De&finition", "", "<DD>", "</DD>"},
    {"&Insert/&Paragraph Format/Line &Break", "", "<BR>", ""},
    {"&Insert/&Paragraph Format/&Paragraph Marker", "", "<P>", ""},
    {"&Insert/&Paragraph Format/&Paragraph Marker with End", "", "<P>", ""},
    {"&Insert/&Table Elements/&Table", "", "<TABLE>", "</TABLE>"},
    {"&Insert/&Table Elements/&Row", "", "<TR>", "</TR>"},
    {"&Insert/&Table Elements/Row &Header", "", "<TH>", "</TH>"},
    {"&Insert/&Table Elements/Row &Data", "", "<TD>", "</TD>"},
    {"&Insert/I&mages/As an Image &Map", "", "<IMG SRC=\"", "\" ALT=\"\" ISMAP>"},
    {"&Insert/I&mages/Full &Netscape Declaration", "", "<IMG SRC=\"",
     "\" ALT=\"\" WIDTH=value HEIGHT=value BORDER=0 ALIGN=TOP VSPACE=value HSPACE=value>"},
    {"&Insert/Mar&k as Comment", "", "<!--", "-->"},
    {"Wi&zards/&Shortcuts/&Small Font", "", "<FONT SIZE=\"1\">", "</FONT>"},
    {"Wi&zards/&Shortcuts/&Big Characters", "", "<FONT SIZE=\"+4\"><B>", "</B></FONT>"},
};

// Commands whose texts depend on a selection: with one, then without.
struct SelRow {
  // start and end are used when there is a selection; startNoSel and endNoSel hold the placeholder
  // text used without one.
  const char *path, *start, *end, *startNoSel, *endNoSel;
};
const SelRow kBySelection[] = {
    {"&Insert/I&mages/&Simple", "<IMG SRC=\"", "\" ALT=\"\">", "<IMG SRC=\"your image", "\" ALT=\"Text Version\">"},
    {"&Insert/Mail T&o/&Simple", "<A HREF=\"MailTo:", "\">YourName</A>", "<A HREF=\"MailTo:name@example.com\"> ",
     "Your_Name</A>"},
    {"&Insert/&URL Link/&Simple", "<A HREF=\"", "\">description_here</A>", "<A HREF=\"your link here",
     "\">description_here</A>"},
    {"&Insert/A&nchor", "<A NAME=", "></A>", "<A NAME=Anchor_Name", "></A>"},
};

// The caption before its first tab, or the whole caption if it has none; "&" and trailing blanks
// are kept, so paths must match them exactly.
QString plain(const QString &caption) { return caption.section(u'\t', 0, 0); }

// The menu item at a path of captions, walking the real menu bar.
QAction *menuItem(TmdiMain *w, const QString &path) {
  // A "/" followed by a blank belongs to a caption ("w/ Background").
  const QStringList parts = path.split(QRegularExpression(QStringLiteral("/(?! )")));
  // Starts at the menu bar; each part is looked up only among the items of the menu the previous
  // part opened.
  QList<QAction *> actions = w->menuBar()->actions();
  QAction *found = nullptr;
  for (const QString &part : parts) {
    // The first item whose caption matches is taken; a missing part returns nullptr at once.
    found = nullptr;
    for (QAction *a : actions)
      if (plain(a->text()) == part) {
        found = a;
        break;
      }
    if (!found)
      return nullptr;
    // Only a submenu changes the list searched next; the item found for the last part is returned.
    if (found->menu())
      actions = found->menu()->actions();
  }
  return found;
}

} // namespace

class TestCatalogue : public QObject {
  Q_OBJECT
private:
  // One main window serves every test function; cleanup discards its documents after each one.
  std::unique_ptr<Shell> s;

private slots:
  void initTestCase() {
    Shell::freshDirs();
    s = std::make_unique<Shell>();
    Shell::quietStart(*s);
    // The window is made active so shortcuts typed into an editor reach its menu items.
    QApplication::setActiveWindow(s->w.get());
    QVERIFY(QTest::qWaitForWindowActive(s->w.get()));
  }
  void cleanupTestCase() { s.reset(); }
  // Runs after each test function and each data row; flushing deferred deletes makes the discarded
  // windows disappear before the next row's emptyDoc.
  void cleanup() {
    for (TfHTML *d : s->w->DocumentWindows())
      d->Discard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  void fixedInsertions_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    for (const Row &r : kFixed)
      QTest::newRow(r.path) << r.path << r.shortcut << r.start << r.end;
  }
  void fixedInsertions() {
    QFETCH(QString, path);
    QFETCH(QString, shortcut);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QAction *item = menuItem(s->w.get(), path);
    QVERIFY2(item, qPrintable(path));
    QVERIFY(item->isEnabled());
    // An empty shortcut string gives an empty key sequence, so items without a key must own none.
    QCOMPARE(item->shortcut(), QKeySequence(shortcut));

    // No selection: both texts at the caret, the caret between them.
    TQvTextFileEditor *e = s->emptyDoc(QStringLiteral("[]"));
    // Between "[" and "]"; afterwards the caret sits right after the start text, e.g. for "<B>" (3
    // characters) at position 5.
    e->SetCaretPosition(1, 2);
    item->trigger();
    QCOMPARE(docText(e), u'[' + start + end + u']');
    QCOMPARE(caretPara(e), qMakePair(1, int(start.size()) + 2));

    // A selection is wrapped and stays selected.
    e->ClearText();
    // 0 means the editor took the text, as emptyDoc also checks.
    QCOMPARE(e->InsertText(QStringLiteral("sel")), 0);
    e->SetSelection(1, 1, 1, 4, true);
    item->trigger();
    QCOMPARE(docText(e), start + QStringLiteral("sel") + end);
    QCOMPARE(e->SelectedText(), QStringLiteral("sel"));

    // The shortcut typed into the editor reaches the menu item.
    if (!shortcut.isEmpty()) {
      e->ClearText();
      e->setFocus();
      // The first key combination of the sequence, split into key and modifiers for the click.
      const QKeyCombination key = QKeySequence(shortcut)[0];
      QTest::keyClick(e, key.key(), key.keyboardModifiers());
      // After ClearText there are no brackets, so only the two texts remain.
      QCOMPARE(docText(e), start + end);
    }
  }

  void selectionDependentInsertions_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("startNoSel");
    QTest::addColumn<QString>("endNoSel");
    for (const SelRow &r : kBySelection)
      QTest::newRow(r.path) << r.path << r.start << r.end << r.startNoSel << r.endNoSel;
  }
  void selectionDependentInsertions() {
    QFETCH(QString, path);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, startNoSel);
    QFETCH(QString, endNoSel);
    QAction *item = menuItem(s->w.get(), path);
    QVERIFY2(item, qPrintable(path));
    TQvTextFileEditor *e = s->emptyDoc(QStringLiteral("www"));
    // Selects all of "www", which the command wraps and leaves selected.
    e->SetSelection(1, 1, 1, 4, true);
    item->trigger();
    QCOMPARE(docText(e), start + QStringLiteral("www") + end);
    QCOMPARE(e->SelectedText(), QStringLiteral("www"));
    e->ClearText();
    item->trigger();
    QCOMPARE(docText(e), startNoSel + endNoSel);
    // The caret lands right after the placeholder start text; for the anchor, "<A
    // NAME=Anchor_Name" has 19 characters, so the caret is at 20.
    QCOMPARE(caretPara(e), qMakePair(1, int(startNoSel.size()) + 1));
  }

  void insertionsFromSettings_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // The expected texts come from the settings written in the test function and from its fixed
    // clock and locale.
    QTest::newRow("mail to me") << "&Insert/Mail T&o/&Mail to Me (User Name)"
                                << "<A HREF=\"MailTo:wm@example.org\">" << "webmaster</A>";
    QTest::newRow("send mail") << "Wi&zards/&Shortcuts/Send &Mail to Me (URL)"
                               << "<A HREF=\"MailTo:wm@example.org\"> " << "Send mail to webmaster</A>";
    QTest::newRow("home page") << "Wi&zards/&Shortcuts/Link to my &Home Page (URL)"
                               << "<A HREF=\"http://acme.example/\"> " << "Home Page</A>";
    QTest::newRow("company") << "Wi&zards/&Shortcuts/My &Company Name" << "<STRONG>Acme & Sons" << "</STRONG>";
    QTest::newRow("last updated") << "Wi&zards/&Shortcuts/Last U&pdated" << "<i>Last Updated by webmaster"
                                  << " on Monday, 7 December, 2026 at 9:05 PM.</i>";
  }
  void insertionsFromSettings() {
    QFETCH(QString, path);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const QString header = QStringLiteral("Application Header");
    // Read afresh at every use: written after the window started.
    s->w->IniControl().WriteString(header, QStringLiteral("User Name"), QStringLiteral("webmaster"));
    s->w->IniControl().WriteString(header, QStringLiteral("EMail"), QStringLiteral("wm@example.org"));
    s->w->IniControl().WriteString(header, QStringLiteral("Organisation"), QStringLiteral("Acme & Sons"));
    s->w->IniControl().WriteString(header, QStringLiteral("Home Page"), QStringLiteral("http://acme.example/"));
    // The fixed time and locale make the Last Updated text predictable; the other rows do not use
    // them.
    qv::setFixedNow(QDateTime(QDate(2026, 12, 7), QTime(21, 5)));
    qv::setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QAction *item = menuItem(s->w.get(), path);
    QVERIFY2(item, qPrintable(path));
    TQvTextFileEditor *e = s->emptyDoc();
    item->trigger();
    // Cleared before the comparisons, so a failing QCOMPARE does not leave later tests with a
    // frozen clock.
    qv::setFixedNow(QDateTime());
    QCOMPARE(docText(e), start + end);
    // With no selection the caret stays right after the start text.
    QCOMPARE(caretPara(e), qMakePair(1, int(start.size()) + 1));
  }

  void lastUpdatedUsesTheLocalesNames() {
    const QDateTime t(QDate(2026, 1, 5), QTime(0, 7));
    // Day and month names come from the locale, while the rest of the pattern, "at" and the
    // 12-hour clock, stays fixed; 00:07 shows as 12:07 AM.
    QCOMPARE(TmdiMain::LastUpdatedDate(t, QLocale(QLocale::German, QLocale::Germany)),
             QStringLiteral("Montag, 5 Januar, 2026 at 12:07 AM"));
  }

  void menuBarOrder() {
    QStringList titles;
    for (QAction *a : s->w->menuBar()->actions())
      titles << a->text();
    // Top-level captions in order, "&" included.
    QCOMPARE(titles, QStringList({"&File", "&Edit", "&Search", "&Insert", "&User", "Wi&zards", "&Tools", "&View",
                                  "&Options", "&Window", "&Help"}));
    QStringList file;
    // Separators and hidden items are skipped, so only what the user sees is compared.
    for (QAction *a : s->w->FileMenu->actions())
      if (!a->isSeparator() && a->isVisible())
        file << a->text();
    QCOMPARE(file, QStringList({"&New Document", "New from &Template ...", "New &Home Page ...",
                                "&Open Document(s) ...", "Open P&roject Window ...", "&Close", "Close &All", "&Save",
                                "Save &As...", "Sav&e Open as New Project ...", "&Print", "Pr&int Setup...",
                                "&Web Preview ...", "E&xit"}));
  }

  void sharedKeysGoToTheFirstItem() {
    // Ctrl+F3 belongs to Find Again, Ctrl+F7 to the spelling check; the
    // bookmark items that share them own no key.
    QCOMPARE(s->w->Action(QStringLiteral("FindAgain1"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+F3")));
    QVERIFY(s->w->Action(QStringLiteral("SetBookmark3"))->shortcut().isEmpty());
    QVERIFY(s->w->Action(QStringLiteral("SetBookmark7"))->shortcut().isEmpty());
    QCOMPARE(s->w->Action(QStringLiteral("SetBookmark5"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+F5")));
    // Every key of the main window is owned once (tool windows are windows
    // of their own, with keys of their own).
    QSet<QKeySequence> seen;
    // Actions owned by a widget in another window are skipped; those with no widget parent are
    // still counted.
    for (QAction *a : s->w->findChildren<QAction *>()) {
      auto *owner = qobject_cast<QWidget *>(a->parent());
      if (owner && owner->window() != s->w.get())
        continue;
      if (!a->shortcut().isEmpty()) {
        // A key already seen fails the test and names that key.
        QVERIFY2(!seen.contains(a->shortcut()), qPrintable(a->shortcut().toString()));
        seen.insert(a->shortcut());
      }
    }
  }

  void toolbarButtonsInsertAndShowHints() {
    TQvTextFileEditor *e = s->emptyDoc();
    QAction *bold = nullptr;
    // The Bold button is found by its tooltip; its caption must not be empty either.
    for (QAction *a : s->w->FormattingBar->actions())
      if (a->toolTip() == QStringLiteral("Bold"))
        bold = a;
    QVERIFY(bold);
    QVERIFY(!bold->text().isEmpty());
    bold->trigger();
    QCOMPARE(docText(e), QStringLiteral("<B></B>"));
    // Its status tip, sent to the main window, appears in the status line.
    QStatusTipEvent tip(bold->statusTip());
    QCoreApplication::sendEvent(s->w.get(), &tip);
    QCOMPARE(s->w->StatusLine->text(), QStringLiteral("Bold"));
    QStringList hints;
    for (QAction *a : s->w->SpeedBar->actions())
      if (!a->isSeparator())
        hints << a->toolTip();
    QCOMPARE(hints.first(), QStringLiteral("New Document"));
    QCOMPARE(hints.last(), QStringLiteral("Help Contents"));
    // 22 buttons other than separators, from "New Document" to "Help Contents".
    QCOMPARE(hints.size(), 22);
  }
};

QV_TEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
