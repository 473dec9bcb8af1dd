/*
 * Tests for employee_commands: the pure functions (attendance calendar, headcount refusal text,
 * export title, sheet writing) with plain TEST, and the database ones through
 * EmployeeCommandsTest, which opens the test database for each test. refuseWrites makes one row's
 * update fail, to show that markDeleted and renumberEmployees then change no row at all.
 */
#include "core/datamodule/dm_hrms.h"
#include "employees/browser/employee_commands.h"
#include "employees/browser/employee_sheet.h"
#include "employees/browser/employee_page.h"
#include "platform/db/db_error.h"
#include "platform/spreadsheet/worksheet.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <gtest/gtest.h>

using namespace testing_support;
namespace ec = employee_commands;

namespace {

// Keys read Mm_wc plus weekday digit (0 Sunday to 6 Saturday) plus week row 1 to 6, with row 0
// holding weekday names. May 2026 starts Friday: day 1 is Mm_wc51, day 2 Mm_wc61, day 3 opens row
// 2 as Mm_wc02, and day 31 lands on Sunday of row 6, Mm_wc06.
TEST(AttendanceCalendar, DaysGoUnderTheirWeekdayRowByRow)
{
    struct Case {
        int year, month;
        QString firstMemo; // where day 1 goes
        QString secondMemo;
        int length;
        QString lastMemo;
    };
    const Case cases[] = {
        {2026, 2, "Mm_wc01", "Mm_wc11", 28, "Mm_wc64"},  // starts on Sunday
        {2026, 6, "Mm_wc11", "Mm_wc21", 30, "Mm_wc25"},  // Monday
        {2026, 9, "Mm_wc21", "Mm_wc31", 30, "Mm_wc35"},  // Tuesday
        {2026, 4, "Mm_wc31", "Mm_wc41", 30, "Mm_wc45"},  // Wednesday
        {2024, 2, "Mm_wc41", "Mm_wc51", 29, "Mm_wc45"},  // Thursday, leap February
        {2026, 5, "Mm_wc51", "Mm_wc61", 31, "Mm_wc06"},  // Friday
        {2026, 8, "Mm_wc61", "Mm_wc02", 31, "Mm_wc16"},  // Saturday: day 2 opens row 2
        {2026, 12, "Mm_wc21", "Mm_wc31", 31, "Mm_wc45"}, // December
        {2100, 2, "Mm_wc11", "Mm_wc21", 28, "Mm_wc05"},  // no leap year
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(c.year).arg(c.month).toStdString());
        const QMap<QString, QString> texts = ec::attendanceCalendar(c.year, c.month);
        EXPECT_EQ(texts.value(c.firstMemo), "1");
        EXPECT_EQ(texts.value(c.secondMemo), "2");
        EXPECT_EQ(texts.value(c.lastMemo), QString::number(c.length));
        // Counting seven-character keys not ending in 0 skips the weekday-name row and Mm_wcDate,
        // so it counts exactly the day cells.
        int days = 0;
        for (auto it = texts.begin(); it != texts.end(); ++it)
            if (it.key().size() == 7 && it.key().at(6) != u'0')
                ++days;
        EXPECT_EQ(days, c.length);
        EXPECT_EQ(texts.value("Mm_wcDate"), QStringLiteral("%1年%2月").arg(c.year).arg(c.month));
    }
    const QMap<QString, QString> may = ec::attendanceCalendar(2026, 5);
    EXPECT_EQ(may.value("Mm_wc02"), "3");
    EXPECT_EQ(may.value("Mm_wc00"), "周日Sun");
    EXPECT_EQ(may.value("Mm_wc50"), "周五Friday");
    EXPECT_EQ(may.value("Mm_wc60"), "周六Sat");
}

TEST(HeadcountRefusal, ReadsAsThePartsExample)
{
    // With a limit of 10 and 9 already on the job, at most 10 − 9 = 1 more may be added, fewer
    // than the 2 asked for, and the text states both numbers.
    EXPECT_EQ(ec::headcountRefusalText("财务部", 10, 9, 2),
              "财务部部门的编制限制为:10人;实际人数(仅限在职人员)已经达到:9人\r"
              "最多增加:1人,而您变动为在职人数为：2人\r不能变动;如要增加,请先设置部门机构编制信息");
}

