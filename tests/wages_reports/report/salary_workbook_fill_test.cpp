// The salary workbooks filled from the database and saved: which employees,
// in which order, and what is saved when something fails.
#include "wages_reports/report/salary_workbooks.h"

#include "payroll/salary_manage_fixture.h"
#include "saved_workbook_reading.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace wages_reports;

namespace {

// Gives the cell's text, or an empty string when the cell is absent or holds a non-text value, so
// a row past the last employee reads as an empty name.
QString textAt(const platform::Worksheet &sheet, int row, int column)
{
    const platform::Worksheet::Cell *cell = sheet.cell(row, column);
    const QString *text = cell ? std::get_if<QString>(&cell->value) : nullptr;
    return text ? *text : QString();
}

class SalaryWorkbookFillTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        // The expected lists below rely on this month holding 李四 (A001) and 张三 (A002); the steps
        // after it add 赵六 and A004.
        standardMonth();
        // A deleted employee keeps its row; other months, batches and sets are left out.
        addEmployee(4, QStringLiteral("00012"), QStringLiteral("赵六"), QStringLiteral("0101"));
        // The ID card fills the sheet's one chosen column and sServer5 the remark the sheet shows
        // under 备注说明.
        db().execute(QStringLiteral("UPDATE sthrEmployee SET iflag=1, sIDCard=:c, sServer5=:m WHERE iEmplyID=4"),
                     {{"c", QStringLiteral("110101199003071234")}, {"m", QStringLiteral("补发")}});
        // Three decimals make the rounding visible: 1234.567 is saved as 1234.57 on the slips and
        // as 1234.6 under the sheet's mask "0.0"; the number "00012" sorts first under sEmplyNo.
        addRow(4, month, {1234.567, 0, 1234.567});
        // Each of A004's rows sits under a SalaryMonth other than month, so no expected list or
        // row count includes this employee.
        addEmployee(5, QStringLiteral("A004"), QStringLiteral("钱七"), QStringLiteral("0101"));
        addRow(5, payroll::SalaryMonth{5, 1, QStringLiteral("2024-02")}, {1, 1, 1});
        addRow(5, payroll::SalaryMonth{6, 1, QStringLiteral("2024-03")}, {1, 1, 1});
        addRow(5, payroll::SalaryMonth{5, 2, QStringLiteral("2024-03")}, {1, 1, 1});
    }

    // The date is fixed so the sheet's date cell is known, and slot 0 makes the ID card the only
    // chosen employee column, column C of the sheet.
    SalaryWorkbookRequest request(const QString &order = QStringLiteral("sEmplyNo")) const
    {
        SalaryWorkbookRequest r;
        r.source = {month, QStringLiteral("01"), order};
        r.fileName = QStringLiteral("总部2024-03");
        r.userName = QStringLiteral("admin");
        r.today = QDate(2026, 1, 15);
        r.employeeColumns[0] = {QStringLiteral("身份证号码"), QStringLiteral("sIDCard")};
        return r;
    }

    // The trailing slash lets a saved path be compared as folder() plus the file name.
    QString folder() const { return env.folder() + QLatin1Char('/'); }
};

// Each order is filled into both workbooks from the same request, so the two lists must agree with
// each other and with the expected names.
TEST_F(SalaryWorkbookFillTest, BothWorkbooksListTheMonthsRowsOfTheSubtreeInTheReportOrder)
{
    struct Case {
        QString order;
        QStringList names;
    };
    // Names go in GBK order: 李 before 张 before 赵.
    for (const Case &c : {Case{QStringLiteral("sEmplyNo"), {"赵六", "李四", "张三"}},
                          Case{QStringLiteral("sEmplyNo DESC"), {"张三", "李四", "赵六"}},
                          Case{QStringLiteral("sName"), {"李四", "张三", "赵六"}},
                          Case{QStringLiteral("sName DESC"), {"赵六", "张三", "李四"}}}) {
        SCOPED_TRACE(c.order.toStdString());
        const FilledSalaryWorkbook slips = fillSalaryWorkbook(db(), SalaryWorkbookKind::PaySlips, request(c.order));
        const FilledSalaryWorkbook sheet = fillSalaryWorkbook(db(), SalaryWorkbookKind::SalarySheet, request(c.order));
        EXPECT_FALSE(slips.failed);
        EXPECT_FALSE(sheet.failed);
        QStringList slipNames;
        QStringList sheetNames;
        // A slip's values sit three rows apart and the sheet's start under the row-4 headings, so
        // slot j is slip row 3j (3, 6, 9, 12) and sheet row 4 + j (5 to 8); the empty fourth slot
        // shows only three employees are listed and A004 is not.
        for (int j = 1; j <= 4; ++j) {
            slipNames << textAt(slips.workbook.sheet(0), 3 * j, 2);
            sheetNames << textAt(sheet.workbook.sheet(0), 4 + j, 2);
        }
        EXPECT_EQ(slipNames, c.names + QStringList{QString()});
        EXPECT_EQ(sheetNames, c.names + QStringList{QString()});
    }
}

