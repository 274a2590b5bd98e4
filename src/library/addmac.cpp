/*
 * Keeps the macro palette: a tool window with a File menu over a chooser list whose entries are
 * the lines of "user.mcr" followed by the current system macros. RebuildList fills it on each
 * activation of the window and on each show made by code, both run through Guarded. Each item
 * shows a cut text with TABs as blanks and keeps its whole line under Qt::UserRole, which the
 * columns delegate splits into key and expansion.
 */
#include "addmac.h"

#include "chooserlist.h"
#include "columnsdelegate.h"
#include "error.h"
#include "host.h"
#include "macros.h"
#include "prompter.h"

#include <QEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

TfAddMac::TfAddMac(TQvHost &host) : TQvToolWindow(host, QStringLiteral("fAddMac"), QStringLiteral("Macros")) {
  setWindowTitle(QStringLiteral("Macros"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  MainMenu1 = new QMenuBar(this);
  AddFileMenu(MainMenu1);
  layout->setMenuBar(MainMenu1);
  lMac = new TQvChooserList(host, this);
  lMac->setObjectName(QStringLiteral("lMac"));
  lMac->setToolTip(QStringLiteral("Double Click or Drag & Drop to Insert Macro"));
  lMac->SetPairOf(&TQvChooserList::BeforeTab);
  // Key column from the left edge, expansion from 30% of the width.
  lMac->setItemDelegate(new TQvColumnsDelegate({0.0, 0.3}, lMac));
  layout->addWidget(lMac, 1);
  SetKeepOnTop(true);
  resize(380, 300);
}

void TfAddMac::RebuildList() {
  QStringList lines;
  try {
    lines = qv::ReadMacroFile(QStringLiteral("user.mcr"));
  } catch (const EQvError &e) {
    // Reported once: the message box takes the focus, and coming back
    // activates the palette again.
    if (e.message() != m_lastError) {
      m_lastError = e.message();
      qv::prompter().error(this, QStringLiteral("Macros"), e.message());
    }
    return;
  }
  // Cleared on success, so the same error coming back later is reported again.
  m_lastError.clear();
  lines += CurrentSystemMacros(Host());

  // Taken before clear(), which drops the current row and scroll position; a row past the new end
  // is not restored.
  const int row = lMac->currentRow();
  const int scroll = lMac->verticalScrollBar()->value();
  lMac->setUpdatesEnabled(false);
  lMac->clear();
  for (const QString &line : lines) {
    auto *item = new QListWidgetItem(lMac);
    item->setText(QString(line.left(300)).replace(u'\t', u' '));
    item->setData(Qt::UserRole, line);
  }
  if (row >= 0 && row < lMac->count())
    lMac->setCurrentRow(row);
  lMac->verticalScrollBar()->setValue(scroll);
  lMac->setUpdatesEnabled(true);
}

bool TfAddMac::event(QEvent *e) {
  if (e->type() == QEvent::WindowActivate)
    Guarded([this] { RebuildList(); });
  return TQvToolWindow::event(e);
}

void TfAddMac::showEvent(QShowEvent *e) {
  TQvToolWindow::showEvent(e);
  if (!e->spontaneous())
    Guarded([this] { RebuildList(); });
}

void RegisterAddMac(TQvHost &host) {
  auto *w = new TfAddMac(host);
  host.Bind(QStringLiteral("Macro1"), [w] {
    w->show();
    w->raise();
    w->activateWindow();
  });
}
