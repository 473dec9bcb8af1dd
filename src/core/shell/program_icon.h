#pragma once

#include <QIcon>

// The program's own picture for its windows and the tray: the character 薪
// in white on a blue rounded square.
QIcon programIcon();
