#include "modal.h"

#include <QDialog>

namespace qv {

namespace {
std::function<int(QDialog *)> g_runner;
}

int execModal(QDialog *dialog) {
  if (g_runner)
    return g_runner(dialog);
  return dialog->exec();
}

void setModalRunner(std::function<int(QDialog *)> runner) { g_runner = std::move(runner); }

} // namespace qv
