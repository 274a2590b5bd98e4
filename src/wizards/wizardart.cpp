#include "wizardart.h"

// The resources live in this static library: register them before first use.
static void initWizardArt() { Q_INIT_RESOURCE(wizardart); }

namespace qv {
QPixmap WizardArt(const QString &name) {
  static const bool once = (initWizardArt(), true);
  Q_UNUSED(once);
  return QPixmap(QStringLiteral(":/wizards/") + name + QStringLiteral(".xpm"));
}
} // namespace qv
