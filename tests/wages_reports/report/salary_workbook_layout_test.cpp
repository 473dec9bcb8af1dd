// The pay slip and salary sheet workbooks as laid out on their worksheet,
// before anything is saved.
#include "wages_reports/report/salary_workbooks.h"

#include "platform/db/db_error.h"
#include "platform/spreadsheet/spreadsheet_names.h"

#include <gtest/gtest.h>

using namespace wages_reports;
using platform::CellRange;
using platform::Worksheet;

namespace {

// Renders a range as in "A1:P1", so merges can be compared as strings.
QString rangeName(const CellRange &r)
{
    return platform::cellReference(r.firstRow, r.firstColumn) + u':' + platform::cellReference(r.lastRow, r.lastColumn);
}

// The list keeps the order merges() returns, so the expectations fix that order too.
QStringList mergeNames(const Worksheet &sheet)
{
    QStringList names;
    for (const CellRange &r : sheet.merges())
        names << rangeName(r);
    return names;
}

// An absent cell and a cell holding a number both read as an empty string.
QString cellTextAt(const Worksheet &sheet, int row, int column)
{
    const Worksheet::Cell *cell = sheet.cell(row, column);
    if (!cell)
        return {};
    if (const auto *text = std::get_if<QString>(&cell->value))
        return *text;
    return {};
}

// Gives no value for absent or text cells, so a check against a number fails when the value was
// written as text.
std::optional<double> numberAt(const Worksheet &sheet, int row, int column)
{
    const Worksheet::Cell *cell = sheet.cell(row, column);
    if (!cell)
        return std::nullopt;
    if (const auto *number = std::get_if<double>(&cell->value))
        return *number;
    return std::nullopt;
}

QString formatAt(const Worksheet &sheet, int row, int column)
{
    const Worksheet::Cell *cell = sheet.cell(row, column);
    // The "<no cell>" marker keeps an absent cell apart from a cell whose number format is empty.
    return cell ? cell->format.numberFormat : QStringLiteral("<no cell>");
}

bool bordered(const Worksheet &sheet, int row, int column)
{
    const Worksheet::Cell *cell = sheet.cell(row, column);
    return cell && cell->format.thinBorder;
}

// Every cell of the range has borders, and the cells right of it have none.
void expectBorderedExactly(const Worksheet &sheet, const CellRange &range)
{
    for (int r = range.firstRow; r <= range.lastRow; ++r) {
        for (int c = range.firstColumn; c <= range.lastColumn; ++c)
            EXPECT_TRUE(bordered(sheet, r, c)) << platform::cellReference(r, c).toStdString();
        // Only the one column right of the range is checked in each row.
        EXPECT_FALSE(bordered(sheet, r, range.lastColumn + 1)) << r;
    }
}

QStringList itemNames(int count)
{
    QStringList names;
    for (int k = 1; k <= count; ++k)
        names << QStringLiteral("项目%1").arg(k);
    return names;
}

// Employees with number, name and the items fItem1 .. fItem<items>.
platform::DataSet slipRows(const QList<QVariantList> &rows, int items)
{
    // iEmplyID and sSex are columns the slips do not name; the five-cell rows below show they are
    // skipped.
    QStringList fields{QStringLiteral("iEmplyID"), QStringLiteral("sEmplyNo"), QStringLiteral("sName"),
                       QStringLiteral("sSex")};
    for (int k = 1; k <= items; ++k)
        fields << payroll::itemColumnName(k);
    // The rows are copied into the vector the DataSet constructor takes.
    std::vector<QVariantList> data(rows.begin(), rows.end());
    return platform::DataSet(fields, std::move(data));
}

// Checks the title both in A1's own format and in row 1's row format, together with row 1's
// height.
void expectTitleRow(const Worksheet &sheet, const QString &title)
{
    EXPECT_EQ(cellTextAt(sheet, 1, 1), title);
    const Worksheet::Cell *a1 = sheet.cell(1, 1);
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1->format.horizontal, platform::HorizontalAlignment::Center);
    EXPECT_EQ(a1->format.vertical, platform::VerticalAlignment::Center);
    EXPECT_TRUE(a1->format.bold);
    EXPECT_EQ(a1->format.fontColour, std::optional<quint32>(16711680u));
    ASSERT_TRUE(sheet.rowFormats().count(1));
    EXPECT_TRUE(sheet.rowFormats().at(1).bold) << "the whole row is bold and blue";
    EXPECT_EQ(sheet.rowFormats().at(1).fontColour, std::optional<quint32>(16711680u));
    ASSERT_TRUE(sheet.rowHeights().count(1));
    EXPECT_DOUBLE_EQ(sheet.rowHeights().at(1), 400.0 / 7.0);
}

