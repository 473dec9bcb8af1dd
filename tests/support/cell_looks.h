#pragma once

#include <QColor>

class QModelIndex;
class QTreeView;

namespace testing_support {

// How a cell of a list is drawn now: the colour most of its pixels have (its
// background) and how many of its pixels stand out from that colour enough to
// be read (the strokes of its text: a contrast of 3 at least, what the
// system's own white on its selection blue gives). The cell's lines are left
// out.
struct CellLooks {
    QColor background;
    int readablePixels = 0;
};

CellLooks cellLooks(QTreeView *list, const QModelIndex &cell);

// Whether two colours are the same but for a shade a style may add (a
// gradient of a few steps).
bool nearlySameColour(const QColor &a, const QColor &b);

} // namespace testing_support
