#include "toolwindow.h"

#include "application.h"
#include "bag.h"
#include "error.h"
#include "host.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

namespace {
const QString kPlace = QStringLiteral("FORM_PLACE");
const QString kOnTop = QStringLiteral("KEEP_ON_TOP");
} // namespace

TQvToolWindow::TQvToolWindow(TQvHost &host, const QString &objectName, const QString &section)
    : QWidget(host.MainWidget(), Qt::Window), m_host(host) {
  setObjectName(objectName);
  setWindowFlags(flagsFor(false));
  Prefs = new TBag(this);
  Prefs->SetIniFile(QStringLiteral("quoropt.ini"));
  Prefs->SetIniSect(section);
  m_keepOnTopAction = new QAction(QStringLiteral("&Keep on Top"), this);
  m_keepOnTopAction->setObjectName(QStringLiteral("KeepOnTop1"));
  m_keepOnTopAction->setCheckable(true);
  connect(m_keepOnTopAction, &QAction::toggled, this, [this](bool on) { SetKeepOnTop(on); });
  hide();
}

TQvToolWindow::~TQvToolWindow() = default;

Qt::WindowFlags TQvToolWindow::flagsFor(bool onTop) const {
  // A tool window of the main window stays above it; a plain window of it
  // can go behind it.
  return (onTop ? Qt::Tool : Qt::Window) | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint;
}

void TQvToolWindow::SetKeepOnTop(bool on) {
  if (on != m_keepOnTopAction->isChecked()) {
    m_keepOnTopAction->setChecked(on); // comes back here through toggled
    return;
  }
  if (on == m_keepOnTop)
    return;
  m_keepOnTop = on;
  const bool visible = isVisible();
  const QRect geometry = this->geometry();
  m_switching = true; // changing the flags hides the window: not a close
  setWindowFlags(flagsFor(on));
  setGeometry(geometry);
  if (visible)
    show();
  m_switching = false;
}

QMenu *TQvToolWindow::AddFileMenu(QWidget *menuBarOrMenu) {
  QMenu *file = nullptr;
  if (auto *bar = qobject_cast<QMenuBar *>(menuBarOrMenu))
    file = bar->addMenu(QStringLiteral("&File"));
  else if (auto *menu = qobject_cast<QMenu *>(menuBarOrMenu))
    file = menu->addMenu(QStringLiteral("&File"));
  if (!file)
    return nullptr;
  QAction *close = file->addAction(QStringLiteral("&Close"));
  close->setObjectName(QStringLiteral("Close1"));
  connect(close, &QAction::triggered, this, &QWidget::close);
  file->addAction(m_keepOnTopAction);
  return file;
}

void TQvToolWindow::ProgramClosing() {
  if (isVisible())
    close();
}

void TQvToolWindow::Guarded(const std::function<void()> &f) {
  try {
    f();
  } catch (const std::exception &e) {
    qv::reportEscapedError(qv::errorMessage(e));
  }
}

void TQvToolWindow::restore() {
  // Each preference is tried on its own: a malformed one is skipped and the
  // window still opens with the rest.
  auto tryOne = [](const std::function<void()> &f) {
    try {
      f();
    } catch (const std::exception &) {
    }
  };
  tryOne([this] { Prefs->LoadFromIni(); });
  tryOne([this] { Prefs->RestorePlacement(kPlace, this); });
  tryOne([this] {
    const QString onTop = Prefs->GetItem(kOnTop);
    if (!onTop.isEmpty())
      SetKeepOnTop(onTop == QLatin1String("1"));
  });
  tryOne([this] { LoadPreferences(); });
}

void TQvToolWindow::store() {
  try {
    Prefs->SavePlacement(kPlace, this);
    Prefs->SetItem(kOnTop, m_keepOnTop ? QStringLiteral("1") : QStringLiteral("0"));
    SavePreferences();
    Prefs->SaveToIni();
  } catch (const std::exception &e) {
    m_host.StatusMessage(qv::errorMessage(e));
  }
}

void TQvToolWindow::showEvent(QShowEvent *e) {
  if (!e->spontaneous() && !m_switching && !m_restored) {
    m_restored = true;
    restore();
  }
  QWidget::showEvent(e);
}

void TQvToolWindow::hideEvent(QHideEvent *e) {
  // Hidden by code (Close button, the main window closing, hide()): keep the
  // placement. A spontaneous hide (minimising) is not a close.
  if (!e->spontaneous() && !m_switching && m_restored) {
    m_restored = false;
    store();
  }
  QWidget::hideEvent(e);
}
