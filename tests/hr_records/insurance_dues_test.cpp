/*
 * Tests how social insurance dues are generated, deleted, listed, searched, totalled and printed.
 * The fixture fixes the clock at 15 March 2026 and seeds three departments and six persons. Of the
 * seeded persons, only those in state 在保 get dues rows; persons 3, 4 and 5 never appear. The
 * free-function tests call the insurance functions directly on the data module's connection and
 * check the rows in hrSocInsItem and hrBusInsItem. The window tests drive TFmInsDataManage through
 * its click handlers and queue answers in `dialogs` before any step that shows a box. The print
 * tests lay the list out as a report, then read it back from a PDF and from a saved workbook.
 */
#include "core/datamodule/dm_hrms.h"
#include "hr_records/insurance/fm_ins_data_manage.h"
#include "hr_records/insurance/social_dues.h"
#include "hr_records/widgets/tinted_grid.h"
#include "platform/clock.h"
#include "platform/db/db_error.h"
#include "platform/db/record_set.h"
#include "core/layouts/grid_workbook_export.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_renderer.h"
#include "platform/spreadsheet/spreadsheet_viewer.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "other_copy_mid_write.h"
#include "support/another_copy.h"
#include "support/data_module_fixture.h"
#include "support/grid_print_reading.h"
#include "support/going_on.h"
#include "support/refused_writes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using insurance::DuesPeriod;
using insurance::MonthGeneration;

namespace {

// A person's base amounts and rates, in the order of the rate columns that `person` inserts. Each
// is a QVariant so that a rate can be stored as NULL. The U fields pair with the 单位 lines of the
// totals text and the P fields with the 个人 lines.
struct Rates {
    QVariant base, endowU, endowP, hospU, hospP, joblessU, joblessP, matU, matP, labourU, labourP, houseBase, houseCom,
        housePer;
};

// Person 1: every rate; person 2: no hospital rate of the person.
const Rates Full{3000, 20, 8, 10, 2, 1, 0.5, 0.8, 0.3, 0.6, 0.1, 3200, 12, 7.5};
// Person 2's rates: base 3200 instead of 3000, and a null personal hospital rate, which generation
// must leave as an empty due.
const Rates NoHospP{3200, 20, 8, 10, QVariant(), 1, 0.5, 0.8, 0.3, 0.6, 0.1, 3200, 12, 7.5};

// Fixture for the insurance functions; it shares the data module's connection and its query with
// the window subclass.
class InsuranceDuesTest : public ::testing::Test, public DataModuleTest {
protected:
    // Seeds department numbers as prefixes, so 000101 (财务部) lies under 0001 (总部). Persons 1 and 2
    // are insured under 总部. Person 3 is 退保, person 4 is 未保 and person 5 has a NULL state, all in
    // 0002. Person 6, O'Neil, is insured in 0002 with base 4500 and the only insurance number
    // starting XB.
    void SetUp() override
    {
        openDatabase();
        platform::Clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        // Empties the department table first, so the tree holds only these three departments
        // whatever the database held before.
        db().execute("DELETE FROM sthrDept");
        db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '0001', '总部'), "
                     "(2, '000101', '财务部'), (3, '0002', '工厂')");
        person(1, "张三", "0001", "在保", "SB001", Full);
        person(2, "李四", "000101", "在保", "SB002", NoHospP);
        person(3, "王五", "0002", "退保", "SB003", Full);
        person(4, "赵六", "0002", "未保", "SB004", Full);
        person(5, "钱七", "0002", QVariant(), "SB005", Full);
        Rates other = Full;
        other.base = 4500;
        person(6, "O'Neil", "0002", "在保", "XB006", other);
    }
    // Destroys the window before closing the shared query it lists, so the next test starts with
    // ADOQrySocData inactive. It then returns the global clock to system time.
    void TearDown() override
    {
        window.reset();
        dm().ADOQrySocData.close();
        platform::Clock::useSystemTime();
    }

    // Every helper and the code under test use this one connection; other-connection tests open
    // their own to the same file.
    platform::Database &db() { return dm().ADOConnectionHrms; }
    // A month's delete as asked over the month as it now stands.
    platform::Done deleteMonth(int year, int month)
    {
        // Reads the month's holders just before deleting, so the list passed matches the month as
        // it stands and the delete is never refused as changed.
        return insurance::deleteMonth(db(), year, month, insurance::holdersOfMonth(db(), year, month));
    }

    // Inserts one hrInsManInfo row, binding each Rates field to its named parameter; a null
    // QVariant becomes NULL in the column.
    void person(int id, const QString &name, const QString &dept, const QVariant &state, const QString &insNo,
                const Rates &r)
    {
        db().execute("INSERT INTO hrInsManInfo (iEmplyID, sName, sDeptNo, sState, sInsuranceNo, iBaseMoney, "
                     "fBasicEndowmentInsRateU, fBasicEndowmentInsRateP, fBasicHospInsRateU, fBasicHospInsRateP, "
                     "fJoblessInsRateU, fJoblessInsRateP, fMaternityInsRateU, fMaternityInsRateP, fLabourInsRateU, "
                     "fLabourInsRateP, iHouseBaseMoney, fHouseRateCom, fHouseRatePer) VALUES (:Id, :Name, :Dept, "
                     ":State, :No, :B, :A1, :A2, :A3, :A4, :A5, :A6, :A7, :A8, :A9, :A10, :HB, :H1, :H2)",
                     {{"Id", id}, {"Name", name}, {"Dept", dept}, {"State", state}, {"No", insNo}, {"B", r.base},
                      {"A1", r.endowU}, {"A2", r.endowP}, {"A3", r.hospU}, {"A4", r.hospP}, {"A5", r.joblessU},
                      {"A6", r.joblessP}, {"A7", r.matU}, {"A8", r.matP}, {"A9", r.labourU}, {"A10", r.labourP},
                      {"HB", r.houseBase}, {"H1", r.houseCom}, {"H2", r.housePer}});
    }
    // Runs a scalar query and converts it to int; a NULL count would read as 0.
    int count(const QString &sql, const QVariantMap &params = {}) { return db().scalar(sql, params).toInt(); }
    // Splices the column name into the SQL text, so callers pass only fixed column names; the
    // person, year and month are bound.
    QVariant due(int id, int year, int month, const QString &column)
    {
        return db().scalar("SELECT " + column + " FROM hrSocInsItem WHERE iEmplyID=:Id AND iYear=:Y AND iMonth=:M",
                           {{"Id", id}, {"Y", year}, {"M", month}});
    }
    // An ASSERT inside a void helper only leaves the helper, so a failed generation here is
    // reported but the calling test carries on.
    void generate(int year, int month)
    {
        ASSERT_EQ(insurance::generateMonth(db(), year, month).kind, MonthGeneration::Generated) << year << month;
    }
    // Encodes each row as id*10000 + two-digit year*100 + month, keeping the order the statement
    // gives. For example, person 1 in November 2005 gives 10000 + 5*100 + 11 = 10511.
    QList<int> listed(const platform::SqlStatement &sql)
    {
        platform::Query q(db());
        sql.applyTo(q);
        q.open();
        QList<int> out;
        for (q.first(); !q.eof(); q.next())
            out << q.asInt("iEmplyID") * 10000 + q.asInt("iYear") % 100 * 100 + q.asInt("iMonth");
        return out;
    }

    // Held by the fixture so TearDown can destroy the window before the query closes.
    std::unique_ptr<TFmInsDataManage> window;
};

