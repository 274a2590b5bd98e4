// Runs a window modally. Tests replace the runner so that no real modal
// loop starts: the runner gets the dialog and returns the result code.
#pragma once
#include <functional>

class QDialog;

namespace qv {

// Runs `dialog` modally through the current runner (QDialog::exec by default).
int execModal(QDialog *dialog);
// Installs a runner; an empty function restores QDialog::exec.
void setModalRunner(std::function<int(QDialog *)> runner);

} // namespace qv
