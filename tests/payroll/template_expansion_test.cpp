/*
 * Tests ExpandTemplate, which writes a salary list through text template lines. The lines between
 * the begin and end markers are joined into one record, and the record is filled once for each row
 * of the list, total row included. In it, each first [(caption,width)] token takes that column's
 * value, padded on the left, and [<ENTER>] becomes a newline. Lines outside the markers are
 * copied, and whatever the output held before is replaced.
 */
#include "payroll/formats/template_expansion.h"

#include <gtest/gtest.h>

using payroll::ExpandTemplate;
using payroll::SalaryListTexts;

namespace {

// Two employees and the total row, with their numbers and names.
SalaryListTexts twoEmployees()
{
    // The first list holds the column captions, and the rows follow; the last row is the total,
    // with an empty name.
    return {{QStringLiteral("工号"), QStringLiteral("姓名"), QStringLiteral("实发工资")},
            {{QStringLiteral("A1"), QStringLiteral("张三"), QStringLiteral("3200.00")},
             {QStringLiteral("B22"), QStringLiteral("Li"), QStringLiteral("2600.50")},
             {QStringLiteral("合计"), QString(), QStringLiteral("5800.50")}}};
}

struct ExpansionCase {
    const char *name;
    QStringList templateLines;
    QStringList expected;
};

class TemplateExpansionTest : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(TemplateExpansionTest, ExpandsOverTheList)
{
    // The output is seeded with "old" to show that expansion replaces what was there before.
    QStringList output{QStringLiteral("old")};
    ExpandTemplate(GetParam().templateLines, output, twoEmployees());
    EXPECT_EQ(output, GetParam().expected);
}

const QString H = QStringLiteral("H");
const QString F = QStringLiteral("F");

// The widths count display places, with a Chinese character as two: "张三" fills 4 of 8 places, so
// it gets 4 spaces. Widths of zero or less, and values longer than the width, add no padding. A
// marker counts only when it is a whole line, and each caption fills only its first token per row.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateExpansionTest,
    ::testing::Values(
        ExpansionCase{"HeaderRecordFooter",
                      {H, "[<begin>]", "[(工号,6)]|[(姓名,8)][<ENTER>]", "[<end>]", F},
                      {H, "    A1|    张三\n", "   B22|      Li\n", "  合计|        \n", F}},
        ExpansionCase{"MarkersInAnyCase", {H, "[<Begin>]", "[(工号,0)]", "[<END>]", F}, {H, "A1", "B22", "合计", F}},
        ExpansionCase{"RecordLinesAreJoined", {"[<begin>]", "[(工号,0)]", ";", "[(实发工资,0)]", "[<end>]"},
                      {"A1;3200.00", "B22;2600.50", "合计;5800.50"}},
        ExpansionCase{"NoBeginMarker", {H, "[(工号,0)]", "[<end>]", F}, {"HA1", "HB22", "H合计", F}},
        ExpansionCase{"NoEndMarker", {H, "[<begin>]", "[(工号,0)]"}, {H, "", "", "", H, "[<begin>]", "[(工号,0)]"}},
        ExpansionCase{"WidthsZeroAndNegative", {"[<begin>]", "<[(工号,0)]><[(姓名,-4)]>", "[<end>]"},
                      {"<A1><张三>", "<B22><Li>", "<合计><>"}},
        ExpansionCase{"ALongerValueIsWrittenWhole", {"[<begin>]", "[(实发工资,3)]", "[<end>]"},
                      {"3200.00", "2600.50", "5800.50"}},
        ExpansionCase{"OnlyTheFirstTokenOfACaption", {"[<begin>]", "[(工号,0)]-[(工号,0)]-[(部门,4)]", "[<end>]"},
                      {"A1-[(工号,0)]-[(部门,4)]", "B22-[(工号,0)]-[(部门,4)]", "合计-[(工号,0)]-[(部门,4)]"}},
        ExpansionCase{"EnterInAnyCase", {"[<begin>]", "[(工号,0)][<enter>][(姓名,0)]", "[<end>]"},
                      {"A1\n张三", "B22\nLi", "合计\n"}},
        ExpansionCase{"ARecordWithoutTokens", {"[<begin>]", "fixed,(1)", "[<end>]"}, {"fixed,(1)", "fixed,(1)", "fixed,(1)"}},
        ExpansionCase{"MarkersCompareWholeLines", {" [<begin>]", "x", "[<end>]"}, {" [<begin>]x", " [<begin>]x", " [<begin>]x"}}),
    [](const ::testing::TestParamInfo<ExpansionCase> &info) { return std::string(info.param.name); });

