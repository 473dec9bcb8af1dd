/*
 * Tests the pick list TFrmSalaryEm, which a new-month run of department 01 shows before writing
 * when the user setting sNewSEmS is on or the run is a make-up. The fixture leaves employee 6, 孙八,
 * without a set, gives set 1 a single net-pay item worth 800, and stores sNewSEmS as 0 for the
 * current user. runOk builds the dialog, queues Yes for the confirmation and one modal answer for
 * the pick list, and reports whether the list opened. Outcomes are read from the rows of 2024-04
 * and the type-3 serial.
 */
#include "payroll/newmonth/frm_new_salary.h"
#include "payroll/newmonth/frm_salary_em.h"

#include "core/modules/module_registry.h"
#include "payroll/agent/frm_suit_agent.h"
#include "payroll/payroll_windows.h"
#include "platform/clock.h"
#include "salary_manage_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

class NewMonthPickTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        addEmployee(6, QStringLiteral("A009"), QStringLiteral("孙八"), QStringLiteral("01"));
        db().execute(QStringLiteral("INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, "
                                    "iflag, sFormula, sFormulaText) VALUES (10, 1, '实发工资', 800, 1, ':g10@', '实发工资')"));
        for (int id : {1, 2})
            db().execute(QStringLiteral("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (:e, 1, 0)"),
                         {{"e", id}});
        dm().AddIniSetting(CurrentUser, 202, QStringLiteral("新建工资时选择员工"), QStringLiteral("sNewSEmS"), 0);
        platform::Clock::setFixed(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    }
    void TearDown() override
    {
        platform::Clock::useSystemTime();
        // Deletes the set window that the SetSuitsResult case opens; when none was opened the
        // pointer is null and the delete does nothing.
        delete FmSuitAgent.data();
    }
    int counter3() { return db().scalar(QStringLiteral("SELECT iValue FROM sthrmsSerial WHERE iTypeId=3")).toInt(); }
    QTreeWidgetItem *row(TFrmSalaryEm &list, const QString &name)
    {
        // value(0) yields null when no row has the name.
        return list.LV_Show->findItems(name, Qt::MatchExactly).value(0);
    }
    // Runs OK on a dialog of department 01; `pick` handles the pick list when it appears.
    bool runOk(bool makeUp, int result, std::function<void(TFrmSalaryEm &)> pick)
    {
        bool shown = false;
        TFrmNewSalary dialog(nullptr, makeUp, QStringLiteral("总部"), QStringLiteral("01"));
        dialog.FormShow();
        dialogs.answer(platform::Yes);
        dialogs.answerModal(result, [&](QDialog &d) {
            shown = true;
            if (pick)
                pick(static_cast<TFrmSalaryEm &>(d));
        });
        dialog.BitBtnOKClick();
        const bool seen = shown;
        // If the list never opened, the queued modal answer is used up here so it cannot reach a
        // later dialog.
        if (!seen) // the unused modal answer
            dialogs.runModal(dialog);
        return seen;
    }
};

TEST_F(NewMonthPickTest, ThePickListAppearsWithTheOptionOrInMakeUp)
{
    struct Case {
        bool option, makeUp, shown;
    };
    // With the option off and no make-up, both rows are written directly; with the option on or in
    // make-up, the list opens and, once rejected, nothing is written.
    for (const Case &c : QList<Case>{{false, false, false}, {true, false, true}, {false, true, true}}) {
        SCOPED_TRACE(int(c.option) * 2 + int(c.makeUp));
        dm().SetIniFlag(CurrentUser, QStringLiteral("sNewSEmS"), c.option);
        EXPECT_EQ(runOk(c.makeUp, QDialog::Rejected, {}), c.shown);
        EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), c.shown ? 0 : 2);
        // Clears the month so the next case starts empty.
        db().execute(QStringLiteral("DELETE FROM stsySalaryDetail WHERE sDate='2024-04'"));
    }
}

