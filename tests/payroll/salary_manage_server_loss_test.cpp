// The payroll window while its server stops: refreshing says that the
// server was lost and the department tree keeps its rows; a department, year
// or month chosen whose reads fail goes back to the one whose rows are shown.
#include "core/datamodule/dm_hrms.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/options/frm_set_salary.h"
#include "platform/ui/guarded_slot.h"
#include "core/text_print_preview.h"
#include "platform/registry.h"
#include "salary_report_double.h"
#include "support/lost_server.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QStatusBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

using SalaryManageServerLoss = LostServerTest;

QStringList treeTexts(QTreeWidget *tree)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        out << (*it)->text(0);
    return out;
}

QTreeWidgetItem *treeNode(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// What the window shows and has chosen for it, as one text a line.
QStringList shownAndChosen(const TFrmSalaryManage &window)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(window.LVSalaryTable); *it; ++it) {
        QStringList cells;
        for (int c = 0; c < window.LVSalaryTable->columnCount(); ++c)
            cells << (*it)->text(c);
        out << cells.join(u'|');
    }
    const QTreeWidgetItem *dept = window.TViewMain->currentItem();
    out << QStringLiteral("部门 ") + (dept ? dept->text(0) : QString()) + u' ' + window.LabelDept->text() + u' '
               + window.LabelDeptNo->text();
    out << QStringLiteral("年月 ") + window.SpinEditYear->text() + u'-' + window.CoBoxMonth->currentText() + u' '
               + window.SelectedMonthText() + u' ' + window.CbBoxSuitList->currentText();
    for (const QToolButton *command : {window.TBtn_EditSalary, window.TBtn_Inport, window.TBtn_SalaryBillPrint,
                                       window.TBtn_SalaryExport, window.SBtnViewSalary})
        out << command->objectName() + (command->isEnabled() ? QStringLiteral(" 可用") : QStringLiteral(" 不可用"));
    return out;
}

void clickDepartment(TFrmSalaryManage &window, const QString &text)
{
    QTreeWidgetItem *node = treeNode(window.TViewMain, text);
    ASSERT_NE(node, nullptr) << text.toStdString();
    window.TViewMain->setCurrentItem(node);
    Q_EMIT window.TViewMain->itemClicked(node, 0);
}

TEST_F(SalaryManageServerLoss, ARefreshNamesTheLostServerAndTheTreeKeepsItsRows)
{
    dm().ADOConnectionHrms.executeScript(
        QStringLiteral("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '总部');"
                       "INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('0101', '财务部')"));
    auto window = std::make_unique<TFrmSalaryManage>();
    window->FormShow();
    ASSERT_EQ(treeTexts(window->TViewMain), (QStringList{"总部", "财务部"}));

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    window->TBtn_RefreshClick();
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"打开数据库出现错误！"});
    EXPECT_EQ(treeTexts(window->TViewMain), (QStringList{"总部", "财务部"}));

    ASSERT_TRUE(server->start());
    window->TBtn_RefreshClick();
    EXPECT_EQ(treeTexts(window->TViewMain), (QStringList{"总部", "财务部"}));
}

// 销售部 with 王五 and 生产部 with 赵六, whose set 工资 has the months
// 2026-11, 2026-12 and 2027-01 (net pay 1100, 1200 and 100 + the employee's id).
QString twoDepartmentsThreeMonths()
{
    QString script = QStringLiteral(
        "DELETE FROM tUserPower;"
        "INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES ('系统管理员', '0201', 1, 1, 1);"
        "INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '销售部');"
        "INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('02', '生产部');"
        "INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, iflag)"
        " VALUES (5, 'X005', '王五', '01', '销售部', '男', 2);"
        "INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sName, sDeptNo, sDept, sSex, iflag)"
        " VALUES (6, 'X006', '赵六', '02', '生产部', '女', 2);"
        "INSERT INTO stsysuit (iSuitNo, sSuitName, iflag) VALUES (1, '工资', 1);");
    const QList<QPair<QString, int>> months = {{"2026-11", 1100}, {"2026-12", 1200}, {"2027-01", 100}};
    for (const auto &[month, pay] : months) {
        script += QStringLiteral("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula,"
                                 " iSalaryItemNo) VALUES (1, 1, '%1', '实发工资', ':g10@', 10);")
                      .arg(month);
        for (const int employee : {5, 6})
            script += QStringLiteral("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal, fItem1)"
                                     " VALUES (%1, '%2', 1, 1, %3, %3);")
                          .arg(employee)
                          .arg(month)
                          .arg(pay + employee);
    }
    script.chop(1);
    return script;
}

// The window on 销售部's months of 2026, the 12th month read (王五 listed).
std::unique_ptr<TFrmSalaryManage> salesDecemberShown(platform::Database &db)
{
    db.executeScript(twoDepartmentsThreeMonths());
    auto window = std::make_unique<TFrmSalaryManage>();
    window->FormShow();
    window->SpinEditYear->setValue(2026);
    clickDepartment(*window, QStringLiteral("销售部"));
    window->SBtnViewSalary->click();
    return window;
}

