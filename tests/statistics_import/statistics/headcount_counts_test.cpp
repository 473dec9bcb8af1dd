/*
 * Checks the headcount statistics against the StatCompanyTest company. headcountStatement turns a
 * HeadcountRequest (mode, item column, status, department prefix, optional date range, or a
 * general query) and the current year into a grouped statement. readCounts runs that statement on
 * a query into rows of title and count, and countPicture turns the rows into chart points, titles
 * and table columns. statItems, defaultStatItem, statModeInfo and statusFilter supply the items,
 * captions and units of each mode.
 */
#include "statistics_import/statistics/headcount_statistics.h"
#include "stat_company_fixture.h"

#include "platform/db/db_error.h"
#include "platform/db/query.h"

using namespace statistics_import;

namespace {

class HeadcountCountsTest : public StatCompanyTest {
protected:
    void SetUp() override
    {
        StatCompanyTest::SetUp();
        seedCompany();
    }
    // Each row becomes "title|count" and the list is sorted, since the statement fixes no order;
    // 2026 is the year ages are counted from, so 1980 gives 46.
    QStringList counts(const HeadcountRequest &request)
    {
        QStringList rows;
        for (const CountRow &row : readCounts(dm().ADOQueryOA1, headcountStatement(request, 2026)))
            rows << row.title + u'|' + QString::number(row.num);
        return sorted(rows);
    }
};

struct CountCase {
    const char *what;
    int mode;
    const char *field;
    int status;
    const char *dept;
    bool dateRange;
    QStringList expected;
};

TEST_F(HeadcountCountsTest, CountsByModeItemStatusAndDepartment)
{
    const QDate from(2005, 1, 1), to(2005, 12, 31);
    // Status 1 to 4 select iflag 2, 3, 4 and 0 in the seeded data, and 己 (iflag 1) is never
    // counted. With 00010 as the code, the prefix takes the people of 000101 and 000102. In the
    // reward range, 2005-01-01, 2005-06-30 and 2005-12-31 are kept and 2004-12-31 is dropped,
    // leaving 0|1 and 1|2. 己's reward and training are left out with 己.
    const CountCase cases[] = {
        {"whole company, deleted left out", 1, "sSex", 0, "00", false, {"女|2", "男|3"}},
        {"a branch with its sub-departments", 1, "sSex", 0, "0001", false, {"女|2", "男|2"}},
        {"a sub-department only", 1, "sDept", 0, "000102", false, {"生产部|2"}},
        {"a code is a prefix, not a number", 1, "sDept", 0, "00010", false, {"生产部|2", "财务部|2"}},
        {"on the job", 1, "sSex", 1, "00", false, {"男|2"}},
        {"left", 1, "sSex", 2, "00", false, {"女|1"}},
        {"probation", 1, "sSex", 3, "00", false, {"男|1"}},
        {"unfilled status", 1, "sSex", 4, "00", false, {"女|1"}},
        {"empty values are a group", 1, "sEducate", 0, "0001", false, {"|1", "大专|1", "本科|2"}},
        {"integer column", 1, "iWorkAge", 0, "00", false, {"0|1", "2|1", "20|1", "5|2"}},
        {"real column and NULL", 1, "fTitleCount", 0, "00", false, {"|2", "70|1", "85.5|2"}},
        {"age by birth year, empty birthdays left out", 1, "amyage", 0, "00", false, {"36|1", "46|2", "51|1"}},
        {"rewards joined to employees", 5, "iFlag", 0, "00", false, {"0|2", "1|2"}},
        {"rewards in their effect range", 5, "iFlag", 0, "00", true, {"0|1", "1|2"}},
        {"rewards of a department", 5, "sName", 1, "0001", false, {"优秀|1", "迟到|1"}},
        {"trainings without range", 4, "sTrainTitle", 0, "00", false, {"安全|3", "技能|1"}},
        {"trainings starting or ending in range", 4, "sTrainTitle", 0, "00", true, {"安全|2", "技能|1"}},
        {"evaluations in range, both ends included", 10, "sEvaluateResult", 0, "00", true, {"优|1"}},
        {"evaluations by status", 10, "sEvaluateTopic", 3, "00", false, {"年终|1"}},
    };
    // Every case carries the whole of 2005 as its range, but only cases with dateRange set are
    // limited by it.
    for (const CountCase &c : cases) {
        HeadcountRequest request;
        request.mode = c.mode;
        request.field = QString::fromLatin1(c.field);
        request.status = c.status;
        request.deptNo = QString::fromLatin1(c.dept);
        request.dateRange = c.dateRange;
        request.begin = from;
        request.end = to;
        EXPECT_EQ(counts(request), sorted(c.expected)) << c.what;
    }
}

TEST_F(HeadcountCountsTest, GeneralQueryIsCountedAsAWholeWithItsValues)
{
    // A statement of the general query dialog, with a text and a date value.
    const platform::SqlStatement query(
        QStringLiteral("Select * from sthrEmployee where (sEducate = :V1 OR sInTime >= :V2) AND iflag<>1"),
        {{QStringLiteral("v1"), QStringLiteral("本科*")}, {QStringLiteral("v2"), QStringLiteral("2026-01-03")}});
    // The bound text 本科* matches no education, so the count comes from sInTime on or after
    // 2026-01-03 alone: 甲, 丙 and 戊, all men. 己 is left out by the statement's own iflag<>1.
    HeadcountRequest request;
    request.query = query;
    request.status = 2; // the filter and the department play no part
    request.deptNo = QStringLiteral("0002");
    request.field = QStringLiteral("sSex");
    EXPECT_EQ(counts(request), (QStringList{"男|3"})) << "a \"*\" in a value changes nothing";
    // The three ages are 2026 less the birth years 1980, 1990 and 1975.
    request.field = AgeColumn;
    EXPECT_EQ(counts(request), (QStringList{"36|1", "46|1", "51|1"}));

    // Without the date condition, 乙 joins the 46 group, while 丁 has no birthday.
    request.query = platform::SqlStatement(QStringLiteral("Select * from sthrEmployee WHERE iflag<>1"));
    EXPECT_EQ(counts(request), (QStringList{"36|1", "46|2", "51|1"})) << "empty birthdays left out";
}

TEST_F(HeadcountCountsTest, OnlyTheModesItemsAreCounted)
{
    HeadcountRequest request;
    request.field = QStringLiteral("sName");
    // Without a mode set, no item named sName is found, so no statement is built; mode 5, the
    // rewards, has that item.
    EXPECT_TRUE(headcountStatement(request, 2026).isEmpty());
    request.mode = 5;
    EXPECT_FALSE(headcountStatement(request, 2026).isEmpty());
    // An empty statement makes readCounts throw DbError; it does not return zero rows.
    EXPECT_THROW(readCounts(dm().ADOQueryOA1, platform::SqlStatement()), platform::DbError);
}

TEST(HeadcountPicture, LabelsTotalsAndTableColumns)
{
    // For rewards, 0 reads 奖励, 1 reads 惩罚 and a blank title reads 未填写 on the chart, while the
    // table keeps the blank. The total, 2+1+3 = 6, goes into both captions with the unit.
    const QList<CountRow> rows{{QStringLiteral("0"), 2}, {QStringLiteral(" "), 1}, {QStringLiteral("1"), 3}};
    const CountPicture rewards = countPicture(rows, TitleRule::RewardKind, QStringLiteral("T"), QStringLiteral("次"));
    EXPECT_EQ(rewards.points, (QList<platform::ChartPoint>{{"奖励", 2}, {"未填写", 1}, {"惩罚", 3}}));
    EXPECT_EQ(rewards.chartTitle, QStringLiteral("T 共计:6 次"));
    EXPECT_EQ(rewards.rowCaption, QStringLiteral("共6次"));
    EXPECT_EQ(rewards.columns, (QList<platform::ChartTableColumn>{{"奖励", "2", 36}, {" ", "1", 9}, {"惩罚", "3", 36}}));

    // 46 becomes 46岁, while an empty age title reads 未填写 on the chart and 岁 in the table.
    const CountPicture ages = countPicture({{QStringLiteral("46"), 2}, {QString(), 1}}, TitleRule::Age,
                                           QStringLiteral("A"), QStringLiteral("人"));
    EXPECT_EQ(ages.points, (QList<platform::ChartPoint>{{"46岁", 2}, {"未填写", 1}}));
    EXPECT_EQ(ages.columns, (QList<platform::ChartTableColumn>{{"46岁", "2", 36}, {"岁", "1", 18}}));
    EXPECT_EQ(ages.chartTitle, QStringLiteral("A 共计:3 人"));

    // Counts may be fractional: 1.5 and 1 print as given and add up to 2.5.
    const CountPicture plain = countPicture({{QStringLiteral("本科"), 1.5}, {QString(), 1}}, TitleRule::Plain,
                                            QStringLiteral("P"), QStringLiteral("人"));
    EXPECT_EQ(plain.columns, (QList<platform::ChartTableColumn>{{"本科", "1.5", 36}, {"", "1", 0}}));
    EXPECT_EQ(plain.rowCaption, QStringLiteral("共2.5人"));
}

TEST(HeadcountItems, ModesCaptionsAndDefaults)
{
    // Mode 1 offers 34 items; item 8, 部门, is its default, and the last item is the age column.
    EXPECT_EQ(statItems(1).size(), 34);
    EXPECT_EQ(statItems(1)[8].caption, QStringLiteral("部门"));
    EXPECT_EQ(statItems(1)[33].column, QStringLiteral("amyage"));
    EXPECT_EQ(statItems(5)[0].column, QStringLiteral("iFlag"));
    EXPECT_EQ(statItems(4)[1].caption, QStringLiteral("培训内容"));
    EXPECT_EQ(statItems(10)[1].column, QStringLiteral("sEvaluateResult"));
    EXPECT_EQ(defaultStatItem(1), 8);
    EXPECT_EQ(defaultStatItem(10), 0);
    EXPECT_EQ(statModeInfo(5).unit, QStringLiteral("次"));
    EXPECT_EQ(statModeInfo(4).caption, QStringLiteral("培训管理统计"));
    EXPECT_EQ(statusFilter(9).text, QStringLiteral("所有在离职类别"));
}

} // namespace
