/*
 * Drives the custom salary print dialog as its registered factory builds it. The tests check the
 * rows it lists, its tick buttons, its designed and stored settings, what it writes to the
 * registry, and its width preview table. For each test the fixture provides a salary month whose
 * three items appear as rows, saves and restores the salary list's chosen employee columns, and
 * registers the wages-report windows, unregistering the dialog afterwards. The tests read the
 * dialog's widgets directly, click its buttons and check the registry keys a save writes, then
 * open the options page to see it read them back.
 */
#include "wages_reports/report/fm_salary_print_set.h"

#include "core/modules/module_registry.h"
#include "core/yearsalary/salary_report_form.h"
#include "payroll/options/frm_set_salary.h"
#include "payroll/salary_list_globals.h"
#include "platform/registry.h"
#include "wages_reports/wages_reports_windows.h"

#include "payroll/salary_manage_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using platform::Registry;

namespace {

// Returns a list row's first four columns, which the tests read as the label, the field, its sum
// expression (empty for employee columns) and the print width.
QStringList rowTexts(const QTreeWidget *list, int r)
{
    const QTreeWidgetItem *item = list->topLevelItem(r);
    return {item->text(0), item->text(1), item->text(2), item->text(3)};
}

// Counts the rows ticked in column 0, where the dialog keeps each row's print tick.
int ticked(const QTreeWidget *list)
{
    int n = 0;
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        n += list->topLevelItem(r)->checkState(0) == Qt::Checked ? 1 : 0;
    return n;
}

class SalaryPrintSetTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        // SalaryListEmCols is global and a test rewrites it, so it is saved here and put back in
        // TearDown.
        savedColumns = SalaryListEmCols;
        RegisterWagesReportsWindows();
    }
    void TearDown() override
    {
        SalaryListEmCols = savedColumns;
        UnregisterModuleWindow(QStringLiteral("TFmSalaryPrintSet"));
        RegisterSalaryReportForm({});
    }

    // The dialog as its registered factory makes it for the opener's values.
    std::unique_ptr<TFmSalaryPrintSet> open(int mode, bool withMonth = true)
    {
        // LayoutMode picks the employee rows: 0 takes them from the salary list's columns and 1
        // takes the fixed nine. ItemSql passes the month, and without it no item rows are listed.
        ModuleArgs args{{QStringLiteral("LayoutMode"), mode}};
        if (withMonth)
            args.insert(QStringLiteral("ItemSql"), QVariant::fromValue(month));
        QWidget *window = CreateModuleWindow(QStringLiteral("TFmSalaryPrintSet"), QStringLiteral("x"), args);
        auto *dialog = qobject_cast<TFmSalaryPrintSet *>(window);
        EXPECT_NE(dialog, nullptr);
        // The factory also stores the dialog in the FmSalaryPrintSet global. The returned pointer
        // owns the dialog and deletes it when it goes out of scope.
        EXPECT_EQ(FmSalaryPrintSet.data(), dialog);
        return std::unique_ptr<TFmSalaryPrintSet>(dialog);
    }

    payroll::ListEmColumns savedColumns;
};

TEST_F(SalaryPrintSetTest, ModeOneListsTheNineEmployeeRowsAndTheMonthsItemsAllTicked)
{
    auto dialog = open(1);
    EXPECT_EQ(dialog->windowTitle(), "自定义工资打印");
    QTreeWidget *rows = dialog->LV_Main;
    // The nine fixed employee rows come first, then one row for each of the month's three items.
    ASSERT_EQ(rows->topLevelItemCount(), 9 + 3);
    EXPECT_EQ(ticked(rows), 12);
    EXPECT_EQ(rowTexts(rows, 0), QStringList({"性别", "sSex", "", "55"}));
    EXPECT_EQ(rowTexts(rows, 8), QStringList({"备注说明", "sServer5", "", "55"}));
    EXPECT_EQ(rowTexts(rows, 9), QStringList({"基本工资", "fItem1", "Sum(fItem1)", "55"}));
    EXPECT_EQ(rowTexts(rows, 11), QStringList({"实发工资", "fItem3", "Sum(fItem3)", "55"}));
    EXPECT_EQ(rows->headerItem()->text(0), "打印(打钩的打印)");
    EXPECT_EQ(rows->topLevelItem(1)->background(0).color(), QColor(0xFF, 0xEE, 0xE6));
    EXPECT_EQ(rows->topLevelItem(2)->background(0).style(), Qt::NoBrush);

    // Without a month there are no item rows.
    EXPECT_EQ(open(1, false)->LV_Main->topLevelItemCount(), 9);
}

