/*
 * Tests the salary item import at two levels. The free functions readItemHeadings, readItemRows
 * and importSalaryItems run on in-memory sheets and the fixture database. TFmSalaryInput chains
 * them: choosing a file reads the headings, then the matched rows into LV_Get, and
 * BitBtn_InputClick writes the ticked rows to stsySalaryDetail. Window tests write real workbooks
 * through the fixture, while function tests build sheets with sheetOf.
 */
#include "salary_item_import_fixture.h"
#include "platform/program_folder.h"
#include "platform/spreadsheet/sheet_content.h"
#include "platform/spreadsheet/workbook_writer.h"
#include "spreadsheet_fixtures.h"
#include "support/refused_writes.h"
#include "wages_reports/salary_import/fm_salary_input.h"
#include "wages_reports/salary_import/salary_item_import.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

using wages_reports::ImportKey;
using namespace salary_import_testing;

namespace {

// Same cell mapping as writeItemWorkbook, but kept in memory with the 1900 date system.
platform::SheetContent sheetOf(const std::vector<Row> &rows)
{
    platform::SheetContent sheet(QStringLiteral("Sheet1"), platform::DateSystem::Excel1900);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            if (!v.isValid())
                continue;
            sheet.set(int(r) + 1, int(c) + 1,
                      v.typeId() == QMetaType::Double ? platform::SheetCell::ofNumber(v.toDouble())
                                                      : platform::SheetCell::ofText(v.toString()));
        }
    return sheet;
}

// Column 3 is empty and skipped, " 基本工资 " is trimmed, column 49 is taken and column 50 is ignored;
// columns are 1-based and leave out the key column 1.
TEST_F(SalaryItemImportTest, HeadingsTakeTheNonEmptyColumnsUpToTheFortyNinth)
{
    Row wide{"员工姓名", "奖金", QVariant(), " 基本工资 "};
    wide.resize(50);
    wide[48] = "第49列";
    wide[49] = "第50列";
    const wages_reports::ItemHeadings h = wages_reports::readItemHeadings(sheetOf({wide}), ImportKey::ByName);
    ASSERT_TRUE(h.passed);
    EXPECT_EQ(h.captions, QStringList({"员工姓名", "奖金", "基本工资", "第49列"}));
    EXPECT_EQ(h.columns, QList<int>({2, 4, 49}));
    EXPECT_EQ(h.acceptedLine(), "符合要求可以导入  共 3 工资项目");

    const struct {
        const char *found;
        ImportKey key;
        const char *refusal;
    } refused[] = {
        {"员工编号", ImportKey::ByName, "第【1】列的员工编号 必须改为[员工姓名]"},
        {"员工姓名", ImportKey::ByNumber, "第【1】列的员工姓名 必须改为[员工编号]"},
        {"", ImportKey::ByName, "第【1】列的 必须改为[员工姓名]"},
        {"员工姓名x", ImportKey::ByName, "第【1】列的员工姓名x 必须改为[员工姓名]"},
    };
    // The first heading must equal the key's caption exactly: another key, an empty text or a
    // suffix is refused, the column and found text are named, and no captions are kept.
    for (const auto &c : refused) {
        SCOPED_TRACE(c.found);
        const auto result = wages_reports::readItemHeadings(sheetOf({{QString::fromUtf8(c.found), "奖金"}}), c.key);
        EXPECT_FALSE(result.passed);
        EXPECT_EQ(result.refusal, QString::fromUtf8(c.refusal));
        EXPECT_TRUE(result.captions.isEmpty());
    }
}

