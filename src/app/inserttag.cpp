// The insertion routine nearly every command ends in, the status line, and
// the runner of the tag catalogue.
#include "html.h"
#include "mdimain.h"

#include "clock.h"
#include "registry.h"
#include "taginsert.h"
#include "textfileeditor.h"

#include <QLabel>

void TmdiMain::StatusMessage(const QString &message) {
  const QString text = QStringLiteral("   ") + message;
  if (StatusLine->text() != text)
    StatusLine->setText(text);
}

void TmdiMain::SetLastTag(const QString &start, const QString &end) {
  m_lastStart = start;
  m_lastEnd = end;
}

void TmdiMain::InsertTag(const QString &startText, const QString &endText) {
  StatusMessage(QStringLiteral("Adding Command ..."));
  TfHTML *doc = ActiveDocument();
  if (!doc)
    return;
  TQvTextFileEditor *e = doc->txtHTML;
  e->SetModified(true);
  const QString tagCase = m_ini->ReadString(QStringLiteral("Tags"), QStringLiteral("Case"), QStringLiteral("W"));
  const QString start = qv::TagCase(startText, tagCase);
  const QString end = qv::TagCase(endText, tagCase);
  SetLastTag(start, end);
  const bool stay =
      m_ini->ReadString(QStringLiteral("Tags"), QStringLiteral("Stay Selected"), QStringLiteral("Y")) == QLatin1String("Y");
  qv::InsertTagInto(e, start, end, stay);
  StatusMessage(QStringLiteral("Ready ..."));
  pnlTag->setText(start + QStringLiteral(" : ") + end);
  e->setFocus();
}

void TmdiMain::RepeatLastTag() { InsertTag(m_lastStart, m_lastEnd); }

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