TEST_F(SalaryPrintSetTest, ModeZeroListsTheSalaryListsChosenEmployeeColumns)
{
    // Clearing the whole array leaves only slots 0, 1 and 3 set. Slot 1's name is blank, so only
    // slots 0 and 3 become rows: two, plus the three items.
    SalaryListEmCols = {};
    SalaryListEmCols[0] = {QStringLiteral("部门"), QStringLiteral("sDept")};
    SalaryListEmCols[1] = {QStringLiteral("  "), QStringLiteral("sTitle")};
    SalaryListEmCols[3] = {QStringLiteral("开户银行"), QStringLiteral("sBankName")};
    auto dialog = open(0);
    ASSERT_EQ(dialog->LV_Main->topLevelItemCount(), 2 + 3);
    EXPECT_EQ(rowTexts(dialog->LV_Main, 0), QStringList({"部门", "sDept", "", "55"}));
    EXPECT_EQ(rowTexts(dialog->LV_Main, 1), QStringList({"开户银行", "sBankName", "", "55"}));
    EXPECT_EQ(rowTexts(dialog->LV_Main, 2), QStringList({"基本工资", "fItem1", "Sum(fItem1)", "55"}));
}

TEST_F(SalaryPrintSetTest, SelectAllAndInvert)
{
    auto dialog = open(1);
    QTreeWidget *rows = dialog->LV_Main;
    // Unticking rows 0 and 5 leaves 10 ticked. Invert then ticks those two and clears the other
    // ten, select all gives 12, and a second invert leaves none.
    rows->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    rows->topLevelItem(5)->setCheckState(0, Qt::Unchecked);
    dialog->SBtn_ReSelectAll->click();
    EXPECT_EQ(ticked(rows), 2);
    EXPECT_EQ(rows->topLevelItem(5)->checkState(0), Qt::Checked);
    dialog->SBtn_SelectAll->click();
    EXPECT_EQ(ticked(rows), 12);
    dialog->SBtn_ReSelectAll->click();
    EXPECT_EQ(ticked(rows), 0);
}