// Rows after the heading are read until a key cell is empty: the row with no key ends the read, so
// 王五 is never seen.
TEST_F(SalaryItemImportTest, RowsAreMatchedUntilTheFirstEmptyKey)
{
    addDuplicateName();
    const platform::SheetContent sheet = sheetOf({
        {"员工姓名", "基本工资", QVariant(), "奖金"},
        {"李四", 10.0, "x", QVariant()},
        {"张三", 20.0, "x", 2.0},   // two employees of that name
        {"无名", 30.0, "x", 3.0},   // nobody
        {"钱七", 40.0, "x", 4.0},   // deleted
        {" 孙八 ", " 50 ", "x", 5.0}, // left: matched, cells trimmed
        {QVariant(), 60.0},
        {"王五", 70.0},             // after the end
    });
    const auto headings = wages_reports::readItemHeadings(sheet, ImportKey::ByName);
    std::vector<int> progress;
    const wages_reports::ItemRows read = wages_reports::readItemRows(db(), sheet, headings, ImportKey::ByName,
                                                                     [&](int p) { progress.push_back(p); });
    // Only 李四 and 孙八 pass: the two 张三 are listed as duplicates, 无名 is unknown, 钱七 (iflag 1) is
    // reported as missing, and 孙八 (iflag 3) is still matched.
    ASSERT_EQ(read.rows.size(), 2);
    EXPECT_EQ(read.rows[0].key, "李四");
    EXPECT_EQ(read.rows[0].employeeId, 2);
    // Values come only from the item columns 2 and 4, so the "x" under the blank heading is
    // dropped and an empty cell reads "0".
    EXPECT_EQ(read.rows[0].values, QStringList({"10", "0"}));
    EXPECT_EQ(read.rows[1].key, "孙八");
    EXPECT_EQ(read.rows[1].employeeId, 6);
    EXPECT_EQ(read.rows[1].values, QStringList({"50", "5"}));
    EXPECT_EQ(read.lines, QStringList({"有2个同名员工分别是：", "部门0101/张三", "部门02/张三",
                                       "特别提示：建议您检查您的员工中是否有同名（或同编号），以避免导入错乱",
                                       "员工档案中没有【无名】资料", "员工档案中没有【钱七】资料"}));
    EXPECT_EQ(read.countLine(), "共计 2 人");
    ASSERT_FALSE(progress.empty());
    // Progress ends at 0; the reports before it never go down.
    EXPECT_EQ(progress.back(), 0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end() - 1));
}

TEST_F(SalaryItemImportTest, NumbersMatchWithoutRegardToLatinCaseAndRowsPast4500AreRead)
{
    std::vector<Row> rows{{"员工编号", "奖金"}};
    // Odd r gives "a001" and even r gives "b001", so r = 2 matches employee 3 and the last, r =
    // 4601, employee 2 with value 4601; 4601 − 2 + 1 = 4600 rows.
    for (int r = 2; r <= 4601; ++r)
        rows.push_back({r % 2 ? "a001" : "b001", double(r)});
    const platform::SheetContent sheet = sheetOf(rows);
    const auto headings = wages_reports::readItemHeadings(sheet, ImportKey::ByNumber);
    const wages_reports::ItemRows read = wages_reports::readItemRows(db(), sheet, headings, ImportKey::ByNumber);
    ASSERT_EQ(read.rows.size(), 4600);
    EXPECT_EQ(read.rows.front().employeeId, 3);
    EXPECT_EQ(read.rows.back().employeeId, 2);
    EXPECT_EQ(read.rows.back().values, QStringList({"4601"}));
    EXPECT_TRUE(read.lines.isEmpty());
}

