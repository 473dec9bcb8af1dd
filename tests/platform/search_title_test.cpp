/*
 * Checks that a search condition built from a field, the typed text and a match kind becomes the
 * title of its result list, and that this title passes unchanged through the file-name maker. It
 * also checks that the LIKE pattern built from the same text matches as the title says, with '!'
 * as the escape character, so a typed '%', '_' or '!' is matched literally.
 */
#include "platform/text/file_name_text.h"
#include "platform/text/search_title.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchTitleTest, ASearchsListIsTitledAfterWhatWasSearchedAndHowItMatched)
{
    // Each row gives the field, the typed text and the match kind, plus the title and pattern
    // expected from them; an empty field leaves only the quoted text in the title.
    const struct {
        QString field;
        QString text;
        platform::SearchMatch match;
        QString title;
        QString pattern;
    } cases[] = {
        {"姓名", "五", platform::SearchMatch::Contains, "查询结果(姓名含“五”)", "%五%"},
        {"投保人姓名", "王", platform::SearchMatch::BeginsWith, "查询结果(投保人姓名以“王”开头)", "王%"},
        {"编号", "A001", platform::SearchMatch::Equals, "查询结果(编号为“A001”)", "A001"},
        {"", "张", platform::SearchMatch::Contains, "查询结果(“张”)", "%张%"},
        // The title names what was typed; the pattern makes its "%", "_" and "!" literal.
        {"姓名或编号", "李_", platform::SearchMatch::Equals, "查询结果(姓名或编号为“李_”)", "李!_"},
        {"投保人姓名", "_五", platform::SearchMatch::BeginsWith, "查询结果(投保人姓名以“_五”开头)", "!_五%"},
        {"姓名", "%", platform::SearchMatch::Contains, "查询结果(姓名含“%”)", "%!%%"},
        {"备注", "a!b", platform::SearchMatch::Contains, "查询结果(备注含“a!b”)", "%a!!b%"},
    };
    for (const auto &c : cases) {
        const QString title = platform::searchResultTitle(platform::searchCondition(c.field, c.text, c.match));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(platform::fileNameFromTitle(title), c.title) << "a proposed file keeps the title whole";
        EXPECT_EQ(platform::likePattern(c.text, c.match), c.pattern) << "the statement matches as the title says";
    }
    // An empty condition gives the bare result title, with no brackets.
    EXPECT_EQ(platform::searchResultTitle(QString()), "查询结果");
    // A pattern the user typed keeps '%' and '_' as wildcards; only '!' is doubled, so the ESCAPE
    // '!' clause cannot turn a wildcard literal. The backslash passes through as is.
    EXPECT_EQ(platform::likeTypedPattern("a!%_\\"), "a!!%_\\") << "a typed pattern keeps its wildcards";
    // The ESCAPE '!' clause is what makes the '!'-escaped patterns above match literally.
    EXPECT_EQ(platform::likeCondition("CAST(iAge AS TEXT)", "Text"), "CAST(iAge AS TEXT) LIKE :Text ESCAPE '!'");
}

} // namespace