TEST_F(SalaryPrintSetTest, TheDesignedValuesAndTheDefaultsWithTheirSpacingRule)
{
    auto dialog = open(1);
    EXPECT_EQ(dialog->SE_P_sItemwidth->value(), 55);
    EXPECT_EQ(dialog->SE_P_sItemHeight->value(), 23);
    EXPECT_EQ(dialog->SE_P_sItemNewline->value(), 16);
    EXPECT_EQ(dialog->SE_P_sItemFont->value(), 8);
    EXPECT_EQ(dialog->SE_Space->value(), 5);
    EXPECT_EQ(dialog->Edt_Point->currentText(), "0.00");
    EXPECT_EQ(dialog->Edt_P_Title->text(), "");
    EXPECT_EQ(dialog->Edt_P_TitleCM->text(), "      签字：人事        财务       领导");
    EXPECT_TRUE(dialog->Edt_P_ButtomCM->text().endsWith(QStringLiteral("（此处用户可以自定义）")));
    EXPECT_EQ(dialog->CbB_PaperSize->currentText(), "A4");
    EXPECT_EQ(dialog->CbB_PageOrie->currentText(), "纸张横向");
    EXPECT_EQ(dialog->CbB_CondText->currentIndex(), -1);
    EXPECT_EQ(dialog->CbB_Desc->currentIndex(), -1);
    EXPECT_TRUE(dialog->ChB_SysSalaryPrint->isChecked());
    EXPECT_TRUE(dialog->ChB_P_Sign->isChecked());
    EXPECT_TRUE(dialog->ChB_ItemWidthByCust->isChecked());
    EXPECT_EQ(dialog->SE_P_sItemwidth->maximum(), 9999);
    EXPECT_EQ(dialog->SE_P_sItemNewline->minimum(), 2);
    EXPECT_EQ(dialog->Edt_Point->count(), 3);

    // Back-to-print puts width, font, orientation and the signature line back to their designed
    // values, but keeps the decimal format and the paper size.
    dialog->SE_P_sItemwidth->setValue(70);
    dialog->SE_P_sItemFont->setValue(11);
    dialog->CbB_PageOrie->setCurrentIndex(1);
    dialog->Edt_P_TitleCM->setText(QStringLiteral("审核"));
    dialog->Edt_Point->setEditText(QStringLiteral("0.0"));
    dialog->CbB_PaperSize->setCurrentIndex(2);
    dialog->SBtn_BackToPrint->click();
    EXPECT_EQ(dialog->SE_P_sItemwidth->value(), 55);
    EXPECT_EQ(dialog->SE_P_sItemFont->value(), 8);
    EXPECT_EQ(dialog->CbB_PageOrie->currentIndex(), 0);
    EXPECT_EQ(dialog->Edt_P_TitleCM->text(), "      签字：人事        财务       领导");
    EXPECT_EQ(dialog->SE_Space->value(), 5); // 12 rows
    EXPECT_EQ(dialog->Edt_Point->currentText(), "0.0");
    EXPECT_EQ(dialog->CbB_PaperSize->currentIndex(), 2);

    // More than 16 rows: slips of two lines need the wider spacing.
    addTitles(payroll::SalaryMonth{5, 1, QStringLiteral("2024-03")},
              {{QStringLiteral("a"), {}}, {QStringLiteral("b"), {}}, {QStringLiteral("c"), {}},
               {QStringLiteral("d"), {}}, {QStringLiteral("e"), {}}},
              20);
    // The five added titles make 12 + 5 = 17 rows, past 16, so back-to-print sets the spacing to
    // 55 in place of the 5 it set for 12.
    auto longer = open(1);
    ASSERT_EQ(longer->LV_Main->topLevelItemCount(), 17);
    longer->SBtn_BackToPrint->click();
    EXPECT_EQ(longer->SE_Space->value(), 55);
}

TEST_F(SalaryPrintSetTest, StoredSettingsShowAndABadNumberShowsTheDesignedValue)
{
    // printsh holds x, which is not a number, so its field shows the designed 23. The other keys
    // show as stored: SSPPoint 0 as the format 0, and pritorder 2 and pritdesc 1 as the matching
    // combo texts.
    for (const auto &[name, value] : QList<std::pair<const char *, const char *>>{
             {"printsw", "70"}, {"printsh", "x"}, {"printsic", "3"}, {"printsfont", "10"}, {"Pageorie", "1"},
             {"printst", "审核"}, {"printsp", "9"}, {"SysSalaryPrint", "0"}, {"SSPPoint", "0"},
             {"printstsbfoot", "页脚"}, {"pritorder", "2"}, {"pritdesc", "1"}})
        Registry::setValue(QString::fromUtf8(name), QString::fromUtf8(value));
    auto dialog = open(1);
    EXPECT_EQ(dialog->SE_P_sItemwidth->value(), 70);
    EXPECT_EQ(dialog->SE_P_sItemHeight->value(), 23);
    EXPECT_EQ(dialog->SE_P_sItemNewline->value(), 3);
    EXPECT_EQ(dialog->SE_P_sItemFont->value(), 10);
    EXPECT_EQ(dialog->CbB_PageOrie->currentIndex(), 1);
    EXPECT_EQ(dialog->Edt_P_TitleCM->text(), "审核");
    EXPECT_EQ(dialog->SE_Space->value(), 9);
    EXPECT_FALSE(dialog->ChB_SysSalaryPrint->isChecked());
    EXPECT_EQ(dialog->Edt_Point->currentText(), "0");
    EXPECT_EQ(dialog->Edt_P_ButtomCM->text(), "页脚");
    EXPECT_EQ(dialog->CbB_CondText->currentText(), "员工部门");
    EXPECT_EQ(dialog->CbB_Desc->currentText(), "降序");
    // The stored printsw width also reaches each row's width column.
    EXPECT_EQ(rowTexts(dialog->LV_Main, 0).at(3), "70");
    EXPECT_EQ(Registry::value(QStringLiteral("SysSalaryPrint")), "0"); // loading writes nothing

    // Saving writes the fields back, so the bad printsh is replaced by the 23 on show.
    dialog->BitBtn_SavePrSet->click();
    EXPECT_EQ(Registry::value(QStringLiteral("printsh")), "23"); // repaired
}

