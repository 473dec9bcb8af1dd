/*
 * Tests the birthday-allowance import against a prepared salary database. AllowanceImport writes
 * one amount into one item column of the month's rows and keeps it only after commit. The
 * TFmBirhtDaySub window lists the month's birthdays, fills amounts with its count button, writes
 * the checked rows through that import, and prints or exports the list. The fixture fixes the
 * clock so the window opens on March 2024, and tests call the window's click handlers directly,
 * with dialog answers queued beforehand. The last two tests run a second database connection
 * beside the window to check that a delete of the month is refused or made to wait.
 */
#include "core/text_print_preview.h"
#include "payroll/salary_manage_fixture.h"
#include "platform/clock.h"
#include "statistics_import/allowance/birthday_allowance.h"
#include "statistics_import/allowance/fm_birht_day_sub.h"
#include "support/another_copy_at_work.h"
#include "support/text_print_reading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using statistics_import::AllowanceImport;
using statistics_import::AllowanceWrite;

namespace {

// The standard month (batch 5, set 1, "2024-03") with "生日补贴" as its
// fourth item, the same employees in other months, batches and sets, and
// birthdays: 张三 and 李四 in March, 王五 in April.
class BirthdayAllowanceTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        // The fixed clock decides the window's default year, month and day (2024, "03", "15") and
        // so which birthdays are listed; TearDown restores the system clock so later tests do not
        // inherit it.
        platform::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        addTitles(month, {{QStringLiteral("生日补贴"), QString()}}, 13);
        // Rows for employee 1 in April, in batch 6 and in set 2 sit beside the standard one; their
        // fItem4 must stay 4 after each import, which shows that only batch 5, set 1 of 2024-03 is
        // written.
        addRow(1, {5, 1, QStringLiteral("2024-04")}, {1, 2, 3, 4});
        addRow(1, {6, 1, QStringLiteral("2024-03")}, {1, 2, 3, 4});
        addRow(1, {5, 2, QStringLiteral("2024-03")}, {1, 2, 3, 4});
        // Two March birthdays (the 20th and the 2nd) and one in April; the list orders by day, so
        // 李四 comes before 张三.
        birthday(1, QStringLiteral("1980-03-20"));
        birthday(2, QStringLiteral("1975-03-02"));
        birthday(3, QStringLiteral("1990-04-01"));
    }
    void TearDown() override
    {
        // The window goes first, then the print window that a list print may have created, so
        // neither outlives the test.
        window.reset();
        delete FmLVDatePrint;
        platform::Clock::useSystemTime();
    }
    // Department codes under the company's root begin with "00".
    void birthday(int id, const QString &day, int flag = 2)
    {
        // iflag defaults to 2; the listing test passes other values to show which statuses are
        // listed and which is left out.
        db().execute(QStringLiteral("UPDATE sthrEmployee SET sBirthDay=:b, iflag=:f, sDeptNo='0001' WHERE iEmplyID=:i"),
                     {{"b", day}, {"f", flag}, {"i", id}});
    }
    // fItem4 of each row of the database, with its month, batch and set.
    QStringList allowances()
    {
        // A missing fItem4 reads as -1, so a row never written differs from one written with 0.
        return testing_support::rowTexts(db(), QStringLiteral("SELECT iEmplyID, sDate, iBatchNo, iSuitNo, "
                                                              "COALESCE(fItem4, -1), fTotal FROM stsySalaryDetail "
                                                              "ORDER BY iEmplyID, sDate, iBatchNo, iSuitNo"));
    }
    void open()
    {
        window = std::make_unique<TFmBirhtDaySub>();
        // The arguments name set 1, batch 5 and month 2024-03, the same month the direct
        // AllowanceImport tests write.
        window->ApplyArgs({{"Lbl_SuitNo", "1"}, {"Lbl_BatchNo", "5"}, {"Lbl_Date", "2024-03"}, {"Lbl_DeptNo", "01"}});
        window->FormShow();
    }
    QStringList listed() const
    {
        QStringList out;
        for (int r = 0; r < window->LV_Main->topLevelItemCount(); ++r) {
            const QTreeWidgetItem *row = window->LV_Main->topLevelItem(r);
            // Each row reads as name|amount|x when checked or |- when unchecked, e.g. "张三|60|x".
            out << row->text(0) + u'|' + row->text(TFmBirhtDaySub::AmountColumn)
                       + (row->checkState(0) == Qt::Checked ? QStringLiteral("|x") : QStringLiteral("|-"));
        }
        return out;
    }

    std::unique_ptr<TFmBirhtDaySub> window;
};

