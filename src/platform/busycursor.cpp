#include "busycursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace qv {

BusyCursor::BusyCursor(bool show) {
  if (show && qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_active = true;
  }
}

BusyCursor::~BusyCursor() {
  if (m_active)
    QGuiApplication::restoreOverrideCursor();
}

} // namespace qv