// The window shows 销售部's 2026-12.
TEST_F(SalaryManageServerLoss, AChoiceWhoseReadsFailGoesBackToTheMonthShownAndDeleteAsksAboutIt)
{
    auto window = salesDecemberShown(dm().ADOConnectionHrms);
    const QStringList shown = shownAndChosen(*window);
    ASSERT_TRUE(shown.first().contains(QStringLiteral("王五"))) << qPrintable(shown.join(u'\n'));
    ASSERT_TRUE(shown.contains(QStringLiteral("年月 2026-12 2026-12 工资")));
    ASSERT_TRUE(shown.contains(QStringLiteral("TBtn_Inport 可用")));

    const struct {
        const char *choice;
        std::function<void()> make;
    } choices[] = {
        {"年份 2027", [&] { window->SpinEditYear->setValue(2027); }},
        {"部门 生产部", [&] { clickDepartment(*window, QStringLiteral("生产部")); }},
        {"月份 11",
         [&] {
             window->CoBoxMonth->setCurrentIndex(0);
             Q_EMIT window->CoBoxMonth->activated(0);
         }},
    };
    for (const auto &c : choices) {
        SCOPED_TRACE(c.choice);
        ASSERT_TRUE(server->stop());
        const size_t before = dialogs.seen().size();
        dialogs.answer(platform::Ok);
        c.make();
        EXPECT_EQ(lostServerBoxesFrom(before).size(), 1);
        EXPECT_EQ(shownAndChosen(*window), shown);
        ASSERT_TRUE(server->start());
    }

    // With the server back the rows shown are the ones 删除 asks about.
    window->LVSalaryTable->setCurrentItem(window->LVSalaryTable->topLevelItem(0));
    dialogs.answer(platform::Cancel);
    const size_t before = dialogs.seen().size();
    window->N_DeleteClick();
    ASSERT_EQ(dialogs.seen().size(), before + 1);
    EXPECT_EQ(dialogs.seen().back().text, QStringLiteral("确认删除员工[王五2026年12月]工资记录？请确定"));
    window->SpinEditYear->setValue(2027);
    EXPECT_EQ(window->CoBoxMonth->currentText(), QStringLiteral("01"));
}

// 销售部's 2026-11 listed, the month turned to 12 without a read, then 查看工资
// and a department chosen while the server is gone: the list, its sums and
// what the commands name stay November's; with the server back, 删除 asks
// about and takes the November row and the total follows.
TEST_F(SalaryManageServerLoss, AfterReadsThatLostTheServerTheCommandsActOnTheMonthListed)
{
    dm().ADOConnectionHrms.executeScript(twoDepartmentsThreeMonths());
    std::vector<PrintCall> calls;
    std::vector<QPointer<PrintDouble>> forms;
    RegisterSalaryReportForm([&]() -> SalaryReportForm * {
        forms.push_back(new PrintDouble(calls));
        return forms.back();
    });
    const auto release = qScopeGuard([&] {
        RegisterSalaryReportForm({});
        for (const QPointer<PrintDouble> &form : forms)
            delete form.data();
        delete FmLVDatePrint;
    });
    auto window = std::make_unique<TFrmSalaryManage>();
    FrmSalaryManage = window.get();
    window->FormShow();
    window->SpinEditYear->setValue(2026);
    clickDepartment(*window, QStringLiteral("销售部"));
    const auto turnMonth = [&](int index) {
        window->CoBoxMonth->setCurrentIndex(index);
        Q_EMIT window->CoBoxMonth->activated(index);
    };
    turnMonth(0);
    window->SBtnViewSalary->click();
    const QStringList november = shownAndChosen(*window);
    ASSERT_TRUE(november.first().startsWith(QStringLiteral("X005|王五|"))) << qPrintable(november.join(u'\n'));
    ASSERT_TRUE(november.first().endsWith(QStringLiteral("|1105.00"))) << qPrintable(november.join(u'\n'));
    const QString sums = window->Lbl_MySumSalshow->text();
    ASSERT_EQ(sums, QStringLiteral("部门所有帐套合计：\n实发工资：1105.00"));

    turnMonth(1); // 12, its sets read, no rows
    ASSERT_EQ(window->SelectedMonthText(), QStringLiteral("2026-12"));
    const struct {
        const char *step;
        std::function<void()> make;
    } steps[] = {
        {"查看工资", [&] { window->SBtnViewSalary->click(); }},
        {"部门 生产部", [&] { clickDepartment(*window, QStringLiteral("生产部")); }},
        {"月份 11", [&] { turnMonth(0); }},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.step);
        ASSERT_TRUE(server->stop());
        const size_t before = dialogs.seen().size();
        dialogs.answer(platform::Ok);
        s.make();
        EXPECT_EQ(lostServerBoxesFrom(before).size(), 1);
        EXPECT_EQ(shownAndChosen(*window).mid(0, 2), november.mid(0, 2)); // the rows and the total
        EXPECT_EQ(window->Lbl_MySumSalshow->text(), sums);
        EXPECT_FALSE(window->Pnl_LeftSalinfo->isHidden());
        EXPECT_EQ(window->ListedMonth()->date(), QStringLiteral("2026-11"));
        ASSERT_TRUE(server->start());
    }
    ASSERT_EQ(window->SelectedMonthText(), QStringLiteral("2026-12"));

    // What the commands print and export is November's.
    window->MMN_PrintSalarySheetClick();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.back().month.month, QStringLiteral("2026-11"));
    EXPECT_EQ(calls.back().month.deptName, QStringLiteral("销售部"));
    dialogs.answerFile(QString());
    window->MMN_ExportSalarySheetClick();
    EXPECT_EQ(dialogs.last().text.section(u'/', -1), QStringLiteral("销售部2026-11工资单"));
    platform::Registry::setValue(QStringLiteral("SysSalaryPrint"), QStringLiteral("0"));
    window->MMN_PrintSalarySheetTextClick();
    EXPECT_EQ(FmLVDatePrint->REM_Date->toPlainText().section(u'\n', 0, 0).trimmed(),
              QStringLiteral("销售部2026年11月工资(套帐) 工资  共计1 条记录"));

    // 删除 asks about November's row, takes it, and the list and its total
    // are what is stored.
    window->LVSalaryTable->setCurrentItem(window->LVSalaryTable->topLevelItem(0));
    dialogs.answer(platform::Ok);
    window->TBtn_Delete->click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("确认删除员工[王五2026年11月]工资记录？请确定"));
    platform::Database &db = dm().ADOConnectionHrms;
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM stsySalaryDetail WHERE iEmplyID=5 AND sDate='2026-11'"))
                  .toInt(),
              0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM stsySalaryDetail WHERE iEmplyID=5 AND sDate='2026-12'"))
                  .toInt(),
              1);
    const QString total = shownAndChosen(*window).first();
    EXPECT_TRUE(total.startsWith(QStringLiteral("合计|")) && total.endsWith(QStringLiteral("|0.00"))) << qPrintable(total);
    EXPECT_EQ(window->SB_mainPanel1->text(), QStringLiteral("0 人"));
    EXPECT_EQ(window->Lbl_MySumSalshow->text(), QStringLiteral("部门所有帐套合计：\n实发工资：0.00"));
}

