// The payroll window while its server stops: refreshing says that the
// server was lost and the department tree keeps its rows.
#include "core/datamodule/dm_hrms.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/options/frm_set_salary.h"
#include "platform/ui/guarded_slot.h"
#include "support/lost_server.h"

#include <QTabWidget>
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