TEST(ExportTitle, ClassWordAndNode)
{
    struct Case {
        bool hasNode;
        QString node;
        int status;
        QString title;
    };
    // Without a node the title is just 未分类人员; statuses 2 to 5 give their class word, 0 and 1 fall
    // back to 未分类人员, and the node A/B is left out, leaving 离职_人员档案.
    for (const Case &c : {Case{false, "", 2, "未分类人员"}, Case{true, "财务部", 2, "在职_财务部人员档案"},
                          Case{true, "财务部", 3, "离职_财务部人员档案"}, Case{true, "财务部", 4, "试用_财务部人员档案"},
                          Case{true, "全体员工", 5, "所有类别_全体员工人员档案"},
                          Case{true, "财务部", 0, "未分类人员_财务部人员档案"},
                          Case{true, "财务部", 1, "未分类人员_财务部人员档案"}, Case{true, "A/B", 3, "离职_人员档案"}})
        EXPECT_EQ(ec::exportTitle(c.hasNode, c.node, c.status), c.title) << c.node.toStdString() << c.status;
}

TEST(EmployeeSheet, TitleMergedOverEveryColumnAndNumbersKeptAsText)
{
    // The merge must span from column 1 to the last column at both widths.
    for (int columns : {26, 52}) {
        ec::ListTable table;
        for (int c = 0; c < columns; ++c)
            table.captions << QStringLiteral("列%1").arg(c);
        table.captions[3] = "身份证号码";
        table.captions[4] = "入职时间";
        table.captions[5] = "出生日期";
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << QStringLiteral("%1").arg(c);
        row[1] = "007";
        row[3] = "012345678901234567";
        row[4] = "2026-05-01";
        row[5] = "1990-01-02";
        table.rows << row;
        platform::Worksheet sheet("s");
        ec::writeEmployeeSheet(sheet, table, "在职_财务部人员档案");
        ASSERT_EQ(sheet.merges().size(), 1u);
        EXPECT_EQ(sheet.merges().front(), (platform::CellRange{1, 1, 1, columns}));
        EXPECT_EQ(std::get<QString>(sheet.cell(1, 1)->value), "在职_财务部人员档案");
        EXPECT_EQ(std::get<QString>(sheet.cell(2, 4)->value), "身份证号码");
        // Captions at list indexes 3 to 5 land in sheet columns 4 to 6, and "007" in column 2;
        // written as text, 007 keeps its leading zeros and the 18-digit number keeps every digit,
        // while column 7's "6" stays a double.
        for (int c : {2, 4, 5, 6})
            EXPECT_TRUE(std::holds_alternative<QString>(sheet.cell(3, c)->value)) << c;
        EXPECT_EQ(std::get<QString>(sheet.cell(3, 4)->value), "012345678901234567");
        EXPECT_TRUE(std::holds_alternative<double>(sheet.cell(3, 7)->value)); // an ordinary column reads numbers
    }
}

class EmployeeCommandsTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }
    // number overrides the default N<id>; dept may be a null QVariant for an employee with no
    // code.
    void add(int id, const QVariant &dept, int flag, const QString &number = {})
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,iflag,sPost,sOutTime) "
                     "VALUES (:i,:n,:e,:d,:f,'病假','2026-01-01')",
                     {{"i", id}, {"n", QStringLiteral("员工%1").arg(id)},
                      {"e", number.isEmpty() ? QStringLiteral("N%1").arg(id) : number}, {"d", dept}, {"f", flag}});
    }
    QStringList numbers() { return rowTexts(db(), "SELECT iEmplyID, sEmplyNo FROM sthrEmployee ORDER BY iEmplyID"); }
    // Wraps an id with status 2 in the row version the commands compare against.
    static platform::RowVersion onTheJob(int id) { return ec::listedStatus(id, 2); }
};

