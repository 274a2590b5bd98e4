// Errors of the spelling checker: a dictionary or configuration file that
// cannot be used. The message names the file.
#pragma once
#include "error.h"

class ESpellError : public EQvError {
public:
  using EQvError::EQvError;
};