TEST_F(SalaryWorkbookFillTest, TheSavedWorkbooksHoldTextsAndRoundedNumbers)
{
    SalaryWorkbookRequest r = request();
    // The one request, mask included, goes to both exports.
    r.numberMask = QStringLiteral("0.0");
    const SalaryWorkbookExport slips = exportSalaryWorkbook(db(), SalaryWorkbookKind::PaySlips, r, folder());
    EXPECT_FALSE(slips.fillFailed);
    EXPECT_TRUE(slips.saveFailure.isEmpty());
    // The saved name is the folder, the request's fileName and ".xlsx".
    EXPECT_EQ(slips.savedFile, folder() + QStringLiteral("总部2024-03.xlsx"));
    const QList<QStringList> slipRows = saved_workbook::rowTexts(slips.savedFile);
    // Nine rows: the title, the first heading and values, then an empty row, a heading copy and
    // values for each of the two later slips.
    ASSERT_EQ(slipRows.size(), 9);
    EXPECT_EQ(slipRows.at(0).value(0), "总部2024-03");
    EXPECT_EQ(slipRows.at(1), QStringList({"员工编号", "员工姓名", "基本工资", "奖金", "实发工资", "员工签字"}));
    EXPECT_EQ(slipRows.at(2), QStringList({"00012", "赵六", "1234.57", "0", "1234.57", ""}));
    EXPECT_EQ(slipRows.at(3), QStringList({"", "", "", "", "", ""}));
    EXPECT_EQ(slipRows.at(4), slipRows.at(1));
    // Index 8 is sheet row 9, the third slip, which is A002 under the sEmplyNo order.
    EXPECT_EQ(slipRows.at(8), QStringList({"A002", "张三", "3000", "200", "3200", ""}));
    // Rows and columns count from 1: the basic pay of 赵六 is stored as a number, while the employee
    // number stays text.
    EXPECT_TRUE(saved_workbook::isNumber(slips.savedFile, 3, 3));
    EXPECT_FALSE(saved_workbook::isNumber(slips.savedFile, 3, 1));

    // A new name keeps the second export from overwriting the slips just saved.
    r.fileName = QStringLiteral("sheet");
    const SalaryWorkbookExport sheet = exportSalaryWorkbook(db(), SalaryWorkbookKind::SalarySheet, r, folder());
    EXPECT_FALSE(sheet.fillFailed);
    EXPECT_EQ(sheet.savedFile, folder() + QStringLiteral("sheet.xlsx"));
    const QList<QStringList> sheetRows = saved_workbook::rowTexts(sheet.savedFile);
    // Seven rows: the title, the number row, the author and date row, the headings and three
    // employees.
    ASSERT_EQ(sheetRows.size(), 7);
    EXPECT_EQ(sheetRows.at(2).value(0), "制 表 人:admin");
    EXPECT_EQ(sheetRows.at(2).value(2), "制表日期:2026-01-15");
    EXPECT_EQ(sheetRows.at(3), QStringList({"员工编号", "员工姓名", "身份证号码", "基本工资", "奖金", "实发工资",
                                            "备注说明", "员工签字"}));
    // The sheet's mask has one decimal; the slips keep cents.
    EXPECT_EQ(sheetRows.at(4), QStringList({"00012", "赵六", "110101199003071234", "1234.6", "0", "1234.6", "补发", ""}));
    // 李四 has no ID card, so its column stays empty.
    EXPECT_EQ(sheetRows.at(5), QStringList({"A001", "李四", "", "2500.5", "100", "2600.5", "", ""}));
}