TEST_F(SalaryItemImportTest, TheWindowReadsXlsxAndXlsAlike)
{
    const std::vector<Row> rows{{"员工姓名", "奖金", "基本工资"}, {"张三", 1.5, QVariant()}, {"李四", "2", 3.25}};
    const QString xlsx = book("items.xlsx", rows);
    const QString xls = env.filePath("items.xls");
    spreadsheet_fixtures::writeFile(
        xls, spreadsheet_fixtures::buildXls({{QStringLiteral("工资"),
                                              {{1, 1, QStringLiteral("员工姓名")}, {1, 2, QStringLiteral("奖金")},
                                               {1, 3, QStringLiteral("基本工资")}, {2, 1, QStringLiteral("张三")},
                                               {2, 2, 1.5}, {3, 1, QStringLiteral("李四")},
                                               {3, 2, QStringLiteral("2")}, {3, 3, 3.25}}}}));
    for (const QString &file : {xlsx, xls}) {
        SCOPED_TRACE(file.toStdString());
        open();
        EXPECT_EQ(window->windowTitle(), "工资项目数据导入");
        EXPECT_EQ(window->Lbl_Date->text(), "2024-03");
        EXPECT_FALSE(window->BitBtn_Input->isEnabled());
        EXPECT_TRUE(window->RBtn_ByEmName->isChecked());
        read(file);
        EXPECT_EQ(captions(), QStringList({"员工姓名", "奖金", "基本工资"}));
        // Each listed entry is the row's user-role id, its cells, then x when ticked; the empty
        // 基本工资 shows 0 and the text "2" shows as 2.
        EXPECT_EQ(listed(), QStringList({"1|张三|1.5|0|x", "2|李四|2|3.25|x"}));
        EXPECT_EQ(window->LV_Get->topLevelItem(1)->background(0).color(), QColor(255, 238, 230));
        EXPECT_EQ(window->SB_Message->text(), "共计 2 人");
        EXPECT_EQ(window->ReadCells, 49);
        EXPECT_TRUE(window->BitBtn_Input->isEnabled());
        const QStringList memo = window->Mm_Main->toPlainText().split(u'\n');
        EXPECT_EQ(memo.size(), 7);
        EXPECT_EQ(memo.first(), "特别提示：");
        EXPECT_EQ(memo.last(), "符合要求可以导入  共 2 工资项目");
        EXPECT_EQ(window->PB_Main->value(), 0);
    }
}

TEST_F(SalaryItemImportTest, AWrongKeyHeadingIsToldAndAcceptedAfterSwitching)
{
    const QString file = book("numbers.xlsx", {{"员工编号", "奖金"}, {"A001", 5.0}});
    open();
    read(file);
    // The refusal reaches both the status bar and the end of the memo, and nothing is listed.
    EXPECT_EQ(window->SB_Message->text(), "第【1】列的员工编号 必须改为[员工姓名]");
    EXPECT_TRUE(window->Mm_Main->toPlainText().endsWith("\n第【1】列的员工编号 必须改为[员工姓名]"));
    EXPECT_EQ(window->LV_Get->columnCount(), 0);
    EXPECT_FALSE(window->BitBtn_Input->isEnabled());
    EXPECT_EQ(dialogs.seen().size(), 1u); // only the open dialog

    // Switching to employee numbers and reading the same file again accepts it; A001 is employee
    // 2.
    window->RBtn_ByEmNo->setChecked(true);
    read(file);
    EXPECT_EQ(listed(), QStringList({"2|A001|5|x"}));
}

