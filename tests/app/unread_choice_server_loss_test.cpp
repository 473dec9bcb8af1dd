// A choice the user made in one window that nothing has read yet (a year a
// later 刷新 reads) is the user's: an action of another window that finds
// the server gone leaves it, whether a click or the return to a window that
// reads as it is activated.
#include "core/datamodule/dm_hrms.h"
#include "core/users/fm_account.h"
#include "employees/departments/fm_dept_manage.h"
#include "support/going_on.h"
#include "support/lost_server.h"
#include "support/user_clicks.h"
#include "wages_reports/deptyear/fm_stat_dept_salary.h"

#include <QApplication>
#include <QSpinBox>
#include <QTreeWidget>
#include <memory>

using namespace testing_support;

namespace {

class UnreadChoiceServerLoss : public LostServerTest {
protected:
    void SetUp() override
    {
        if (!setUpAsAdmin())
            return;
        dm().ADOConnectionHrms.executeScript(
            QStringLiteral("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '01', '总部');"
                           "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (2, '0101', '财务部')"));
    }
};

TEST_F(UnreadChoiceServerLoss, AYearChosenInTheYearReportStaysWhenAnotherWindowLosesTheServer)
{
    auto report = std::make_unique<TFmStatDeptSalary>();
    report->show();
    auto departments = std::make_unique<TFmDeptManage>();
    departments->show();
    auto accounts = std::make_unique<TFmAccount>();
    accounts->show();
    settle();
    const int year = report->SpinEditYear->value();
    pressKey(report->SpinEditYear, Qt::Key_Down);
    ASSERT_EQ(report->SpinEditYear->value(), year - 1);

    ASSERT_TRUE(server->stop());
    size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    ASSERT_TRUE(clickItemNamed(departments->TV_left, QStringLiteral("财务部")));
    EXPECT_EQ(lostServerBoxesFrom(before).size(), 1);
    EXPECT_EQ(report->SpinEditYear->value(), year - 1);

    // Back to the accounts, which read again as they are activated.
    before = dialogs.seen().size();
    dialogs.answer(platform::Ok);
    report->activateWindow();
    QApplication::processEvents();
    accounts->activateWindow();
    QApplication::processEvents();
    settle();
    EXPECT_EQ(lostServerBoxesFrom(before).size(), 1);
    EXPECT_EQ(report->SpinEditYear->value(), year - 1);
    ASSERT_TRUE(server->start());
}

} // namespace
