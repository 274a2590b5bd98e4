// Icons from the desktop's icon theme, by their freedesktop names, with
// Qt's own standard icons where no installed theme has the name.
#pragma once
#include <QIcon>
#include <QString>

namespace qv {

// Makes the freedesktop icon themes reachable on every platform plugin:
// adds the XDG icon folders ($XDG_DATA_HOME/icons, ~/.icons and
// $XDG_DATA_DIRS/icons) to the theme search path, takes the base theme
// "hicolor" when the platform names no theme (offscreen, a bare X server),
// and lets a theme with no icons of its own fall back to Adwaita. The
// desktop's own theme, when it has one, stays the first place looked in.
void PrepareIconTheme();

// The theme's icon of that name, else Qt's standard icon of the same
// meaning, else a null icon (a toolbar button then shows its label).
QIcon themeIcon(const QString &name);

} // namespace qv
