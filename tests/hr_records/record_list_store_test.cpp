/*
 * Tests the record-list store functions without any window. A kind's config from configFor feeds
 * the filter builders. Each builder yields a column and a bound value, which listSql, firstRowsSql
 * and countRecords turn into statements and counts. planPage decides how many rows readPageRows
 * fetches and how many it keeps as a page. The rest covers the texts, stored settings, column
 * choices, print captions and delete that the window builds on.
 */
#include "record_list_fixture.h"

#include "hr_records/record_list/record_list_store.h"
#include "platform/db/query.h"

#include <functional>

using namespace record_list;
using platform::SearchMatch;

namespace {

RecordListConfig kind(int k) { return *configFor(k); }

// Runs the statement and collects the kind's KeyField from each row, in the statement's own order.
QList<int> idsOf(platform::Database &db, const RecordListConfig &config, const platform::SqlStatement &sql)
{
    platform::Query q(db);
    sql.applyTo(q);
    q.open();
    QList<int> ids;
    for (q.first(); !q.eof(); q.next())
        ids << q.asInt(config.KeyField);
    return ids;
}

} // namespace

// Each case names a filter source, the column and bound value it must yield, and the keys the list
// returns. A department filter binds a prefix ("01%"), so 01 also takes its sub-departments.
// Contains wraps the value in %, and a literal % is escaped with ! ("嘉%" binds "%嘉!%%" and matches
// nothing). For iStateFlag, Contains binds the display text's code (撤 → %1%, 有 → %0%), and Equals
// trims it first (" 撤消 " → "1"). Text with no code, such as 无效, stays as typed. EmName maps to
// b.sName, and for kind 10 sMemo maps to a.sMemo. "a00" matching A001 and A002 shows the matching
// ignores ASCII case.
TEST_F(RecordListTest, EachFilterSourceBindsItsValueUnderTheKindsColumn)
{
    usualRewards();
    evaluation(1, 1, "季度考评", "2026-03-10 00:00:00", "优秀");
    evaluation(2, 2, "年度考评", "2026-12-01 00:00:00", "良好");
    struct Case {
        int kind;
        std::function<Filter(const RecordListConfig &)> filter;
        QString column;
        QString value;
        QList<int> ids;
    };
    const std::vector<Case> cases{
        {5, [](auto &c) { return deptFilter(c, "01"); }, "b.sDeptNo", "01%", {1, 3}},
        {5, [](auto &c) { return deptFilter(c, "02"); }, "b.sDeptNo", "02%", {2}},
        {5, [](auto &c) { return topicFilter(c, "嘉奖"); }, "a.sName", "嘉奖", {1, 3}},
        {5, [](auto &c) { return monthFilter(c, "2026-04"); }, "a.sEffectTime", "2026-04%", {2}},
        {5, [](auto &c) { return searchFilter(c, "iStateFlag", "撤", SearchMatch::Contains); }, "iStateFlag", "%1%", {2}},
        {5, [](auto &c) { return searchFilter(c, "iStateFlag", " 撤消 ", SearchMatch::Equals); }, "iStateFlag", "1", {2}},
        {5, [](auto &c) { return searchFilter(c, "iStateFlag", "有", SearchMatch::Contains); }, "iStateFlag", "%0%", {1, 3}},
        {5, [](auto &c) { return searchFilter(c, "iStateFlag", "效", SearchMatch::Equals); }, "iStateFlag", "0", {1, 3}},
        {5, [](auto &c) { return searchFilter(c, "iStateFlag", "无效", SearchMatch::Contains); }, "iStateFlag", "%无效%", {}},
        {5, [](auto &c) { return searchFilter(c, "EmName", "张", SearchMatch::Contains); }, "b.sName", "%张%", {1}},
        {5, [](auto &c) { return searchFilter(c, "EmName", "O'Brien", SearchMatch::Equals); }, "b.sName", "O'Brien", {3}},
        {5, [](auto &c) { return searchFilter(c, "b.sEmplyNo", "A002", SearchMatch::Equals); }, "b.sEmplyNo", "A002", {2}},
        {5, [](auto &c) { return searchFilter(c, "sContent", "'quote'", SearchMatch::Contains); }, "sContent", "%'quote'%", {3}},
        {5, [](auto &c) { return searchFilter(c, "a.sName", "嘉%", SearchMatch::Contains); }, "a.sName", "%嘉!%%", {}},
        {5, [](auto &c) { return searchFilter(c, "a.sName", "嘉", SearchMatch::Contains); }, "a.sName", "%嘉%", {1, 3}},
        {10, [](auto &c) { return deptFilter(c, "0101"); }, "b.sDeptNo", "0101%", {1}},
        {10, [](auto &c) { return topicFilter(c, "年度考评"); }, "sEvaluateTopic", "年度考评", {2}},
        {10, [](auto &c) { return monthFilter(c, "2026-03"); }, "sEvaluateTime", "2026-03%", {1}},
        {10, [](auto &c) { return searchFilter(c, "sMemo", "优秀", SearchMatch::Contains); }, "a.sMemo", "%优秀%", {1}},
        {10, [](auto &c) { return searchFilter(c, "sName", "李四", SearchMatch::Equals); }, "sName", "李四", {2}},
        {10, [](auto &c) { return searchFilter(c, "b.sEmplyNO", "a00", SearchMatch::Contains); }, "b.sEmplyNO", "%a00%", {1, 2}},
    };
    for (const Case &c : cases) {
        const RecordListConfig config = kind(c.kind);
        const Filter filter = c.filter(config);
        // Names the kind, column and value, so a failing case in the loop can be told apart.
        SCOPED_TRACE((QString::number(c.kind) + " " + filter.column + " " + filter.value).toStdString());
        EXPECT_EQ(filter.column, c.column);
        EXPECT_EQ(filter.value, c.value);
        EXPECT_EQ(idsOf(db(), config, listSql(config, filter)), c.ids);
        // The count must agree with the list for the same filter, including the empty ones.
        EXPECT_EQ(countRecords(db(), config, filter), c.ids.size());
    }
}