TEST_F(SalaryPrintSetTest, SaveStoresEverythingButThePaperAndTheOptionsPageShowsIt)
{
    auto dialog = open(1);
    dialog->SE_P_sItemwidth->setValue(60);
    dialog->SE_P_sItemNewline->setValue(12);
    dialog->SE_Space->setValue(7);
    dialog->CbB_PageOrie->setCurrentIndex(1);
    dialog->CbB_PaperSize->setCurrentIndex(1);
    dialog->Edt_P_TitleCM->setText(QStringLiteral("审核人"));
    dialog->Edt_P_ButtomCM->setText(QStringLiteral("公司页脚"));
    // An empty decimal format is saved, and shown afterwards, as 0.00.
    dialog->Edt_Point->setEditText(QString());
    dialog->BitBtn_SavePrSet->click();

    EXPECT_EQ(dialog->Edt_Point->currentText(), "0.00");
    // Neither combo was ever chosen, so pritorder and pritdesc are stored as their index -1.
    const QList<std::pair<const char *, const char *>> expected{
        {"printsw", "60"},       {"printsh", "23"},          {"printsic", "12"},          {"printsfont", "8"},
        {"Pageorie", "1"},       {"printst", "审核人"},      {"printsp", "7"},            {"SysSalaryPrint", "1"},
        {"SSPPoint", "0.00"},    {"printstsbfoot", "公司页脚"}, {"pritorder", "-1"},       {"pritdesc", "-1"}};
    for (const auto &[name, value] : expected)
        EXPECT_EQ(Registry::value(QString::fromUtf8(name)), QString::fromUtf8(value)) << name;
    // Twelve names in the registry match the twelve keys above, so the paper size, set to index 1,
    // wrote no key.
    EXPECT_EQ(Registry::valueNames(QString()).size(), expected.size()); // the paper is not stored

    // A fresh options page on its print tab reads back the values the dialog saved.
    TFrmSetSalary options;
    options.PC_Main->setCurrentIndex(TFrmSetSalary::PrintPage);
    options.FormShow();
    EXPECT_EQ(options.SE_P_sItemwidth->value(), 60);
    EXPECT_EQ(options.SE_P_sItemNewline->value(), 12);
    EXPECT_EQ(options.SE_Space->value(), 7);
    EXPECT_EQ(options.Edt_P_TitleCM->text(), "审核人");
    EXPECT_EQ(options.Edt_Point->currentText(), "0.00");
    EXPECT_EQ(options.CbB_CondText->currentIndex(), -1);
    EXPECT_TRUE(options.ChB_SysSalaryPrint->isChecked());
    // The page writes its own values and leaves the dialog's two alone.
    options.BBtn_SaveClick();
    EXPECT_EQ(Registry::value(QStringLiteral("Pageorie")), "1");
    EXPECT_EQ(Registry::value(QStringLiteral("printstsbfoot")), "公司页脚");
}

TEST_F(SalaryPrintSetTest, TheNextTimeSwitchIsWrittenOnAClickOnly)
{
    auto dialog = open(1);
    // Opening writes no SysSalaryPrint key although the box starts ticked. Each click then writes
    // it at once, 0 when unticked and 1 when ticked, while setChecked emits no clicked signal and
    // writes nothing.
    EXPECT_FALSE(Registry::contains(QStringLiteral("SysSalaryPrint")));
    dialog->ChB_SysSalaryPrint->click();
    EXPECT_EQ(Registry::value(QStringLiteral("SysSalaryPrint")), "0");
    dialog->ChB_SysSalaryPrint->click();
    EXPECT_EQ(Registry::value(QStringLiteral("SysSalaryPrint")), "1");
    dialog->ChB_SysSalaryPrint->setChecked(false); // not a click
    EXPECT_EQ(Registry::value(QStringLiteral("SysSalaryPrint")), "1");
}

