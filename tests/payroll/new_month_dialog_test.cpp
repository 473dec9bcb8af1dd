/*
 * Exercises the new-month dialog TFrmNewSalary, both on its own and as opened from the payroll
 * window TFrmSalaryManage, together with the pick list TFrmSalaryEm where it appears. The fixture
 * gives set 1 three items whose net pay, item 12, sums items 10 and 11. It assigns employees 1 and
 * 2 to that set and fixes the clock to 2024-04-10, so a run targets 2024-04 and writes 3000, 100
 * and 3100. Message and modal answers are queued on `dialogs` before the call that raises them.
 * Results are checked through the database rows, the dialog's result and what the window then
 * shows.
 */
#include "payroll/newmonth/frm_new_salary.h"
#include "payroll/newmonth/frm_salary_em.h"

#include "core/login/frm_login.h"
#include "core/modules/module_registry.h"
#include "payroll/entry/salary_entry_store.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/newmonth/new_month_service.h"
#include "payroll/payroll_windows.h"
#include "payroll/suits/suit_store.h"
#include "platform/clock.h"
#include "salary_manage_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTreeWidget>
#include <memory>

namespace {

// Fixture whose window member keeps the TFrmSalaryManage built by openWindow alive through the
// test body; TearDown drops it and then resets the static dialog factory and the clock.
class NewMonthDialogTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        // Items 10 and 11 get no formula, so they keep their own value through their own token;
        // item 12 sums them, so its initial value is 3000 + 100 = 3100.
        for (auto [no, name, value, formula] : {std::tuple{10, "基本工资", 3000, ""}, std::tuple{11, "奖金", 100, ""},
                                                std::tuple{12, "实发工资", 0, ":g10@ +:g11@"}})
            addItem(no, 1, QString::fromUtf8(name), value, QString::fromUtf8(formula));
        // Only employees 1 and 2 hold set 1, so a full run writes two rows and the progress bar
        // ends at 2.
        for (int id : {1, 2})
            db().execute(QStringLiteral("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (:e, 1, 0)"),
                         {{"e", id}});
        // With the clock at 2024-04-10, FormShow presets the target month 2024-04.
        platform::Clock::setFixed(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    }
    void TearDown() override
    {
        // The window is reset before the statics it was built with, so the next test starts with
        // no window, no factory override and the system clock.
        window.reset();
        TFrmSalaryManage::MakeNewSalaryDialog = {};
        platform::Clock::useSystemTime();
    }
    // An empty formula is stored as the item's own :gN@ token with its name as the text, so the
    // item keeps its value; a given formula is stored with the text 公式.
    void addItem(int no, int suit, const QString &name, double value, const QString &formula)
    {
        db().execute(QStringLiteral("INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, "
                                    "iflag, sFormula, sFormulaText) VALUES (:i, :s, :n, :v, 1, :f, :t)"),
                     {{"i", no}, {"s", suit}, {"n", name}, {"v", value},
                      {"f", formula.isEmpty() ? QStringLiteral(":g%1@").arg(no) : formula},
                      {"t", formula.isEmpty() ? name : QStringLiteral("公式")}});
    }
    // Current value of serial type 3, from which a run draws its batch number; a failed run must
    // leave it unchanged.
    int counter3() { return db().scalar(QStringLiteral("SELECT iValue FROM sthrmsSerial WHERE iTypeId=3")).toInt(); }
    // The payroll window with the department selected and the right to create.
    void openWindow(const QString &dept)
    {
        CurrentGroup = QStringLiteral("财务");
        // The right is stored against CurrentGroup, so the group is set first; iNew is the only
        // right granted.
        db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                    "(:g, '0201', 1, 0, 0)"),
                     {{"g", CurrentGroup}});
        window = std::make_unique<TFrmSalaryManage>();
        window->FormShow();
        RegisterPayrollWindows();
        // The department is matched by exact name anywhere in the tree, and found.first() requires
        // that such an item exists.
        const auto found = window->TViewMain->findItems(dept, Qt::MatchExactly | Qt::MatchRecursive);
        window->TViewMain->setCurrentItem(found.first());
    }

    // Owned here so the window outlives openWindow and is destroyed in TearDown.
    std::unique_ptr<TFrmSalaryManage> window;
};

