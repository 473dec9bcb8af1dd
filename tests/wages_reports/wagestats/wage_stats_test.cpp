/*
 * Tests for the wage statistics catalog and the statistics window. The first test calls the
 * catalog functions directly and checks the columns, masked fields, entries, titles and print
 * title of every statistic code. The fixture seeds three departments, three employees and
 * piece-rate and time-wage records. Each TEST_F then opens the window for kind 12 (piece-rate) or
 * 13 (time-wage) over March 2026, picks a department and runs a statistic. It compares the grid as
 * rows whose cells are joined by "|". Failed reads are caused by renaming the wage table, which is
 * renamed back before the test ends.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/layouts/widgets/grid_print_page.h"
#include "core/modules/module_registry.h"
#include "core/pickers/frm_dept_select.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/report/grid_report.h"
#include "support/data_module_fixture.h"
#include "wages_reports/wages_reports_windows.h"
#include "wages_reports/wagestats/fm_generstatsear.h"
#include "wages_reports/wagestats/wage_stat_catalog.h"
#include "wage_stats_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

TEST(WageStatCatalog, EveryStatisticHasItsColumnsAndMasks)
{
    struct Case {
        int code;
        QStringList columns; // caption|field|width
        QStringList masked;
    };
    // The codes are listed in the order statsOf returns them (1, 5, 2, 3, 4 after the kind prefix
    // 120 or 130), not in numeric order.
    const std::vector<Case> cases = {
        {120001, {"员工编号|sEmplyNo|104", "员工姓名|sName|104", "所在部门|sDept|104", "工序类别|sWorkSort|104",
                  "计件工资|fMySumCountSal|104"}, {"fMySumCountSal"}},
        {120005, {"员工编号|sEmplyNo|104", "员工姓名|sName|104", "所在部门|sDept|104", "计件工资|fMySumCountSal|104"},
         {"fMySumCountSal"}},
        {120002, {"部门|sDept|120", "计件工资|fMySumCountSal|104"}, {"fMySumCountSal"}},
        {120003, {"工序类别|sWorkSort|104", "工序|sWorkName|120", "工序号|sWorkProNo|120", "数量|fMysumiAmount|40",
                  "计件工资|fMySumCountSal|104"}, {"fMySumCountSal", "fMysumiAmount"}},
        {120004, {"生产单号|sNo|160", "计件工资|fMySumCountSal|104"}, {"fMySumCountSal", "fMysumiAmount"}},
        {130001, {"员工编号|sEmplyNo|104", "员工姓名|sName|104", "所在部门|sDept|104", "工种|sWorkType|52",
                  "计时工资|fMySumTimeSal|104"}, {"fMySumTimeSal"}},
        {130005, {"员工编号|sEmplyNo|104", "员工姓名|sName|104", "所在部门|sDept|104", "计时工资|fMySumTimeSal|104"},
         {"fMySumTimeSal"}},
        {130002, {"部门|sDept|120", "计时工资|fMySumTimeSal|104"}, {"fMySumTimeSal"}},
        {130003, {"工种|sWorkType|52", "计时单位|sUnit|80", "计时单价|fPrice|80", "时间|fMysumfTime|40",
                  "计时工资|fMySumTimeSal|104"}, {"fMySumTimeSal", "fMysumfTime"}},
        {130004, {"生产单号|sNo|160", "计时工资|fMySumTimeSal|104"}, {"fMySumTimeSal", "fMysumfTime"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        QStringList columns;
        for (const wage_stats::StatColumn &column : wage_stats::statColumns(c.code))
            columns << QStringList({column.caption, column.field, QString::number(column.width)}).join(u'|');
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(wage_stats::maskedFields(c.code), c.masked);
        // This only checks that a statement is built for a sample department and range; its SQL is
        // not compared.
        EXPECT_FALSE(wage_stats::statStatement(c.code, "01", QDate(2026, 1, 1), QDate(2026, 1, 31)).isEmpty());
    }
    QStringList piece, time;
    for (const wage_stats::StatEntry &e : wage_stats::statsOf(12))
        piece << e.caption + "|" + QString::number(e.code) + "|" + QString::number(e.icon);
    for (const wage_stats::StatEntry &e : wage_stats::statsOf(13))
        time << e.caption + "|" + QString::number(e.code) + "|" + QString::number(e.icon);
    EXPECT_EQ(piece, QStringList({"员工计件工资统计|120001|58", "员工计件工资统计2|120005|58", "部门计件工资统计|120002|19",
                                  "工序金额统计|120003|5", "生产单号统计|120004|42"}));
    EXPECT_EQ(time, QStringList({"员工计时工资统计|130001|58", "员工计时工资统计2|130005|58", "部门计时工资统计|130002|19",
                                 "工种金额统计|130003|5", "生产单号统计|130004|42"}));
    EXPECT_EQ(wage_stats::statTitle(12), "有关计件工资统计");
    EXPECT_EQ(wage_stats::statTitle(13), "有关计时工资统计");
    // Kinds other than 12 and 13, such as 0, fall back to the plain title "统计".
    EXPECT_EQ(wage_stats::statTitle(0), "统计");
    // An empty mask setting yields the default "0.0000"; any other setting, such as "0.0", is used
    // unchanged.
    EXPECT_EQ(wage_stats::sumMaskFrom(""), "0.0000");
    EXPECT_EQ(wage_stats::sumMaskFrom("0.0"), "0.0");
    // The title is assembled as "[" + statistic title + statistic caption + ":" + department + "从"
    // + begin as yyyyMMdd + "至" + end + "]". A second line holds the user and the table date as
    // yyyy-MM-dd.
    EXPECT_EQ(wage_stats::printTitle("有关计件工资统计", "工序金额统计", "财务部", QDate(2026, 3, 1), QDate(2026, 3, 31),
                                     "admin", QDate(2026, 4, 2)),
              "[有关计件工资统计工序金额统计:财务部从20260301至20260331]\n制表人:admin  制表日期:2026-04-02");
}

// 01 总部 with 0101 财务部 and 0102 销售部; piece-rate and time-wage records
// in March 2026 of staff there, one of them deleted, one employee who left.
class WageStatsTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // The clock is fixed so that every print title ends in 制表日期:2026-04-02.
        platform::Clock::setFixed(QDateTime(QDate(2026, 4, 2), QTime(9, 0)));
        // CurrentUser is what the print title shows after 制表人.
        CurrentUser = QStringLiteral("admin");
        int id = 0;
        // Department ids run 1 to 3. 0101 and 0102 sit under 01 by their number prefix, which is
        // how a run on 总部 takes in both.
        for (const auto &[no, name] : {std::pair{"01", "总部"}, {"0101", "财务部"}, {"0102", "销售部"}})
            run("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (:i, :n, :d)", {{"i", ++id}, {"n", no}, {"d", name}});
        employee(1, "A1", "张三", "0101", "财务部", 2);
        // The flag of 李四 and of 王五 does not keep their records out: the statistics below still
        // list A2 and A3.
        employee(2, "A2", "李四", "0101", "财务部", 1); // deleted
        employee(3, "A3", "王五", "0102", "销售部", 3); // left
        piece(1, 1, "2026-03-01", "车", "机加", "G1", "S1", 10, 12.5);
        piece(2, 1, "2026-03-31", "铣", "铣工", "G2", "S1", 5, 20);
        piece(3, 2, "2026-03-15", "车", "机加", "G1", "S2", 2, 3);
        piece(4, 3, "2026-03-15", "车", "机加", "G1", "S2", 1, 1234.5);
        // This record is outside the opened range, so 张三's total is 12.5 + 20 = 32.5, not 132.5.
        piece(5, 1, "2026-04-01", "车", "机加", "G1", "S1", 100, 100); // after the range
        timeWage(1, 1, "2026-03-10", "焊工", "小时", 8, 4, 32, "T1");
        timeWage(2, 3, "2026-03-11", "焊工", "小时", 8, 2, 16, "T1");
    }
    void TearDown() override
    {
        // The system time is restored so that later tests do not see the fixed clock.
        platform::Clock::useSystemTime();
        // This deletes any window Fmgenerstatsear still holds, such as one opened through the data
        // module.
        delete Fmgenerstatsear.data();
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    void run(const QString &sql, const QVariantMap &params = {}) { db().execute(sql, params); }
    void employee(int id, const QString &no, const QString &name, const QString &deptNo, const QString &dept, int flag)
    {
        run("INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sDeptNo,sDept,iflag) VALUES (:i,:no,:n,:dn,:d,:f)",
            {{"i", id}, {"no", no}, {"n", name}, {"dn", deptNo}, {"d", dept}, {"f", flag}});
    }
    void piece(int id, int emplyId, const QString &date, const QString &work, const QString &sort, const QString &workNo,
               const QString &order, int amount, double sum)
    {
        run("INSERT INTO stCountSalary (iCouSalaryID,iEmplyID,sDate,sWorkName,sWorkSort,sWorkProNo,sNo,iAmount,fSum) "
            "VALUES (:i,:e,:d,:w,:s,:wn,:o,:a,:f)",
            {{"i", id}, {"e", emplyId}, {"d", date}, {"w", work}, {"s", sort}, {"wn", workNo}, {"o", order},
             {"a", amount}, {"f", sum}});
    }
    void timeWage(int id, int emplyId, const QString &date, const QString &type, const QString &unit, double price,
                  double time, double salary, const QString &order)
    {
        run("INSERT INTO sttimesalary (iTimeSalaryID,iEmplyID,sDate,sWorkType,sUnit,fPrice,fTime,fTimeSalary,sNo) "
            "VALUES (:i,:e,:d,:t,:u,:p,:tm,:s,:o)",
            {{"i", id}, {"e", emplyId}, {"d", date}, {"t", type}, {"u", unit}, {"p", price}, {"tm", time},
             {"s", salary}, {"o", order}});
    }

    // Every window covers 2026-03-01 to 2026-03-31, both ends included, as records 1 and 2 show.
    std::unique_ptr<TFmgenerstatsear> open(int kind)
    {
        return wage_stats_window::open(kind, QDate(2026, 3, 1), QDate(2026, 3, 31));
    }
    void pickDept(TFmgenerstatsear &w, const QString &name) { wage_stats_window::pickDept(dialogs, w, name); }
    static void runStat(TFmgenerstatsear &w, const QString &caption) { wage_stats_window::runStat(w, caption); }
    static QStringList grid(const TFmgenerstatsear &w) { return wage_stats_window::grid(w); }
    // The grid order depends on the query, so rows are sorted before they are compared with a
    // fixed list.
    static QStringList sorted(QStringList rows)
    {
        rows.sort();
        return rows;
    }
};

// A run on 总部 groups the records of both of its departments. For example, 工序金额统计 puts 机加|车|G1 at
// amount 10 + 2 + 1 = 13 and sum 12.5 + 3 + 1234.5 = 1250. 部门计件工资统计 gives 财务部 12.5 + 20 + 3 =
// 35.5.
TEST_F(WageStatsTest, EachPieceRateStatisticGroupsTheSubtreesRecordsOfTheRange)
{
    auto w = open(12);
    ASSERT_EQ(w->LV_StatList->count(), 5);
    EXPECT_EQ(w->StatTitle, "有关计件工资统计");
    pickDept(*w, "总部");
    struct Case {
        const char *caption;
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"员工计件工资统计", {"A1|张三|财务部|机加|12.5000", "A1|张三|财务部|铣工|20.0000", "A2|李四|财务部|机加|3.0000",
                              "A3|王五|销售部|机加|1234.5000"}},
        {"员工计件工资统计2", {"A1|张三|财务部|32.5000", "A2|李四|财务部|3.0000", "A3|王五|销售部|1234.5000"}},
        {"部门计件工资统计", {"财务部|35.5000", "销售部|1234.5000"}},
        {"工序金额统计", {"机加|车|G1|13.0000|1250.0000", "铣工|铣|G2|5.0000|20.0000"}},
        {"生产单号统计", {"S1|32.5000", "S2|1237.5000"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        runStat(*w, c.caption);
        EXPECT_EQ(sorted(grid(*w)), c.rows);
    }
    // The caption text follows the last statistic run, here 生产单号统计.
    EXPECT_EQ(w->PrintPage->Mm_PrSetCapt->toPlainText(),
              "[有关计件工资统计生产单号统计:总部从20260301至20260331]\n制表人:admin  制表日期:2026-04-02");

    // Only the department's own subtree, and both ends of the range.
    pickDept(*w, "销售部");
    runStat(*w, "员工计件工资统计2");
    EXPECT_EQ(grid(*w), QStringList({"A3|王五|销售部|1234.5000"}));
    // Moving the begin date past the end date makes the run return no rows rather than report an
    // error.
    w->DTP_BeginDate->setDate(QDate(2026, 4, 2));
    runStat(*w, "员工计件工资统计2");
    EXPECT_TRUE(grid(*w).isEmpty()); // a begin after the end
}

TEST_F(WageStatsTest, TimeWageStatisticsUseTheirOwnMaskSetting)
{
    // cSPPoint is the mask setting read by time-wage windows, so its sums show one decimal.
    platform::Registry::setValue("cSPPoint", "0.0");
    auto w = open(13);
    EXPECT_EQ(w->SumMask, "0.0");
    pickDept(*w, "总部");
    runStat(*w, "工种金额统计");
    // Both 焊工 records share unit 小时 and price 8, so they group into one row: time 4 + 2 = 6 and
    // wage 32 + 16 = 48.
    EXPECT_EQ(grid(*w), QStringList({"焊工|小时|8|6.0|48.0"}));
    runStat(*w, "员工计时工资统计");
    EXPECT_EQ(sorted(grid(*w)), QStringList({"A1|张三|财务部|焊工|32.0", "A3|王五|销售部|焊工|16.0"}));
    runStat(*w, "生产单号统计");
    EXPECT_EQ(grid(*w), QStringList({"T1|48.0"}));
}

// A run is refused, with a prompt, until both a statistic and a department are chosen; a refused
// run leaves the grid empty.
TEST_F(WageStatsTest, ARunNeedsAStatisticAndADepartment)
{
    auto w = open(12);
    dialogs.answer(platform::Ok);
    w->SpeedButton2Click();
    EXPECT_EQ(dialogs.last().text, "请先选择统计项！");
    EXPECT_EQ(dialogs.last().caption, "提示");
    w->LV_StatList->setCurrentRow(0);
    // Choosing a statistic leaves the department unset: the placeholder text stays and the number
    // stays "00".
    EXPECT_EQ(w->Edt_Dept->text(), "请选择相关部门");
    EXPECT_EQ(w->Lbl_DeptNo->text(), "00");
    dialogs.answer(platform::Ok);
    w->SpeedButton2Click(); // the prompt is no department
    EXPECT_EQ(dialogs.last().text, "请先选择相关部门！");
    EXPECT_EQ(w->DB_Main->model()->rowCount(), 0);

    // Cancelling the department picker keeps the placeholder.
    dialogs.answerModal(QDialog::Rejected);
    w->sbDeptClick();
    EXPECT_EQ(w->Edt_Dept->text(), "请选择相关部门");

    pickDept(*w, "财务部");
    // Renaming the table makes the statement fail, which the window reports as "访问数据库出现错误！".
    run("ALTER TABLE stCountSalary RENAME TO stCountSalaryGone");
    dialogs.answer(platform::Ok);
    w->SpeedButton2Click();
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(w->DB_Main->model()->rowCount(), 0);
    run("ALTER TABLE stCountSalaryGone RENAME TO stCountSalary");
}

// A run whose statement fails leaves the statistic shown as it was, its
// rows, captions, widths, title and print, whichever statistic and
// department were chosen for it; the next run that reads shows the new
// choice as a window opened on it does.
TEST_F(WageStatsTest, ARunThatFailsKeepsTheStatisticShownOfEveryKind)
{
    // Every statistic of both kinds is run once on 财务部, then tried on 销售部 while the table is gone.
    for (const int kind : {12, 13}) {
        const QString table = kind == 12 ? QStringLiteral("stCountSalary") : QStringLiteral("sttimesalary");
        const QList<wage_stats::StatEntry> stats = wage_stats::statsOf(kind);
        for (qsizetype i = 0; i < stats.size(); ++i) {
            const QString caption = stats.at(i).caption;
            SCOPED_TRACE(caption.toStdString());
            auto w = open(kind);
            pickDept(*w, "财务部");
            runStat(*w, caption);
            const QStringList before = wage_stats_window::shown(*w);
            ASSERT_FALSE(grid(*w).isEmpty());

            pickDept(*w, "销售部");
            run("ALTER TABLE " + table + " RENAME TO stGoneSalary");
            // The same caption is tried, and then the next one; the modulo wraps the last
            // statistic round to the first.
            for (const QString &tried : {caption, stats.at((i + 1) % stats.size()).caption}) {
                dialogs.answer(platform::Ok);
                runStat(*w, tried);
                EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
                EXPECT_EQ(wage_stats_window::shown(*w), before) << tried.toStdString();
            }
            run("ALTER TABLE stGoneSalary RENAME TO " + table);

            // Once the table is back, a run on the kept window must look the same as a fresh
            // window opened on 销售部.
            runStat(*w, caption);
            auto fresh = open(kind);
            pickDept(*fresh, "销售部");
            runStat(*fresh, caption);
            EXPECT_EQ(wage_stats_window::shown(*w), wage_stats_window::shown(*fresh));
            EXPECT_TRUE(w->PrintPage->Mm_PrSetCapt->toPlainText().contains(caption + ":销售部从20260301至20260331"));
        }
    }
}

// The rows a failed run kept stay formatted by the statistic they are of,
// whenever they are read again (a requery, a sort that reads).
TEST_F(WageStatsTest, TheRowsAFailedRunKeptKeepTheirOwnDecimals)
{
    auto w = open(12);
    pickDept(*w, "总部");
    // The amounts of 工序金额统计 are formatted with the sum mask, so its rows carry four decimals.
    runStat(*w, "工序金额统计"); // its amounts are formatted as sums too
    const QStringList before = grid(*w);
    ASSERT_FALSE(before.isEmpty());

    run("ALTER TABLE stCountSalary RENAME TO stGoneSalary");
    dialogs.answer(platform::Ok);
    // This statistic formats its amount column differently, so the kept rows must not take on its
    // formats.
    runStat(*w, "员工计件工资统计"); // fails: its amounts would not be
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    run("ALTER TABLE stGoneSalary RENAME TO stCountSalary");

    // A requery reads the kept query again; the grid must still match the rows captured before the
    // failed run.
    w->ADOQy_Main.requery();
    EXPECT_EQ(grid(*w), before);
}

// The first click on a title sorts descending and marks it ▽, and a second click marks it △ and
// sorts ascending. A click on another title clears the old mark.
TEST_F(WageStatsTest, TitleClicksSortDescendingFirstAndRestoreTheOtherTitles)
{
    auto w = open(12);
    pickDept(*w, "总部");
    runStat(*w, "员工计件工资统计2");
    QHeaderView *header = w->DB_Main->horizontalHeader();
    header->sectionClicked(3);
    EXPECT_EQ(w->DB_Main->model()->headerData(3, Qt::Horizontal).toString(), "计件工资▽");
    EXPECT_EQ(grid(*w).first(), "A3|王五|销售部|1234.5000");
    header->sectionClicked(3);
    EXPECT_EQ(w->DB_Main->model()->headerData(3, Qt::Horizontal).toString(), "计件工资△");
    EXPECT_EQ(grid(*w).first(), "A2|李四|财务部|3.0000");
    header->sectionClicked(1);
    EXPECT_EQ(w->DB_Main->model()->headerData(3, Qt::Horizontal).toString(), "计件工资");
    EXPECT_EQ(w->DB_Main->model()->headerData(1, Qt::Horizontal).toString(), "员工姓名▽");
}

TEST_F(WageStatsTest, ThePrintTakesTheTextsAtTheirChosenPartsAndTheGridAsShown)
{
    auto w = open(12);
    pickDept(*w, "总部");
    runStat(*w, "员工计件工资统计2");
    w->PrintPage->Edt_PrintSet_PageHead->setText("页眉");
    w->PrintPage->Edt_PrintSet_PageFoot->setText("页脚");
    platform::GridReportSpec spec = w->printReport();
    EXPECT_EQ(spec.reportTitle, "有关计件工资统计-[打印]");
    EXPECT_TRUE(spec.title.center.startsWith("[有关计件工资统计员工计件工资统计2:总部"));
    EXPECT_EQ(spec.pageHeader.left, "页眉");
    // The page footer text has the page number and page count tokens appended.
    EXPECT_EQ(spec.pageFooter.right, "页脚第[_Rm_Page]页/共[_Rm_TotalPages]页");
    EXPECT_EQ(spec.rowNumberCaption, "序号");
    EXPECT_FALSE(spec.colour);
    EXPECT_EQ(spec.setup.orientation, platform::Orientation::Portrait);
    ASSERT_EQ(spec.columns.size(), 4u);
    EXPECT_EQ(spec.columns[3].caption, "计件工资");
    // The mask comes from the default sum mask, because no cSPPoint is set in this test.
    EXPECT_EQ(spec.columns[3].mask, "0.0000");
    EXPECT_EQ(spec.columns[0].width, 104);
    // The three rows are the three employees of 员工计件工资统计2 over 总部.
    EXPECT_EQ(spec.data.rowCount(), 3);

    // A second preview after a change of position: the other parts are empty.
    w->PrintPage->TitlePosition->button(0)->click();
    w->PrintPage->FootPosition->button(1)->click();
    spec = w->printReport();
    EXPECT_TRUE(spec.title.center.isEmpty());
    EXPECT_FALSE(spec.title.left.isEmpty());
    EXPECT_TRUE(spec.pageFooter.right.isEmpty());
    EXPECT_EQ(spec.pageFooter.center, "页脚第[_Rm_Page]页/共[_Rm_TotalPages]页");

    const platform::LaidOutReport laid = platform::layoutGridReport(spec);
    EXPECT_GE(laid.pageCount(), 1);

    // Printing opens a preview window, which is closed so that the test does not leave it open.
    w->SBtn_PrintDBListClick();
    ASSERT_NE(w->preview(), nullptr);
    w->preview()->close();
}

TEST_F(WageStatsTest, TheDataModuleOpensTheWindowOfTheKind)
{
    // The windows are registered before OpenWageStatistics so that it can create the statistics
    // window.
    RegisterWagesReportsWindows();
    int kind = 0;
    int items = 0;
    // The modal is answered Rejected, and the callback reads the window's kind and entry count
    // while it is shown.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &w = dynamic_cast<TFmgenerstatsear &>(d);
        w.show();
        kind = w.StatKind;
        items = w.LV_StatList->count();
    });
    dm().OpenWageStatistics(13);
    EXPECT_EQ(kind, 13);
    EXPECT_EQ(items, 5);
}

} // namespace
