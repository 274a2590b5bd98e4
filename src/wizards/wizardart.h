// The wizards' own small pictures, kept as Qt resources (":/wizards/...").
#pragma once
#include <QPixmap>
#include <QString>

namespace qv {
// The picture of that name ("java", "zefbmp"); a null pixmap for an unknown name.
QPixmap WizardArt(const QString &name);
} // namespace qv