// Rates are percentages: dueOf(20, 3000) = 20 * 3000 / 100 = 600.
static double dueOf(double rate, double base) { return rate * base / 100.0; }

// Only persons 1, 2 and 6 are 在保, hence three rows for January.
TEST_F(InsuranceDuesTest, AMonthGivesEveryInsuredPersonHisDuesAndSubtotals)
{
    generate(2026, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem WHERE iEmplyID IN (3, 4, 5)"), 0);

    // Person 1's unit dues: 600, 300, 30, 24 and 18 on base 3000, and 384 for housing on housing
    // base 3200, adding to 1356.
    const double u[] = {dueOf(20, 3000), dueOf(10, 3000), dueOf(1, 3000), dueOf(0.8, 3000), dueOf(0.6, 3000), dueOf(12, 3200)};
    // Person 1's personal dues: 240, 60, 15, 9 and 3, and 240 for housing, adding to 567.
    const double p[] = {dueOf(8, 3000), dueOf(2, 3000), dueOf(0.5, 3000), dueOf(0.3, 3000), dueOf(0.1, 3000), dueOf(7.5, 3200)};
    const char *columnsU[] = {"fBasicEndowmentInsValU", "fBasicHospInsValU", "fJoblessInsValU", "fMaternityInsValU",
                              "fLabourInsValU", "fHousePayCom"};
    const char *columnsP[] = {"fBasicEndowmentInsValP", "fBasicHospInsValP", "fJoblessInsValP", "fMaternityInsValP",
                              "fLabourInsValP", "fHousePayPer"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_DOUBLE_EQ(due(1, 2026, 1, columnsU[k]).toDouble(), u[k]) << columnsU[k];
        EXPECT_DOUBLE_EQ(due(1, 2026, 1, columnsP[k]).toDouble(), p[k]) << columnsP[k];
    }
    // Endowment, jobless, hospital, maternity, labour, housing: the order of the sums.
    const double sumU = u[0] + u[2] + u[1] + u[3] + u[4] + u[5];
    const double sumP = p[0] + p[2] + p[1] + p[3] + p[4] + p[5];
    // Exact equality, not DOUBLE_EQ: floating-point addition can round differently in another
    // order, so the expected sums add in the order the generation uses.
    EXPECT_EQ(due(1, 2026, 1, "fInsValSumU").toDouble(), sumU);
    EXPECT_EQ(due(1, 2026, 1, "fInsValSumP").toDouble(), sumP);
    EXPECT_EQ(due(1, 2026, 1, "fInsValSum").toDouble(), sumU + sumP);
    EXPECT_DOUBLE_EQ(sumU, 1356);

    // An empty rate leaves its own due empty; the subtotals add the others.
    EXPECT_TRUE(due(2, 2026, 1, "fBasicHospInsValP").isNull());
    // Person 2's personal subtotal leaves out the hospital due and counts every other due on base
    // 3200.
    const double sumP2 = dueOf(8, 3200) + dueOf(0.5, 3200) + dueOf(0.3, 3200) + dueOf(0.1, 3200) + dueOf(7.5, 3200);
    const double sumU2 = dueOf(20, 3200) + dueOf(1, 3200) + dueOf(10, 3200) + dueOf(0.8, 3200) + dueOf(0.6, 3200)
                         + dueOf(12, 3200);
    EXPECT_DOUBLE_EQ(due(2, 2026, 1, "fInsValSumP").toDouble(), sumP2);
    EXPECT_DOUBLE_EQ(due(2, 2026, 1, "fInsValSumU").toDouble(), sumU2);
    EXPECT_DOUBLE_EQ(due(2, 2026, 1, "fInsValSum").toDouble(), sumU2 + sumP2);
}

// Generation is idempotent per month, whichever connection asks.
TEST_F(InsuranceDuesTest, AMonthIsGeneratedOnceWhoeverAsks)
{
    generate(2026, 1);
    EXPECT_EQ(insurance::generateMonth(db(), 2026, 1).kind, MonthGeneration::Exists);
    platform::Database other;
    other.open(env.location());
    // A second connection to the same file sees the month and reports Exists with no error, rather
    // than Failed.
    const MonthGeneration second = insurance::generateMonth(other, 2026, 1);
    EXPECT_EQ(second.kind, MonthGeneration::Exists);
    EXPECT_TRUE(second.error.isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem"), 3);
    // The key refuses a second row of a person's month on any path.
    EXPECT_THROW(other.execute("INSERT INTO hrSocInsItem (iEmplyID, iYear, iMonth) VALUES (1, 2026, 1)"),
                 platform::DbError);
    // A different month still generates, adding three rows to reach six.
    generate(2026, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem"), 6);
}

// A refused insert must roll the whole month back; the error text of the refusal travels into
// MonthGeneration::error.
TEST_F(InsuranceDuesTest, AFailedGenerationLeavesNothing)
{
    refuseWrites(db(), "refuse_dues", "INSERT", "hrSocInsItem", {}, "dues locked");
    const MonthGeneration failed = insurance::generateMonth(db(), 2026, 1);
    EXPECT_EQ(failed.kind, MonthGeneration::Failed);
    EXPECT_TRUE(failed.error.contains("dues locked")) << failed.error.toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem"), 0);
    allowWrites(db(), "refuse_dues", "hrSocInsItem");
    // Generating again after the refusal is lifted succeeds, so no leftover row marked the month
    // as existing.
    generate(2026, 1);
}

TEST_F(InsuranceDuesTest, DeletingAMonthTakesItsDuesAndItsMonthItemsOnly)
{
    generate(2026, 1);
    generate(2026, 2);
    // A row of year 0, month 0 shares the person but matches no real month, and must survive.
    db().execute("INSERT INTO hrSocInsItem (iEmplyID, iYear, iMonth) VALUES (1, 0, 0)");
    // Of these items, only the flag-0 row of 2026/1 belongs to the deleted month: the flag-99 row
    // of the same month, the February row and the year-0 row all remain.
    db().execute("INSERT INTO hrBusInsItem (iEmplyID, iBaseInfoID, iFlag, iYear, iMonth) VALUES "
                 "(1, 1, 0, 2026, 1), (1, 1, 99, 2026, 1), (1, 1, 0, 2026, 2), (1, 1, 99, 0, 0)");
    ASSERT_TRUE(deleteMonth(2026, 1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem WHERE iYear=2026 AND iMonth=1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem WHERE iYear=2026 AND iMonth=2"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem WHERE iYear=0"), 1);
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT iFlag, iYear, iMonth FROM hrBusInsItem ORDER BY iYear, iMonth, iFlag"),
              QStringList({"99|0|0", "99|2026|1", "0|2026|2"}));
    // A month with no rows still reports success.
    EXPECT_TRUE(deleteMonth(2030, 5)); // a month without rows

    // Generated again, the month takes the persons' present rates.
    db().execute("UPDATE hrInsManInfo SET fBasicEndowmentInsRateU=21 WHERE iEmplyID=1");
    generate(2026, 1);
    EXPECT_DOUBLE_EQ(due(1, 2026, 1, "fBasicEndowmentInsValU").toDouble(), 630);
    EXPECT_DOUBLE_EQ(due(1, 2026, 2, "fBasicEndowmentInsValU").toDouble(), 600);
}

// When the delete of the month's items is refused, the month's three dues rows also stay and the
// refusal text reaches the notice.
TEST_F(InsuranceDuesTest, AFailedDeleteLeavesTheMonth)
{
    generate(2026, 1);
    db().execute("INSERT INTO hrBusInsItem (iEmplyID, iBaseInfoID, iFlag, iYear, iMonth) VALUES (1, 1, 0, 2026, 1)");
    refuseWrites(db(), "refuse_items", "DELETE", "hrBusInsItem", {}, "items locked");
    const platform::Done deleted = deleteMonth(2026, 1);
    ASSERT_FALSE(deleted);
    EXPECT_TRUE(deleted.notice().text.contains("items locked"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem"), 3);
    allowWrites(db(), "refuse_items", "hrBusInsItem");
}

TEST_F(InsuranceDuesTest, ViewsTakeThePeriodAcrossAYearEndAndTheSubtree)
{
    // Generates six consecutive months spanning the 2005/2006 year end for the three insured
    // persons.
    for (const auto &[y, m] : {std::pair{2005, 10}, {2005, 11}, {2005, 12}, {2006, 1}, {2006, 2}, {2006, 3}})
        generate(y, m);
    const DuesPeriod period{2005, 11, 2006, 2};
    // 0001 covers its subtree, so person 2 of 000101 is listed with person 1, and the months from
    // November to February cross the year. Rows run by person, then by month.
    EXPECT_EQ(listed(insurance::duesViewStatement("0001", period)),
              QList<int>({10511, 10512, 10601, 10602, 20511, 20512, 20601, 20602}));
    EXPECT_EQ(listed(insurance::duesViewStatement("000101", {2006, 2, 2006, 3})), QList<int>({20602, 20603}));
    // The prefix 00 takes every department, so all three insured persons appear for March 2006.
    EXPECT_EQ(listed(insurance::duesViewStatement("00", {2006, 3, 2006, 3})), QList<int>({10603, 20603, 60603}));
    // A period with no generated months lists nothing.
    EXPECT_EQ(listed(insurance::duesViewStatement("0002", {2007, 1, 2007, 12})), QList<int>());
}

// Condition 0 searches the name, 1 the insurance number and 2 the base, each matching only at the
// start of the value.
TEST_F(InsuranceDuesTest, SearchesMatchTheStartOfTheirColumnWithOrWithoutThePeriod)
{
    generate(2026, 1);
    generate(2026, 2);
    const struct {
        // Search condition: 0 name, 1 insurance number, 2 base.
        int condition;
        const char *text;
        bool withPeriod;
        QList<int> rows;
    } cases[] = {
        {0, "张", false, {12601, 12602}},
        {0, "O'", false, {62601, 62602}}, // a quote is only a character
        {0, "三", false, {}},
        {1, "SB00", false, {12601, 12602, 22601, 22602}},
        {1, "XB", true, {62602}},
        {2, "3", false, {12601, 12602, 22601, 22602}},
        {2, "30", false, {12601, 12602}},
        {2, "32", true, {22602}},
        {2, "45", false, {62601, 62602}},
    };
    for (const auto &c : cases) {
        // A case's period is set only when withPeriod is true; otherwise the search spans every
        // month.
        const std::optional<DuesPeriod> period =
            c.withPeriod ? std::optional<DuesPeriod>(DuesPeriod{2026, 2, 2026, 2}) : std::nullopt;
        EXPECT_EQ(listed(insurance::duesSearchStatement(c.condition, QString::fromUtf8(c.text), period)), c.rows)
            << c.condition << " " << c.text;
    }
}

// Builds the expected totals text. Sums indices 0 to 11 hold each insurance's unit and personal
// sums, 12 the unit subtotal, 13 the personal subtotal and 14 the grand total. QStringList::value
// gives an empty string for a missing index, so an empty list yields lines reading ：￥元.
QStringList totalsLines(const QString &head, const QStringList &sums)
{
    const QString rule(71, u'-');
    const auto line = [&sums](const char *label, int i) -> QString {
        return QString::fromUtf8(label) + QStringLiteral("：￥") + sums.value(i) + QStringLiteral("元");
    };
    return {head,
            rule,
            line("[应交合计/单位和个人]", 14),
            line("[应交小计/单位]", 12),
            line("[应交小计/个人]", 13),
            rule,
            line("[养老保险/单位]", 0),
            line("[养老保险/个人]", 1),
            "",
            line("[医疗保险/单位]", 2),
            line("[医疗保险/个人]", 3),
            "",
            line("[失业保险/单位]", 4),
            line("[失业保险/个人]", 5),
            "",
            line("[生育保险/单位]", 6),
            line("[生育保险/个人]", 7),
            "",
            line("[工伤保险/单位]", 8),
            line("[工伤保险/个人]", 9),
            "",
            line("[住房公积金/单位]", 10),
            line("[住房公积金/个人]", 11),
            rule};
}

// 工厂 (0002) has only O'Neil insured, base 4500 and housing base 3200.
TEST_F(InsuranceDuesTest, TotalsWriteEveryLineOrEmptySumsForAPeriodWithoutRows)
{
    generate(2026, 1);
    generate(2026, 2);
    const DuesPeriod january{2026, 1, 2026, 1};
    // The expected figures follow from 4500 and 3200. Endowment is 900 and 360, and housing is 12%
    // and 7.5% of 3200, giving 384 and 240. The unit subtotal is 900 + 450 + 45 + 36 + 27 + 384 =
    // 1842, the personal subtotal is 730.5, and the total is 2572.5. Amounts print without
    // trailing zeros.
    EXPECT_EQ(insurance::duesTotalsText("工厂", january, insurance::readDuesTotals(db(), "0002", january)),
              totalsLines("工厂 2026年1月 至 2026年1月 社保应交统计",
                          {"900", "360", "450", "90", "45", "22.5", "36", "13.5", "27", "4.5", "384", "240", "1842",
                           "730.5", "2572.5"}));
    const DuesPeriod both{2026, 1, 2026, 2};
    // Two identical months double the grand total: 2 * 2572.5 = 5145.
    EXPECT_EQ(insurance::duesTotalsText("工厂", both, insurance::readDuesTotals(db(), "0002", both)).at(2),
              "[应交合计/单位和个人]：￥5145元");
    const DuesPeriod none{2025, 11, 2025, 12};
    // An empty department name leaves the header starting with a space, and a period without rows
    // gives every sum empty.
    EXPECT_EQ(insurance::duesTotalsText("", none, insurance::readDuesTotals(db(), "00", none)),
              totalsLines(" 2025年11月 至 2025年12月 社保应交统计", {}));
}

// Window-level fixture: opens TFmInsDataManage and sets its inputs the way a user would.
class InsuranceDataWindowTest : public InsuranceDuesTest {
protected:
    void open()
    {
        window = std::make_unique<TFmInsDataManage>();
        // The window is shown so that visibility and size checks reflect a real layout.
        window->show();
    }
    // Walks every tree item depth-first and returns the first whose column 0 text matches; it
    // returns null when none does.
    QTreeWidgetItem *node(const QString &text)
    {
        for (QTreeWidgetItemIterator it(window->TV_left); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }
    // The month combo boxes hold 1月 to 12月, so index m - 1 selects month m.
    void viewPeriod(int y1, int m1, int y2, int m2)
    {
        window->SE_YearViewbeg->setValue(y1);
        window->CbB_MonthViewbeg->setCurrentIndex(m1 - 1);
        window->SE_YearViewEnd->setValue(y2);
        window->CbB_MonthViewEnd->setCurrentIndex(m2 - 1);
    }
    void month(int y, int m)
    {
        window->Edt_Year->setText(QString::number(y));
        window->CBox_Month->setCurrentIndex(m - 1);
    }
    // Counts the rows of the proxy the grid shows, which is what sorting and searching act on.
    int rows() { return window->gridProxy()->rowCount(); }
    // The previewed page's header, then the persons the page lists.
    QStringList printed()
    {
        // Triggers print; when no preview appears, a marker string is returned so the comparison
        // fails visibly.
        window->TBtn_Print->trigger();
        if (!window->preview())
            return QStringList{"<nothing previewed>"};
        const platform::LaidOutPage &page = window->preview()->report().pages.at(0);
        QStringList made;
        // Takes only the page-header objects named Center, since the report may reuse that name in
        // other bands.
        for (const platform::PlacedObject *o : page.findAll(QStringLiteral("Center")))
            if (o->band == platform::BandKind::PageHeader)
                made << o->text;
        // Checks just these three names against the first page's texts, in this fixed order, so
        // the result does not depend on the sort.
        for (const char *name : {"张三", "李四", "O'Neil"})
            if (page.texts().contains(QString::fromUtf8(name)))
                made << QString::fromUtf8(name);
        // The preview is closed and events are settled so that the next print opens a fresh
        // preview.
        window->preview()->close();
        settle();
        return made;
    }
};

TEST_F(InsuranceDataWindowTest, OpensOnTheViewPageWithTheMonthOfTheClock)
{
    // The clock fixed in SetUp gives 2026 and 3月 in both the generation and the view boxes.
    open();
    EXPECT_EQ(window->windowTitle(), "社保数据管理");
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->Edt_Year->text(), "2026");
    EXPECT_EQ(window->CBox_Month->currentText(), "3月");
    EXPECT_EQ(window->CBox_Month->count(), 12);
    EXPECT_EQ(window->SE_YearViewbeg->value(), 2026);
    EXPECT_EQ(window->CbB_MonthViewEnd->currentText(), "3月");
    EXPECT_TRUE(window->RBtn_ViewDate->isChecked());
    EXPECT_EQ(window->PageControl->currentIndex(), 0);
    // Before any node is chosen, DeptNo 00 covers every department.
    EXPECT_EQ(window->DeptNo, "00");
    EXPECT_FALSE(window->Pnl_Search->isVisible());
    EXPECT_FALSE(window->Memo_Main->isVisible());
    EXPECT_TRUE(window->TV_left->topLevelItem(0)->isExpanded());
    // The grid's captions number 19; the print adds a No column before them, making Caption19 the
    // last.
    EXPECT_EQ(window->GridCaptions.size(), 19);

    // The generation page collapses the left pane to width 1.
    window->RBtn_MakeDateClick();
    EXPECT_EQ(window->PageControl->currentIndex(), 1);
    EXPECT_EQ(window->Pnl_Left->maximumWidth(), 1);
    // The grid takes the width the tree gave up.
    EXPECT_LE(window->findChild<QSplitter *>("Splitter1")->sizes().at(0), 1);
    window->RBtn_ViewDateClick();
    EXPECT_EQ(window->PageControl->currentIndex(), 0);
    EXPECT_GT(window->Pnl_Left->maximumWidth(), 150);
    window->TBtn_SearchClick();
    EXPECT_TRUE(window->Pnl_Search->isVisible());

    // Selecting a node sets DeptNo and DeptName from its department.
    window->TV_left->setCurrentItem(node("财务部"));
    EXPECT_EQ(window->DeptNo, "000101");
    EXPECT_EQ(window->DeptName, "财务部");
    EXPECT_FALSE(dm().ADOQrySocData.isActive()); // choosing a node loads nothing
}

TEST_F(InsuranceDataWindowTest, AnEmptyTreeIsReported)
{
    db().execute("DELETE FROM sthrDept");
    // The answer is queued before open, because opening with an empty tree shows the box at once.
    dialogs.answer(platform::Ok);
    open();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "您还没有新建任何【部门】!\r请到部门组织管理中设置部门信息");
}

TEST_F(InsuranceDataWindowTest, GenerateTellsSuccessAfterTheReloadAndRefusesTheSameMonth)
{
    open();
    // Sets the view period to January, but no view is run, so the list stays unloaded.
    viewPeriod(2026, 1, 2026, 1);
    month(2026, 1);
    // One Ok for the success box.
    dialogs.answer(platform::Ok);
    window->SBtn_MakeInsDataClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "2026年1月的社保数据生成成功!");
    // Nothing was listed: the tree's mark and the boxes were never read, so
    // nothing is read for them.
    EXPECT_EQ(rows(), 0);
    window->SBtn_ViewInsDataClick();
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(window->StatusCount->text(), "3 条记录");
    // Every row shows its subtotals and total, also the one with an empty rate.
    const QAbstractItemModel *grid = window->DBG_SocData->model();
    // Columns 4 to 6 hold the subtotals and the total; person 2's null hospital rate must not
    // blank them.
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 4; c <= 6; ++c)
            EXPECT_FALSE(grid->index(r, c).data().toString().isEmpty()) << r << " " << c;
    // The insurance numbers show whole.
    const QFontMetrics metrics(window->DBG_SocData->font());
    for (int r = 0; r < grid->rowCount(); ++r)
        EXPECT_GT(window->DBG_SocData->columnWidth(1), metrics.horizontalAdvance(grid->index(r, 1).data().toString()));

    // Closing the query makes the reload after the refused generation observable as rows returning
    // to 3.
    dm().ADOQrySocData.close();
    dialogs.answer(platform::Ok);
    window->SBtn_MakeInsDataClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "2026年1月的社保数据已经存在，生成失败！");
    EXPECT_EQ(rows(), 3); // the view was loaded again
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem"), 3);

    // An emptied year box generates and deletes nothing.
    window->Edt_Year->setText("");
    dialogs.answer(platform::Ok);
    window->SBtn_MakeInsDataClick();
    EXPECT_EQ(dialogs.last().text, "请输入年份！");
    dialogs.answer(platform::Ok);
    window->SBtn_DeletDataClick();
    EXPECT_EQ(dialogs.last().text, "请输入年份！");
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem"), 3);

    // With inserts refused, a failed generation writes its message to the status panel; no answer
    // is queued because no box appears.
    refuseWrites(db(), "refuse_dues", "INSERT", "hrSocInsItem", {}, "dues locked");
    month(2026, 2);
    window->SBtn_MakeInsDataClick(); // no box: only the panel
    EXPECT_TRUE(window->StatusError->text().startsWith(" 生成失败: "));
    EXPECT_TRUE(window->StatusError->text().contains("dues locked"));
    allowWrites(db(), "refuse_dues", "hrSocInsItem");
}

