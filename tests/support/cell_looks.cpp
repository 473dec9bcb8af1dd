#include "support/cell_looks.h"

#include "platform/ui/contrast.h"

#include <QImage>
#include <QPixmap>
#include <QTreeView>
#include <cstdlib>

namespace testing_support {

namespace {

struct Rgb {
    double r, g, b;
};

Rgb operator-(const QColor &a, const QColor &b)
{
    return {double(a.red() - b.red()), double(a.green() - b.green()), double(a.blue() - b.blue())};
}

double dot(const Rgb &a, const Rgb &b) { return a.r * b.r + a.g * b.g + a.b * b.b; }

} // namespace

int CellLooks::pixelsTowards(const QColor &text) const
{
    const Rgb way = text - background;
    const double length2 = dot(way, way);
    if (length2 == 0)
        return 0;
    int found = 0;
    for (const auto &[colour, count] : colours) {
        const Rgb from = QColor(colour) - background;
        const double share = dot(from, way) / length2;
        // What is left when the share of the way is taken off: another hue.
        const Rgb aside{from.r - share * way.r, from.g - share * way.g, from.b - share * way.b};
        if (share >= 0.5 && dot(aside, aside) <= length2 / 16)
            found += count;
    }
    return found;
}

CellLooks cellLooks(QTreeView *list, const QModelIndex &cell)
{
    const QImage picture = list->viewport()->grab().toImage();
    const QRect rect = list->visualRect(cell).adjusted(1, 1, -2, -2) & picture.rect();
    CellLooks looks;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++looks.colours[picture.pixel(x, y)];
    int most = -1;
    for (const auto &[colour, count] : looks.colours)
        if (count > most) {
            looks.background = QColor(colour);
            most = count;
        }
    return looks;
}

testing::AssertionResult showsReadableText(const CellLooks &looks, const QColor &text)
{
    const int pixels = looks.pixelsTowards(text);
    const double contrast = platform::contrastRatio(text, looks.background);
    auto result = pixels > 20 && contrast >= 3.0 ? testing::AssertionSuccess() : testing::AssertionFailure();
    return result << pixels << " pixels of " << qPrintable(text.name()) << " on " << qPrintable(looks.background.name())
                  << ", a contrast of " << contrast;
}

bool nearlySameColour(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6 && std::abs(a.blue() - b.blue()) <= 6;
}

} // namespace testing_support