TEST(PaySlipWorkbookLayout, TheHeadingsSpanTheItemsUpToTheSignatureColumn)
{
    struct Case {
        int items;
        QString lastColumn;
    };
    // The last column is items + 3: number in A, name in B, items from C, signature after them; 1
    // item ends in D, 23 in Z (26), 24 in AA (27), 49 in AZ (52).
    for (const Case &c : {Case{1, "D"}, Case{23, "Z"}, Case{24, "AA"}, Case{49, "AZ"}}) {
        SCOPED_TRACE(c.items);
        Worksheet sheet(QStringLiteral("Sheet1"));
        writePaySlipHeadings(sheet, QStringLiteral("总部2024-03工资条"), itemNames(c.items));
        const int last = c.items + 3;
        EXPECT_EQ(platform::columnLetters(last), c.lastColumn);
        // The title merge over row 1 is the only merge on the slips.
        EXPECT_EQ(mergeNames(sheet), QStringList{QStringLiteral("A1:") + c.lastColumn + QStringLiteral("1")});
        expectTitleRow(sheet, QStringLiteral("总部2024-03工资条"));
        EXPECT_EQ(cellTextAt(sheet, 2, 1), "员工编号");
        EXPECT_EQ(cellTextAt(sheet, 2, 2), "员工姓名");
        EXPECT_EQ(cellTextAt(sheet, 2, 3), "项目1");
        EXPECT_EQ(cellTextAt(sheet, 2, last - 1), QStringLiteral("项目%1").arg(c.items));
        EXPECT_EQ(cellTextAt(sheet, 2, last), "员工签字");
        // Only the heading row has the grid, from A to the signature column.
        expectBorderedExactly(sheet, {2, 1, 2, last});
        EXPECT_FALSE(bordered(sheet, 1, 1)) << "the title has no grid";
    }
}

// The heading is written as the item name came, without trimming.
TEST(PaySlipWorkbookLayout, ItemNamesKeepTheirStoredSpaces)
{
    Worksheet sheet(QStringLiteral("Sheet1"));
    writePaySlipHeadings(sheet, QStringLiteral("t"), {QStringLiteral(" 奖金 ")});
    EXPECT_EQ(cellTextAt(sheet, 2, 3), " 奖金 ");
}

