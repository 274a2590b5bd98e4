// The insertion routine nearly every command ends in, the status line, and
// the runner of the tag catalogue.
#include "html.h"
#include "mdimain.h"

#include "clock.h"
#include "registry.h"
#include "textfileeditor.h"

#include <QLabel>

namespace {

QString asciiUpper(QString s) {
  for (QChar &c : s)
    if (c >= u'a' && c <= u'z')
      c = QChar(c.unicode() - 32);
  return s;
}

QString asciiLower(QString s) {
  for (QChar &c : s)
    if (c >= u'A' && c <= u'Z')
      c = QChar(c.unicode() + 32);
  return s;
}

// Paragraph position of a display position, and back: positions that stay
// right whatever word wrap does to the display lines.
void toPara(TQvCustomEditor *e, int line, int col, int &para, int &pos) { e->List().LineToParaPos(line, col, para, pos); }

void setCaretPara(TQvCustomEditor *e, int para, int pos) {
  int line, col;
  e->List().ParaToLine(para, pos, line, col);
  e->SetCaretPosition(line, col);
}

void caretPara(TQvCustomEditor *e, int &para, int &pos) {
  int col = 0;
  const int line = e->GetCaretPosition(col);
  toPara(e, line, col, para, pos);
}

} // namespace

void TmdiMain::StatusMessage(const QString &message) {
  const QString text = QStringLiteral("   ") + message;
  if (StatusLine->text() != text)
    StatusLine->setText(text);
}

void TmdiMain::InsertTag(QString start, QString end) {
  StatusMessage(QStringLiteral("Adding Command ..."));
  TfHTML *doc = ActiveDocument();
  if (!doc)
    return;
  TQvTextFileEditor *e = doc->txtHTML;
  e->SetModified(true);
  const QString tagCase = IniControl->ReadString(QStringLiteral("Tags"), QStringLiteral("Case"), QStringLiteral("W"));
  if (tagCase == QLatin1String("U")) {
    start = asciiUpper(start);
    end = asciiUpper(end);
  } else if (tagCase == QLatin1String("L")) {
    start = asciiLower(start);
    end = asciiLower(end);
  }
  LastStartTag = start;
  LastEndTag = end;
  e->SetModified(true);

  // Both texts go in as one change, so one Undo takes the pair back.
  TUndoGroup group(e->List());
  int l1, c1, l2, c2;
  if (e->GetSelection(l1, c1, l2, c2)) {
    // The end goes in first so that the start position is still valid.
    int p1, q1, p2, q2;
    toPara(e, l1, c1, p1, q1);
    toPara(e, l2, c2, p2, q2);
    setCaretPara(e, p2, q2);
    if (!end.isEmpty())
      e->InsertText(end);
    setCaretPara(e, p1, q1);
    e->InsertText(start);
    int pa, qa;
    caretPara(e, pa, qa); // just after the start text: where the old selection now begins
    const bool stay =
        IniControl->ReadString(QStringLiteral("Tags"), QStringLiteral("Stay Selected"), QStringLiteral("Y")) ==
        QLatin1String("Y");
    if (stay) {
      int pb, qb;
      if (p1 == p2) {
        pb = pa;
        qb = qa + (q2 - q1);
      } else {
        pb = p2 + (pa - p1);
        qb = q2;
      }
      int sl, sc, el, ec;
      e->List().ParaToLine(pa, qa, sl, sc);
      e->List().ParaToLine(pb, qb, el, ec);
      e->SetSelection(sl, sc, el, ec, true);
    }
  } else {
    e->InsertText(start);
    int pa, qa;
    caretPara(e, pa, qa);
    e->InsertText(end);
    // Between the two texts, by paragraph position, so a wrap that pushes
    // the end text onto a new display line cannot misplace the caret.
    if (!end.isEmpty())
      setCaretPara(e, pa, qa);
  }
  e->SetModified(true);
  StatusMessage(QStringLiteral("Ready ..."));
  pnlTag->setText(start + QStringLiteral(" : ") + end);
  e->setFocus();
}

void TmdiMain::RepeatLastTag() { InsertTag(LastStartTag, LastEndTag); }

QString TmdiMain::LastUpdatedDate(const QDateTime &t, const QLocale &locale) {
  const QDate d = t.date();
  const QTime time = t.time();
  int hour = time.hour() % 12;
  if (hour == 0)
    hour = 12;
  return QStringLiteral("%1, %2 %3, %4 at %5:%6 %7")
      .arg(locale.dayName(d.dayOfWeek(), QLocale::LongFormat))
      .arg(d.day())
      .arg(locale.monthName(d.month(), QLocale::LongFormat))
      .arg(d.year())
      .arg(hour)
      .arg(time.minute(), 2, 10, QLatin1Char('0'))
      .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

void TmdiMain::RunCatalogueEntry(const qv::TagCommand &cmd) {
  using K = qv::TagKind;
  auto S = [](const char *s) { return QString::fromUtf8(s); };
  switch (cmd.kind) {
  case K::Fixed:
    InsertTag(S(cmd.start), S(cmd.end));
    break;
  case K::BySelection:
    if (DocumentHasSelection())
      InsertTag(S(cmd.start), S(cmd.end));
    else
      InsertTag(S(cmd.startNoSel), S(cmd.endNoSel));
    break;
  case K::MailToMe:
    InsertTag(S("<A HREF=\"MailTo:") + userSetting(S("EMail")) + S("\">"), userSetting(S("User Name")) + S("</A>"));
    break;
  case K::SendMailToMe:
    InsertTag(S("<A HREF=\"MailTo:") + userSetting(S("EMail")) + S("\"> "),
              S("Send mail to ") + userSetting(S("User Name")) + S("</A>"));
    break;
  case K::HomePageLink:
    InsertTag(S("<A HREF=\"") + userSetting(S("Home Page")) + S("\"> "), S("Home Page</A>"));
    break;
  case K::CompanyName:
    InsertTag(S("<STRONG>") + userSetting(S("Organisation")), S("</STRONG>"));
    break;
  case K::LastUpdated:
    InsertTag(S("<i>Last Updated by ") + userSetting(S("User Name")),
              S(" on ") + LastUpdatedDate(qv::now(), qv::locale()) + S(".</i>"));
    break;
  case K::Command:
    break;
  }
}