TEST_F(BirthdayAllowanceTest, OnlyTheItemColumnOfTheMonthsRowsChanges)
{
    AllowanceImport import(db(), month);
    EXPECT_EQ(import.WriteAllowance(QStringLiteral("50"), 1, 4), AllowanceWrite::Written);
    EXPECT_EQ(import.WriteAllowance(QStringLiteral("80"), 2, 4), AllowanceWrite::Written);
    EXPECT_EQ(import.WriteAllowance(QStringLiteral("80"), 9, 4), AllowanceWrite::Written); // no row: none made
    // Item numbers 51 and 0 are refused with NotWritten, a result distinct from the Failed that an
    // unreadable amount gives.
    EXPECT_EQ(import.WriteAllowance(QStringLiteral("80"), 3, 51), AllowanceWrite::NotWritten);
    EXPECT_EQ(import.WriteAllowance(QStringLiteral("80"), 3, 0), AllowanceWrite::NotWritten);
    ASSERT_TRUE(import.commit());
    // Only batch 5, set 1 of 2024-03 changed: employee 1's other three rows keep fItem4 = 4, and
    // employee 3, never written, still reads -1.
    EXPECT_EQ(allowances(), QStringList({"1|2024-03|5|1|50|3200", "1|2024-03|5|2|4|4", "1|2024-03|6|1|4|4",
                                         "1|2024-04|5|1|4|4", "2|2024-03|5|1|80|2600.5", "3|2024-03|5|1|-1|1000"}));
    // Item 1 of the written row is still 3000, so the write touched no column but fItem4.
    EXPECT_DOUBLE_EQ(item(1, QStringLiteral("2024-03"), 1), 3000); // the other columns stay
}

TEST_F(BirthdayAllowanceTest, AnImportWithoutCommitWritesNothing)
{
    {
        AllowanceImport import(db(), month);
        EXPECT_EQ(import.WriteAllowance(QStringLiteral("50"), 1, 4), AllowanceWrite::Written);
    }
    EXPECT_EQ(rowCount(QStringLiteral("fItem4 IS NOT NULL AND iBatchNo=5 AND iSuitNo=1 AND sDate='2024-03'")), 0);
}

