// The headcount statistics while the server stops: counting a department
// says that the server was lost, and a click whose count failed leaves the
// department whose chart is shown to the pictures, the prints and the
// refresh.
#include "core/datamodule/dm_hrms.h"
#include "stat_human_outputs.h"
#include "statistics_import/statistics/frm_stat_human.h"
#include "support/going_on.h"
#include "support/lost_server.h"
#include "support/user_clicks.h"

#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

using StatHumanServerLoss = LostServerTest;

// One department and one employee are stored, and the server stops only after the window is shown,
// so only the click's count can fail.
TEST_F(StatHumanServerLoss, CountingADepartmentNamesTheLostServer)
{
    dm().ADOConnectionHrms.executeScript(
        QStringLiteral("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '0001', '总部');"
                       "INSERT INTO sthrEmployee (iEmplyID, sName, sDeptNo, sSex, iflag) "
                       "VALUES (1, '甲', '0001', '男', 2)"));
    auto window = std::make_unique<TFrmStatHuman>();
    window->SetStatMode(1);
    window->FormShow();
    ASSERT_EQ(window->TV_left->topLevelItemCount(), 1);

    // Stopping the server here means the window's opening read has already succeeded.
    ASSERT_TRUE(server->stop());
    // Dialogs seen before the stop are skipped when checking, and the queued Ok answers the error
    // box.
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    window->TV_left->setCurrentItem(window->TV_left->topLevelItem(0));
    // The click counts the department, which fails; the box reports the error, and the tree keeps
    // its one department.
    window->TV_leftClick();
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"打开数据库出现错误！"});
    EXPECT_EQ(window->TV_left->topLevelItemCount(), 1);
}

// 销售部 counted, a click on 生产部 finds the server gone: the box, and the
// window goes on as it was.
TEST_F(StatHumanServerLoss, AFailedDepartmentClickLeavesTheShownDepartmentToThePicturesThePrintsAndTheRefresh)
{
    // 销售部 has two people and 生产部 one, so a chart of 生产部 would differ from the one shown.
    dm().ADOConnectionHrms.executeScript(QStringLiteral(
        "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '01', '销售部');"
        "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (2, '02', '生产部');"
        "INSERT INTO sthrEmployee (iEmplyID, sName, sDeptNo, sDept, sSex, iflag) VALUES (1, '甲', '01', '销售部', '男', 2);"
        "INSERT INTO sthrEmployee (iEmplyID, sName, sDeptNo, sDept, sSex, iflag) VALUES (2, '乙', '01', '销售部', '女', 3);"
        "INSERT INTO sthrEmployee (iEmplyID, sName, sDeptNo, sDept, sSex, iflag) VALUES (3, '丙', '02', '生产部', '男', 2)"));
    CurrentUser = QStringLiteral("admin");
    auto window = std::make_unique<TFrmStatHuman>();
    window->SetStatMode(1);
    window->show();
    ASSERT_TRUE(clickItemNamed(window->TV_left, QStringLiteral("销售部")));
    // The counts and outputs of 销售部 are taken while the server runs, to compare with those after
    // the failed click.
    const QStringList counts = shownCounts(*window);
    ASSERT_EQ(counts.at(0), QStringLiteral("销售部(所有在离职类别)部门结构图 共计:2 人"));
    const QStringList made = statOutputs(*window, dialogs, env.folder());
    ASSERT_EQ(made.mid(0, 3), (QStringList{"是否另存 【销售部】部门图 ,保存？", "销售部(所有在离职类别)部门统计图.bmp",
                                           "是否打印 【销售部】人员结构图 ,打印？"}));
    ASSERT_EQ(made.value(3), QStringLiteral("销售部(所有在离职类别)部门结构统计表"));

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    // The click on 生产部 meets the stopped server and shows the box.
    ASSERT_TRUE(clickItemNamed(window->TV_left, QStringLiteral("生产部")));
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"打开数据库出现错误！"});
    // Restarting the server lets the outputs and the refresh below reach the database.
    ASSERT_TRUE(server->start());

    // The current item is back on 销售部, so the pictures, prints and refresh still name and count
    // it.
    EXPECT_EQ(window->TV_left->currentItem()->text(0), QStringLiteral("销售部"));
    EXPECT_EQ(shownCounts(*window), counts);
    EXPECT_EQ(statOutputs(*window, dialogs, env.folder()), made);
    // The refresh counts 销售部 again, two people, not 生产部.
    window->TBtn_rush->click();
    EXPECT_EQ(shownCounts(*window), counts);
}

} // namespace
