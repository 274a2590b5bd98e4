/*
 * Fills a tool window with HTML tag lines, each a start tag and its end tag joined by a TAB, built
 * from the static kTags table. TagLines walks the table in order. It turns empty entries into
 * empty lines, strips the '|' marker from tags with no end tag, and asks endTagOf for the closing
 * half of the others. The constructor loads those lines into a TQvChooserList drawn with a
 * two-column delegate, and InsertHTML hands insertion to the list's InsertCurrent.
 * RegisterHTMLTags creates one window and binds a command that brings it forward.
 */
#include "htmltags.h"

#include "chooserlist.h"
#include "host.h"
#include "twocolumns.h"

#include <QMenuBar>
#include <QVBoxLayout>

namespace {

// Each group of start tags; a trailing '|' marks a tag without an end tag.
// An empty string starts the next group.
// clang-format off
const char *const kTags[] = {
    "<!--", "",
    "<A HREF=\"\">", "<ADDRESS>", "<APPLET>", "",
    "<B>", "<BASE>|", "<BASEFONT SIZE=>|", "<BGSOUND SRC=\"\">|", "<BIG>", "<BLINK>", "<BLOCKQUOTE>", "<BODY>",
    "<BR>|", "",
    "<CAPTION>", "<CENTER>", "<CITE>", "<CODE>", "",
    "<DD>|", "<DIR>", "<DIV ALIGN=\"\">", "<DL>", "<DT>|", "",
    "<EM>", "<EMBED SRC=\"\" WIDTH=100 HEIGHT=100>", "<EMBED>",
    "<EMBED src=\"wave file here\" autostart=true hidden=true loop=false>", "",
    "<FONT>", "<FONT COLOR=\"\">", "<FONT SIZE=\"\" COLOR=\"\" FACE=\"\">", "<FONT FACE=\"Arial, Helvetica\">",
    "<FONT SIZE=\"\">", "<FORM METHOD=\"\" ACTION=\"\">", "<FRAME>", "<FRAMESET>", "",
    "<H ALIGN=>", "<H1>", "<H2>", "<H3>", "<H4>", "<H5>", "<H6>", "<HEAD>", "<HR>|", "<HTML>", "",
    "<I>", "<IMG>|", "<INPUT>|", "<ISINDEX ACTION=\">|", "<ISINDEX>|", "",
    "<KBD>", "",
    "<LI>|", "<LINK>|", "",
    "<MAP NAME=\"\">", "<MAP NAME=\"\"><AREA SHAPE=\"\" COORDS=\",\" HREF=\"\">",
    "<MARQUEE ALIGN=TOP BEHAVIOUR=SLIDE HEIGHT=50% WIDTH=50%>", "<MARQUEE>", "<MENU>",
    "<META NAME=\"\" CONTENT=\"\">|", "",
    "<NEXTID N=000>|", "<NOBR>", "<NOEMBED>", "<NOEMBED><BGSOUND SRC=\"wave file here\" LOOP=\"1\">", "<NOFRAMES>",
    "",
    "<OL>", "<OPTION SELECTED=yes VALUE=\"\">|", "",
    "<P>", "<PRE>", "",
    "<SAMP>", "<SCRIPT>", "<SELECT NAME=\"\">", "<SMALL>", "<SOUND SRC=\"\">|", "<STRIKE>", "<STRONG>", "<SUB>",
    "<SUP>", "",
    "<TABLE>", "<TD>", "<TEXTAREA>", "<TH>", "<TITLE>", "<TR>", "<TT>", "",
    "<U>", "<UL>", "",
    "<VAR>", "",
    "<WBR>|",
};
// clang-format on

// "</" + the letters and digits right after the first "<" + ">".
QString endTagOf(const QString &start) {
  // A comment opener would otherwise give "</!-->", because '!' is not a letter; it is closed by
  // "-->" instead.
  if (start == QLatin1String("<!--"))
    return QStringLiteral("-->");
  // Every table entry begins with '<', so lt is 0 and the tag name starts at index 1.
  const qsizetype lt = start.indexOf(u'<');
  qsizetype i = lt + 1;
  // The scan stops at the first character that is not an ASCII letter or digit. "<A HREF=\"\">"
  // stops at the space (i = 2), giving mid(1, 1) = "A" and "</A>". "<H1>" gives "</H1>", and "<H
  // ALIGN=>" gives "</H>".
  while (i < start.size() && start.at(i).isLetterOrNumber() && start.at(i).unicode() < 128)
    ++i;
  return QStringLiteral("</") + start.mid(lt + 1, i - lt - 1) + u'>';
}

} // namespace

TfHTMLTags::TfHTMLTags(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fHTMLTags"), QStringLiteral("HTML Tags")) {
  setWindowTitle(QStringLiteral("HTML Tags"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MainMenu1 = new QMenuBar(this);
  layout->setMenuBar(MainMenu1);
  AddFileMenu(MainMenu1);
  lstHTML = new TQvChooserList(host, this);
  lstHTML->setObjectName(QStringLiteral("lstHTML"));
  // Several lines can be selected; the commands use the focused one.
  lstHTML->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstHTML->setToolTip(QStringLiteral("Double Click or Drag & Drop to Insert HTML Tag"));
  lstHTML->setItemDelegate(new TQvTwoColumnDelegate(0.5, lstHTML));
  lstHTML->addItems(TagLines());
  layout->addWidget(lstHTML);
  SetKeepOnTop(true);
  resize(420, 460);
}

QStringList TfHTMLTags::TagLines() {
  QStringList lines;
  for (const char *t : kTags) {
    QString start = QString::fromUtf8(t);
    // Group separators stay in the list as empty lines, so they are items too.
    if (start.isEmpty()) {
      lines << QString();
      continue;
    }
    // For example "<BR>|" becomes "<BR>\t", a line whose end half is empty, while "<B>" becomes
    // "<B>\t</B>".
    const bool single = start.endsWith(u'|');
    if (single)
      start.chop(1);
    lines << start + u'\t' + (single ? QString() : endTagOf(start));
  }
  return lines;
}

// Uses whichever line the list's InsertCurrent picks; the extended selection set in the
// constructor does not widen it.
void TfHTMLTags::InsertHTML() { lstHTML->InsertCurrent(); }

void RegisterHTMLTags(TQvHost &host) {
  auto *w = new TfHTMLTags(host);
  // The lambda holds the one window made here, so each run of the command reuses it with its list
  // intact. show, raise and activateWindow bring it forward even when it is already open.
  host.Bind(QStringLiteral("HTMLTagsChooser1"), [w] {
    w->show();
    w->raise();
    w->activateWindow();
  });
}
