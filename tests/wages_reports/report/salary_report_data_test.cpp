// Which employees the salary sheet and the pay slips print, in which order,
// with which values, and when a print is refused before its preview.
#include "wages_reports/report/salary_report_data.h"

#include "payroll/salary_manage_fixture.h"
#include "platform/db/db_error.h"
#include "platform/report/report_layout.h"
#include "salary_report_model_reading.h"

#include <gtest/gtest.h>

using namespace wages_reports;
using namespace salary_report_reading;

namespace {

// Builds on the payroll fixture's month and adds rows the report queries must tell apart: employee
// 4, flagged deleted yet holding a row for the month, and employee 5 in department 0101, whose
// three rows all differ from the fixture's month, so 5 shows up in no expected list.
class SalaryReportDataTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        // The rows added below key on the fixture's month, and the post update further down
        // touches employees 1 to 3, which this class does not add itself.
        standardMonth();
        // A deleted employee keeps its row; another month, batch and set are left out.
        addEmployee(4, QStringLiteral("A003"), QStringLiteral("赵六"), QStringLiteral("01"));
        db().execute(QStringLiteral("UPDATE sthrEmployee SET iflag=1 WHERE iEmplyID=4"));
        // Items 10, 20 and 30 for employee 4; the prepared sheet later prints the first two as
        // 10.0 and 20.0 under mask 0.0 and counts them into the totals.
        addRow(4, month, {10, 20, 30});
        addEmployee(5, QStringLiteral("A004"), QStringLiteral("钱七"), QStringLiteral("0101"));
        addRow(5, payroll::SalaryMonth{5, 1, QStringLiteral("2024-02")}, {1, 1, 1});
        addRow(5, payroll::SalaryMonth{6, 1, QStringLiteral("2024-03")}, {1, 1, 1});
        addRow(5, payroll::SalaryMonth{5, 2, QStringLiteral("2024-03")}, {1, 1, 1});
        // Posts for the order by "在职状况"; bank data for the slips.
        const QList<std::pair<int, QString>> posts = {{1, QStringLiteral("在职")}, {2, QStringLiteral("试用")},
                                                      {3, QStringLiteral("在职")}, {4, QStringLiteral("离职")}};
        // Bank numbers are "62220" plus the id, so employee 2 gets 622202 as the slip tests
        // expect. The posts give the sPost order 离职 (4), 试用 (2), 在职 (1) inside department 01;
        // employee 3 sits in 02.
        for (const auto &[id, post] : posts)
            db().execute(QStringLiteral("UPDATE sthrEmployee SET sPost=:p, sBankNo=:b WHERE iEmplyID=:i"),
                         {{"p", post}, {"b", QStringLiteral("62220%1").arg(id)}, {"i", id}});
    }

    // The defaults, department 01 ordered by employee number, yield ids 2, 1, 4 (A001, A002, A003)
    // throughout the tests.
    SalaryReportSource source(const QString &dept = QStringLiteral("01"),
                              const QString &order = QStringLiteral("sEmplyNo")) const
    {
        return {month, dept, order};
    }

    // Keeps the row order, so comparing these lists checks the print order as well as who is
    // printed.
    static QList<int> ids(const platform::DataSet &rows)
    {
        QList<int> list;
        for (int r = 0; r < rows.rowCount(); ++r)
            list << rows.value(r, QStringLiteral("iEmplyID")).toInt();
        return list;
    }

    // A fixed date keeps the 制表日期 label predictable; month 2024-03 shows in the title as 2024年03月.
    static SalarySheetRequest sheetRequest()
    {
        SalarySheetRequest r;
        r.month = QStringLiteral("2024-03");
        r.deptName = QStringLiteral("总部");
        r.userName = QStringLiteral("admin");
        r.today = QDate(2026, 1, 15);
        return r;
    }

    // The title becomes the printed report's title and starts the 共 N 人 label on the slips.
    static PaySlipRequest slipRequest()
    {
        PaySlipRequest r;
        r.month = QStringLiteral("2024-03");
        r.title = QStringLiteral("总部");
        return r;
    }
};