TEST_F(NewMonthDialogTest, OnShowPresetsTheMonthsFromTheClock)
{
    struct Case {
        QDate today;
        int reYear;
        QString reMonth;
    };
    // 2024-04-10 presets 2024 and 03; 2025-01-05 also lands on 2024 and 03, in the previous year;
    // 2026-02-01 finds no earlier month, keeps 2026, shows 无 in red and beeps once.
    for (const Case &c : QList<Case>{{QDate(2024, 4, 10), 2024, QStringLiteral("03")},
                                     {QDate(2025, 1, 5), 2024, QStringLiteral("03")},
                                     {QDate(2026, 2, 1), 2026, QStringLiteral("无")}}) {
        SCOPED_TRACE(c.today.toString().toStdString());
        platform::Clock::setFixed(QDateTime(c.today, QTime(9, 0)));
        // Reset in each case so that it counts only that case's beep.
        dialogs.beeps = 0;
        TFrmNewSalary dialog(nullptr, false, QStringLiteral("总部"), QStringLiteral("01"));
        dialog.FormShow();
        EXPECT_EQ(dialog.SpinEditYear->value(), c.today.year());
        EXPECT_EQ(dialog.SpinEditMonth->value(), c.today.month());
        EXPECT_EQ(dialog.SpinEditReYear->value(), c.reYear);
        EXPECT_EQ(dialog.CboBoxReMonth->currentText(), c.reMonth);
        const bool none = c.reMonth == QStringLiteral("无");
        EXPECT_EQ(dialog.CboBoxReMonth->styleSheet().contains(QStringLiteral("255, 0, 0")), none);
        EXPECT_EQ(dialogs.beeps, none ? 1 : 0);
        EXPECT_EQ(dialog.CboBoxReSuit->currentText(), QStringLiteral("工资"));
    }
}

TEST_F(NewMonthDialogTest, ADepartmentWithoutSetsIsTold)
{
    // The Ok is queued for the notice that FormShow raises, because 工厂 has no set; the copy box is
    // then disabled and the set combo shows the placeholder text.
    dialogs.answer(platform::Ok);
    TFrmNewSalary dialog(nullptr, true, QStringLiteral("工厂"), QStringLiteral("02"));
    dialog.FormShow();
    EXPECT_FALSE(dialog.ChBoxReDate->isEnabled());
    EXPECT_EQ(dialog.CboBoxReSuit->currentText(), QStringLiteral("没有工资套帐"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("' 工厂 '   没有对应的工资套帐，\r请到新建或设置此部门的工资套帐"));
    EXPECT_EQ(dialogs.beeps, 1);
}

TEST_F(NewMonthDialogTest, OkMakesTheMonthAndThePayrollWindowShowsIt)
{
    openWindow(QStringLiteral("总部"));
    int maximum = -1, value = -2;
    // Runs when the window opens the dialog modally: the callback calls FormShow and OK itself and
    // reads the progress bar while the dialog is still reachable.
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
        auto &dialog = static_cast<TFrmNewSalary &>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("建工资表"));
        EXPECT_EQ(dialog.LabelsDeptNo->text(), QStringLiteral("01"));
        dialog.FormShow();
        dialog.BitBtnOKClick();
        maximum = dialog.PB_NewSalary->maximum();
        value = dialog.PB_NewSalary->value();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    // Queued for the 您真的要新建工资吗? question that OK raises.
    dialogs.answer(platform::Yes);
    window->N_NewSalaryClick();
    // Two employees hold set 1, so the bar ends at 2 of 2.
    EXPECT_EQ(maximum, 2);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(window->LabelDeptNo->text(), QStringLiteral("01"));
    // After the run the window selects department 01 and the new month, and CurSalaryDate follows
    // it.
    EXPECT_EQ(window->SelectedMonthText(), QStringLiteral("2024-04"));
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 2);
    EXPECT_EQ(item(1, QStringLiteral("2024-04"), 3), 3100);
    EXPECT_EQ(window->CurSalaryDate, QStringLiteral("2024-04"));
}

