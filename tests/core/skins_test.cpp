#include "core/shell/skins.h"
#include "platform/ui/contrast.h"

#include <gtest/gtest.h>

namespace {

struct Pair {
    QPalette::ColorRole text;
    QPalette::ColorRole background;
    const char *what;
};

TEST(SkinsTest, EveryTextOfEverySkinIsReadableAndDisabledTextLooksDisabled)
{
    const Pair enabled[] = {
        {QPalette::WindowText, QPalette::Window, "window text"},
        {QPalette::ButtonText, QPalette::Button, "button text"},
        {QPalette::Text, QPalette::Base, "text in boxes and lists"},
        {QPalette::HighlightedText, QPalette::Highlight, "selected text"},
        {QPalette::Link, QPalette::Base, "link"},
        {QPalette::LinkVisited, QPalette::Base, "visited link"},
        {QPalette::ToolTipText, QPalette::ToolTipBase, "tool tip"},
        {QPalette::PlaceholderText, QPalette::Base, "hint text"},
    };
    const Pair disabled[] = {
        {QPalette::WindowText, QPalette::Window, "disabled label"},
        {QPalette::ButtonText, QPalette::Button, "disabled button"},
        {QPalette::Text, QPalette::Base, "disabled box"},
    };
    for (int skin = 0; skin < SkinCount; ++skin) {
        const QPalette p = SkinPalette(skin);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (const Pair &pair : enabled)
                EXPECT_GE(platform::contrastRatio(p.color(group, pair.text), p.color(group, pair.background)),
                          platform::kReadableContrast)
                    << "skin " << skin << ", " << pair.what;
        for (const Pair &pair : disabled) {
            const QColor text = p.color(QPalette::Disabled, pair.text);
            EXPECT_GE(platform::contrastRatio(text, p.color(QPalette::Disabled, pair.background)),
                      platform::kReadableContrast)
                << "skin " << skin << ", " << pair.what;
            EXPECT_GE(platform::contrastRatio(text, p.color(QPalette::Active, pair.text)), 1.8)
                << "skin " << skin << ", " << pair.what << " looks like the enabled one: " << qPrintable(text.name())
                << " " << qPrintable(p.color(QPalette::Active, pair.text).name());
        }
    }
}

TEST(ContrastTest, RatiosAndReadableColours)
{
    EXPECT_NEAR(platform::contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(platform::contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    const QColor pale(0x9a, 0xc8, 0xf0);
    EXPECT_LT(platform::contrastRatio(pale, Qt::white), 4.5);
    EXPECT_GE(platform::contrastRatio(platform::readableOn(pale, Qt::white), Qt::white), 4.5);
    EXPECT_EQ(platform::readableOn(Qt::black, Qt::white), QColor(Qt::black));
    const QColor faded = platform::fadedOn(Qt::black, QColor(0xdd, 0xdd, 0xdd));
    EXPECT_GE(platform::contrastRatio(faded, QColor(0xdd, 0xdd, 0xdd)), 4.5);
    EXPECT_LT(platform::contrastRatio(faded, QColor(0xdd, 0xdd, 0xdd)), 5.0);
}

} // namespace