TEST(PaySlipWorkbookLayout, EveryLaterSlipHasAnEmptyRowAndACopyOfTheHeadingAboveIt)
{
    Worksheet sheet(QStringLiteral("Sheet1"));
    writePaySlipHeadings(sheet, QStringLiteral("工资条"), itemNames(2));
    // With two items each slip has five columns, A to E; the amounts sit at rounding edges:
    // 2500.456, 2.675, -1.005 and 0.004, plus an empty item.
    writePaySlips(sheet,
                  slipRows({{1, QStringLiteral("00012"), QStringLiteral("张三"), QStringLiteral("男"), 2500.456, 100},
                            {2, QStringLiteral("A002"), QStringLiteral("李四"), QStringLiteral("女"), 2.675, QVariant()},
                            {3, QStringLiteral("A003"), QStringLiteral("王五"), QStringLiteral("男"), -1.005, 0.004}},
                           2),
                  2);
    // Rows of the j-th slip: 3j - 2 empty (from the second on), 3j - 1 the heading, 3j the values.
    EXPECT_EQ(cellTextAt(sheet, 3, 2), "张三");
    // The empty rows have no entry in rows() at all, not merely blank cells.
    for (const int emptyRow : {4, 7})
        EXPECT_EQ(sheet.rows().count(emptyRow), 0u) << emptyRow;
    for (const int headingRow : {5, 8}) {
        SCOPED_TRACE(headingRow);
        ASSERT_TRUE(sheet.rows().count(headingRow));
        // A heading copy has exactly the five cells of row 2, so nothing of the title row is
        // copied.
        EXPECT_EQ(sheet.rows().at(headingRow).size(), 5u);
        for (int c = 1; c <= 5; ++c) {
            EXPECT_EQ(sheet.cell(headingRow, c)->value, sheet.cell(2, c)->value) << c;
            EXPECT_EQ(sheet.cell(headingRow, c)->format, sheet.cell(2, c)->format) << c;
        }
    }
    EXPECT_EQ(cellTextAt(sheet, 8, 3), "项目1");
    EXPECT_EQ(cellTextAt(sheet, 6, 2), "李四");
    EXPECT_EQ(cellTextAt(sheet, 9, 2), "王五");
    // No empty row follows the last slip.
    EXPECT_EQ(sheet.rows().rbegin()->first, 9);
    for (const int dataRow : {3, 6, 9}) {
        expectBorderedExactly(sheet, {dataRow, 1, dataRow, 5});
        EXPECT_EQ(formatAt(sheet, dataRow, 1), "@");
        EXPECT_EQ(cellTextAt(sheet, dataRow, 5), QString()) << "the signature cell stays empty";
    }

    // The employee number stays text with its zeros; amounts are numbers rounded to cents.
    EXPECT_EQ(cellTextAt(sheet, 3, 1), "00012");
    // 2.675 and -1.005 are stored as doubles just below their halves, so the expected 2.68 and
    // -1.01 show the rounding works on the decimal value rather than on the raw double.
    EXPECT_EQ(numberAt(sheet, 3, 3), 2500.46);
    EXPECT_EQ(numberAt(sheet, 3, 4), 100);
    EXPECT_EQ(numberAt(sheet, 6, 3), 2.68) << "halves away from zero, as the mask rounds";
    EXPECT_EQ(numberAt(sheet, 6, 4), 0) << "an empty item counts as 0";
    EXPECT_EQ(numberAt(sheet, 9, 3), -1.01);
    EXPECT_EQ(numberAt(sheet, 9, 4), 0);
    // The display format shows cents whatever the stored value.
    for (const int row : {3, 6, 9})
        for (const int column : {3, 4})
            EXPECT_EQ(formatAt(sheet, row, column), "#,##0.00");
}

// Without items no title is written: row 1 has no entry and nothing is merged.
TEST(PaySlipWorkbookLayout, WithoutItemsOnlyTheSignatureHeadingIsWritten)
{
    Worksheet sheet(QStringLiteral("Sheet1"));
    writePaySlipHeadings(sheet, QStringLiteral("工资条"), {});
    EXPECT_TRUE(sheet.merges().empty());
    EXPECT_EQ(sheet.rows().count(1), 0u);
    EXPECT_EQ(cellTextAt(sheet, 2, 1), QString());
    EXPECT_EQ(cellTextAt(sheet, 2, 3), "员工签字");
    // A2 and B2 exist, bordered but without text, and the signature heading moves to C.
    expectBorderedExactly(sheet, {2, 1, 2, 3});
}

// --- the salary sheet

SalaryWorkbookRequest sheetRequest(const QList<std::pair<QString, QString>> &employeeColumns)
{
    // sheetNo appears in row 2 as "No7"; the pairs are copied in order, at most the first six.
    SalaryWorkbookRequest r;
    r.fileName = QStringLiteral("总部2024-03工资单");
    r.userName = QStringLiteral("admin");
    r.sheetNo = QStringLiteral("7");
    r.today = QDate(2026, 1, 15);
    for (int i = 0; i < int(employeeColumns.size()) && i < 6; ++i)
        r.employeeColumns[size_t(i)] = {employeeColumns.at(i).first, employeeColumns.at(i).second};
    return r;
}

