/*
 * Checks the reminder queries against the six employees that SetUp stores.
 * ReminderQueries::StandardStatement builds a statement from a reminder kind, a date given as
 * year, month and day strings, a leaver filter flag and a lunar month and day. People runs that
 * statement into records whose ids, names and other fields the tests read. StandardCounts must
 * give the same counts in the kind order of the first test, and CustomDateColumns, CustomCounts
 * and CustomStatement do the same work for the date columns that a layout names in sthrmsBaseInfo.
 */
#include "statistics_import/reminders/reminder_queries.h"

#include "core/datamodule/dm_hrms.h"
#include "support/data_module_fixture.h"

#include <gtest/gtest.h>

using namespace testing_support;
using statistics_import::ReminderDate;
using statistics_import::ReminderQueries;

namespace {

// A company on 2005-03-04 (lunar 2005-01-24 is not needed here: the lunar
// month and day are given).
class ReminderQueriesTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // iflag holds the status the cases rely on: 1 marks 丁 as deleted, 3 marks 乙 as a leaver, 4
        // marks 丙 as on probation, and 甲 and 戊 have 2. sReserved holds the lunar birthday that
        // People returns as lunarBirthDay.
        db().execute(QStringLiteral(
            "INSERT INTO sthrEmployee (iEmplyID, sName, sEmplyNo, sDeptNo, sSex, iflag, sBirthDay, sReserved, "
            "iImageindex, sSignTime, sNoSignTime, sInTime, sOutTime) VALUES "
            "(1,'甲','E1','0001','男',2,'1980-03-04','1980-01-24',1,'2005-03-04','2005-03-20','2005-03-04',''),"
            "(2,'乙','E2','0002','女',3,'1975-03-04','1975-01-24',0,'2005-03-10','2004-03-04','2005-03-01','2005-03-04'),"
            "(3,'丙','E3','0001','男',4,'1990-02-29','',1,'','','2005-03-04','2005-03-31'),"
            "(4,'丁','E4','0001','男',1,'1980-03-04','1980-01-24',1,'2005-03-04','2005-03-04','2005-03-04','2005-03-04'),"
            "(5,'戊','E5','000101','女',2,'','2000-01-24',1,'2005-03-04','','2004-03-04','2005-03-25'),"
            "(6,'己','E6','000101','女',0,'2001-03-14','',1,'','2005-03-04','','')"));
    }
    platform::Database &db() { return dm().ADOConnectionHrms; }
    // Runs one standard kind and returns the ids it finds, sorted so the order in which the
    // statement returns people plays no part; the kind is printed when no statement is built.
    QList<int> found(int kind, const ReminderDate &date, bool filter,
                     const statistics_import::LunarMonthDay &lunar = {QStringLiteral("01"), QStringLiteral("24")})
    {
        ReminderQueries queries(db());
        const auto statement = ReminderQueries::StandardStatement(kind, date, filter, lunar);
        EXPECT_TRUE(statement) << kind;
        QList<int> ids;
        for (const auto &p : queries.People(*statement))
            ids << p.id;
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

const ReminderDate kMarch4{QStringLiteral("2005"), QStringLiteral("03"), QStringLiteral("04")};

TEST_F(ReminderQueriesTest, EachKindWithAndWithoutTheLeaverFilter)
{
    struct Case {
        int kind;
        QList<int> filtered;
        QList<int> unfiltered;
    };
    // Each case gives the ids found on 2005-03-04 with and without the leaver filter. For kind 9,
    // 甲, 乙, 丁 and 戊 have an sSignTime in March 2005; 丁 is deleted and never found, and the filter
    // drops the leaver 乙, leaving {1, 5}. Kinds 50 to 61 can find only 丙, the one employee on
    // probation: 60 finds nobody on the day, while 61 finds 丙 in the month.
    const QList<Case> cases{
        {8, {1, 5}, {1, 5}},          // signed that day; 丁 is deleted
        {9, {1, 5}, {1, 2, 5}},       // 乙 left: filtered out
        {10, {6}, {6}},               // 乙's contract ended a year earlier
        {11, {1, 6}, {1, 6}},
        {20, {1}, {1, 2}},            // any year; an empty birthday never
        {21, {1, 6}, {1, 2, 6}},
        {22, {1, 5}, {1, 5}},         // lunar needs iImageindex 1 and a lunar date
        {23, {1, 5}, {1, 5}},
        {30, {1}, {1}},               // probation employees never join here
        {31, {1}, {1, 2}},
        {40, {2}, {2}},               // the filter never applies to leaving
        {41, {2, 5}, {2, 5}},
        {50, {3}, {3}},               // probation only
        {51, {3}, {3}},
        {60, {}, {}},
        {61, {3}, {3}},
    };
    // The sizes of the expected lists are gathered in case order, so StandardCounts must return
    // one count per kind in exactly this order, from 8 to 61.
    QList<int> filteredCounts, unfilteredCounts;
    for (const auto &c : cases) {
        EXPECT_EQ(found(c.kind, kMarch4, true), c.filtered) << c.kind;
        EXPECT_EQ(found(c.kind, kMarch4, false), c.unfiltered) << c.kind;
        filteredCounts << int(c.filtered.size());
        unfilteredCounts << int(c.unfiltered.size());
    }
    // The counts of the catalogue, read together, are those of the lists.
    ReminderQueries queries(db());
    const statistics_import::LunarMonthDay lunar{QStringLiteral("01"), QStringLiteral("24")};
    // Uses the same lunar pair, 01-24, that found() uses by default, so the lunar counts agree
    // with the lists.
    EXPECT_EQ(queries.StandardCounts(kMarch4, true, lunar), filteredCounts);
    EXPECT_EQ(queries.StandardCounts(kMarch4, false, lunar), unfilteredCounts);
}

TEST_F(ReminderQueriesTest, BirthdaysOfTheTwentyNinthOfFebruaryAndImpossibleDays)
{
    // 丙's birthday is stored as 1990-02-29. The day query finds it on 2004-02-29 but not on
    // 2005-02-28, so the birthday is not moved to the 28th in other years, while the month query
    // of 2005-02-28 still finds it.
    EXPECT_EQ(found(20, {QStringLiteral("2004"), QStringLiteral("02"), QStringLiteral("29")}, true), (QList<int>{3}));
    EXPECT_EQ(found(20, {QStringLiteral("2005"), QStringLiteral("02"), QStringLiteral("28")}, true), (QList<int>{}));
    EXPECT_EQ(found(21, {QStringLiteral("2005"), QStringLiteral("02"), QStringLiteral("28")}, true), (QList<int>{3}));
    // 31 February matches no stored date; a statement is still built, and it finds nobody.
    EXPECT_EQ(found(8, {QStringLiteral("2005"), QStringLiteral("02"), QStringLiteral("31")}, true), (QList<int>{}));
    // No lunar date (beyond the table): nobody, never everybody.
    EXPECT_EQ(found(22, kMarch4, true, {}), (QList<int>{}));
    EXPECT_EQ(found(23, kMarch4, true, {}), (QList<int>{}));
    // Kind 12 is not a standard kind, so no statement is built and the result tests false.
    EXPECT_FALSE(ReminderQueries::StandardStatement(12, kMarch4, true, {}));
}

TEST_F(ReminderQueriesTest, PeopleCarryTheirFieldsInTheStatementsOrder)
{
    ReminderQueries queries(db());
    // With an empty lunar pair, kind 41 finds the same two people, 乙 and 戊, that the first test
    // finds with 01-24.
    const auto people = queries.People(*ReminderQueries::StandardStatement(41, kMarch4, true, {}));
    ASSERT_EQ(people.size(), 2);
    EXPECT_EQ(people[0].name, QStringLiteral("乙")); // 2005-03-04 before 2005-03-25
    // flag comes from iflag, noSignTime from sNoSignTime and lunarBirthDay from sReserved, as
    // SetUp stores them for 乙.
    EXPECT_EQ(people[0].flag, 3);
    EXPECT_EQ(people[0].sex, QStringLiteral("女"));
    EXPECT_EQ(people[0].noSignTime, QStringLiteral("2004-03-04"));
    EXPECT_EQ(people[0].lunarBirthDay, QStringLiteral("1975-01-24"));
}

TEST_F(ReminderQueriesTest, CustomColumnsOfTheLayoutAndTheirEvents)
{
    // Six layout rows of iType 32. Only those with fPara2 2 that name sDCustCom1 or sDCustCom3
    // come back below: 姓名 names sName, 其他 has fPara2 0, and 十号 names sDCustCom10.
    db().execute(QStringLiteral(
        "INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue, fPara2, sPara1) VALUES "
        "(901,32,'体检日',3,2,'sDCustCom3'),(902,32,'姓名',1,2,'sName'),(903,32,'培训日',2,2,'sDCustCom1'),"
        "(904,32,'复检日',4,2,'sDCustCom3'),(905,32,'其他',1,0,'sDCustCom2'),(906,32,'十号',5,2,'sDCustCom10')"));
    db().execute(QStringLiteral("UPDATE sthrEmployee SET sDCustCom3='2005-03-04' WHERE iEmplyID IN (1,4)"));
    db().execute(QStringLiteral("UPDATE sthrEmployee SET sDCustCom3='2005-03-20' WHERE iEmplyID = 2"));
    ReminderQueries queries(db());
    // The columns come in fValue order: 培训日 (2), 体检日 (3), 复检日 (4). number is 1 for 培训日 on
    // sDCustCom1 and 3 for 体检日 on sDCustCom3.
    const auto columns = queries.CustomDateColumns(2);
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[0].number, 1);
    EXPECT_EQ(columns[0].caption, QStringLiteral("培训日"));
    EXPECT_EQ(columns[1].number, 3);
    EXPECT_EQ(columns[2].caption, QStringLiteral("复检日"));
    EXPECT_TRUE(queries.CustomDateColumns(7).isEmpty());

    // Month then day, column by column; a column named twice counts twice.
    EXPECT_EQ(queries.CustomCounts(columns, kMarch4), (QList<int>{0, 0, 2, 1, 2, 1})); // month: 甲 and 乙
    // An empty column list gives an empty list. In the counts above, sDCustCom1 is empty for
    // everyone, giving 0 and 0. Each sDCustCom3 column gives 2 for the month and 1 for the day, 甲
    // only, because 乙's date is the 20th and 丁 is deleted.
    EXPECT_TRUE(queries.CustomCounts({}, kMarch4).isEmpty());
    // With kind 31 only 甲 is found, and the column name passed to People fills customValue from
    // that column.
    const auto day = queries.People(*ReminderQueries::CustomStatement(31, kMarch4), QStringLiteral("sDCustCom3"));
    ASSERT_EQ(day.size(), 1);
    EXPECT_EQ(day[0].id, 1);
    EXPECT_EQ(day[0].customValue, QStringLiteral("2005-03-04"));
    // 100 is not a custom kind, so no statement is built.
    EXPECT_FALSE(ReminderQueries::CustomStatement(100, kMarch4));
}

} // namespace
