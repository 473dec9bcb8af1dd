/*
 * Checks platform::boxCaption: a null, empty or blank caption becomes 提示, while any other caption,
 * punctuation included, is shown unchanged.
 */
#include "platform/ui/dialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(BoxCaption, ABoxWithoutACaptionSaysHintNeverTheProgramsName)
{
    struct Case {
        QString given;
        QString shown;
    };
    for (const Case &c : {Case{QString(), "提示"}, Case{"", "提示"}, Case{"  ", "提示"}, Case{"确认", "确认"},
                          Case{"错误！", "错误！"}})
        EXPECT_EQ(platform::boxCaption(c.given), c.shown) << c.given.toStdString();
}

} // namespace