TEST_F(NewMonthDialogTest, AUsersFirstNewMonthAfterLoginOffersThePickList)
{
    // Clearing stIni removes every stored setting before the login.
    db().execute(QStringLiteral("DELETE FROM stIni"));
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &login = dynamic_cast<TfrmLogin &>(d);
        login.cbUser->setCurrentText(QStringLiteral("admin"));
        login.edtPWD->clear();
        login.btnOKClick();
    });
    // Login goes through the stubbed login dialog, which signs in admin with an empty password.
    ASSERT_TRUE(dm().Login());
    ASSERT_EQ(CurrentUser, QStringLiteral("admin"));

    openWindow(QStringLiteral("总部"));
    bool offered = false;
    // The first modal answer goes to the new-month dialog; the second goes to the pick list that
    // opens after the confirmation.
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
        auto &dialog = static_cast<TFrmNewSalary &>(d);
        dialog.FormShow();
        dialog.BitBtnOKClick();
    });
    dialogs.answer(platform::Yes);
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
        auto &list = dynamic_cast<TFrmSalaryEm &>(d);
        offered = true;
        // Unticking 李四, employee 2, leaves only employee 1's row in 2024-04.
        list.LV_Show->findItems(QStringLiteral("李四"), Qt::MatchExactly).first()->setCheckState(0, Qt::Unchecked);
        list.BtnOkClick();
    });
    window->N_NewSalaryClick();
    EXPECT_TRUE(offered);
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 1);
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04' AND iEmplyID=1")), 1);
}

TEST_F(NewMonthDialogTest, AFailedRunShowsTheEnginesMessageAndWritesNothing)
{
    // Item 12 becomes 100 divided by item 11, and item 11 is set to 0 below, so computing the net
    // pay fails.
    db().execute(QStringLiteral("UPDATE stsySalaryItem SET sFormula='100/:g11@', fItemValue=0 WHERE iSalaryItemNo=12"));
    db().execute(QStringLiteral("UPDATE stsySalaryItem SET fItemValue=0 WHERE iSalaryItemNo=11"));
    // The counter and the row count are taken first so the checks can show the failed run left
    // both as they were.
    const int before = counter3();
    const int rows = rowCount();
    TFrmNewSalary dialog(nullptr, false, QStringLiteral("总部"), QStringLiteral("01"));
    dialog.FormShow();
    // Yes answers the confirmation; Ok closes the error box, which carries the engine's message
    // under the caption 错误.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    dialog.BitBtnOKClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_FALSE(dialogs.last().text.isEmpty());
    EXPECT_EQ(counter3(), before);
    EXPECT_EQ(rowCount(), rows);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(NewMonthDialogTest, NoAtTheQuestionWritesNothing)
{
    TFrmNewSalary dialog(nullptr, false, QStringLiteral("总部"), QStringLiteral("01"));
    dialog.FormShow();
    dialogs.answer(platform::No);
    // No at the confirmation ends the run before any row of 2024-04 exists.
    dialog.BitBtnOKClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您真的要新建工资吗?"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("确定"));
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 0);
}

TEST_F(NewMonthDialogTest, TheCopyBoxCopiesThePresetEarlierMonth)
{
    TFrmNewSalary dialog(nullptr, false, QStringLiteral("总部"), QStringLiteral("01"));
    dialog.FormShow();
    // The first click shows the earlier-month panel, which FormShow preset to 2024-03, and empties
    // the box's label.
    dialog.ChBoxReDate->click();
    EXPECT_FALSE(dialog.PanelReDate->isHidden());
    EXPECT_TRUE(dialog.ChBoxReDate->text().isEmpty());
    dialogs.answer(platform::Yes);
    dialog.BitBtnOKClick();
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 2);
    // 2500.5 is not the set's initial 3000, so the value came from the copied month.
    EXPECT_EQ(item(2, QStringLiteral("2024-04"), 1), 2500.5);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // A second click hides the panel and puts the label text back.
    dialog.ChBoxReDate->click();
    EXPECT_TRUE(dialog.PanelReDate->isHidden());
    EXPECT_EQ(dialog.ChBoxReDate->text(), QStringLiteral("  以前月份的工资"));
}