TEST_F(SalaryWorkbookFillTest, AMonthWithoutItemsFailsAndOnlyThePaySlipsAreSaved)
{
    SalaryWorkbookRequest r = request();
    // No items exist for this month, so each fill fails before any employee is written.
    r.source.month = payroll::SalaryMonth{9, 1, QStringLiteral("2024-03")};
    const SalaryWorkbookExport slips = exportSalaryWorkbook(db(), SalaryWorkbookKind::PaySlips, r, folder());
    EXPECT_TRUE(slips.fillFailed);
    // The slips are still saved, with what the headings write without items: no title in row 1,
    // and the signature heading in column C.
    ASSERT_FALSE(slips.savedFile.isEmpty());
    EXPECT_EQ(saved_workbook::rowTexts(slips.savedFile),
              QList<QStringList>({{"", "", ""}, {"", "", "员工签字"}}));

    r.fileName = QStringLiteral("sheet");
    const SalaryWorkbookExport sheet = exportSalaryWorkbook(db(), SalaryWorkbookKind::SalarySheet, r, folder());
    EXPECT_TRUE(sheet.fillFailed);
    // A failed sheet is not saved, and a fill failure leaves saveFailure empty, so the two kinds
    // of failure stay apart.
    EXPECT_TRUE(sheet.savedFile.isEmpty());
    EXPECT_TRUE(sheet.saveFailure.isEmpty());
    EXPECT_FALSE(QFile::exists(folder() + QStringLiteral("sheet.xlsx")));
}

TEST_F(SalaryWorkbookFillTest, AnErrorWhileFillingSavesTheSlipsWrittenSoFarAndNoSheet)
{
    // The rows of the month cannot be read any more; the item list still can.
    db().execute(QStringLiteral("ALTER TABLE stsySalaryDetail RENAME TO stsySalaryGone"));
    // The item list is read first, so the slips get their headings and then fail on the missing
    // table.
    const SalaryWorkbookExport slips = exportSalaryWorkbook(db(), SalaryWorkbookKind::PaySlips, request(), folder());
    EXPECT_TRUE(slips.fillFailed);
    ASSERT_FALSE(slips.savedFile.isEmpty());
    const QList<QStringList> rows = saved_workbook::rowTexts(slips.savedFile);
    ASSERT_EQ(rows.size(), 2) << "the title and the headings";
    EXPECT_EQ(rows.at(1).value(4), "实发工资");

    // An older workbook of that name outlives a failed salary sheet.
    QFile older(folder() + QStringLiteral("sheet.xlsx"));
    // A placeholder under the sheet's file name; after the failed export its bytes must be
    // unchanged.
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    SalaryWorkbookRequest r = request();
    r.fileName = QStringLiteral("sheet");
    const SalaryWorkbookExport sheet = exportSalaryWorkbook(db(), SalaryWorkbookKind::SalarySheet, r, folder());
    EXPECT_TRUE(sheet.fillFailed);
    EXPECT_TRUE(sheet.savedFile.isEmpty());
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "older");
}

TEST_F(SalaryWorkbookFillTest, ASalaryListColumnThatIsNoEmployeeColumnFailsTheSheet)
{
    SalaryWorkbookRequest r = request();
    // Slot 1 names a field the employee rows do not carry, so writing the sheet's rows fails.
    r.employeeColumns[1] = {QStringLiteral("旧字段"), QStringLiteral("sRetired")};
    const FilledSalaryWorkbook sheet = fillSalaryWorkbook(db(), SalaryWorkbookKind::SalarySheet, r);
    EXPECT_TRUE(sheet.failed);
    // Unlike the slips, this failure asks for nothing to be saved.
    EXPECT_FALSE(sheet.saveAfterFailure);
}

TEST_F(SalaryWorkbookFillTest, AFolderThatCannotBeWrittenGivesTheReasonAndNoFile)
{
    // The subfolder does not exist, so only saving fails; the fill itself succeeds.
    const QString missing = folder() + QStringLiteral("no-such-folder/");
    const SalaryWorkbookExport slips = exportSalaryWorkbook(db(), SalaryWorkbookKind::PaySlips, request(), missing);
    EXPECT_FALSE(slips.fillFailed);
    EXPECT_TRUE(slips.savedFile.isEmpty());
    // The reason names the file that could not be written.
    EXPECT_TRUE(slips.saveFailure.contains(QStringLiteral("总部2024-03.xlsx"))) << slips.saveFailure.toStdString();
}

} // namespace