TEST_F(InsuranceDataWindowTest, DeleteAsksFirstAndLeavesTheListEmpty)
{
    // The month is generated before the window opens, so a view can list it at once.
    generate(2026, 1);
    open();
    viewPeriod(2026, 1, 2026, 1);
    window->SBtn_ViewInsDataClick();
    ASSERT_EQ(rows(), 3);
    EXPECT_EQ(window->StatusCount->text(), "3 条记录");
    month(2026, 1);
    // Cancel on the confirmation must leave the rows, the list and the count unchanged.
    dialogs.answer(platform::Cancel);
    window->SBtn_DeletDataClick();
    // The confirmation names every person holding the month, here O'Neil、张三、李四.
    EXPECT_EQ(dialogs.last().text, "删除2026年1月的投保记录，且无法恢复，请确认？\nO'Neil、张三、李四");
    EXPECT_EQ(dialogs.last().buttons, platform::Ok | platform::Cancel);
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem"), 3);
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(window->StatusCount->text(), "3 条记录");

    // Two answers: the first confirms the delete and the second dismisses the success box.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    window->SBtn_DeletDataClick();
    EXPECT_EQ(dialogs.last().text, "删除2026年1月的投保记录成功!");
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem"), 0);
    EXPECT_EQ(rows(), 0);
    // The count is of the rows listed: none.
    EXPECT_EQ(window->StatusCount->text(), "0 条记录");
}