TEST_F(NewMonthDialogTest, MakeUpAddsANewlyAssignedEmployeeUnderTheMonthsBatch)
{
    openWindow(QStringLiteral("总部"));
    // Drives one run from the window: the dialog answers itself, Yes goes to the confirmation, and
    // a pick-list answer is queued only when pick is given; makeUp picks N_MakeUpSalaryClick over
    // N_NewSalaryClick.
    const auto runFromWindow = [&](bool makeUp, std::function<void(TFrmSalaryEm &)> pick) {
        dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
            auto &dialog = static_cast<TFrmNewSalary &>(d);
            dialog.FormShow();
            dialog.BitBtnOKClick();
        });
        dialogs.answer(platform::Yes);
        if (pick)
            dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) { pick(static_cast<TFrmSalaryEm &>(d)); });
        makeUp ? window->N_MakeUpSalaryClick() : window->N_NewSalaryClick();
    };
    runFromWindow(false, {});
    // The batch of the first run, which the make-up must reuse for the new row.
    const int batch = db().scalar(QStringLiteral("SELECT iBatchNo FROM stsySalaryDetail WHERE iEmplyID=1 AND "
                                                 "sDate='2024-04'")).toInt();
    addEmployee(6, QStringLiteral("A009"), QStringLiteral("孙八"), QStringLiteral("01"));
    // Employee 6 gets set 1 only after the month exists, so only the make-up can write that
    // employee's row.
    db().execute(QStringLiteral("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (6, 1, 0)"));
    // Marks employee 1's row so the check below can tell whether the make-up rewrote it.
    db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=1 WHERE iEmplyID=1 AND sDate='2024-04'"));
    // InvertTicks and ticking 孙八 leave 孙八 as the only pick, as employee 1's kept value later
    // shows.
    runFromWindow(true, [](TFrmSalaryEm &list) {
        list.InvertTicks();
        list.LV_Show->findItems(QStringLiteral("孙八"), Qt::MatchExactly).first()->setCheckState(0, Qt::Checked);
        list.BtnOkClick();
    });
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT iBatchNo FROM stsySalaryDetail WHERE iEmplyID=6")).toInt(), batch);
    EXPECT_EQ(item(6, QStringLiteral("2024-04"), 3), 3100);
    EXPECT_EQ(item(1, QStringLiteral("2024-04"), 1), 1); // not picked: kept
    // Three titles for 2024-04 show that the make-up added none under the reused batch.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM stsyTitle WHERE sSalaryDate='2024-04'")).toInt(), 3);
    EXPECT_EQ(window->SelectedMonthText(), QStringLiteral("2024-04"));
}

