#include "progress.h"

#include "bookmarkimport.h"
#include "host.h"
#include "netscapeerror.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QVBoxLayout>

TfProgress::TfProgress(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fProgress"), QStringLiteral("Progress")) {
  setWindowTitle(QStringLiteral("Quorvane Progress"));
  auto *layout = new QVBoxLayout(this);
  gS = new QProgressBar(this);
  gS->setObjectName(QStringLiteral("gS"));
  gS->setRange(0, 100);
  gS->setValue(0);
  layout->addWidget(gS);
  resize(320, 60);
}

void TfProgress::SetProgress(int percent) {
  gS->setValue(qBound(0, percent, 100));
  if (!isVisible())
    show();
  raise();
  // The command runs on without returning to the event loop: let the meter paint.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void RegisterProgress(TQvHost &host) {
  auto *w = new TfProgress(host);
  TfNetscapeError *error = host.MainWidget()->findChild<TfNetscapeError *>();
  if (!error)
    error = new TfNetscapeError(host.MainWidget());
  host.Bind(QStringLiteral("ImportURLsfromNetscape1"),
            [&host, w, error] { qv::ImportURLsfromNetscape(host, *w, *error); });
}
