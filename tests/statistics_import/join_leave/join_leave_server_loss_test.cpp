// The join and leave statistics while the server stops: a department click
// whose read failed leaves the department whose chart, table and list are
// shown to the saved picture, the prints, the export and the refresh.
#include "core/datamodule/dm_hrms.h"
#include "join_leave_outputs.h"
#include "platform/clock.h"
#include "statistics_import/join_leave/fm_em_sat.h"
#include "support/lost_server.h"
#include "support/user_clicks.h"

#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

class JoinLeaveServerLoss : public LostServerTest {
protected:
    void SetUp() override
    {
        LostServerTest::SetUp();
        if (IsSkipped())
            return;
        platform::Clock::setFixed(QDateTime(QDate(2026, 1, 15), QTime(9, 30)));
        CurrentUser = QStringLiteral("admin");
        dm().ADOConnectionHrms.executeScript(QStringLiteral(
            "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '0001', '销售部');"
            "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (2, '0002', '生产部');"
            "INSERT INTO sthrEmployee (iEmplyID, sName, sDeptNo, sDept, sSex, iflag, sInTime) VALUES"
            " (1, '甲', '0001', '销售部', '男', 2, '2026-01-05'), (2, '乙', '0001', '销售部', '女', 2, '2026-01-05'),"
            " (3, '丙', '0002', '生产部', '男', 2, '2026-01-09')"));
    }
    void TearDown() override
    {
        window.reset();
        platform::Clock::useSystemTime();
        LostServerTest::TearDown();
    }

    std::unique_ptr<TFmEmSat> window;
};

// 销售部 counted on the chart page and listed on the detail page, a click on
// 生产部 finds the server gone: the box, and the window goes on as it was.
TEST_F(JoinLeaveServerLoss, AFailedDepartmentClickLeavesTheShownDepartmentToThePicturesPrintsAndRefresh)
{
    window = std::make_unique<TFmEmSat>();
    window->show();
    ASSERT_TRUE(clickItemNamed(window->TV_Left, QStringLiteral("销售部")));
    window->PC_Main->setCurrentIndex(TFmEmSat::ListPage);
    window->PC_Main->setCurrentIndex(0);
    const QStringList shown = joinLeaveShown(*window);
    ASSERT_EQ(shown.at(0), QStringLiteral("销售部(所有在离职类别)2026年01月 至 2026年02月增员 共计:2 人"));
    ASSERT_EQ(shown.at(2), QStringLiteral("甲|2026-01-05,乙|2026-01-05"));
    const QStringList made = joinLeaveOutputs(*window, dialogs, env.folder());
    ASSERT_EQ(made.mid(0, 2), (QStringList{"是否另存 【销售部(所有在离职类别)2026年01月 至 2026年02月增员】,保存？",
                                           "销售部(所有在离职类别)2026年01月 至 2026年02月增员.bmp"}));
    ASSERT_TRUE(made.contains(QStringLiteral("销售部(所有在离职类别)2026年01月 至 2026年02月 [增员]列表")));

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    ASSERT_TRUE(clickItemNamed(window->TV_Left, QStringLiteral("生产部")));
    EXPECT_EQ(lostServerBoxesFrom(before), QStringList{"打开数据库出现错误！"});
    ASSERT_TRUE(server->start());

    EXPECT_EQ(window->TV_Left->currentItem()->text(0), QStringLiteral("销售部"));
    EXPECT_EQ(joinLeaveShown(*window), shown);
    EXPECT_EQ(joinLeaveOutputs(*window, dialogs, env.folder()), made);
    window->tbRefresh->click();
    EXPECT_EQ(joinLeaveShown(*window), shown);
    EXPECT_EQ(joinLeaveOutputs(*window, dialogs, env.folder()), made);
    // The department marked is the one counted when the status class turns.
    window->CbB_HumSort->setCurrentIndex(1);
    EXPECT_EQ(joinLeaveShown(*window).at(0), QStringLiteral("销售部(在职人员)2026年01月 至 2026年02月增员 共计:2 人"));
}

} // namespace