TEST_F(SalaryItemImportTest, KeysAndAmountsAreListedWhole)
{
    // A 15-digit number with leading zeros and a ten-digit amount test that every column is wider
    // than its text.
    db().execute("UPDATE sthrEmployee SET sEmplyNo='000012345678901' WHERE iEmplyID=2");
    const QString file = book("long.xlsx", {{"员工编号", "奖金"}, {"000012345678901", 2501500000.0}});
    open();
    window->RBtn_ByEmNo->setChecked(true);
    read(file);
    ASSERT_EQ(window->LV_Get->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = window->LV_Get->topLevelItem(0);
    const QFontMetrics metrics(window->LV_Get->font());
    for (int c = 0; c < window->LV_Get->columnCount(); ++c)
        EXPECT_GT(window->LV_Get->columnWidth(c), metrics.horizontalAdvance(row->text(c))) << c;
}

TEST_F(SalaryItemImportTest, FilesThatGiveNothingAreTold)
{
    open();
    // A name that is no workbook's: refused, the box keeps its text.
    window->Edt_FileName->setText("typed.xlsx");
    // The open dialog returns an .XLS path, and the OK answers the refusal box.
    dialogs.answerFile(env.filePath("items.XLS")).answer(platform::Ok);
    window->BitBtn_FileClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "工资项目数据导入指定为Excel格式!您选择的文件不符合格式要求");
    EXPECT_EQ(window->Edt_FileName->text(), "typed.xlsx");
    // The first dialog seen, the open-file dialog, was given the program folder as its text.
    EXPECT_EQ(dialogs.seen()[0].text, platform::ProgramFolder::path());

    // A file that cannot be read: its message, nothing listed.
    read(book("first.xlsx", {{"员工姓名", "奖金"}, {"李四", 5.0}}));
    ASSERT_EQ(window->LV_Get->topLevelItemCount(), 1);
    // The unreadable file also clears the list left by the read before it.
    read(env.filePath("missing.xlsx"), 1);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_TRUE(dialogs.last().text.contains("missing.xlsx"));
    EXPECT_EQ(window->LV_Get->topLevelItemCount(), 0);
    EXPECT_FALSE(window->BitBtn_Input->isEnabled());

    // No usable row.
    read(book("empty.xlsx", {{"员工姓名", "奖金"}, {QVariant(), 5.0}, {"李四", 6.0}}), 1);
    EXPECT_EQ(dialogs.last().caption, "提示！");
    EXPECT_EQ(dialogs.last().text, "通过对人事档案和要导入的Excel工资数据的综合分析，没有合适的数据可用于导入\n"
                                   "请您仔细检查人员档案或要导入的工资数据是否对应！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_FALSE(window->BitBtn_Input->isEnabled());
    // No override cursor may be left behind after the failed read.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SalaryItemImportTest, ImportWritesTheTickedRowsByItemName)
{
    // The workbook's order differs from the month's; 津贴 is not in the month.
    const QString file = book("items.xlsx", {{"员工姓名", "奖金", "津贴", "基本工资"},
                                             {"张三", 11.0, 1.0, QVariant()},
                                             {"李四", 22.0, 2.0, 2222.0},
                                             {"孙八", 66.0, 6.0, 6666.0}});
    open();
    read(file);
    // 李四 is unticked, so his stored 2500.5|100|2600.5 must stay as it was.
    window->LV_Get->topLevelItem(1)->setCheckState(0, Qt::Unchecked); // 李四
    window->BitBtn_InputClick();
    EXPECT_TRUE(window->Imported);
    EXPECT_FALSE(window->BitBtn_Input->isEnabled());
    EXPECT_TRUE(window->Mm_Main->toPlainText().endsWith("\n没有导入：因为工资单中没有【津贴】工资项目"));
    // 张三's empty 基本工资 is written as 0 and 奖金 as 11, while item 3 keeps 3200 because the window
    // does not recompute it; 孙八 gets 6666 and 66, and his 660 stays.
    EXPECT_EQ(salaryRows(), QStringList({"1|2024-02|5|1|1|2|3", "1|2024-03|5|1|0|11|3200",
                                         "1|2024-03|5|2|1|2|3", "2|2024-03|5|1|2500.5|100|2600.5",
                                         "3|2024-03|5|1|1000|0|1000", "6|2024-03|5|1|6666|66|660"}));

    // Closing now means OK; a new read takes that back.
    window->done(QDialog::Rejected);
    // After an import, rejecting the dialog still yields Accepted.
    EXPECT_EQ(window->result(), QDialog::Accepted);
    read(file);
    EXPECT_FALSE(window->Imported);
    window->done(QDialog::Rejected);
    EXPECT_EQ(window->result(), QDialog::Rejected);

    // "反选" and "全选".
    window->SBtn_SelectAllResClick();
    EXPECT_EQ(listed().filter("|x").size(), 0);
    window->LV_Get->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    window->SBtn_SelectAllResClick();
    EXPECT_EQ(listed().filter("|x").size(), 3);
    window->LV_Get->topLevelItem(2)->setCheckState(0, Qt::Unchecked);
    window->SBtn_SelectAllClick();
    EXPECT_EQ(listed().filter("|x").size(), 3);
}

TEST_F(SalaryItemImportTest, AValueThatIsNoNumberWritesNothing)
{
    // "1,000" and "abc" are not numbers and "1e400" is out of range; all values are checked before
    // any write, so one bad cell stops the whole import.
    const QString file = book("bad.xlsx", {{"员工姓名", "奖金", "基本工资"},
                                           {"张三", 11.0, "1,000"},
                                           {"李四", "abc", 2222.0},
                                           {"孙八", "1e400", 6666.0}});
    open();
    read(file);
    const QStringList before = salaryRows();
    dialogs.answer(platform::Ok);
    window->BitBtn_InputClick();
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "有不是数字的数据，没有导入任何数据！");
    EXPECT_TRUE(window->Mm_Main->toPlainText().endsWith(
        "\n【张三】的【基本工资】不是有效的数字：1,000\n【李四】的【奖金】不是有效的数字：abc"
        "\n【孙八】数值超出范围：奖金：1e400"));
    EXPECT_EQ(salaryRows(), before);
    EXPECT_FALSE(window->Imported);
    // The import button stays enabled, so the user can correct the data and try again.
    EXPECT_TRUE(window->BitBtn_Input->isEnabled());
}

TEST_F(SalaryItemImportTest, AFailingWriteRollsEverythingBack)
{
    const QString file = book("items.xlsx", {{"员工姓名", "奖金"}, {"张三", 11.0}, {"李四", 22.0}});
    open();
    read(file);
    const QStringList before = salaryRows();
    // The trigger refuses only employee 2's UPDATE, so 张三's update, made in the same transaction,
    // must be rolled back too.
    testing_support::refuseWrites(db(), QStringLiteral("refuse_li"), QStringLiteral("UPDATE"),
                                  QStringLiteral("stsySalaryDetail"), QStringLiteral("NEW.iEmplyID = 2"),
                                  QStringLiteral("no writing today"));
    dialogs.answer(platform::Ok);
    window->BitBtn_InputClick();
    testing_support::allowWrites(db(), QStringLiteral("refuse_li"), QStringLiteral("stsySalaryDetail"));
    // The two dialogs are the open-file dialog and the error box.
    EXPECT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    EXPECT_TRUE(window->Mm_Main->toPlainText().contains("no writing today"));
    EXPECT_EQ(salaryRows(), before);
    EXPECT_FALSE(window->Imported);
}

TEST_F(SalaryItemImportTest, OneStatementPerRowInOneTransaction)
{
    // Employee 99 has no salary row; its UPDATE still runs as a statement but changes nothing and
    // inserts no row.
    QList<wages_reports::ItemRow> rows;
    for (int id : {1, 2, 3, 6, 99})
        rows.append({QString::number(id), id, {QString::number(id * 10), QString::number(id), QString::number(id)}});
    QStringList lines;
    const qint64 before = db().statementCount();
    // 奖金 given twice: the later column wins.
    ASSERT_TRUE(wages_reports::importSalaryItems(db(), month, {"基本工资", "奖金", "奖金"}, rows, lines));
    // Five rows give five UPDATEs, plus the one statement that reads the item list.
    EXPECT_EQ(db().statementCount() - before, 1 + 5); // the item list, then one UPDATE per row
    EXPECT_TRUE(lines.isEmpty());
    // Employee 2 gets 基本工资 20 and 奖金 2, while item 3's 2600.5 is left untouched.
    EXPECT_EQ(salaryRows(), QStringList({"1|2024-02|5|1|1|2|3", "1|2024-03|5|1|10|1|3200", "1|2024-03|5|2|1|2|3",
                                         "2|2024-03|5|1|20|2|2600.5", "3|2024-03|5|1|30|3|1000",
                                         "6|2024-03|5|1|60|6|660"}));
    EXPECT_EQ(rowCount(QStringLiteral("iEmplyID=99")), 0);
}

} // namespace