// A value holding quotes and OR ends up whole in the bound value, while the statement text keeps
// only the :Filter placeholder. It also shows each kind's select list, joins and key ordering.
TEST_F(RecordListTest, StatementsKeepTheKindsPartsAndOnlyTheValueIsBound)
{
    const RecordListConfig rewards = kind(5);
    const platform::SqlStatement list = listSql(rewards, searchFilter(rewards, "sReason", "x' OR '1'='1", SearchMatch::Contains));
    EXPECT_EQ(list.text(), "SELECT b.sEmplyNo,b.sName as EmName,b.sSex,a.* FROM sthrRewPun as a,sthrEmployee as b "
                           "WHERE (sReason LIKE :Filter ESCAPE '!') AND (a.iEmplyID=b.iEmplyID) ORDER BY a.iRecid");
    EXPECT_EQ(list.values().value("filter").toString(), "%x' OR '1'='1%");
    const RecordListConfig evaluations = kind(10);
    EXPECT_EQ(firstRowsSql(evaluations, topicFilter(evaluations, "t"), 150).text(),
              "SELECT b.sName,b.sEmplyNo,a.* FROM sthrEvaluate as a,sthrEmployee as b WHERE (sEvaluateTopic LIKE "
              ":Filter ESCAPE '!') AND (a.iEmplyID=b.iEmplyID) ORDER BY a.iEvaluateID LIMIT 150");
    // The state flag is cast to text so LIKE can match the bound code against an integer column.
    EXPECT_TRUE(listSql(rewards, searchFilter(rewards, "iStateFlag", "1", SearchMatch::Equals))
                    .text()
                    .contains("WHERE (CAST(iStateFlag AS TEXT) LIKE :Filter ESCAPE '!') AND"));
    const RecordListConfig trainings = kind(4);
    EXPECT_EQ(listSql(trainings, deptFilter(trainings, "01")).text(),
              "SELECT b.sEmplyNo,b.sName,b.sSex,a.* FROM sthrEmplyTrain as a,sthrEmployee as b WHERE (b.sDeptNo LIKE "
              ":Filter ESCAPE '!') AND (a.iEmplyID=b.iEmplyID) ORDER BY a.iTrainID,a.iEmplyID");
    EXPECT_FALSE(configFor(6));
}

