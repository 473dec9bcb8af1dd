#pragma once

#include <QColor>
#include <gtest/gtest.h>
#include <map>

class QModelIndex;
class QTreeView;

namespace testing_support {

// How a cell of a list is drawn now: each colour of its pixels and how many
// have it, and the colour most of them have (its background). The cell's
// lines are left out.
struct CellLooks {
    QColor background;
    std::map<QRgb, int> colours;

    // How many pixels are of the text colour's family: at least halfway from
    // the background towards it, and of no other hue. Anti-aliasing blends a
    // stroke's pixels with the background, and a thin font's strokes may
    // nowhere cover a whole pixel, but every stroke covers half of some.
    int pixelsTowards(const QColor &text) const;
};

CellLooks cellLooks(QTreeView *list, const QModelIndex &cell);

// Whether the cell's text is drawn in the colour `text` (more than 20 of its
// pixels of that colour's family) and that colour reads on the background
// (a contrast of 3 at least, what the system's own white on its selection
// blue gives).
testing::AssertionResult showsReadableText(const CellLooks &looks, const QColor &text);

// Whether two colours are the same but for a shade a style may add (a
// gradient of a few steps).
bool nearlySameColour(const QColor &a, const QColor &b);

} // namespace testing_support