// Only the named items are read, but every employee column is. The department filter takes a
// subtree by code prefix, so 0101 finds employee 1 alone and 00 finds no one.
TEST_F(SalaryReportDataTest, TheSheetListsTheMonthsRowsOfTheDepartmentSubtree)
{
    const platform::DataSet rows = loadSalarySheetRows(db(), source(), {QStringLiteral("fItem1"), QStringLiteral("fItem3")});
    EXPECT_EQ(ids(rows), QList<int>({2, 1, 4})) << "A001, A002, A003: the deleted employee too";
    EXPECT_TRUE(rows.hasField(QStringLiteral("sBankNo"))) << "every employee column";
    EXPECT_TRUE(rows.hasField(QStringLiteral("sTitle")));
    EXPECT_EQ(rows.value(1, QStringLiteral("fItem3")).toDouble(), 3200);
    EXPECT_FALSE(rows.hasField(QStringLiteral("fItem2")));

    EXPECT_EQ(ids(loadSalarySheetRows(db(), source(QStringLiteral("0101")), {QStringLiteral("fItem1")})),
              QList<int>({1}));
    EXPECT_EQ(ids(loadSalarySheetRows(db(), source(QStringLiteral("00")), {QStringLiteral("fItem1")})).size(), 0)
        << "no department code begins with the root's";
    // An entry that is not a column name makes the query fail with DbError instead of returning
    // rows.
    EXPECT_THROW(loadSalarySheetRows(db(), source(), {QStringLiteral("fTotal; DROP TABLE x")}), platform::DbError);
}

// Sheet and slips must sort alike for every order string. Ties keep ascending employee number in
// both directions: in sDeptNo order employees 2 and 4 share department 01 and stay 2 before 4
// whether 0101 comes last or first.
TEST_F(SalaryReportDataTest, EachOrderOfThePrintSettings)
{
    const struct {
        const char *order;
        QList<int> ids;
    } cases[] = {
        {"sEmplyNo", {2, 1, 4}},          {"sEmplyNo DESC", {4, 1, 2}},
        {"sName", {2, 1, 4}},             {"sName DESC", {4, 1, 2}}, // 李 张 赵 in GBK order
        {"sDeptNo", {2, 4, 1}},           {"sDeptNo DESC", {1, 2, 4}},
        {"sPost", {4, 2, 1}},             {"sPost DESC", {1, 2, 4}}, // 离 试 在 in GBK order
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.order);
        SalarySheetRequest sheet = sheetRequest();
        const auto preparedSheet = prepareSalarySheet(db(), sheet, source(QStringLiteral("01"), QLatin1String(c.order)));
        ASSERT_TRUE(preparedSheet);
        EXPECT_EQ(ids(preparedSheet->data.source(QStringLiteral("AQMaster"))), c.ids);
        const auto preparedSlips =
            preparePaySlips(db(), slipRequest(), source(QStringLiteral("01"), QLatin1String(c.order)));
        ASSERT_TRUE(preparedSlips);
        EXPECT_EQ(ids(preparedSlips->data.source(QStringLiteral("AQMaster"))), c.ids);
    }
}

