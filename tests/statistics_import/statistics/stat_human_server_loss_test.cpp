// The headcount statistics while the server stops: counting a department
// says that the server was lost.
#include "core/datamodule/dm_hrms.h"
#include "statistics_import/statistics/frm_stat_human.h"
#include "support/lost_server.h"

#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

using StatHumanServerLoss = LostServerTest;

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

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    window->TV_left->setCurrentItem(window->TV_left->topLevelItem(0));
    window->TV_leftClick();
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"打开数据库出现错误！"});
    EXPECT_EQ(window->TV_left->topLevelItemCount(), 1);
}

} // namespace
