/*
 * Checks that fileNameFromTitle turns each character a file system refuses, tabs and line breaks
 * included, into an underscore and trims spaces and dots from both ends, and that proposedFileName
 * appends the suffix to that name, even an empty one.
 */
#include "platform/text/file_name_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameTextTest, ATitleBecomesANameEveryFileSystemTakes)
{
    const struct {
        QString title;
        QString name;
    } cases[] = {
        {"财务部人员档案", "财务部人员档案"},
        {"账套名称：甲", "账套名称：甲"}, // a full-width colon is a character like any other
        {"总部2024年3月工资(套帐) 工资  共计3 条记录", "总部2024年3月工资(套帐) 工资  共计3 条记录"},
        {"研发/测试:2026*年?\"统计\"<表>|\\", "研发_测试_2026_年__统计__表___"},
        {"工资\t表\n", "工资_表_"},
        {"  人员列表 . ", "人员列表"},
        {" .. ", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::fileNameFromTitle(c.title), c.name) << c.title.toStdString();
}

TEST(FileNameTextTest, AProposedFileIsTheTitleMadeANameWithItsSuffix)
{
    EXPECT_EQ(platform::proposedFileName("研发/测试 工资单. ", ".pdf"), "研发_测试 工资单.pdf");
    EXPECT_EQ(platform::proposedFileName("", ".pdf"), ".pdf");
}

} // namespace
