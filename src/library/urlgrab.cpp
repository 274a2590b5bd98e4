#include "urlgrab.h"

#include "textfileeditor.h"
#include "host.h"
#include "prompter.h"
#include "selectspan.h"

#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfURLGrab::TfURLGrab(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fURLGrab"), QStringLiteral("URL Grab")) {
  setWindowTitle(QStringLiteral("URLs Found"));
  auto *layout = new QVBoxLayout(this);
  lstURLs = new QListWidget(this);
  layout->addWidget(lstURLs, 1);
  auto *close = new QPushButton(QStringLiteral("&Close"), this);
  layout->addWidget(close, 0, Qt::AlignRight);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  resize(520, 360);
}

void TfURLGrab::Clear() { lstURLs->clear(); }

void TfURLGrab::Add(const QString &anchor) { lstURLs->addItem(anchor); }

QStringList TfURLGrab::Items() const {
  QStringList items;
  for (int i = 0; i < lstURLs->count(); ++i)
    items << lstURLs->item(i)->text();
  return items;
}

void TfURLGrab::GrabDocumentURLs() {
  TQvCustomEditor *e = Host().ActiveEditor();
  if (!e)
    return;
  Host().StatusMessage(QStringLiteral("Search for URLs ..."));
  Clear();
  QString last;
  for (bool fromTop = true; qv::SelectSpan(e, QStringLiteral("<A HREF="), QStringLiteral("</A>"), fromTop);
       fromTop = false) {
    last = e->SelectedText();
    Add(last);
    Host().StatusMessage(QStringLiteral("Found URL ") + last);
  }
  if (lstURLs->count() == 0) {
    qv::prompter().info(Host().MainWidget(), QStringLiteral("Grab URLs"), QStringLiteral("No URLs found !"));
  } else {
    QApplication::clipboard()->setText(last);
    show();
    raise();
  }
  Host().StatusMessage(QStringLiteral("Ready ..."));
}

void RegisterURLGrab(TQvHost &host) {
  auto *w = new TfURLGrab(host);
  host.Bind(QStringLiteral("GrabURLs1"), [w] { w->GrabDocumentURLs(); });
}
