// The work type list while its server stops: deleting and refreshing say
// that the server was lost, and the list keeps its rows.
#include "core/datamodule/dm_hrms.h"
#include "support/lost_server.h"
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

} // namespace
