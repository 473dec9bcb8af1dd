#include "platform/ui/image_list.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace {

QIcon filled(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

QColor centre(const QIcon &icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); }

// A fill given for first use runs once, when the list is first used, and
// what is set afterwards still wins over it, as if the fill had run at once.
TEST(ImageList, AFillForFirstUseRunsOnceBeforeTheFirstUse)
{
    const struct {
        const char *firstUse;
        std::function<void(platform::ImageList &)> use;
        QColor expectedAt1;
    } cases[] = {
        {"an icon asked for", [](platform::ImageList &) {}, Qt::red},
        {"an icon set over it", [](platform::ImageList &l) { l.set(1, filled(Qt::blue)); }, Qt::blue},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.firstUse);
        platform::ImageList list;
        int runs = 0;
        list.fillOnFirstUse([&runs](platform::ImageList &l) {
            ++runs;
            l.set(1, filled(Qt::red));
            l.set(2, filled(Qt::green));
        });
        EXPECT_EQ(runs, 0);
        c.use(list);
        EXPECT_EQ(centre(list.icon(1)), c.expectedAt1);
        EXPECT_EQ(centre(list.icon(2)), QColor(Qt::green));
        EXPECT_EQ(runs, 1);
    }
}

} // namespace
