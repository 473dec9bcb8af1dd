#include "support/cell_looks.h"

#include "platform/ui/contrast.h"

#include <QImage>
#include <QPixmap>
#include <QTreeView>
#include <cstdlib>
#include <map>

namespace testing_support {

CellLooks cellLooks(QTreeView *list, const QModelIndex &cell)
{
    const QImage picture = list->viewport()->grab().toImage();
    const QRect rect = list->visualRect(cell).adjusted(1, 1, -2, -2) & picture.rect();
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[picture.pixel(x, y)];
    CellLooks looks;
    int most = -1;
    for (const auto &[colour, count] : counts)
        if (count > most) {
            looks.background = QColor(colour);
            most = count;
        }
    for (const auto &[colour, count] : counts)
        if (platform::contrastRatio(QColor(colour), looks.background) >= 3.0)
            looks.readablePixels += count;
    return looks;
}

bool nearlySameColour(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 && std::abs(a.blue() - b.blue()) <= 6;
}

} // namespace testing_support
