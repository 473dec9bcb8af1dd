#include "support/cell_looks.h"

#include "platform/ui/contrast.h"

#include <QImage>
#include <QPixmap>
#include <QTreeView>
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
        if (platform::contrastRatio(QColor(colour), looks.background) >= platform::kReadableContrast)
            looks.readablePixels += count;
    return looks;
}

} // namespace testing_support