// Employee 2's fItem2 is NULL, so it prints empty and adds nothing: the fItem2 total is 200 + 20 =
// 220.0, and the fItem1 total is 2500.5 + 3000 + 10 = 5510.5. The head count 3 goes into QRLabel1
// but not into the report title.
TEST_F(SalaryReportDataTest, ThePreparedSheetShowsTheRowsMaskedWithTotalsAndHeadCount)
{
    db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem2=NULL WHERE iEmplyID=2"));
    SalarySheetRequest r = sheetRequest();
    r.numberMask = QStringLiteral("0.0");
    // Index 2 of the salary list's employee columns adds a 职务 column printing sTitle.
    r.employeeColumns[2] = {QStringLiteral("职务"), QStringLiteral("sTitle")};
    const auto prepared = prepareSalarySheet(db(), r, source());
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->rows, 3);
    const platform::LaidOutReport printed = platform::layoutReport(prepared->report, prepared->data);
    ASSERT_EQ(printed.pageCount(), 1);
    const platform::LaidOutPage &page = printed.pages.front();
    EXPECT_EQ(printed.title, "总部2024年03月 工资单");
    EXPECT_EQ(textOf(page, QStringLiteral("QRLabel1")), "总部2024年03月 工资单 共 3 人");
    EXPECT_EQ(textOf(page, QStringLiteral("QRLabel5")), "制表日期：2026-01-15");
    EXPECT_EQ(textsOf(page, QStringLiteral("QRDBText2")), QStringList({"李四", "张三", "赵六"}));
    EXPECT_EQ(textsOf(page, QStringLiteral("Item1")), QStringList({"基本工资"}));
    EXPECT_EQ(textsOf(page, QStringLiteral("Item3")), QStringList({"实发工资"}));
    EXPECT_EQ(textsOf(page, QStringLiteral("MyDBText1")), QStringList({"2500.5", "3000.0", "10.0"}));
    EXPECT_EQ(textsOf(page, QStringLiteral("MyDBText2")), QStringList({"", "200.0", "20.0"}));
    EXPECT_EQ(textOf(page, QStringLiteral("MyDBTextQrExpr1")), "5510.5");
    EXPECT_EQ(textOf(page, QStringLiteral("MyDBTextQrExpr2")), "220.0");
    EXPECT_NE(page.findText(QStringLiteral("经理")), nullptr) << "the salary list's employee column";
    EXPECT_NE(page.findText(QStringLiteral("职务")), nullptr);
}

// Refusals come back as a notice instead of a preview. A batch without items and a custom-widths
// dialog holding only employee rows both give the 提示 notice; a printed employee column naming no
// table column gives the 错误 database notice rather than a thrown DbError.
TEST_F(SalaryReportDataTest, ASheetWithoutAnyItemOrWithABadEmployeeColumnIsRefused)
{
    SalarySheetRequest r = sheetRequest();
    SalaryReportSource noItems = source();
    noItems.month.BatchNo = 99; // a month without items
    auto refused = prepareSalarySheet(db(), r, noItems);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.notice().caption, "提示");
    EXPECT_EQ(refused.notice().text, "没有可打印的工资项目！");

    DialogPrintSettings onlyEmployees;
    onlyEmployees.customWidths = true;
    onlyEmployees.columns = {{QStringLiteral("部门"), QStringLiteral("sDept"), {}, 70, 1}};
    r.layout.dialog = onlyEmployees;
    refused = prepareSalarySheet(db(), r, source());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.notice().text, "没有可打印的工资项目！");

    r.layout.dialog.reset();
    r.employeeColumns[0] = {QStringLiteral("部门"), QStringLiteral("sDept")};
    r.employeeColumns[1] = {QStringLiteral("不存在"), QStringLiteral("sNoSuchColumn")};
    refused = prepareSalarySheet(db(), r, source());
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.notice().caption, "错误");
    EXPECT_EQ(refused.notice().text, "访问数据库出现错误！");
    EXPECT_EQ(refused.notice().kind, platform::NoticeKind::DatabaseError);

    // Not printed, the bad column does no harm.
    r.employeeColumns[1].Caption.clear();
    EXPECT_TRUE(prepareSalarySheet(db(), r, source()));
    // Custom widths do not use the salary list's columns.
    r.employeeColumns[1].Caption = QStringLiteral("不存在");
    DialogPrintSettings custom = onlyEmployees;
    // The PrintColumn fields here are caption, field, total expression, width and index; this item
    // row gives the dialog something to print.
    custom.columns << PrintColumn{QStringLiteral("奖金"), QStringLiteral("fItem2"), QStringLiteral("Sum(fItem2)"), 60, 10};
    r.layout.dialog = custom;
    EXPECT_TRUE(prepareSalarySheet(db(), r, source()));
}