TEST_F(BirthdayAllowanceTest, TheAmountMustBeOneNumber)
{
    // Accepted texts are trimmed and may carry a sign or an exponent ("1e2" writes 100); text with
    // a unit, a thousands separator, an overflowing exponent or trailing SQL is refused as Failed
    // and writes nothing.
    const struct {
        const char *typed;
        std::optional<double> written;
    } cases[] = {
        {"50", 50},       {"12.5", 12.5},  {"-3", -3},           {" 7 ", 7},          {"+8", 8},
        {"1e2", 100},     {"", {}},        {"abc", {}},          {"50元", {}},        {"1,000", {}},
        {"1e999", {}},    {"1, fItem1=0", {}}, {"0 WHERE 1=1 --", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts with every fItem4 cleared, so the count of non-null values is 1 for an
        // accepted amount and 0 for a refused one.
        db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem4=NULL"));
        AllowanceImport import(db(), month);
        const AllowanceWrite result = import.WriteAllowance(QString::fromUtf8(c.typed), 1, 4);
        // commit succeeds even after a refused write, so a bad amount does not spoil the import.
        ASSERT_TRUE(import.commit());
        EXPECT_EQ(result, c.written ? AllowanceWrite::Written : AllowanceWrite::Failed);
        EXPECT_EQ(rowCount(QStringLiteral("fItem4 IS NOT NULL")), c.written ? 1 : 0);
        if (c.written) {
            EXPECT_DOUBLE_EQ(item(1, QStringLiteral("2024-03"), 4), *c.written);
        }
        // Item 1 staying 3000 in every case shows no typed text reached any other column.
        EXPECT_DOUBLE_EQ(item(1, QStringLiteral("2024-03"), 1), 3000);
    }
}

TEST_F(BirthdayAllowanceTest, TheListHasTheMonthsBirthdaysOfEveryStatusButDeleted)
{
    addEmployee(4, QStringLiteral("C001"), QStringLiteral("赵六"), QStringLiteral("02"));
    addEmployee(5, QStringLiteral("C002"), QStringLiteral("钱七"), QStringLiteral("02"));
    addEmployee(6, QStringLiteral("C003"), QStringLiteral("孙八"), QStringLiteral("02"));
    addEmployee(7, QStringLiteral("C004"), QStringLiteral("周九"), QStringLiteral("02"));
    birthday(4, QStringLiteral("1985-03-10"), 3); // left
    birthday(5, QStringLiteral("1985-03-11"), 4); // on probation
    birthday(6, QStringLiteral("1985-03-12"), 0); // not filled in
    birthday(7, QStringLiteral("1985-03-13"), 1); // deleted
    // The list follows the March birthday day: 李四 on the 2nd, then the 10th, 11th and 12th, and 张三
    // on the 20th; 周九, with flag 1, is left out, and 王五's birthday is in April.
    open();
    EXPECT_EQ(window->windowTitle(), "导入补贴");
    EXPECT_EQ(window->SpinEditYear->value(), 2024);
    EXPECT_EQ(window->CbB_Month->currentText(), "03");
    EXPECT_EQ(window->CbB_Day->currentText(), "15");
    EXPECT_EQ(listed(), QStringList({"李四|0|x", "赵六|0|x", "钱七|0|x", "孙八|0|x", "张三|0|x"}));
    EXPECT_EQ(window->StatusCount->text(), "5人");
    EXPECT_EQ(window->LV_Main->topLevelItem(1)->background(0).color(), QColor(0xE1, 0xF0, 0xFF));

    // A new month takes effect at "刷新".
    window->CbB_Month->setCurrentIndex(3);
    EXPECT_EQ(window->StatusCount->text(), "5人");
    // Index 3 selects April, so after the reload only 王五 is listed.
    window->TBtn_RushClick();
    EXPECT_EQ(listed(), QStringList({"王五|0|x"}));

    // A failing query beeps, tells and keeps the rows.
    db().execute("ALTER TABLE sthrEmployee RENAME TO sthrEmployeeGone");
    dialogs.answer(platform::Ok);
    window->FormShow();
    db().execute("ALTER TABLE sthrEmployeeGone RENAME TO sthrEmployee");
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(listed(), QStringList({"王五|0|x"}));
}

TEST_F(BirthdayAllowanceTest, CountSetsEveryRowAndImportWritesTheCheckedOnes)
{
    open();
    // Row 0 is 李四, employee 2; unchecking it keeps that employee out of the first import below.
    window->LV_Main->topLevelItem(0)->setCheckState(0, Qt::Unchecked); // 李四
    // A price that is blank after trimming is refused and leaves every amount as it was.
    window->CbB_Price->setEditText(QStringLiteral(" "));
    dialogs.answer(platform::Ok);
    window->SBtn_CountClick();
    EXPECT_EQ(dialogs.last().text, "补贴额不能为空！");
    EXPECT_EQ(listed(), QStringList({"李四|0|-", "张三|0|x"}));

    window->CbB_Price->setEditText(QStringLiteral(" 60 "));
    // Count sets the trimmed price on every row, checked or not.
    window->SBtn_CountClick();
    EXPECT_EQ(listed(), QStringList({"李四|60|-", "张三|60|x"}));

    // Without the automatic recompute the dialog stays open.
    window->CbB_Item->setEditText(QStringLiteral("生日补贴 "));
    window->SBtn_InportClick();
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(item(1, QStringLiteral("2024-03"), 4), 60);
    // Only the checked row, 张三 (employee 1), was written; employee 2 has nothing.
    EXPECT_EQ(rowCount(QStringLiteral("iEmplyID=2 AND fItem4 IS NOT NULL")), 0);

    // Select-all checks 李四 again, so the second import also writes employee 2.
    window->SBtn_SelArClick();
    window->ChB_AutoCount->setChecked(true);
    window->SBtn_InportClick();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(item(2, QStringLiteral("2024-03"), 4), 60);
    // The blank-price warning is the only box in the whole test; neither import shows one.
    EXPECT_TRUE(dialogs.seen().size() == 1);
}

TEST_F(BirthdayAllowanceTest, ImportWithoutCountWritesZeroAndEachBadRowIsTold)
{
    open();
    // Without a count every row's amount is 0, and both checked rows are written with 0.
    window->SBtn_InportClick();
    EXPECT_DOUBLE_EQ(item(1, QStringLiteral("2024-03"), 4), 0);
    EXPECT_EQ(rowCount(QStringLiteral("fItem4 IS NOT NULL AND sDate='2024-03' AND iBatchNo=5 AND iSuitNo=1")), 2);

    // Row 0 (李四) gets text that is not a number and row 1 (张三) gets 70: one error box is shown,
    // employee 2 keeps the 0 written before, and employee 1 is still written, so one bad row does
    // not stop the others.
    window->LV_Main->topLevelItem(0)->setText(TFmBirhtDaySub::AmountColumn, QStringLiteral("abc"));
    window->LV_Main->topLevelItem(1)->setText(TFmBirhtDaySub::AmountColumn, QStringLiteral("70"));
    window->ChB_AutoCount->setChecked(true);
    dialogs.answer(platform::Ok);
    window->SBtn_InportClick();
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.seen().size(), 1u);
    EXPECT_DOUBLE_EQ(item(1, QStringLiteral("2024-03"), 4), 70);
    EXPECT_DOUBLE_EQ(item(2, QStringLiteral("2024-03"), 4), 0);
    EXPECT_EQ(window->result(), QDialog::Accepted); // whatever the rows gave
}