// fetched is min(total, end). shown is the tail fetched − (end − size), but when that tail is
// empty it falls back to min(size, fetched). For example, 120/50/150 fetches 120 and shows the
// last 20, while 100/50/150 fetches 100 and shows 50 rather than 0.
TEST_F(RecordListTest, APageIsTheTailOfTheFirstRowsUpToItsEnd)
{
    struct Case {
        int total, size, end, fetched, shown;
    };
    for (const Case &c : std::vector<Case>{{120, 50, 50, 50, 50},
                                           {120, 50, 100, 100, 50},
                                           {120, 50, 150, 120, 20},
                                           {100, 50, 100, 100, 50},
                                           {100, 50, 150, 100, 50},
                                           {0, 50, 50, 0, 0},
                                           {30, 50, 50, 30, 30},
                                           {7, 3, 9, 7, 1},
                                           {7, 1, 3, 3, 1}}) {
        const PagePlan plan = planPage(c.total, c.size, c.end);
        EXPECT_EQ(plan.fetched, c.fetched) << c.total << "/" << c.size << "/" << c.end;
        EXPECT_EQ(plan.shown, c.shown) << c.total << "/" << c.size << "/" << c.end;
    }

    manyRewards(120);
    const RecordListConfig rewards = kind(5);
    const Filter all = deptFilter(rewards, "01");
    auto pageIds = [&](int end) {
        // Counts the matching records, plans the page, then takes each row's key, looked up as
        // IRECID.
        const Rows rows = readPageRows(db(), rewards, all, planPage(countRecords(db(), rewards, all), 50, end));
        const int key = rows.fieldIndex("IRECID");
        QList<int> ids;
        for (const QVariantList &row : rows.values)
            ids << row.value(key).toInt();
        return ids;
    };
    QList<int> expected;
    for (int i = 101; i <= 120; ++i)
        expected << i;
    // With 120 rows and end 150, the page is the 20-row tail, 101 to 120.
    EXPECT_EQ(pageIds(150), expected);
    EXPECT_EQ(pageIds(100).front(), 51);
    EXPECT_EQ(pageIds(100).size(), 50);
    // With only 100 rows left, the page ending at 150 falls back to rows 51 to 100.
    run("DELETE FROM sthrRewPun WHERE iRecId>100");
    EXPECT_EQ(pageIds(150).front(), 51);
    EXPECT_EQ(pageIds(150).back(), 100);
}

TEST_F(RecordListTest, TextsOfPanelsItemsAndFields)
{
    // The range runs from end − size to the third argument, so (150, 50, 120) gives 第100-120条.
    EXPECT_EQ(pageRangeText(50, 50, 50), "第0-50条");
    EXPECT_EQ(pageRangeText(150, 50, 120), "第100-120条");
    EXPECT_EQ(countText(0), "0条");
    // The number's width follows the second argument: 50 and 100 give two digits, 101 and 150 give
    // three.
    EXPECT_EQ(itemNumberText(1, 50), "01");
    EXPECT_EQ(itemNumberText(12, 100), "12");
    EXPECT_EQ(itemNumberText(1, 101), "001");
    EXPECT_EQ(itemNumberText(120, 150), "120");

    const RecordListConfig rewards = kind(5);
    struct Case {
        QVariant value;
        const char *paged;
        const char *quick;
    };
    // Paged text shows an unknown state code as the number itself, while the quick view shows 未定义.
    // Null gives an empty text in both. The upper-case ISTATEFLAG call shows the field name is
    // matched regardless of case. Kind 10 has no such mapping.
    for (const Case &c : std::vector<Case>{{0, "有效", "有效"},
                                           {1, "撤消", "撤消"},
                                           {2, "2", "未定义"},
                                           {QVariant(), "", ""}}) {
        EXPECT_EQ(fieldText(rewards, "iStateFlag", c.value, false), QString::fromUtf8(c.paged));
        EXPECT_EQ(fieldText(rewards, "ISTATEFLAG", c.value, true), QString::fromUtf8(c.quick));
    }
    EXPECT_EQ(fieldText(rewards, "sName", "嘉奖", true), "嘉奖");
    EXPECT_EQ(fieldText(kind(10), "iStateFlag", 1, false), "1");
}

TEST_F(RecordListTest, StoredSettingsAndTheirGuards)
{
    // Page sizes are trimmed. Zero, negative, empty, fractional or non-numeric text all fall back
    // to 50.
    for (const auto &[text, size] : std::vector<std::pair<QString, int>>{
             {"30", 30}, {" 120 ", 120}, {"0", 50}, {"-5", 50}, {"abc", 50}, {"", 50}, {"2.5", 50}})
        EXPECT_EQ(pageSizeFrom(text), size) << text.toStdString();
    // Style: blank means 0, and 0 to 2 are accepted. Any other text gives no style, so the caller
    // must keep its own.
    EXPECT_EQ(styleFromSetting(""), 0);
    EXPECT_EQ(styleFromSetting(" "), 0);
    EXPECT_EQ(styleFromSetting("2"), 2);
    EXPECT_EQ(styleFromSetting("3"), std::nullopt);
    EXPECT_EQ(styleFromSetting("x"), std::nullopt);
    EXPECT_EQ(colourFromSetting("1"), 1);
    EXPECT_EQ(colourFromSetting("2"), 2);
    // " 1" gives 0, so colour text is not trimmed, and anything but 1 or 2 means 0.
    EXPECT_EQ(colourFromSetting(" 1"), 0);
    EXPECT_EQ(colourFromSetting(""), 0);
}

