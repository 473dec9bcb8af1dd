/*
 * Checks the common image list against the installed icon theme. Every image number that windows,
 * employee states and tModule rows ask for must have a CommonImage entry whose theme icon exists.
 * A number with no entry falls back to the same plain square an empty ImageList draws, and the
 * program icon must exist at window and tray sizes.
 */
#include "core/datamodule/common_images.h"
#include "core/datamodule/dm_hrms.h"
#include "core/datamodule/list_images.h"
#include "core/shell/program_icon.h"
#include "platform/ui/icon_theme.h"
#include "support/data_module_fixture.h"

#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class CommonImagesTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }

    // Linear search for the entry with this number; null when no entry has it.
    static const CommonImage *entry(int index)
    {
        for (const CommonImage &image : commonImages())
            if (image.index == index)
                return &image;
        return nullptr;
    }
};

// The numbers the windows ask the common image list for, besides those the
// resource tree keeps in its rows: column heads, list entries, status
// pictures, pickers and message lists.
const int kIndicesOfTheWindows[] = {0, 1, 2, 3, 4, 6, 22, 25, 27, 32, 33, 46, 76, 78, 83};

TEST_F(CommonImagesTest, EveryNumberInUseHasAnInstalledIcon)
{
    // Without a theme every themeIcon would be null, so the test stops here instead of failing
    // once per number.
    ASSERT_TRUE(platform::useIconTheme()) << "no icon theme installed (scripts/setup.sh installs Breeze)";
    QSet<int> used(std::begin(kIndicesOfTheWindows), std::end(kIndicesOfTheWindows));
    // Employee states 0, 3 and 4 add whatever numbers employeeStatusImage maps them to.
    for (const int flag : {0, 3, 4})
        used.insert(employeeStatusImage(flag));
    // tModule keeps each module's icon number as text in fIcon, converted with toInt below.
    const QStringList modules = rowTexts(dm().ADOConnectionHrms, "SELECT fIcon FROM tModule ORDER BY fID");
    ASSERT_FALSE(modules.isEmpty());
    for (const QString &icon : modules)
        used.insert(icon.toInt());

    for (const int index : used) {
        const CommonImage *image = entry(index);
        ASSERT_NE(image, nullptr) << "no picture for number " << index;
        EXPECT_FALSE(platform::themeIcon(QString::fromLatin1(image->themeName)).isNull())
            << index << " " << image->themeName;
    }
}

TEST_F(CommonImagesTest, TheListGivesThemeIconsAndSquaresForUnknownNumbers)
{
    // A man and a woman share an outline in different colours.
    const QImage man = dm().ilCommon.icon(2).pixmap(16, 16).toImage();
    const QImage woman = dm().ilCommon.icon(3).pixmap(16, 16).toImage();
    EXPECT_FALSE(man.isNull());
    EXPECT_NE(man, woman);
    EXPECT_FALSE(dm().ilCommon_32.icon(32).isNull());

    // An empty ImageList draws a plain square for any number; ilCommon draws that same square for
    // 200, but a different picture for 32, which it has an entry for.
    platform::ImageList plain;
    const QImage square = plain.icon(200).pixmap(16, 16).toImage();
    EXPECT_EQ(dm().ilCommon.icon(200).pixmap(16, 16).toImage(), square);
    EXPECT_NE(dm().ilCommon.icon(32).pixmap(16, 16).toImage(), plain.icon(32).pixmap(16, 16).toImage());
}

TEST(ProgramIconTest, HasEverySizeOfAWindowAndTheTray)
{
    const QIcon icon = programIcon();
    for (const int side : {16, 32, 64})
        EXPECT_EQ(icon.pixmap(side, side).width(), side);
}

} // namespace