TEST_F(BirthdayAllowanceTest, AnItemTheMonthLacksIsToldAsTyped)
{
    open();
    // The typed name, with its stray x, is quoted back in the notice, and no row of the month gets
    // fItem4.
    window->CbB_Item->setEditText(QStringLiteral("生日补贴x"));
    window->ChB_AutoCount->setChecked(true);
    dialogs.answer(platform::Ok);
    window->SBtn_InportClick();
    EXPECT_EQ(dialogs.last().caption, "提醒");
    EXPECT_EQ(dialogs.last().text,
              "不能导入：此工资套帐没有指定【生日补贴x】\r请您请先到[套帐维护]指定【生日补贴x】工资项！");
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(rowCount(QStringLiteral("fItem4 IS NOT NULL AND iBatchNo=5 AND iSuitNo=1 AND sDate='2024-03'")), 0);
}

TEST_F(BirthdayAllowanceTest, AmountAndItemAreRemembered)
{
    open();
    // With nothing stored in the registry, the window offers 50 and 生日补贴.
    EXPECT_EQ(window->CbB_Price->currentText(), "50");
    EXPECT_EQ(window->CbB_Item->currentText(), "生日补贴");
    EXPECT_EQ(dm().GetRegValue(QStringLiteral("birthdaysubprice")), "");
    // Each edit is stored at once under birthdaysubprice and birthdaysub, with no import, and the
    // next open reads them back.
    window->CbB_Price->setEditText(QStringLiteral("120"));
    window->CbB_Item->setEditText(QStringLiteral("节日补贴"));
    EXPECT_EQ(dm().GetRegValue(QStringLiteral("birthdaysubprice")), "120");
    EXPECT_EQ(dm().GetRegValue(QStringLiteral("birthdaysub")), "节日补贴");
    open();
    EXPECT_EQ(window->CbB_Price->currentText(), "120");
    EXPECT_EQ(window->CbB_Item->currentText(), "节日补贴");
}

TEST_F(BirthdayAllowanceTest, AnEmptyListIsNeitherPrintedNorExported)
{
    // Moving both March birthdays to May leaves the month's list empty.
    birthday(1, QStringLiteral("1980-05-20"));
    birthday(2, QStringLiteral("1975-05-02"));
    open();
    ASSERT_EQ(window->LV_Main->topLevelItemCount(), 0);
    window->MMN_P_EMlistClick(); // nothing happens
    dialogs.answer(platform::Ok);
    // The export checks for rows before asking for a file name and shows a notice instead.
    window->MMN_P_EMlistExcelClick();
    EXPECT_EQ(dialogs.last().text, "人员列表中没有数据！");
    EXPECT_EQ(dialogs.last().caption, "提示");
}

