// The statistics window while its server stops: 统计 run for another
// department finds the server gone and leaves the statistic shown, its rows,
// captions, title and print, whichever statistic of the kind was chosen;
// with the server back, 统计 shows the department chosen.
#include "core/datamodule/dm_hrms.h"
#include "support/lost_server.h"
#include "support/user_clicks.h"
#include "wages_reports/wagestats/wage_stat_catalog.h"
#include "wage_stats_window.h"
#include "../two_wage_departments.h"

#include <QToolButton>
#include <ostream>

using namespace testing_support;

namespace {

struct StatKindCase {
    const char *name;
    int kind;
    QString deptStat;
    // 部门 and the sum of 钱七's records (销售部) as the grid shows them.
    QString salesRow;
};

void PrintTo(const StatKindCase &c, std::ostream *out) { *out << c.name; }

const StatKindCase StatKinds[] = {
    {"PieceRate", 12, QStringLiteral("部门计件工资统计"), QStringLiteral("销售部|300.0000")},
    {"TimeWage", 13, QStringLiteral("部门计时工资统计"), QStringLiteral("销售部|2000.0000")},
};

class WageStatsServerLoss : public LostServerTest, public ::testing::WithParamInterface<StatKindCase> {
protected:
    void SetUp() override
    {
        if (!setUpAsAdmin())
            return;
        // 张三 of 生产部 and 钱七 of 销售部, each with piece-rate and time-wage
        // records in the period; 钱七 worked 80 hours.
        seedTwoWageDepartments(dm().ADOConnectionHrms);
        dm().ADOConnectionHrms.executeScript(QStringLiteral(
            "INSERT INTO stCountSalary (iCouSalaryID,iEmplyID,sDate,sWorkName,sWorkSort,sWorkProNo,sNo,iAmount,fSum) "
            "VALUES (1,11,'2026-11-20','车','机加','G1','N-1',10,100);"
            "INSERT INTO stCountSalary (iCouSalaryID,iEmplyID,sDate,sWorkName,sWorkSort,sWorkProNo,sNo,iAmount,fSum) "
            "VALUES (2,15,'2026-12-10','铣','铣工','G2','N-2',20,300);"
            "INSERT INTO sttimesalary (iTimeSalaryID,iEmplyID,sDate,sWorkType,sUnit,fPrice,fTime,fTimeSalary,sNo) "
            "VALUES (1,11,'2026-11-20','焊工','小时',20,40,800,'T-1');"
            "INSERT INTO sttimesalary (iTimeSalaryID,iEmplyID,sDate,sWorkType,sUnit,fPrice,fTime,fTimeSalary,sNo) "
            "VALUES (2,15,'2026-12-01','焊工','小时',25,80,2000,'T-2')"));
        window = wage_stats_window::open(GetParam().kind, QDate(2026, 11, 16), QDate(2026, 12, 16));
    }
    void TearDown() override { window.reset(); }

    // 统计 pressed as a user presses it.
    void pressRun() { pressAndRelease(window->Sbtn_DoStat, window->Sbtn_DoStat->rect().center()); }

    std::unique_ptr<TFmgenerstatsear> window;
};

TEST_P(WageStatsServerLoss, RunForAnotherDepartmentKeepsTheStatisticShownUntilItsReadSucceeds)
{
    const StatKindCase &kind = GetParam();
    wage_stats_window::pickDept(dialogs, *window, QStringLiteral("生产部"));
    wage_stats_window::choose(*window, kind.deptStat);
    pressRun();
    ASSERT_EQ(wage_stats_window::grid(*window).size(), 1);
    ASSERT_TRUE(wage_stats_window::grid(*window).front().startsWith(QStringLiteral("生产部|")));
    const QStringList before = wage_stats_window::shown(*window);

    wage_stats_window::pickDept(dialogs, *window, QStringLiteral("销售部"));
    ASSERT_TRUE(server->stop());
    for (const wage_stats::StatEntry &stat : wage_stats::statsOf(kind.kind)) {
        SCOPED_TRACE(stat.caption.toStdString());
        wage_stats_window::choose(*window, stat.caption);
        const size_t first = dialogs.seen().size();
        dialogs.answer(platform::Ok);
        pressRun();
        EXPECT_EQ(lostServerBoxesFrom(first).size(), 1);
        EXPECT_EQ(wage_stats_window::shown(*window), before);
    }
    ASSERT_TRUE(server->start());

    wage_stats_window::choose(*window, kind.deptStat);
    pressRun();
    EXPECT_EQ(wage_stats_window::grid(*window), QStringList({kind.salesRow}));
    const QString title = window->printReport().title.center;
    EXPECT_TRUE(title.startsWith(u'[' + window->StatTitle + kind.deptStat + QStringLiteral(":销售部从20261116至20261216]")))
        << title.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, WageStatsServerLoss, ::testing::ValuesIn(StatKinds),
                         [](const ::testing::TestParamInfo<StatKindCase> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