TEST_F(NewMonthPickTest, OnlyTickedEmployeesWithASetAreWritten)
{
    const int before = counter3();
    runOk(true, QDialog::Accepted, [&](TFrmSalaryEm &list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("新建 总部 工资"));
        EXPECT_EQ(list.LV_Show->topLevelItemCount(), 3); // 0101's employee included
        // 孙八 has no set: column 6 shows 未指定, the row starts unticked, and SelectAll cannot tick
        // it.
        QTreeWidgetItem *none = row(list, QStringLiteral("孙八"));
        EXPECT_EQ(none->text(6), QStringLiteral("未指定"));
        EXPECT_EQ(none->checkState(0), Qt::Unchecked);
        list.SelectAll();
        EXPECT_EQ(none->checkState(0), Qt::Unchecked);
        row(list, QStringLiteral("张三"))->setCheckState(0, Qt::Unchecked);
        list.BtnOkClick();
    });
    // Unticking 张三 leaves employee 2, who is written with the item's 800 under one newly drawn
    // batch.
    EXPECT_EQ(counter3(), before + 1);
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 1);
    EXPECT_EQ(item(2, QStringLiteral("2024-04"), 1), 800);
}

TEST_F(NewMonthPickTest, NoTickIsRefusedAndCancelOrSetSuitsWriteNothing)
{
    const int before = counter3();
    runOk(true, QDialog::Rejected, [&](TFrmSalaryEm &list) {
        list.InvertTicks(); // the set rows lose their ticks, the other one cannot get one
        EXPECT_TRUE(list.TickedIds().isEmpty());
        dialogs.answer(platform::Ok);
        // OK with no tick shows the notice and does not accept the list.
        list.BtnOkClick();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("您没有选择任何人员！请至少选择一个人"));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
        EXPECT_NE(list.result(), QDialog::Accepted);
    });
    // Registration lets SetSuitsResult open the set window FmSuitAgent.
    RegisterPayrollWindows();
    // SetSuitsResult ends the list without writing rows or drawing a batch.
    runOk(true, TFrmSalaryEm::SetSuitsResult, {});
    EXPECT_FALSE(FmSuitAgent.isNull());
    EXPECT_EQ(counter3(), before);
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 0);
}

TEST_F(NewMonthPickTest, DoNotShowAgainStoresTheOppositeOfItsTick)
{
    for (bool option : {false, true}) {
        dm().SetIniFlag(CurrentUser, QStringLiteral("sNewSEmS"), option);
        TFrmSalaryEm list(QStringLiteral("总部"), QStringLiteral("01"));
        // The box is ticked when the option is off, and each click stores the inverse of the new
        // tick.
        EXPECT_EQ(list.ChBox_Ifshow->isChecked(), !option);
        list.ChBox_Ifshow->click();
        EXPECT_EQ(list.ChBox_Ifshow->isChecked(), option);
        EXPECT_EQ(dm().GetIniFlag(CurrentUser, QStringLiteral("sNewSEmS")), !option);
    }
}

TEST_F(NewMonthPickTest, SortsByColumnDescendingFirstAndFindsByPinyin)
{
    TFrmSalaryEm list(QStringLiteral("总部"), QStringLiteral("01"));
    const auto numbers = [&] {
        QStringList out;
        for (int i = 0; i < list.LV_Show->topLevelItemCount(); ++i)
            out << list.LV_Show->topLevelItem(i)->text(1);
        return out;
    };
    EXPECT_EQ(numbers(), (QStringList{"A001", "A002", "A009"}));
    // Rows start in ascending number order; the first click on a column sorts it descending and
    // the next sorts it ascending.
    list.ColumnClick(1);
    EXPECT_EQ(numbers(), (QStringList{"A009", "A002", "A001"}));
    list.ColumnClick(1);
    EXPECT_EQ(numbers(), (QStringList{"A001", "A002", "A009"}));
    list.EditPy->setText(QStringLiteral("zs"));
    // zs finds 张三 by pinyin and makes that row current.
    list.FindClick();
    ASSERT_NE(list.LV_Show->currentItem(), nullptr);
    EXPECT_EQ(list.LV_Show->currentItem()->text(0), QStringLiteral("张三"));
    // TickedIds follows row order, where A001 is employee 2 and A002 is employee 1; 孙八 has no set
    // and so no tick.
    EXPECT_EQ(list.TickedIds(), (QList<int>{2, 1}));
}

} // namespace