TEST_F(NewMonthDialogTest, AMakeUpAfterTheSetGainedAnItemKeepsGridStoredNetPayAndTotalsAgreeing)
{
    platform::Clock::setFixed(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    addEmployee(7, QStringLiteral("A007"), QStringLiteral("李强"), QStringLiteral("01"));
    // The set as the user makes it: 基本工资 6000, 奖金 500, net pay their sum.
    // New sets and items are numbered after those of the fixture.
    db().execute(QStringLiteral("UPDATE sthrmsSerial SET iValue=100 WHERE iTypeId IN (6, 7)"));
    // The store draws set and item numbers from serial types 6 and 7, which were raised to 100
    // above.
    payroll::SuitStore suits(db(), [this](int type) { return dm().NextSerialNo(type); });
    const platform::Outcome<int> suit = suits.CreateSuit(QStringLiteral("月薪"));
    ASSERT_TRUE(suit);
    // Writes the net-pay formula as the sum of the given items on items.last(), so LoadItems must
    // list the net-pay item after the added ones.
    const auto setNetPay = [&](const QList<int> &summed) {
        QList<payroll::SalaryItemRow> items;
        ASSERT_TRUE(suits.LoadItems(*suit, items));
        QStringList names, tokens;
        for (const payroll::SalaryItemRow &item : items)
            if (summed.contains(item.itemNo))
                names << item.name, tokens << QStringLiteral(":g%1@").arg(item.itemNo);
        // The names joined by + become the formula text, and the joined tokens become the formula.
        suits.SaveFormula(items.last(), names.join(QLatin1Char('+')), tokens.join(QLatin1Char('+')));
    };
    const platform::Outcome<int> basic = suits.AddItem(*suit, QStringLiteral("基本工资"), 6000, 1);
    const platform::Outcome<int> bonus = suits.AddItem(*suit, QStringLiteral("奖金"), 500, 1);
    ASSERT_TRUE(basic && bonus);
    setNetPay({*basic, *bonus});
    // Employees 1, 2 and 7 move to the new set, and nobody keeps set 1.
    db().execute(QStringLiteral("DELETE FROM stsyEmandSuit"));
    for (int id : {1, 2, 7})
        db().execute(QStringLiteral("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (:e, :s, 0)"),
                     {{"e", id}, {"s", *suit}});

    openWindow(QStringLiteral("总部"));
    // result is what the new-month dialog's modal call returns, with Rejected for a run that
    // stopped at a question; answers are queued after the confirmation's Yes and, in make-up,
    // after the pick list.
    const auto run = [&](bool makeUp, int result, const QList<platform::DialogButton> &answers) {
        dialogs.answerModal(result, [&](QDialog &d) {
            auto &dialog = static_cast<TFrmNewSalary &>(d);
            dialog.FormShow();
            dialog.BitBtnOKClick();
        });
        dialogs.answer(platform::Yes);
        // The pick list is answered with 李强 as the only tick.
        if (makeUp)
            dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
                auto &list = static_cast<TFrmSalaryEm &>(d);
                list.InvertTicks();
                list.LV_Show->findItems(QStringLiteral("李强"), Qt::MatchExactly).first()->setCheckState(0, Qt::Checked);
                list.BtnOkClick();
            });
        for (platform::DialogButton answer : answers)
            dialogs.answer(answer);
        makeUp ? window->N_MakeUpSalaryClick() : window->N_NewSalaryClick();
    };
    // The first full run writes 6000, 500 and 6500 for all three employees.
    run(false, QDialog::Accepted, {});
    const QString date = QStringLiteral("2026-12");
    const payroll::SalaryMonth month{
        db().scalar(QStringLiteral("SELECT iBatchNo FROM stsySalaryDetail WHERE iEmplyID=7 AND sDate=:d"), {{"d", date}})
            .toInt(),
        *suit, date};
    // 李强's card: 基本工资 7000.
    {
        platform::RowVersion read;
        // Loading 李强's values fills read with the row's version, which saveCardRow is then given
        // along with the new values.
        payroll::loadEmployeeValues(db(), 7, month, 3, read);
        payroll::TSuitArray items;
        // The empty net pay is left to the month's formula: 7000 + 500 gives the 7500 checked
        // below.
        payroll::saveCardRow(db(), month, 7, payroll::loadSalaryMonthItems(db(), month), {"7000", "500", ""}, items,
                             read);
    }
    ASSERT_EQ(item(7, date, 3), 7500);
    // The set gains an item, and its net pay counts it.
    const platform::Outcome<int> fare = suits.AddItem(*suit, QStringLiteral("交通补贴"), 300, 1);
    ASSERT_TRUE(fare);
    // The set now holds 交通补贴, worth 300, which the month's items lack.
    setNetPay({*basic, *bonus, *fare});

    // The first question names the set item missing from 2026-12; the second names the one
    // employee whose row would be replaced.
    const QString missing = QStringLiteral("工资套帐【月薪】的工资项目【交通补贴】不在2026-12的工资项目中。\n"
                                           "补建的工资将不含这些项目，其他项目按2026-12的工资项目填写。\n是否继续补建？");
    const QString replace = QStringLiteral("2026-12已有 1 人的工资：李强。\n继续将替换他们2026-12的工资，"
                                           "已录入的数值不再保留。\n是否替换？");
    struct Case {
        QList<platform::DialogButton> answers;
        QStringList asked;
        bool madeUp;
    };
    // No at the first question stops before the second is asked; Yes then No stops at the second;
    // only Yes to both makes the row up.
    for (const Case &c : QList<Case>{{{platform::No}, {missing}, false},
                                     {{platform::Yes, platform::No}, {missing, replace}, false},
                                     {{platform::Yes, platform::Yes}, {missing, replace}, true}}) {
        // Traces as 2, 4 and 5 for the three cases.
        SCOPED_TRACE(c.answers.size() * 2 + int(c.madeUp));
        const QStringList before = allRows();
        // Only boxes seen during this run are examined.
        const size_t seen = dialogs.seen().size();
        run(true, c.madeUp ? QDialog::Accepted : QDialog::Rejected, c.answers);
        QStringList asked;
        for (size_t i = seen; i < dialogs.seen().size(); ++i) {
            const testing_support::SeenDialog &box = dialogs.seen()[i];
            // The confirmation is skipped; every other question must offer Yes and No, with No as
            // the default.
            if (box.kind != testing_support::SeenDialog::Message || box.text == QStringLiteral("您真的要新建工资吗?"))
                continue;
            asked << box.text;
            EXPECT_EQ(box.buttons, platform::Yes | platform::No);
            EXPECT_EQ(box.defaultButton, platform::No);
        }
        EXPECT_EQ(asked, c.asked);
        if (!c.madeUp) {
            EXPECT_EQ(allRows(), before) << "the month stays as it was";
            continue;
        }
        // The made-up row takes the set's values for the month's own items: 6000 + 500 = 6500, so
        // 交通补贴 is left out and 李强's entered 7000 is gone.
        EXPECT_EQ(item(7, date, 1), 6000);
        EXPECT_EQ(item(7, date, 2), 500);
        EXPECT_EQ(item(7, date, 3), 6500);
    }

    // The window shows the month: the grid, the stored net pay and both totals agree.
    ASSERT_EQ(window->ItemCount, 3);
    // The month keeps its three items, so net pay is the third item column.
    const int netPay = window->FirstItemColumn + 2;
    EXPECT_EQ(window->LVSalaryTable->headerItem()->text(netPay), QStringLiteral("实发工资"));
    const auto shown = [&](const QString &number) {
        const auto rows = window->LVSalaryTable->findItems(number, Qt::MatchExactly);
        return rows.isEmpty() ? QString() : rows.first()->text(netPay);
    };
    const double stored =
        db().scalar(QStringLiteral("SELECT fTotal FROM stsySalaryDetail WHERE iEmplyID=7 AND sDate=:d"), {{"d", date}})
            .toDouble();
    EXPECT_EQ(stored, 6500);
    EXPECT_EQ(shown(QStringLiteral("A007")), QStringLiteral("6500.00"));
    // 19500 is three rows of 6500, which agrees with the stored total of the made-up row.
    EXPECT_EQ(shown(QStringLiteral("合计")), QStringLiteral("19500.00"));
    EXPECT_TRUE(window->Lbl_MySumSalshow->text().endsWith(QStringLiteral("实发工资：19500.00")))
        << window->Lbl_MySumSalshow->text().toStdString();
}