TEST_F(SalaryPrintSetTest, TheWidthRowFollowsTheRowsAndTakesDraggedWidths)
{
    auto dialog = open(1);
    QTableWidget *preview = dialog->LVSalaryTable;
    // There is one label column plus one column per list row, so list row r is preview column r +
    // 1, and row 2 is column 3.
    ASSERT_EQ(preview->columnCount(), 1 + 12);
    ASSERT_EQ(preview->rowCount(), 1);
    EXPECT_EQ(preview->horizontalHeaderItem(0)->text(), "[名称]");
    // The label column is 58 wide. Each row column starts at its row's width of 55, and its cell
    // shows that number in the dialog's font size 8.
    EXPECT_EQ(preview->columnWidth(0), 58);
    EXPECT_EQ(preview->item(0, 0)->text(), "[宽度]");
    EXPECT_EQ(preview->horizontalHeaderItem(3)->text(), "职务");
    EXPECT_EQ(preview->columnWidth(3), 55);
    EXPECT_EQ(preview->item(0, 3)->text(), "55");
    EXPECT_EQ(preview->font().pointSize(), 8);

    // The third row's column dragged to 90: OK takes it into the row first.
    preview->horizontalHeader()->resizeSection(3, 90);
    // BitBtn_SaveClick copies dragged widths into the rows before accepting, so row 2 and the
    // settings' column 2 get 90 while column 3 keeps 55.
    dialog->BitBtn_SaveClick();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(rowTexts(dialog->LV_Main, 2).at(3), "90");
    EXPECT_EQ(preview->item(0, 3)->text(), "90");
    EXPECT_EQ(dialog->dialogSettings().columns.at(2).width, 90);
    EXPECT_EQ(dialog->dialogSettings().columns.at(3).width, 55);

    // Unticking and ticking again rebuilds the preview at the current width;
    // the next OK gives every row that width.
    dialog->SE_P_sItemwidth->setValue(66);
    dialog->SE_P_sItemFont->setValue(12);
    // The first click unticks custom widths and leaves the preview at 90. Ticking again rebuilds
    // it with the spin boxes' width 66 and font 12.
    dialog->ChB_ItemWidthByCust->click();
    EXPECT_EQ(preview->columnWidth(3), 90);
    dialog->ChB_ItemWidthByCust->click();
    EXPECT_EQ(preview->columnWidth(3), 66);
    EXPECT_EQ(preview->font().pointSize(), 12);
    dialog->BitBtn_SaveClick();
    for (int r = 0; r < dialog->LV_Main->topLevelItemCount(); ++r)
        EXPECT_EQ(rowTexts(dialog->LV_Main, r).at(3), "66") << r;

    // Without custom widths OK leaves the rows' widths alone.
    dialog->ChB_ItemWidthByCust->click();
    // With custom widths unticked, OK ignores the drag to 30 on column 1, and row 0 keeps 66.
    preview->horizontalHeader()->resizeSection(1, 30);
    dialog->BitBtn_SaveClick();
    EXPECT_EQ(rowTexts(dialog->LV_Main, 0).at(3), "66");
}

TEST_F(SalaryPrintSetTest, OkWithNothingTickedIsRefusedAndCancelCloses)
{
    auto dialog = open(1);
    dialog->SBtn_ReSelectAll->click();
    // Queues Ok as the answer to the error box that the empty selection raises.
    dialogs.answer(platform::Ok);
    dialog->BitBtn_Save->click();
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().text, "您必须选择一个工资项目才能用于打印!");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_NE(dialog->result(), QDialog::Accepted);

    // Row 10 is the second item, so the settings hold only its column, with its name, field, sum
    // expression and width 55.
    dialog->LV_Main->topLevelItem(10)->setCheckState(0, Qt::Checked);
    dialog->BitBtn_Save->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const wages_reports::DialogPrintSettings chosen = dialog->dialogSettings();
    ASSERT_EQ(chosen.columns.size(), 1);
    EXPECT_EQ(chosen.columns.at(0),
              (wages_reports::PrintColumn{QStringLiteral("奖金"), QStringLiteral("fItem2"),
                                          QStringLiteral("Sum(fItem2)"), 55, 10}));

    // Close turns the accepted result into a rejected one.
    dialog->BitBtn_Close->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

} // namespace
