// The time-wage windows while their server stops: deleting and refreshing
// say that the server was lost, and the lists keep their rows; a card closed
// without saving reads nothing.
#include "core/datamodule/dm_hrms.h"
#include "support/lost_server.h"
#include "wages_reports/timewage/frm_time_salary.h"
#include "wages_reports/timewage/frm_time_salary_type.h"

#include <QPushButton>
#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

using WorkTypesServerLoss = LostServerTest;

TEST_F(WorkTypesServerLoss, DeletingAndRefreshingNameTheLostServerAndTheListStays)
{
    dm().ADOConnectionHrms.executeScript(
        QStringLiteral("INSERT INTO stTimeWorkType (iD, sWorkType, sUnit, fPrice) VALUES (1, '电焊工', '天', 180);"
                       "INSERT INTO stTimeWorkType (iD, sWorkType, sUnit, fPrice) VALUES (2, '搬运工', '小时', 8)"));
    auto list = std::make_unique<TFrmTimeSalaryType>();
    list->show();
    ASSERT_EQ(list->LV_Main->topLevelItemCount(), 2);

    ASSERT_TRUE(server->stop());
    dialogs.answer(platform::Ok).answer(platform::Ok);
    list->LV_Main->topLevelItem(0)->setSelected(true);
    list->BBtn_Delet->click(); // its box ends it: the list is not read again
    list->BBtn_Rush->click();
    EXPECT_EQ(lostServerBoxesFrom(0), (QStringList{"访问数据库出现错误！", "打开数据库出现错误！"}));
    EXPECT_EQ(dialogs.beeps, 2);
    EXPECT_EQ(list->LV_Main->topLevelItemCount(), 2);
}

TEST_F(WorkTypesServerLoss, ACardClosedWithoutSavingSaysNothing)
{
    dm().ADOConnectionHrms.executeScript(QStringLiteral("INSERT INTO sthrDept (sDeptNo, sDept) VALUES ('01', '总部')"));
    auto window = std::make_unique<TFrmTimeSalary>();
    window->show();
    ASSERT_GT(window->TV_Left->topLevelItemCount(), 0);
    window->TV_LeftClick(window->TV_Left->topLevelItem(0));

    ASSERT_TRUE(server->stop());
    const size_t before = dialogs.seen().size();
    dialogs.answerModal(QDialog::Rejected);
    window->NewClick();
    EXPECT_EQ(dialogs.seen().size(), before + 1); // the card, and no box after it
    EXPECT_EQ(dialogs.last().kind, SeenDialog::Modal);
    ASSERT_TRUE(server->start());
}

} // namespace