// 工资设置 opened on its print page (kept on this computer): the list page,
// whose options the server keeps, is not shown when they cannot be read, so
// that no option appears unticked that was never read, nor is saved so.
TEST_F(SalaryManageServerLoss, APageOfSettingsThatCannotBeReadIsNotShown)
{
    TFrmSetSalary window;
    window.applyArgs({{QStringLiteral("PC_Main.ActivePageIndex"), TFrmSetSalary::PrintPage}});
    window.show();
    ASSERT_EQ(window.PC_Main->currentIndex(), TFrmSetSalary::PrintPage);

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    RunGuarded([&] { window.PC_Main->setCurrentIndex(TFrmSetSalary::ListPage); });
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"访问数据库出现错误！"});
    EXPECT_EQ(window.PC_Main->currentIndex(), TFrmSetSalary::PrintPage);

    ASSERT_TRUE(server->start());
    window.PC_Main->setCurrentIndex(TFrmSetSalary::ListPage);
    EXPECT_EQ(window.PC_Main->currentIndex(), TFrmSetSalary::ListPage);
    EXPECT_EQ(dialogs.seen().size(), before + 1);
}

} // namespace

namespace {

// A row deleted, and the server lost by the sums read after it: the sums
// that could not be read are not shown, but their panel keeps its place
// above the tree, as when a department is chosen, so the tree does not move.
TEST_F(SalaryManageServerLoss, SumsLostAfterADeleteLeaveTheirPanelInPlace)
{
    auto window = salesDecemberShown(dm().ADOConnectionHrms);
    ASSERT_TRUE(shownAndChosen(*window).first().contains(QStringLiteral("王五")));
    ASSERT_FALSE(window->Lbl_MySumSalshow->text().isEmpty());

    // The delete touches the salary rows only; the sums join the employees,
    // whose read now ends the connection as a server going away does.
    dm().ADOConnectionHrms.executeScript(QStringLiteral(
        "ALTER TABLE sthrEmployee RENAME TO sthrEmployeeKept;"
        "CREATE VIEW sthrEmployee AS SELECT * FROM sthrEmployeeKept WHERE pg_terminate_backend(pg_backend_pid())"));
    window->LVSalaryTable->setCurrentItem(window->LVSalaryTable->topLevelItem(0));
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok).answer(platform::Ok);
    window->TBtn_Delete->click();
    ASSERT_GE(dialogs.seen().size(), before + 1);
    EXPECT_EQ(dialogs.seen().at(before).text, QStringLiteral("确认删除员工[王五2026年12月]工资记录？请确定"));
    EXPECT_EQ(lostServerBoxesFrom(before + 1).size(), 1);
    EXPECT_EQ(window->SB_mainPanel1->text(), QStringLiteral("0 人"));
    EXPECT_FALSE(window->Pnl_LeftSalinfo->isHidden());
    EXPECT_TRUE(window->Lbl_MySumSalshow->text().isEmpty());
}

} // namespace
