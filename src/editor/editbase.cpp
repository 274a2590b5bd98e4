/*
 * Implements how controls find their controller (assigned, then on the window, then the
 * application-wide default) and how editing controls report errors and changes.
 */
#include "editbase.h"

#include <QApplication>

namespace {
QPointer<TQvController> g_defaultController;
}

TQvBase::TQvBase(QWidget *parent) : QAbstractScrollArea(parent) {}
TQvBase::~TQvBase() = default;

TQvController *TQvBase::ResolvedController() const {
  if (m_controller)
    return m_controller;
  if (TQvController *c = window()->findChild<TQvController *>())
    return c;
  if (g_defaultController)
    return g_defaultController;
  // Reached only when no source yields a controller; callers get an exception, never nullptr.
  throw ENoControllerAssigned();
}

void TQvBase::SetDefaultController(TQvController *controller) { g_defaultController = controller; }
TQvController *TQvBase::DefaultController() { return g_defaultController; }

TQvController *TQvBase::SharedController() {
  // A QPointer empties if the application destroys the controller, so the next call creates a new
  // one.
  static QPointer<TQvController> shared;
  if (!shared)
    shared = new TQvController(QCoreApplication::instance());
  return shared;
}

TQvEditBase::TQvEditBase(QWidget *parent) : TQvBase(parent) {}
TQvEditBase::~TQvEditBase() = default;

void TQvEditBase::ReportError(int code) {
  if (code == 0)
    return;
  // With OnError assigned, the code goes to it and nothing is thrown.
  if (OnError) {
    OnError(code);
    return;
  }
  throw EEditorError::fromCode(code);
}

void TQvEditBase::Changed() {
  if (OnChange)
    OnChange();
}
