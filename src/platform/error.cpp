#include "error.h"

namespace qv {

QString errorMessage(const std::exception &e) {
  if (auto *own = dynamic_cast<const EQvError *>(&e))
    return own->message();
  return QString::fromLocal8Bit(e.what());
}

} // namespace qv
