#include "controller.h"

#include <QAbstractButton>
#include <QWidget>

TQvController::TQvController(QObject *parent)
    : QObject(parent), m_entryCommands(std::make_unique<TQvCommandProcessor>()) {}

TQvController::~TQvController() = default;

TQvController *TQvController::FindForWidget(const QWidget *widget) {
  TQvController *found = widget ? widget->window()->findChild<TQvController *>() : nullptr;
  if (!found)
    throw ENoControllerAssigned();
  return found;
}
