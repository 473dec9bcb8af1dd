#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace platform {
class ImageList;
}

// The pictures behind the numbers of the common image list: each number the
// program uses (tree nodes, list entries, employees by status, column heads)
// with the icon-theme name drawn for it. A number without an entry, or whose
// icon is not installed, keeps the image list's plain square.
struct CommonImage {
    int index;
    const char *themeName;
    QColor tint; // invalid: the theme's own colours
};

const QList<CommonImage> &commonImages();

// Puts the theme's icons into the list (an image strip loaded later still
// replaces them).
void installCommonImages(platform::ImageList &list);
