#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

namespace platform {

// Picks the first installed freedesktop icon theme the program knows (Breeze,
// then Adwaita) unless a theme with icons is already in use. False when none
// is installed: named icons then come out empty.
bool useIconTheme();

// The named icon of the theme at the given sizes, each picture tinted with
// the colour when it is valid (a man and a woman share one outline); an
// empty icon when the theme has no such name.
QIcon themeIcon(const QString &name, const QColor &tint = QColor());

} // namespace platform
