#include "payroll/newmonth/frm_new_salary.h"
#include "payroll/newmonth/frm_salary_em.h"

#include "core/login/frm_login.h"
#include "core/modules/module_registry.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/payroll_windows.h"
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

class NewMonthDialogTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        for (auto [no, name, value, formula] : {std::tuple{10, "基本工资", 3000, ""}, std::tuple{11, "奖金", 100, ""},
                                                std::tuple{12, "实发工资", 0, ":g10@ +:g11@"}})
            addItem(no, 1, QString::fromUtf8(name), value, QString::fromUtf8(formula));
        for (int id : {1, 2})
            db().execute(QStringLiteral("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (:e, 1, 0)"),
                         {{"e", id}});
        platform::Clock::setFixed(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    }
    void TearDown() override
    {
        window.reset();
        TFrmSalaryManage::MakeNewSalaryDialog = {};
        platform::Clock::useSystemTime();
    }
    void addItem(int no, int suit, const QString &name, double value, const QString &formula)
    {
        db().execute(QStringLiteral("INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, fItemValue, "
                                    "iflag, sFormula, sFormulaText) VALUES (:i, :s, :n, :v, 1, :f, :t)"),
                     {{"i", no}, {"s", suit}, {"n", name}, {"v", value},
                      {"f", formula.isEmpty() ? QStringLiteral(":g%1@").arg(no) : formula},
                      {"t", formula.isEmpty() ? name : QStringLiteral("公式")}});
    }
    int counter3() { return db().scalar(QStringLiteral("SELECT iValue FROM sthrmsSerial WHERE iTypeId=3")).toInt(); }
    // The payroll window with the department selected and the right to create.
    void openWindow(const QString &dept)
    {
        CurrentGroup = QStringLiteral("财务");
        db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                    "(:g, '0201', 1, 0, 0)"),
                     {{"g", CurrentGroup}});
        window = std::make_unique<TFrmSalaryManage>();
        window->FormShow();
        RegisterPayrollWindows();
        const auto found = window->TViewMain->findItems(dept, Qt::MatchExactly | Qt::MatchRecursive);
        window->TViewMain->setCurrentItem(found.first());
    }

    std::unique_ptr<TFrmSalaryManage> window;
};

TEST_F(NewMonthDialogTest, OnShowPresetsTheMonthsFromTheClock)
{
    struct Case {
        QDate today;
        int reYear;
        QString reMonth;
    };
    for (const Case &c : QList<Case>{{QDate(2024, 4, 10), 2024, QStringLiteral("03")},
                                     {QDate(2025, 1, 5), 2024, QStringLiteral("03")},
                                     {QDate(2026, 2, 1), 2026, QStringLiteral("无")}}) {
        SCOPED_TRACE(c.today.toString().toStdString());
        platform::Clock::setFixed(QDateTime(c.today, QTime(9, 0)));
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
    dialogs.answer(platform::Yes);
    window->N_NewSalaryClick();
    EXPECT_EQ(maximum, 2);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(window->LabelDeptNo->text(), QStringLiteral("01"));
    EXPECT_EQ(window->SelectedMonthText(), QStringLiteral("2024-04"));
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 2);
    EXPECT_EQ(item(1, QStringLiteral("2024-04"), 3), 3100);
    EXPECT_EQ(window->CurSalaryDate, QStringLiteral("2024-04"));
}

TEST_F(NewMonthDialogTest, AUsersFirstNewMonthAfterLoginOffersThePickList)
{
    db().execute(QStringLiteral("DELETE FROM stIni"));
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &login = dynamic_cast<TfrmLogin &>(d);
        login.cbUser->setCurrentText(QStringLiteral("admin"));
        login.edtPWD->clear();
        login.btnOKClick();
    });
    ASSERT_TRUE(dm().Login());
    ASSERT_EQ(CurrentUser, QStringLiteral("admin"));

    openWindow(QStringLiteral("总部"));
    bool offered = false;
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
        auto &dialog = static_cast<TFrmNewSalary &>(d);
        dialog.FormShow();
        dialog.BitBtnOKClick();
    });
    dialogs.answer(platform::Yes);
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
        auto &list = dynamic_cast<TFrmSalaryEm &>(d);
        offered = true;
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
    db().execute(QStringLiteral("UPDATE stsySalaryItem SET sFormula='100/:g11@', fItemValue=0 WHERE iSalaryItemNo=12"));
    db().execute(QStringLiteral("UPDATE stsySalaryItem SET fItemValue=0 WHERE iSalaryItemNo=11"));
    const int before = counter3();
    const int rows = rowCount();
    TFrmNewSalary dialog(nullptr, false, QStringLiteral("总部"), QStringLiteral("01"));
    dialog.FormShow();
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
    dialog.BitBtnOKClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您真的要新建工资吗?"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("确定"));
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 0);
}

TEST_F(NewMonthDialogTest, TheCopyBoxCopiesThePresetEarlierMonth)
{
    TFrmNewSalary dialog(nullptr, false, QStringLiteral("总部"), QStringLiteral("01"));
    dialog.FormShow();
    dialog.ChBoxReDate->click();
    EXPECT_FALSE(dialog.PanelReDate->isHidden());
    EXPECT_TRUE(dialog.ChBoxReDate->text().isEmpty());
    dialogs.answer(platform::Yes);
    dialog.BitBtnOKClick();
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 2);
    EXPECT_EQ(item(2, QStringLiteral("2024-04"), 1), 2500.5);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.ChBoxReDate->click();
    EXPECT_TRUE(dialog.PanelReDate->isHidden());
    EXPECT_EQ(dialog.ChBoxReDate->text(), QStringLiteral("  以前月份的工资"));
}

TEST_F(NewMonthDialogTest, MakeUpAddsANewlyAssignedEmployeeUnderTheMonthsBatch)
{
    openWindow(QStringLiteral("总部"));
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
    const int batch = db().scalar(QStringLiteral("SELECT iBatchNo FROM stsySalaryDetail WHERE iEmplyID=1 AND "
                                                 "sDate='2024-04'")).toInt();
    addEmployee(6, QStringLiteral("A009"), QStringLiteral("孙八"), QStringLiteral("01"));
    db().execute(QStringLiteral("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (6, 1, 0)"));
    db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=1 WHERE iEmplyID=1 AND sDate='2024-04'"));
    runFromWindow(true, [](TFrmSalaryEm &list) {
        list.InvertTicks();
        list.LV_Show->findItems(QStringLiteral("孙八"), Qt::MatchExactly).first()->setCheckState(0, Qt::Checked);
        list.BtnOkClick();
    });
    EXPECT_EQ(rowCount(QStringLiteral("sDate='2024-04'")), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT iBatchNo FROM stsySalaryDetail WHERE iEmplyID=6")).toInt(), batch);
    EXPECT_EQ(item(6, QStringLiteral("2024-04"), 3), 3100);
    EXPECT_EQ(item(1, QStringLiteral("2024-04"), 1), 1); // not picked: kept
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM stsyTitle WHERE sSalaryDate='2024-04'")).toInt(), 3);
    EXPECT_EQ(window->SelectedMonthText(), QStringLiteral("2024-04"));
}

} // namespace