// Slip rows hold the requested fields: sTitle, not requested, is absent, and an unknown field
// throws DbError. Department 02 holds employee 3 alone.
TEST_F(SalaryReportDataTest, TheSlipsReadTheirFieldsAndTheEmployeeRowsOfTheDialog)
{
    const platform::DataSet rows = loadPaySlipRows(
        db(), source(), {QStringLiteral("sDept"), QStringLiteral("sSex"), QStringLiteral("sBankNo"), QStringLiteral("fItem2")});
    EXPECT_EQ(ids(rows), QList<int>({2, 1, 4}));
    EXPECT_EQ(rows.value(0, QStringLiteral("sDept")).toString(), "部门01");
    EXPECT_EQ(rows.value(0, QStringLiteral("sBankNo")).toString(), "622202");
    EXPECT_EQ(rows.value(0, QStringLiteral("sSex")).toString(), "女");
    EXPECT_EQ(rows.value(0, QStringLiteral("sSex#2")).toString(), "女") << "the dialog's 性别 repeats sSex";
    EXPECT_EQ(rows.value(1, QStringLiteral("fItem2")).toDouble(), 200);
    EXPECT_FALSE(rows.hasField(QStringLiteral("sTitle")));
    EXPECT_THROW(loadPaySlipRows(db(), source(), {QStringLiteral("sNoSuchColumn")}), platform::DbError);
    EXPECT_EQ(ids(loadPaySlipRows(db(), source(QStringLiteral("02")), {QStringLiteral("fItem1")})), QList<int>({3}));

    // The dialog's employee rows print on the slip as they are.
    PaySlipRequest r = slipRequest();
    // The sheet refuses a dialog of employee rows only, but the slips accept it. Each row's index
    // sets the object number: index 5 prints as MyDBText5 and index 1 as MyDBText1.
    DialogPrintSettings d;
    d.columns = {{QStringLiteral("账号"), QStringLiteral("sBankNo"), {}, 55, 5},
                 {QStringLiteral("部门"), QStringLiteral("sDept"), {}, 55, 1}};
    r.layout.dialog = d;
    const auto prepared = preparePaySlips(db(), r, source());
    ASSERT_TRUE(prepared) << "employee rows alone make a valid list";
    const platform::LaidOutReport printed = platform::layoutReport(prepared->report, prepared->data);
    const platform::LaidOutPage &page = printed.pages.front();
    EXPECT_EQ(textsOf(page, QStringLiteral("MyDBText5")), QStringList({"622202", "622201", "622204"}));
    EXPECT_EQ(textsOf(page, QStringLiteral("MyDBText1")), QStringList({"部门01", "部门0101", "部门01"}));
    EXPECT_EQ(textOf(page, QStringLiteral("QRLabel10")), "总部 共 3 人");
    EXPECT_EQ(printed.title, "总部");
}

// Mask 0 prints whole numbers, 3000 and 3200, and a NULL item prints empty. Department 0101 limits
// the slips to employee 1 (A002), so the single texts read belong to that one slip.
TEST_F(SalaryReportDataTest, ThePreparedSlipsShowMaskedValuesAndNothingForNull)
{
    db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem2=NULL WHERE iEmplyID=1"));
    PaySlipRequest r = slipRequest();
    r.numberMask = QStringLiteral("0");
    const auto prepared = preparePaySlips(db(), r, source(QStringLiteral("0101")));
    ASSERT_TRUE(prepared);
    const platform::LaidOutReport printed = platform::layoutReport(prepared->report, prepared->data);
    const platform::LaidOutPage &page = printed.pages.front();
    EXPECT_EQ(textsOf(page, QStringLiteral("Item1")), QStringList({"基本工资"}));
    EXPECT_EQ(textOf(page, QStringLiteral("MyDBText1")), "3000");
    EXPECT_EQ(textOf(page, QStringLiteral("MyDBText2")), "");
    EXPECT_EQ(textOf(page, QStringLiteral("MyDBText3")), "3200");
    EXPECT_EQ(textOf(page, QStringLiteral("QRDBText3")), "A002");
    EXPECT_EQ(textOf(page, QStringLiteral("QRLbl_GztDate")), "[2024-03]");

    SalaryReportSource noItems = source();
    // No items exist for set 7, so the slips are refused with the notice noItemToPrint() builds.
    noItems.month.SuitNo = 7;
    const auto refused = preparePaySlips(db(), slipRequest(), noItems);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.notice(), noItemToPrint());
}

} // namespace