// Another computer deletes O'Neil as an insured person (his dues of every
// month go) after the question named him and before the delete begins: the
// month is not deleted, one box says it changed, and the list is read again.
TEST_F(InsuranceDataWindowTest, ADeleteOfAMonthAnotherComputerChangedSinceTheQuestionDeletesNothing)
{
    generate(2026, 1);
    open();
    viewPeriod(2026, 1, 2026, 1);
    window->SBtn_ViewInsDataClick();
    ASSERT_EQ(rows(), 3);
    month(2026, 1);
    // Records the dialogs seen so far, so that exactly two new boxes can be checked: the question
    // and the refusal.
    const size_t before = dialogs.seen().size();
    dialogs.answer(platform::Ok).answer(platform::Ok);
    {
        // OtherCopyMidWrite runs these writes on a second connection to the same file, tied to
        // BEGIN on db(). They remove O'Neil as a person and all his dues rows.
        OtherCopyMidWrite other(db(), env.location(), "BEGIN", [](platform::Database &o) {
            o.execute("DELETE FROM hrInsManInfo WHERE iEmplyID=6");
            o.execute("DELETE FROM hrSocInsItem WHERE iEmplyID=6");
        });
        window->SBtn_DeletDataClick();
        // Waits for the other copy's writes, and came() confirms that they ran.
        other.finish();
        EXPECT_TRUE(other.came());
    }
    ASSERT_EQ(dialogs.seen().size(), before + 2);
    EXPECT_EQ(dialogs.seen()[before].text, "删除2026年1月的投保记录，且无法恢复，请确认？\nO'Neil、张三、李四");
    // The second box is the refusal, not a success box, and the status panel stays empty.
    EXPECT_EQ(dialogs.last().text, RecordChangedRefusal);
    EXPECT_EQ(window->StatusError->text(), "");
    // Only O'Neil's row went, by the other connection, and the list is read again to show the two
    // left.
    EXPECT_EQ(count("SELECT COUNT(*) FROM hrSocInsItem"), 2);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(window->StatusCount->text(), "2 条记录");
}