TEST_F(RecordListTest, ColumnChoicesMeasureCaptionsInCodePageBytes)
{
    // Rewards offers 14 columns and evaluations 9. Order is the 1-based position as text, and
    // field names keep each kind's spelling (EmName, sEmplyNO).
    const QList<ColumnChoice> rewards = columnChoices(kind(5));
    ASSERT_EQ(rewards.size(), 14);
    EXPECT_EQ(rewards.at(0).order, "1");
    EXPECT_EQ(rewards.at(0).width, 52);
    EXPECT_EQ(rewards.at(1).field, "sEmplyNo");
    EXPECT_EQ(rewards.at(2).field, "EmName");
    EXPECT_EQ(rewards.at(4).width, 156);
    EXPECT_EQ(rewards.at(13).caption, "撤消原由");
    const QList<ColumnChoice> evaluations = columnChoices(kind(10));
    ASSERT_EQ(evaluations.size(), 9);
    EXPECT_EQ(evaluations.at(0).field, "sEmplyNO");
    EXPECT_EQ(evaluations.at(2).field, "sDept");
    EXPECT_EQ(evaluations.at(8).order, "9");
}

TEST_F(RecordListTest, PrintCaptionsAndTheGridReportsTextParts)
{
    // Department and topic captions bracket their second part, while a month caption joins the
    // list name and month directly. A subject pairs the print subject with that caption. A search
    // subject writes 含 for Contains and 为 for Equals.
    EXPECT_EQ(treeCaption("财务部", "奖惩管理"), "财务部[奖惩管理]");
    EXPECT_EQ(topicCaption("考评管理", "年度考评"), "考评管理[年度考评]");
    EXPECT_EQ(monthCaption("考评管理", "2026-03"), "考评管理2026-03");
    EXPECT_EQ(deptSubject("财务部", "奖惩管理"), (ListSubject{"财务部", "财务部[奖惩管理]"}));
    EXPECT_EQ(topicSubject("考评管理", "年度考评"), (ListSubject{"年度考评", "考评管理[年度考评]"}));
    EXPECT_EQ(monthSubject("考评管理", "2026-03"), (ListSubject{"2026-03", "考评管理2026-03"}));
    EXPECT_EQ(searchSubject("姓名", "张", SearchMatch::Contains, "奖惩管理"),
              (ListSubject{"查询结果(姓名含“张”)", "查询结果(姓名含“张”)[奖惩管理]"}));
    EXPECT_EQ(searchSubject("姓名", "张三", SearchMatch::Equals, "培训管理").caption, "查询结果(姓名为“张三”)[培训管理]");
    // The print caption gets a second line with the user and the date in yyyy-MM-dd form.
    EXPECT_EQ(printCaptionText("x", "admin", QDate(2026, 3, 4)), "x\n制表人:admin  制表日期:2026-03-04");

    // Each text goes only into the slot of its chosen position. The footer gets the page and
    // total-page placeholders appended, and margins and orientation are fixed.
    const platform::GridReportSpec spec =
        printSpec("奖惩管理", "标题", TextPosition::Right, "页眉", TextPosition::Center, "脚", TextPosition::Left);
    EXPECT_EQ(spec.reportTitle, "奖惩管理-[打印]");
    EXPECT_EQ(spec.title.right, "标题");
    EXPECT_TRUE(spec.title.left.isEmpty() && spec.title.center.isEmpty());
    EXPECT_EQ(spec.pageHeader.center, "页眉");
    EXPECT_TRUE(spec.pageHeader.left.isEmpty() && spec.pageHeader.right.isEmpty());
    EXPECT_EQ(spec.pageFooter.left, "脚第[_Rm_Page]页/共[_Rm_TotalPages]页");
    EXPECT_EQ(spec.rowNumberCaption, "序号");
    EXPECT_TRUE(spec.stretchColumns);
    EXPECT_EQ(spec.setup.margins, QMarginsF(38, 38, 38, 38));
    EXPECT_EQ(spec.setup.orientation, platform::Orientation::Portrait);
}

// Only the row with the given key goes: deleting rewards key 2 leaves 1 and 3, and deleting the
// only evaluation empties its table.
TEST_F(RecordListTest, DeleteRemovesOnlyTheRecordOfTheId)
{
    usualRewards();
    deleteRecord(db(), kind(5), 2);
    EXPECT_EQ(rows("SELECT iRecId FROM sthrRewPun ORDER BY iRecId"), QStringList({"1", "3"}));
    evaluation(7, 1, "t", "2026-01-01 00:00:00", "m");
    deleteRecord(db(), kind(10), 7);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sthrEvaluate").toInt(), 0);
}
