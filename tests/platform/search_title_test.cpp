#include "platform/text/file_name_text.h"
#include "platform/text/search_title.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchTitleTest, ASearchsListIsTitledAfterWhatWasSearchedAndMakesAFileName)
{
    const struct {
        QString field;
        QString text;
        bool part;
        QString title;
    } cases[] = {
        {"姓名", "五", true, "查询结果(姓名含“五”)"},
        {"编号", "A001", false, "查询结果(编号为“A001”)"},
        {"", "张", true, "查询结果(“张”)"},
    };
    for (const auto &c : cases) {
        const QString title = platform::searchResultTitle(platform::searchCondition(c.field, c.text, c.part));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(platform::fileNameFromTitle(title), c.title) << "a proposed file keeps the title whole";
    }
    EXPECT_EQ(platform::searchResultTitle(QString()), "查询结果");
}

} // namespace