// "打印员工名细列表": the list has no heading, the print is named after the window.
TEST_F(BirthdayAllowanceTest, TheListsPrintIsNamedAfterTheWindow)
{
    open();
    window->MMN_P_EMlistClick();
    ASSERT_TRUE(FmLVDatePrint);
    const QString text = FmLVDatePrint->REM_Date->toPlainText();
    // The text opens with the preparer line rather than a heading, since the list has none.
    EXPECT_TRUE(text.startsWith("   制表人：")) << text.toStdString();
    EXPECT_TRUE(text.contains("张三")) << text.toStdString();
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs("导入补贴"));
}

TEST_F(BirthdayAllowanceTest, TheExportProposesAnUntitledWorkbook)
{
    open();
    // The empty answer cancels the save; the proposed file name is only the .xlsx extension.
    dialogs.answerFile(QString());
    window->MMN_P_EMlistExcelClick();
    EXPECT_EQ(dialogs.last().kind, testing_support::SeenDialog::File);
    EXPECT_EQ(dialogs.last().text, ".xlsx");
}

} // namespace

namespace {

// Another copy deletes the salary month after the window opened on it: the
// import is refused with one box, stores nothing (no row of it is made
// again), and the list is read again.
TEST_F(BirthdayAllowanceTest, AnImportIntoAMonthDeletedElsewhereIsRefused)
{
    open();
    // Count fills 50, the default price, into both rows before the month is deleted.
    window->SBtn_CountClick();
    ASSERT_EQ(listed(), QStringList({"李四|50|x", "张三|50|x"}));
    // The delete runs through a separate connection to the database at env.location().
    testing_support::runOn(env.location(), "DELETE FROM stsySalaryDetail WHERE iBatchNo=5 AND iSuitNo=1 AND "
                                           "sDate='2024-03'");
    const QStringList before = allowances();
    dialogs.answer(platform::Ok);
    window->SBtn_InportClick();
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    // The refused import inserts no row for the deleted month.
    EXPECT_EQ(allowances(), before);
    // The list is read again after the refusal, which resets the amounts to 0.
    EXPECT_EQ(listed(), QStringList({"李四|0|x", "张三|0|x"})) << "the list read again";
}

// Another copy deletes the month while the import writes into it: the
// delete waits until the import has committed.
TEST_F(BirthdayAllowanceTest, AnotherCopysDeleteOfTheMonthWaitsForTheImport)
{
    open();
    QString otherFailure;
    // The other copy's delete runs on its own connection; any engine error is kept so the test can
    // show it did not fail.
    testing_support::AnotherCopyAtWork other(env.location(), [&](platform::Database &own) {
        try {
            own.execute("DELETE FROM stsySalaryDetail WHERE iBatchNo=5 AND iSuitNo=1 AND sDate='2024-03'");
        } catch (const platform::DbError &e) {
            otherFailure = e.engineText();
        }
    });
    bool otherWaited = false, let = false;
    // The hook acts once, just before the import's first UPDATE of stsySalaryDetail; it starts the
    // other copy there and records whether its delete is blocked.
    db().setBeforeStatement([&](const QString &statement) {
        if (!let && statement.startsWith("UPDATE stsySalaryDetail")) {
            let = true;
            otherWaited = other.goAndSeeItWait();
        }
    });
    window->SBtn_InportClick();
    // The hook is cleared before finish so no later statement starts the other copy again.
    db().setBeforeStatement({});
    other.finish();
    EXPECT_TRUE(otherWaited) << "the other copy's delete did not wait for the import";
    EXPECT_EQ(otherFailure, QString());
    // The delete went through after the import committed, so no row of the month is left.
    EXPECT_EQ(rowCount(QStringLiteral("iBatchNo=5 AND iSuitNo=1 AND sDate='2024-03'")), 0);
}

} // namespace
