#include "netscapeerror.h"

#include "directories.h"
#include "host.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfNetscapeError::TfNetscapeError(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("fNetscapeError"));
  setWindowTitle(QStringLiteral("Bookmark File"));
  auto *layout = new QVBoxLayout(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFrameStyle(QFrame::NoFrame);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  QPalette grey = Memo1->palette();
  grey.setColor(QPalette::Base, grey.color(QPalette::Window));
  Memo1->setPalette(grey);
  layout->addWidget(Memo1, 1);
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  auto *row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(OKBtn);
  row->addStretch();
  layout->addLayout(row);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  resize(520, 300);
  hide();
}

QStringList TfNetscapeError::Lines() {
  return {QStringLiteral("Quorvane was unable to find the Netscape Bookmark File."), QString(),
          QStringLiteral("Some possible reasons are :"), QString(),
          QStringLiteral("The Netscape Configuration File (netscape.ini) was not in your Windows "),
          QStringLiteral("directory."), QString(),
          QStringLiteral("The Location of the Bookmark File that was reported by the "),
          QStringLiteral("config file was incorrect"), QString(),
          QStringLiteral("You can still load the Bookmark File manually then select "),
          QStringLiteral("the Grab URLs option to complete the task."),
          // Which folder stands for the Windows directory here.
          QStringLiteral("(netscape.ini was looked for in %1)").arg(qv::configDir())};
}

void TfNetscapeError::showEvent(QShowEvent *e) {
  // Filled on each show: the settings folder may have changed.
  Memo1->setPlainText(Lines().join(u'\n'));
  if (QScreen *screen = this->screen()) {
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
  QDialog::showEvent(e);
}

void RegisterNetscapeError(TQvHost &host) { new TfNetscapeError(host.MainWidget()); }