TEST_F(InsuranceDataWindowTest, ViewSearchTotalsAndPrintFollowTheChosenNodeAndPeriod)
{
    generate(2026, 1);
    generate(2026, 2);
    open();
    // 总部 covers persons 1 and 2 through its subtree; two months give 4 rows.
    window->TV_left->setCurrentItem(node("总部"));
    viewPeriod(2026, 1, 2026, 2);
    window->SBtn_ViewInsDataClick();
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(window->StatusCount->text(), "4 条记录");
    auto *proxy = window->gridProxy();
    EXPECT_EQ(proxy->data(proxy->index(0, 0)).toString(), "张三");
    // Column 5 shows person 1's unit subtotal, 1356, with two decimals.
    EXPECT_EQ(proxy->data(proxy->index(0, 5)).toString(), "1356.00");
    // Rows alternate between a tinted background and white.
    EXPECT_EQ(proxy->data(proxy->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 238, 230));
    EXPECT_EQ(proxy->data(proxy->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    // Names sort in GBK order: 李 before 张.
    window->DBG_SocDataTitleClick(0);
    EXPECT_EQ(proxy->data(proxy->index(0, 0)).toString(), "李四");
    EXPECT_EQ(proxy->headerData(0, Qt::Horizontal).toString(), "投保人△");
    window->DBG_SocDataTitleClick(0);
    EXPECT_EQ(proxy->data(proxy->index(0, 0)).toString(), "张三");
    EXPECT_EQ(proxy->headerData(0, Qt::Horizontal).toString(), "投保人▽");

    // The totals memo appears with the header for the node's name and the viewed months.
    window->SBtn_SatClick();
    EXPECT_TRUE(window->Memo_Main->isVisible());
    EXPECT_TRUE(window->Memo_Main->toPlainText().startsWith("总部 2026年1月 至 2026年2月 社保应交统计\n"));

    const platform::GridReportSpec spec = window->printSpec();
    EXPECT_EQ(spec.pageHeader.center, "总部2026年1月 － 2026年2月投保数据");
    EXPECT_EQ(spec.reportTitle, "社保数据管理[打印]");
    // The laid-out page numbers its columns with Caption0 as No, then the grid captions from
    // Caption1.
    const platform::LaidOutPage page = platform::layoutGridReport(spec).pages.at(0);
    EXPECT_EQ(page.find("Caption0")->text, "No");
    EXPECT_EQ(page.find("Caption1")->text, "投保人");
    EXPECT_EQ(page.find("Caption19")->text, "住房共计金/个人");
    EXPECT_NE(page.findText("总部2026年1月 － 2026年2月投保数据"), nullptr);

    // The search: any department; Enter in the text starts it.
    window->TBtn_SearchClick();
    window->CbB_SearchText->setCurrentIndex(2);
    window->Edt_SearchTxt->setText("45");
    // A Return key event in the search text starts the search without the button.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(window->Edt_SearchTxt, &enter);
    // The base 45 matches only O'Neil's 4500, in both months, whatever node is chosen.
    EXPECT_EQ(rows(), 2);
    window->ChB_DateSearch->setChecked(true);
    // With the date box ticked, the search keeps only the February row.
    viewPeriod(2026, 2, 2026, 2);
    window->SBtn_SearchClick();
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(window->StatusCount->text(), "1 条记录");
}

// "_", "%" and a backslash typed are what the search looks for, on either
// engine: "_五" finds the name that begins with "_五", not 王五 or 孙五.
TEST_F(InsuranceDataWindowTest, ASearchFindsItsTextAsTyped)
{
    // Adds names holding the characters _, % and backslash, alongside plain names, to tell literal
    // matching from pattern matching.
    const std::pair<int, const char *> added[] = {{7, "孙五"}, {8, "_五甲"}, {9, "a\\b"}, {10, "ab"}, {11, "五\\"}};
    for (const auto &[id, name] : added)
        person(id, QString::fromUtf8(name), "0002", "在保", "SB1" + QString::number(id), Full);
    // Insures 王五 as well, so a wildcard reading of _五 would wrongly find him.
    db().execute("UPDATE hrInsManInfo SET sState='在保' WHERE iEmplyID=3");
    generate(2026, 1);
    open();
    window->TBtn_SearchClick();
    window->CbB_SearchText->setCurrentIndex(0); // 投保人姓名
    const struct {
        const char *typed;
        QStringList found;
    } cases[] = {
        {"_五", {"_五甲"}}, {"%", {}}, {"a\\b", {"a\\b"}}, {"A\\", {"a\\b"}}, {"五\\", {"五\\"}}, {"五", {"五\\"}},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        window->Edt_SearchTxt->setText(typed);
        window->SBtn_Search->trigger();
        QStringList names;
        auto *proxy = window->gridProxy();
        for (int row = 0; row < proxy->rowCount(); ++row)
            names << proxy->data(proxy->index(row, 0)).toString();
        EXPECT_EQ(names, c.found) << c.typed;
        // The print header echoes the typed text exactly as entered.
        EXPECT_EQ(window->printSpec().pageHeader.center, "查询结果(投保人姓名以“" + typed + "”开头)");
    }
}

// The print's page header names what the list was read for: the department
// and months of the 查看 that filled it, or what a search looked for, of no
// department, and how it matched (and the months it was searched within). A node clicked or a
// month turned reads nothing and moves nothing printed.
TEST_F(InsuranceDataWindowTest, ThePrintsHeaderNamesTheReadThatFilledTheList)
{
    generate(2026, 1);
    generate(2026, 2);
    open();
    // A step names the gesture, performs it, and gives the header and persons the print should
    // then show.
    struct Step {
        const char *gesture;
        std::function<void()> take;
        QStringList made;
    };
    const Step steps[] = {
        {"查看 财务部 for January",
         [&] {
             window->TV_left->setCurrentItem(node("财务部"));
             viewPeriod(2026, 1, 2026, 1);
             window->SBtn_ViewInsData->trigger();
         },
         {"财务部2026年1月 － 2026年1月投保数据", "李四"}},
        {"工厂 clicked, the end month turned to 3月, not read",
         [&] {
             window->TV_left->setCurrentItem(node("工厂"));
             // The end month turns to March; later reads take 2026/1 to 2026/3 from here on.
             window->CbB_MonthViewEnd->setCurrentIndex(2);
         },
         {"财务部2026年1月 － 2026年1月投保数据", "李四"}},
        {"查询 三: no name begins with it, and the header says the search took the beginning",
         [&] {
             window->TBtn_SearchClick();
             window->Edt_SearchTxt->setText("三");
             window->SBtn_Search->trigger();
         },
         {"查询结果(投保人姓名以“三”开头)"}},
        {"查询 张",
         [&] {
             window->Edt_SearchTxt->setText("张");
             window->SBtn_Search->trigger();
         },
         {"查询结果(投保人姓名以“张”开头)", "张三"}},
        {"查询 张 within the months",
         [&] {
             window->ChB_DateSearch->setChecked(true);
             window->SBtn_Search->trigger();
         },
         {"查询结果(投保人姓名以“张”开头)2026年1月 － 2026年3月投保数据", "张三"}},
        {"社保号 chosen, 李 typed, the tick taken off, not searched",
         [&] {
             window->CbB_SearchText->setCurrentIndex(1);
             window->Edt_SearchTxt->setText("李");
             window->ChB_DateSearch->setChecked(false);
         },
         {"查询结果(投保人姓名以“张”开头)2026年1月 － 2026年3月投保数据", "张三"}},
        {"查看 工厂", [&] { window->SBtn_ViewInsData->trigger(); }, {"工厂2026年1月 － 2026年3月投保数据", "O'Neil"}},
        {"财务部 clicked, 查看 refused by the engine: the box, and the list and header stay",
         [&] {
             const int before = rows();
             ASSERT_GT(before, 0);
             // Renaming the dues table makes the view's query fail, so the window shows one box
             // and keeps the previous list.
             db().execute("ALTER TABLE hrSocInsItem RENAME TO hrSocInsItemGone");
             window->TV_left->setCurrentItem(node("财务部"));
             const size_t told = dialogs.seen().size();
             dialogs.answer(platform::Ok);
             window->SBtn_ViewInsData->trigger();
             EXPECT_EQ(dialogs.seen().size(), told + 1);
             EXPECT_EQ(rows(), before);
             // The table is renamed back inside the step, so later steps and TearDown find it.
             db().execute("ALTER TABLE hrSocInsItemGone RENAME TO hrSocInsItem");
         },
         {"工厂2026年1月 － 2026年3月投保数据", "O'Neil"}},
    };
    for (const Step &step : steps) {
        // SCOPED_TRACE puts the gesture into any failure from this step.
        SCOPED_TRACE(step.gesture);
        step.take();
        EXPECT_EQ(printed(), step.made);
    }
}

// A generation or a delete reads again what the list shows: after a search,
// the search's rows (with what the write added, without what it took), its
// count and its print, never the node, months or search typed since.
TEST_F(InsuranceDataWindowTest, AWriteAfterASearchReadsTheSearchAgain)
{
    generate(2026, 1);
    generate(2026, 2);
    open();
    // The persons the list shows, its count, then the previewed page's
    // header and persons.
    const auto shown = [&] {
        QStringList made;
        auto *proxy = window->gridProxy();
        for (int row = 0; row < proxy->rowCount(); ++row)
            made << proxy->data(proxy->index(row, 0)).toString();
        made << window->StatusCount->text();
        return made << printed();
    };
    window->TBtn_SearchClick();
    window->CbB_SearchText->setCurrentIndex(0);
    window->Edt_SearchTxt->setText("张");
    window->SBtn_Search->trigger();
    const QString header = "查询结果(投保人姓名以“张”开头)";
    // Searching 张 across all months finds 张三's January and February rows.
    ASSERT_EQ(shown(), QStringList({"张三", "张三", "2 条记录", header, "张三"}));
    // Another node, other months and another search typed, none read.
    window->TV_left->setCurrentItem(node("工厂"));
    viewPeriod(2026, 3, 2026, 3);
    window->CbB_SearchText->setCurrentIndex(1);
    window->Edt_SearchTxt->setText("XB");
    // The date box is ticked here, yet the reread after a write repeats the earlier search without
    // a period.
    window->ChB_DateSearch->setChecked(true);

    struct Step {
        const char *write;
        std::function<void()> take;
        QStringList shown;
    };
    const Step steps[] = {
        {"3月 generated",
         [&] {
             month(2026, 3);
             dialogs.answer(platform::Ok);
             window->SBtn_MakeInsDataClick();
             EXPECT_EQ(dialogs.last().text, "2026年3月的社保数据生成成功!");
         },
         {"张三", "张三", "张三", "3 条记录", header, "张三"}},
        {"1月 deleted",
         [&] {
             month(2026, 1);
             dialogs.answer(platform::Ok).answer(platform::Ok);
             window->SBtn_DeletDataClick();
             EXPECT_EQ(dialogs.last().text, "删除2026年1月的投保记录成功!");
         },
         {"张三", "张三", "2 条记录", header, "张三"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.write);
        step.take();
        EXPECT_EQ(shown(), step.shown);
    }
}

} // namespace


namespace {

// Persons with names of four and five characters and ten-digit bases, whose
// dues run to ten digits before the point.
class InsuranceDataPrintTest : public InsuranceDataWindowTest {
protected:
    void SetUp() override
    {
        InsuranceDataWindowTest::SetUp();
        Rates wide = Full;
        // Bases of 1234567890 make every due run to nine or ten digits before the decimal point.
        wide.base = 1234567890;
        wide.houseBase = 1234567890;
        person(7, "欧阳修文", "0001", "在保", "SB00000007", wide);
        Rates noLabour = wide; // a due of nothing, which the list shows as ".00"
        noLabour.labourP = 0;
        // A five-character name, to check how a name longer than the column wraps.
        person(8, "司马长孙慕", "0001", "在保", "SB00000008", noLabour);
        generate(2026, 1);
        open();
        window->TV_left->setCurrentItem(node("总部"));
        viewPeriod(2026, 1, 2026, 1);
        window->SBtn_ViewInsData->trigger();
    }
};

// The words the PDF prints inside a cell, grouped by the line they stand on.
QStringList linesIn(const std::vector<report_pdf_reading::PdfWord> &words, int page, const QRectF &cell)
{
    std::vector<const report_pdf_reading::PdfWord *> inside;
    for (const report_pdf_reading::PdfWord &w : words)
        if (w.page == page && cell.contains(w.box.center()))
            inside.push_back(&w);
    // Sorting by the top edge lets a single pass build lines from top to bottom.
    std::sort(inside.begin(), inside.end(), [](const auto *a, const auto *b) { return a->box.top() < b->box.top(); });
    QStringList lines;
    // Starting far above any word makes the first word always open a line.
    double top = -100;
    for (const report_pdf_reading::PdfWord *w : inside) {
        // A word more than 3 units below the current line's top starts a new line; words within
        // that band are joined onto the current line.
        if (w->box.top() > top + 3) {
            lines << QString();
            top = w->box.top();
        }
        lines.last() += w->text;
    }
    return lines;
}

TEST_F(InsuranceDataPrintTest, NamesOfFourCharactersStandOnOneLineAcrossAndUpright)
{
    ASSERT_EQ(rows(), 4);
    QTemporaryDir dir;
    // The PDFs are kept only when KEEP_REPORT_PDF is set.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("KEEP_REPORT_PDF"));
    for (const platform::Orientation orientation : {platform::Orientation::Landscape, platform::Orientation::Portrait}) {
        SCOPED_TRACE(int(orientation));
        platform::GridReportSpec spec = window->printSpec();
        spec.setup.orientation = orientation;
        const platform::LaidOutReport report = platform::layoutGridReport(spec);
        const QString file = dir.filePath(QStringLiteral("dues%1.pdf").arg(int(orientation)));
        ASSERT_TRUE(platform::writeReportPdf(report, file));
        const std::vector<report_pdf_reading::PdfWord> words = report_pdf_reading::words(file);
        // No words means the PDF text extractor is missing, so the test is skipped rather than
        // failed.
        if (words.empty())
            GTEST_SKIP() << "pdftotext is not installed";
        const grid_print_reading::ReadGrid grid = grid_print_reading::read(report, words);
        EXPECT_EQ(grid.faults, QStringList());
        EXPECT_EQ(grid.captions().value(1), "投保人");
        QMap<QString, QStringList> names;
        // Maps each detail cell of column 1, with its line breaks removed, to the lines the PDF
        // shows inside it.
        for (int p = 0; p < report.pageCount(); ++p)
            for (const platform::PlacedObject *cell : report.pages[size_t(p)].findAll(QStringLiteral("Cell1")))
                if (cell->band == platform::BandKind::Detail)
                    names.insert(QString(cell->text).remove(u'\n'), linesIn(words, p, cell->rect));
        EXPECT_EQ(names.value("张三"), QStringList({"张三"}));
        EXPECT_EQ(names.value("欧阳修文"), QStringList({"欧阳修文"}));
        // The five-character name may wrap, but its lines together must spell the whole name.
        EXPECT_EQ(names.value("司马长孙慕").join(QString()), "司马长孙慕") << "a longer name breaks, whole";
        // Person 7's total: unit rates adding to 44.4% and personal rates adding to 18.4% make
        // 62.8% of 1234567890, which is 775308634.92.
        EXPECT_EQ(grid.value(2, 5), "775308634.92");
    }
}

TEST_F(InsuranceDataPrintTest, TheWorkbookSavedFromThePreviewHoldsTheAmountsAsNumbers)
{
    platform::RecordingWorkbookOpener opener;
    // Installs the grid workbook exporter so the preview's spreadsheet export goes through it.
    grid_print::installGridWorkbookExport();
    window->TBtn_Print->trigger();
    ASSERT_NE(window->preview(), nullptr);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("社保数据.xlsx"));
    EXPECT_TRUE(window->preview()->exportSpreadsheet(file));
    window->preview()->close();
    // Clears the installed exporter so it does not carry into other tests.
    platform::setGridSpreadsheetExporter({});

    const std::unique_ptr<platform::WorkbookReader> workbook = platform::openWorkbook(file);
    const platform::SheetContent &sheet = workbook->firstSheet();
    // The caption row, then the rows as the list shows them.
    int header = 1;
    // Finds the caption row by its No in column 1, since rows above it may hold titles.
    while (header <= sheet.lastRow() && sheet.text(header, 1) != "No")
        ++header;
    ASSERT_LE(header, sheet.lastRow());
    EXPECT_EQ(sheet.text(header, 2), "投保人");
    // The sheet ends exactly four rows after the captions, one row per listed person.
    EXPECT_EQ(sheet.lastRow(), header + 4);
    const QAbstractItemModel *grid = window->DBG_SocData->model();
    bool zeroShown = false;
    for (int r = 0; r < 4; ++r) {
        const int row = header + 1 + r;
        EXPECT_EQ(sheet.cell(row, 2).kind, platform::SheetCell::Kind::Text) << "the name";
        EXPECT_EQ(sheet.text(row, 2), grid->index(r, 0).data().toString());
        EXPECT_EQ(sheet.cell(row, 3).kind, platform::SheetCell::Kind::Text) << "the insurance number";
        for (int c = 2; c < grid->columnCount(); ++c) {
            SCOPED_TRACE(QStringLiteral("row %1 column %2").arg(r).arg(c).toStdString());
            const QString shown = grid->index(r, c).data().toString();
            // Sheet column c + 2 holds grid column c: the sheet is 1-based and No takes column 1,
            // so grid column 0 lands in sheet column 2.
            const platform::SheetCell &cell = sheet.cell(row, c + 2);
            // A due the grid shows empty must leave the sheet cell empty, not zero.
            if (shown.isEmpty()) {
                EXPECT_TRUE(cell.isEmpty());
                continue;
            }
            ASSERT_EQ(cell.kind, platform::SheetCell::Kind::Number) << shown.toStdString();
            EXPECT_NEAR(cell.number, shown.toDouble(), 0.001);
            // Person 8's personal labour due of 0 shows as .00 and must still export as a number.
            zeroShown = zeroShown || shown == ".00";
        }
    }
    EXPECT_TRUE(zeroShown) << "a due of nothing was among them";
}

} // namespace
