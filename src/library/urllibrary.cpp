#include "urllibrary.h"

#include "host.h"
#include "prompter.h"
#include "savefile.h"
#include "urlgrab.h"
#include "urllist.h"

#include <QFileInfo>
#include <QMenuBar>
#include <QVBoxLayout>

TfURLLibrary::TfURLLibrary(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fURLLibrary"), QStringLiteral("URL Lib")) {
  setWindowTitle(QStringLiteral("URL Library"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MainMenu1 = new QMenuBar(this);
  AddFileMenu(MainMenu1);
  layout->setMenuBar(MainMenu1);
  lstURL = new TQvURLList(host, true, this);
  lstURL->setObjectName(QStringLiteral("lstURL"));
  lstURL->setToolTip(QStringLiteral("Double Click or Drag & Drop to Insert URL"));
  layout->addWidget(lstURL);
  resize(460, 300);
  SetKeepOnTop(true);
}

void TfURLLibrary::LoadLibrary() {
  const QString path = qv::LibraryFile();
  if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
    return;
  try {
    lstURL->SetLines(qv::LineFile::read(path).lines);
  } catch (const EQvError &e) {
    qv::prompter().error(this, windowTitle(), e.message());
  }
}

void RegisterURLLibrary(TQvHost &host) {
  auto *w = new TfURLLibrary(host);
  auto open = [w] {
    // Shown already: the list is read again, so links just saved by the grabber appear.
    if (w->isVisible())
      w->LoadLibrary();
    w->show();
    w->raise();
    w->activateWindow();
  };
  host.Bind(QStringLiteral("URLLibrary1"), open);
}