TEST(SalarySheetWorkbookLayout, EmployeeColumnsComeBeforeTheItemsAndTheLastTwoColumns)
{
    // Two chosen columns; an entry without caption takes no column.
    const SalaryWorkbookRequest request = sheetRequest({{QStringLiteral("部门"), QStringLiteral("sDept")},
                                                        {QStringLiteral("  "), QStringLiteral("sSex")},
                                                        {QStringLiteral("职务 "), QStringLiteral("sTitle")}});
    Worksheet sheet(QStringLiteral("Sheet1"));
    // Ten items plus two chosen columns: 部门 in C, 职务 in D (the whitespace-only caption takes
    // none), items in E to N, remark in O, signature in P, column 16.
    writeSalarySheetHeadings(sheet, request, itemNames(10));
    EXPECT_EQ(mergeNames(sheet), QStringList({"A1:P1", "A2:P2", "A3:B3", "C3:P3"}));
    expectTitleRow(sheet, QStringLiteral("总部2024-03工资单"));
    EXPECT_EQ(cellTextAt(sheet, 2, 1), "编    号: No7");
    EXPECT_EQ(cellTextAt(sheet, 3, 1), "制 表 人:admin");
    EXPECT_EQ(cellTextAt(sheet, 3, 3), "制表日期:2026-01-15");
    QStringList headings;
    for (int c = 1; c <= 17; ++c)
        headings << cellTextAt(sheet, 4, c);
    // The caption "职务 " keeps its trailing space; column Q, read as the seventeenth, is empty.
    EXPECT_EQ(headings, QStringList({"员工编号", "员工姓名", "部门", "职务 ", "项目1", "项目2", "项目3", "项目4",
                                     "项目5", "项目6", "项目7", "项目8", "项目9", "项目10", "备注说明", "员工签字",
                                     ""}));
    // Unlike the slips, the sheet's title and info rows are bordered along with the headings.
    expectBorderedExactly(sheet, {1, 1, 4, 16});
}

TEST(SalarySheetWorkbookLayout, WithoutEmployeeColumnsTheItemsStartInColumnC)
{
    Worksheet sheet(QStringLiteral("Sheet1"));
    // No chosen columns, so the items follow the name directly.
    writeSalarySheetHeadings(sheet, sheetRequest({}), itemNames(23));
    // 23 items from C: "备注说明" in Z, "员工签字" in AA.
    EXPECT_EQ(mergeNames(sheet), QStringList({"A1:AA1", "A2:AA2", "A3:B3", "C3:AA3"}));
    EXPECT_EQ(cellTextAt(sheet, 4, 3), "项目1");
    EXPECT_EQ(cellTextAt(sheet, 4, 26), "备注说明");
    EXPECT_EQ(cellTextAt(sheet, 4, 27), "员工签字");
}

platform::DataSet sheetRows(const QList<QVariantList> &rows, int items)
{
    // The remark field is spelled SSERVER5 here, in capitals, while the fill test's table has
    // sServer5.
    QStringList fields{QStringLiteral("iEmplyID"), QStringLiteral("sEmplyNo"), QStringLiteral("sName"),
                       QStringLiteral("sDept"),    QStringLiteral("sIDCard"),  QStringLiteral("sBankNo"),
                       QStringLiteral("iAge"),     QStringLiteral("SSERVER5")};
    for (int k = 1; k <= items; ++k)
        fields << payroll::itemColumnName(k);
    std::vector<QVariantList> data(rows.begin(), rows.end());
    return platform::DataSet(fields, std::move(data));
}

