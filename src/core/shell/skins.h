#pragma once

#include <QPalette>

// The main window's looks, chosen by number as the "myskini" setting keeps
// them: 0 to SkinCount-1 are the program's own skins, a negative number the
// plain look.
constexpr int SkinCount = 11;

void ApplySkin(int index);
// The colours of a skin (each text readable on its background); the
// style's own for a number that is no skin.
QPalette SkinPalette(int index);
// The number after index when cycling, -1 after the last skin.
int NextSkin(int index);