// A width that is not a whole number, or a token left unclosed, throws an error naming the token.
// The header lines written before the error are kept.
TEST(TemplateExpansion, ABadWidthStopsKeepingTheLinesSoFar)
{
    struct Case {
        QString record;
        QString named; // the token the error names
    };
    for (const Case &c : {Case{QStringLiteral("[(姓名,8)][(工号,x6)]"), QStringLiteral("[(工号,x6)]")},
                          Case{QStringLiteral("[(工号,2.5)]"), QStringLiteral("[(工号,2.5)]")},
                          Case{QStringLiteral("[(工号,6"), QStringLiteral("[(工号,6")}}) {
        SCOPED_TRACE(c.record.toStdString());
        QStringList output;
        try {
            ExpandTemplate({QStringLiteral("H"), QStringLiteral("[<begin>]"), c.record, QStringLiteral("[<end>]")},
                           output, twoEmployees());
            FAIL() << "no error";
        } catch (const payroll::TemplateFormatError &e) {
            EXPECT_TRUE(e.text().contains(c.named)) << e.text().toStdString();
        }
        EXPECT_EQ(output, QStringList{QStringLiteral("H")});
    }
}

// A value that looks like a token or a marker is inserted literally and never scanned again.
TEST(TemplateExpansion, ValuesAreInsertedAsTheyAre)
{
    struct Case {
        QString value; // the second employee's name
        QString expected;
    };
    const QString record = QStringLiteral("[(工号,0)]|[(姓名,0)]|[(实发工资,0)]");
    for (const Case &c : {Case{QStringLiteral("[(实发工资,3)]"), QStringLiteral("B22|[(实发工资,3)]|2600.50")},
                          Case{QStringLiteral("[(实发工资,x)]"), QStringLiteral("B22|[(实发工资,x)]|2600.50")},
                          Case{QStringLiteral("[(工号,6"), QStringLiteral("B22|[(工号,6|2600.50")},
                          Case{QStringLiteral("a[<ENTER>]b"), QStringLiteral("B22|a[<ENTER>]b|2600.50")},
                          Case{QStringLiteral("[(姓名,0)]"), QStringLiteral("B22|[(姓名,0)]|2600.50")}}) {
        SCOPED_TRACE(c.value.toStdString());
        SalaryListTexts list = twoEmployees();
        list.rows[1][1] = c.value;
        QStringList output;
        ExpandTemplate({QStringLiteral("[<begin>]"), record, QStringLiteral("[<end>]")}, output, list);
        ASSERT_EQ(output.size(), 3);
        EXPECT_EQ(output[0], QStringLiteral("A1|张三|3200.00"));
        EXPECT_EQ(output[1], c.expected);
    }
}

// Columns that share a caption fill its tokens left to right; a third token with no column left
// stays as written.
TEST(TemplateExpansion, ColumnsOfOneCaptionFillItsTokensInOrder)
{
    const SalaryListTexts list{{QStringLiteral("工号"), QStringLiteral("金额"), QStringLiteral("金额")},
                               {{QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("2")}}};
    QStringList output;
    ExpandTemplate({QStringLiteral("[<begin>]"), QStringLiteral("[(金额,0)]/[(金额,0)]/[(金额,0)]"),
                    QStringLiteral("[<end>]")},
                   output, list);
    EXPECT_EQ(output, QStringList{QStringLiteral("1/2/[(金额,0)]")});
}

// Only the first matching token is filled. 王小明 takes 6 of 8 places, so it gets two spaces of
// padding, and a token for another caption is left alone.
TEST(TemplateExpansion, FillTemplateFieldPadsInGbkPlaces)
{
    QString record = QStringLiteral("[(姓名,8)]|[(姓名,8)]");
    payroll::FillTemplateField(record, QStringLiteral("姓名"), QStringLiteral("王小明"));
    EXPECT_EQ(record, QStringLiteral("  王小明|[(姓名,8)]"));
    record = QStringLiteral("[(其他,3)]");
    payroll::FillTemplateField(record, QStringLiteral("姓名"), QStringLiteral("x"));
    EXPECT_EQ(record, QStringLiteral("[(其他,3)]"));
}

} // namespace