TEST(SalarySheetWorkbookLayout, EmployeeRowsKeepLongNumbersWholeAndFillEveryEvenRow)
{
    // The bank column is asked for as "SBANKNO ", with capitals and a trailing space, yet its
    // values are expected in column E, so the lookup tolerates both.
    SalaryWorkbookRequest request = sheetRequest({{QStringLiteral("部门"), QStringLiteral("sDept")},
                                                  {QStringLiteral("身份证"), QStringLiteral("sIDCard")},
                                                  {QStringLiteral("卡号"), QStringLiteral("SBANKNO ")},
                                                  {QStringLiteral("年龄"), QStringLiteral("iAge")}});
    request.numberMask = QStringLiteral("0.0");
    // The three employees cover a full row, empty values (QVariant and empty strings), a
    // department with a leading zero, and an ID ending in X.
    const platform::DataSet rows = sheetRows(
        {{1, QStringLiteral("00012"), QStringLiteral("张三"), QStringLiteral("财务科"),
          QStringLiteral("110101199003071234"), QStringLiteral("6222020200112233445"), 35, QStringLiteral("请假2天"),
          2500.46, 100.04},
         {2, QStringLiteral("A002"), QStringLiteral("李四"), QStringLiteral("0012"), QStringLiteral("11010119900307123X"),
          QVariant(), QVariant(), QStringLiteral("300"), QVariant(), -0.04},
         {3, QStringLiteral("A003"), QStringLiteral("王五"), QString(), QString(), QString(), 41, QString(), 1.25, 2}},
        2);
    Worksheet sheet(QStringLiteral("Sheet1"));
    writeSalarySheetHeadings(sheet, request, itemNames(2));
    writeSalarySheetRows(sheet, request, rows, 2);
    const int last = 2 + 4 + 4; // J: items in G and H, remark in I, signature in J

    EXPECT_EQ(cellTextAt(sheet, 5, 1), "00012");
    EXPECT_EQ(formatAt(sheet, 5, 1), "@");
    EXPECT_EQ(cellTextAt(sheet, 5, 2), "张三");
    EXPECT_EQ(cellTextAt(sheet, 5, 3), "财务科");
    // The 18- and 19-digit numbers are written as text in "@" format, so no digit is lost.
    EXPECT_EQ(cellTextAt(sheet, 5, 4), "110101199003071234");
    EXPECT_EQ(formatAt(sheet, 5, 4), "@");
    EXPECT_EQ(cellTextAt(sheet, 5, 5), "6222020200112233445");
    EXPECT_EQ(formatAt(sheet, 5, 5), "@");
    EXPECT_EQ(numberAt(sheet, 5, 6), 35) << "other columns as the spreadsheet reads a typed text";
    EXPECT_EQ(cellTextAt(sheet, 6, 3), "0012") << "a leading zero would be lost as a number";
    EXPECT_EQ(cellTextAt(sheet, 6, 4), "11010119900307123X");
    // An empty value leaves a cell with no value, which still carries the row's border and fill.
    EXPECT_EQ(sheet.cell(6, 5)->value, Worksheet::Value()) << "an empty bank number";

    // Amounts with the sheet's mask of one decimal, shown with cents.
    EXPECT_EQ(numberAt(sheet, 5, 7), 2500.5);
    EXPECT_EQ(numberAt(sheet, 5, 8), 100);
    EXPECT_EQ(numberAt(sheet, 6, 7), 0);
    EXPECT_EQ(numberAt(sheet, 6, 8), 0);
    EXPECT_EQ(numberAt(sheet, 7, 7), 1.3);
    // The display format still shows two decimals under the one-decimal mask.
    EXPECT_EQ(formatAt(sheet, 7, 8), "#,##0.00");

    // The remark, and the empty signature cell.
    EXPECT_EQ(cellTextAt(sheet, 5, 9), "请假2天");
    // The remark "300" becomes a number, by the same rule as the age.
    EXPECT_EQ(numberAt(sheet, 6, 9), 300);
    EXPECT_EQ(sheet.cell(5, 10)->value, Worksheet::Value());

    for (int r = 5; r <= 7; ++r) {
        expectBorderedExactly(sheet, {r, 1, r, last});
        for (int c = 1; c <= last; ++c) {
            const std::optional<quint32> fill = sheet.cell(r, c)->format.fillColour;
            // The second employee's row, sheet row 6, is filled from A to the signature column;
            // the odd rows have no fill.
            if (r == 6)
                EXPECT_EQ(fill, std::optional<quint32>(14540253u)) << c;
            else
                EXPECT_FALSE(fill.has_value()) << r << ' ' << c;
        }
    }
    // No cell exists beyond the table, so the fill does not run on.
    EXPECT_EQ(sheet.cell(6, last + 1), nullptr) << "the fill ends with the table";
}

TEST(SalarySheetWorkbookLayout, AnEmployeeColumnTheRowsLackIsADatabaseError)
{
    const SalaryWorkbookRequest request = sheetRequest({{QStringLiteral("暂无"), QStringLiteral("sNoSuchField")}});
    Worksheet sheet(QStringLiteral("Sheet1"));
    // A chosen field that the rows lack throws DbError out of the row writer.
    EXPECT_THROW(writeSalarySheetRows(sheet, request,
                                      sheetRows({{1, QStringLiteral("A1"), QStringLiteral("张三"), QString(), QString(),
                                                  QString(), 1, QString(), 1.0}},
                                                1),
                                      1),
                 platform::DbError);
}

} // namespace