TEST_F(NewMonthDialogTest, RowsTheMonthHoldsAreReplacedOnlyAfterTheUserSaysSo)
{
    const QStringList others{QStringLiteral("孙一"), QStringLiteral("孙二"), QStringLiteral("孙三"),
                             QStringLiteral("孙四"), QStringLiteral("孙五")};
    // Five more employees with set 1 bring the department to seven holders.
    for (int i = 0; i < int(others.size()); ++i) {
        addEmployee(11 + i, QStringLiteral("A01%1").arg(i + 1), others[i], QStringLiteral("01"));
        db().execute(QStringLiteral("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (:e, 1, 0)"),
                     {{"e", 11 + i}});
    }
    payroll::NewMonthRequest request;
    request.DeptCode = QStringLiteral("01");
    request.TargetMonth = QStringLiteral("2024-04");
    request.SuitNos = {1};
    // Builds 2024-04 directly, so the dialog's run meets a month that already holds all seven
    // rows.
    payroll::createSalaryMonth(db(), request, {[this] { return dm().NextSerialNo(3); }, nullptr});
    // An edited value that a Yes must overwrite with the set's 100.
    db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem2=999 WHERE iEmplyID=1 AND sDate='2024-04'"));

    // No comes first, so the Yes case runs against the same untouched month.
    for (platform::DialogButton answer : {platform::No, platform::Yes}) {
        SCOPED_TRACE(int(answer));
        const QStringList before = allRows();
        TFrmNewSalary dialog(nullptr, false, QStringLiteral("总部"), QStringLiteral("01"));
        dialog.FormShow();
        // Yes goes to the confirmation, and answer goes to the replace question.
        dialogs.answer(platform::Yes).answer(answer);
        dialog.BitBtnOKClick();
        // Seven rows are counted, but only five names are listed before 等; No is the default
        // button.
        EXPECT_EQ(dialogs.last().text, QStringLiteral("2024-04已有 7 人的工资：李四、张三、孙一、孙二、孙三等。\n"
                                                      "继续将替换他们2024-04的工资，已录入的数值不再保留。\n是否替换？"));
        EXPECT_EQ(dialogs.last().defaultButton, platform::No);
        if (answer == platform::No) {
            EXPECT_EQ(allRows(), before);
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(item(1, QStringLiteral("2024-04"), 2), 100);
            EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 7);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

} // namespace
