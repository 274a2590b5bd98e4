// The base of the wizards' exceptions.
#pragma once
#include "error.h"

class EWizardError : public EQvError {
public:
  using EQvError::EQvError;
};