TEST_F(EmployeeCommandsTest, MarkDeletedIsAllOrNone)
{
    for (int id = 1; id <= 4; ++id)
        add(id, "0101", 2);
    refuseWrites(db(), "no3", "UPDATE", "sthrEmployee", "NEW.iEmplyID = 3");
    // Row 3's refused update throws, and no row has iflag 1 afterwards, so rows 1 and 2 were
    // rolled back too.
    EXPECT_THROW(ec::markDeleted(db(), {onTheJob(1), onTheJob(2), onTheJob(3)}), platform::DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sthrEmployee WHERE iflag=1").toInt(), 0);
    allowWrites(db(), "no3", "sthrEmployee");
    ec::markDeleted(db(), {onTheJob(1), onTheJob(3)});
    EXPECT_EQ(rowTexts(db(), "SELECT iEmplyID FROM sthrEmployee WHERE iflag=1 ORDER BY iEmplyID"),
              QStringList({"1", "3"}));
}

TEST_F(EmployeeCommandsTest, StatusModesEmptyTheirColumns)
{
    struct Case {
        int flag, mode;
        QString row;
    };
    int id = 0;
    // Each case moves a fresh iflag 0 employee: mode 0 keeps sPost and sOutTime, mode 1 empties
    // sPost, mode 2 empties both.
    for (const Case &c : {Case{2, 0, "2|病假|2026-01-01"}, Case{3, 1, "3||2026-01-01"}, Case{2, 2, "2||"},
                          Case{4, 0, "4|病假|2026-01-01"}}) {
        add(++id, "0101", 0);
        ASSERT_TRUE(ec::moveEmployees(db(), {ec::listedStatus(id, 0)}, c.flag, c.mode, std::nullopt));
        EXPECT_EQ(rowTexts(db(), QStringLiteral("SELECT iflag, sPost, sOutTime FROM sthrEmployee WHERE iEmplyID=%1").arg(id)),
                  QStringList{c.row})
            << c.mode;
    }
}

TEST_F(EmployeeCommandsTest, RenumberingGoesByIdAndLeavesOthersAlone)
{
    add(5, "0001", 2);
    add(3, "0002", 3);
    add(1, "0001", 4);
    add(6, "0001", 1, "D6");   // deleted: keeps its number
    add(2, "0002", 2);
    add(7, "1001", 2, "X7");   // another code
    add(8, QVariant(), 2, "X8"); // no code
    add(4, "0001", 0);
    // Rows 1 to 5, under codes starting 00 and not flagged 1, get 1 to 5 in id order; deleted row
    // 6, row 7 under 1001 and row 8 with no code keep D6, X7 and X8.
    const QHash<int, QString> written = ec::renumberEmployees(db(), QString(), "00");
    EXPECT_EQ(written, (QHash<int, QString>{{1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}}));
    EXPECT_EQ(numbers(), QStringList({"1|1", "2|2", "3|3", "4|4", "5|5", "6|D6", "7|X7", "8|X8"}));

    db().execute("UPDATE sthrEmployee SET sEmplyNo='old'");
    refuseWrites(db(), "no4", "UPDATE", "sthrEmployee", "NEW.iEmplyID = 4");
    EXPECT_THROW(ec::renumberEmployees(db(), "A", "00"), platform::DbError);
    // One refused update leaves every row still at old, so the renumbering is stored whole or not
    // at all.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sthrEmployee WHERE sEmplyNo<>'old'").toInt(), 0);
}

TEST_F(EmployeeCommandsTest, PrintStatementsRunOnBothEngines)
{
    add(1, "0101", 2);
    add(2, "0102", 3);
    add(3, "02", 2);
    db().execute("INSERT INTO sthrEmplyWorkExp (iWorkExpID, iEmplyID, sMemo) VALUES (1, 1, '甲'), (2, 1, '乙')");
    struct Case {
        int status;
        QString code;
        int addressRows;
        int experienceRows;
    };
    // listSql lists only employee 3, so status 1's single address row comes from it.
    const platform::SqlStatement listSql("SELECT * FROM sthrEmployee WHERE iEmplyID=:i", {{"i", 3}});
    // Code 00 matches none of the three employees, while status 5 with an empty code lists all
    // three.
    for (const Case &c : {Case{2, "01", 1, 2}, Case{3, "01", 1, 1}, Case{5, "00", 0, 0}, Case{5, "", 3, 4},
                          Case{1, "01", 1, 3}}) {
        const auto address = employee_page::readAll(dm(), ec::deptAddressStatement(c.status, c.code, listSql));
        EXPECT_EQ(int(address.values.size()), c.addressRows) << c.status << c.code.toStdString();
        const auto experience = employee_page::readAll(dm(), ec::deptWorkExperienceStatement(c.status, c.code));
        EXPECT_EQ(int(experience.values.size()), c.experienceRows) << c.status << c.code.toStdString();
    }
    // For status 1 the address statement is listSql itself, unchanged.
    EXPECT_EQ(ec::deptAddressStatement(1, "01", listSql), listSql);
    for (ec::RelatedTable t : {ec::RelatedTable::WorkExperience, ec::RelatedTable::RewardsPunishments,
                               ec::RelatedTable::Relations, ec::RelatedTable::Training, ec::RelatedTable::Transfers})
        EXPECT_GE(employee_page::readAll(dm(), ec::relatedStatement(1, t)).values.size(), 1u);
    EXPECT_TRUE(employee_page::readAll(dm(), ec::blankFormStatement()).values.empty());
}

} // namespace
