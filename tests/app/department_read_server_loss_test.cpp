// Windows whose department tree cannot be read because the server stopped:
// the read's one box ends the action. No window opens empty, and none
// concludes that the company has no departments.
#include "core/datamodule/dm_hrms.h"
#include "core/pickers/fm_emp_select.h"
#include "core/pickers/frm_dept_select.h"
#include "employees/browser/frm_human.h"
#include "hr_records/insurance/fm_edit_ins_man_batch.h"
#include "hr_records/insurance/fm_ins_data_manage.h"
#include "hr_records/record_list/fm_my_form_modal_f.h"
#include "payroll/grades/fm_rank_salary.h"
#include "payroll/insurance/fm_ins_data_input_salary.h"
#include "platform/registry.h"
#include "platform/ui/guarded_slot.h"
#include "statistics_import/join_leave/fm_em_sat.h"
#include "statistics_import/statistics/frm_stat_human.h"
#include "statistics_import/statistics_import_windows.h"
#include "support/lost_server.h"
#include "wages_reports/chart/fm_salary_chart.h"
#include "wages_reports/ledger/fm_salary_sum_em_year.h"
#include "wages_reports/ledger/fm_sat_salary_item.h"
#include "wages_reports/piecework/frm_count_salary.h"
#include "wages_reports/timewage/frm_time_salary.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace testing_support;

namespace {

// A server-loss fixture signed in as an administrator. If setUpAsAdmin fails, it seeds nothing.
// Otherwise it inserts two departments, so a box claiming there are none would be wrong.
class DepartmentReadServerLoss : public LostServerTest {
protected:
    void SetUp() override
    {
        if (!setUpAsAdmin())
            return;
        dm().ADOConnectionHrms.executeScript(
            QStringLiteral("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '01', '总部');"
                           "INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (2, '0101', '财务部')"));
    }

    // Runs one action as a handler would and returns the texts of the boxes
    // it showed, each of which must name the lost server.
    QStringList boxesOf(const std::function<void()> &action)
    {
        // Counting the dialogs seen beforehand means only the boxes this action shows are
        // returned.
        const size_t before = dialogs.seen().size();
        RunGuarded(action);
        return lostServerBoxesFrom(before);
    }

    // Looks through every top-level widget, so a statistics window is caught even when it is not
    // held by the FrmStatHuman or FmEmSat pointers.
    static bool statisticsWindowOpen()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmStatHuman *>(w) || qobject_cast<TFmEmSat *>(w))
                return true;
        return false;
    }
};

const QString ReadFailed = QStringLiteral("打开数据库出现错误！");

TEST_F(DepartmentReadServerLoss, StatisticsFromTheBrowserAndTheRecordListShowOneBoxAndOpenNothing)
{
    RegisterStatisticsImportWindows();
    auto browser = std::make_unique<TFrmHuman>();
    browser->FormShow();
    platform::Registry::setValue(QStringLiteral("pvfListstyle"), QStringLiteral("1"));
    auto rewards = std::make_unique<TFmMyFormModal_f>();
    rewards->RecKind = 5;
    rewards->show();
    // The server stops only after both windows have opened, so their own opening reads succeed and
    // only the statistics actions meet the lost server.
    ASSERT_TRUE(server->stop());

    auto *statButton = browser->findChild<QToolButton *>(QStringLiteral("tbStat"));
    ASSERT_NE(statButton, nullptr);
    // The join/leave action is found by its menu text. If several actions match, the last one is
    // kept.
    QAction *joinLeave = nullptr;
    for (QAction *a : statButton->menu()->actions())
        if (a->text() == QStringLiteral("增员减员统计"))
            joinLeave = a;
    ASSERT_NE(joinLeave, nullptr);

    struct Case {
        const char *action;
        std::function<void()> run;
    };
    const QList<Case> cases = {
        {"人员档案管理 → 统计", [&] { statButton->click(); }},
        {"奖惩管理 → 统计", [&] { rewards->TBtn_Stat->click(); }},
        {"人员档案管理 → 统计 → 增员减员统计", [&] { joinLeave->trigger(); }},
    };
    // Each case queues one Ok for its one expected box. It then checks that exactly ReadFailed was
    // shown and that no statistics window exists, neither through the pointers nor among the
    // top-level widgets.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        dialogs.answer(platform::Ok);
        const size_t before = dialogs.seen().size();
        c.run();
        EXPECT_EQ(lostServerBoxesFrom(before), QStringList{ReadFailed});
        EXPECT_TRUE(FrmStatHuman.isNull());
        EXPECT_TRUE(FmEmSat.isNull());
        EXPECT_FALSE(statisticsWindowOpen());
    }
}

// The first box ends the opening: no box says that there are no
// departments, and nothing more is read. (The piece-rate and time-rate
// windows and the grade window read a setting of their own before the tree,
// whose box is then the one.)
TEST_F(DepartmentReadServerLoss, AWindowOpenedOnAStoppedServerSaysNoMoreThanItsBox)
{
    // The server is down before any window is built, so the first read of every window fails.
    ASSERT_TRUE(server->stop());
    const QString settingFailed = QStringLiteral("访问数据库出现错误！");
    struct Case {
        const char *window;
        std::function<void()> open;
        QStringList boxes;
    };
    // Some windows are only constructed, others are shown with FormShow. Each one is a local or
    // temporary that is destroyed before the next case runs.
    const QList<Case> cases = {
        {"FmSatSalaryItem", [] { TFmSatSalaryItem window; }, {ReadFailed}},
        {"FmSalarySumEmYear", [] { TFmSalarySumEmYear window; }, {ReadFailed}},
        {"FmSalaryChart", [] { TFmSalaryChart().FormShow(); }, {ReadFailed}},
        {"FrmTimeSalary", [] { TFrmTimeSalary().FormShow(); }, {settingFailed}},
        {"FrmCountSalary", [] { TFrmCountSalary().FormShow(); }, {settingFailed}},
        {"FmInsDataInputSalary", [] { TFmInsDataInputSalary().FormShow(); }, {ReadFailed}},
        {"FmRankSalary", [] { TFmRankSalary().FormShow(); }, {settingFailed}},
        {"FmInsDataManage", [] { TFmInsDataManage().FormShow(); }, {ReadFailed}},
        {"FmEditInsManBatch", [] { TFmEditInsManBatch window; }, {ReadFailed}},
        {"FmEmpSelect", [] { TFmEmpSelect().FormShow(); }, {ReadFailed}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        // One Ok is queued for each expected box, so every box the window shows gets an answer.
        for (qsizetype i = 0; i < c.boxes.size(); ++i)
            dialogs.answer(platform::Ok);
        EXPECT_EQ(boxesOf(c.open), c.boxes);
    }
}

TEST_F(DepartmentReadServerLoss, TheDepartmentPickerIsNotShownAfterItsBox)
{
    ASSERT_TRUE(server->stop());
    dialogs.answer(platform::Ok);
    bool picked = false;
    // Pick is expected to report nothing picked after the single read box.
    EXPECT_EQ(boxesOf([&] { picked = TFrmDeptSelect().Pick(); }), QStringList{ReadFailed});
    EXPECT_FALSE(picked);
    // Exactly one beep is expected from this one action.
    EXPECT_EQ(dialogs.beeps, 1);
    // No modal dialog was seen, so the picker itself was never shown after its box.
    for (const SeenDialog &seen : dialogs.seen())
        EXPECT_NE(seen.kind, SeenDialog::Modal);
}

} // namespace
