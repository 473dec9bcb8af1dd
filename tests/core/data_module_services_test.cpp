/*
 * Exercises TDMhrms's database services over a freshly opened test database. It covers counters in
 * sthrmsSerial, registry values, per-user option rows in stIni, and code list and base-info fills.
 * It also covers the lookups that take table and column names as text. Failures the module reports
 * pass through the dialog stub, so tests assert on the recorded texts and beeps. Some tests open a
 * second TDMhrms, threads or another connection to show that counters and default options hold up
 * when two copies work at once.
 */
#include "core/datamodule/dm_hrms.h"
#include "platform/db/db_error.h"
#include "platform/db/server_schema.h"
#include "platform/registry.h"
#include "support/data_module_fixture.h"

#include <QComboBox>
#include <QSettings>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <thread>

using namespace testing_support;

namespace {

class ServicesTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }
};

TEST_F(ServicesTest, CountersHandOutTheNextIdAndAMissingTypeGivesMinusOne)
{
    // NextSerialNo increments the stored value and returns it: 41 gives 42, then 43. An unknown
    // type returns -1, inserts no counter row and leaves no transaction open.
    db().execute("UPDATE sthrmsSerial SET iValue=41 WHERE iTypeId=8");
    EXPECT_EQ(dm().NextSerialNo(8), 42);
    EXPECT_EQ(dm().NextSerialNo(8), 43);
    EXPECT_EQ(db().scalar("SELECT iValue FROM sthrmsSerial WHERE iTypeId=8").toInt(), 43);

    const int rowsBefore = db().scalar("SELECT count(*) FROM sthrmsSerial").toInt();
    EXPECT_EQ(dm().NextSerialNo(999), -1);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM sthrmsSerial").toInt(), rowsBefore);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// A number handed out as a card opens is no save of the user's: a server
// lost after it is no "saved, then lost". Taken by a save, it is one.
TEST_F(ServicesTest, ANumberHandedOutIsASaveOnlyWhenASaveTakesIt)
{
    // Within a ServerLoss scope, drawing a number marks savedBefore only while a
    // LossCountedAs(Save) is held; drawing without one leaves it false.
    for (const bool bySave : {false, true}) {
        platform::ServerLoss action;
        const platform::ServerLossScope scope(action);
        std::optional<platform::LossCountedAs> saving;
        if (bySave)
            saving.emplace(platform::CountedAs::Save);
        EXPECT_GT(dm().NextSerialNo(8), 0);
        EXPECT_EQ(action.savedBefore, bySave);
    }
}

TEST_F(ServicesTest, CountersFromTwoConnectionsNeverCollide)
{
    TDMhrms other;
    ASSERT_TRUE(other.OpenDatabase());
    QSet<int> ids;
    // Alternating draws from two modules on separate connections give 40 distinct ids.
    for (int i = 0; i < 20; ++i) {
        ids.insert(dm().NextSerialNo(1));
        ids.insert(other.NextSerialNo(1));
    }
    EXPECT_EQ(ids.size(), 40);
}

TEST_F(ServicesTest, CountersDrawnAtTheSameTimeByTwoCopiesNeverCollide)
{
    const int start = db().scalar("SELECT iValue FROM sthrmsSerial WHERE iTypeId=1").toInt();
    constexpr int kEach = 40;
    TDMhrms copies[2];
    std::vector<int> drawn[2];
    auto draw = [&](int c) {
        // Each copy connects from its own thread, as from its own computer.
        if (!copies[c].OpenDatabase())
            return;
        for (int i = 0; i < kEach; ++i)
            drawn[c].push_back(copies[c].NextSerialNo(1));
        copies[c].ADOConnectionHrms.close();
    };
    std::thread first(draw, 0), second(draw, 1);
    first.join();
    second.join();

    // The two threads' 80 draws must cover exactly start+1 through start+80, with no id repeated
    // or skipped.
    std::set<int> ids(drawn[0].begin(), drawn[0].end());
    ids.insert(drawn[1].begin(), drawn[1].end());
    EXPECT_EQ(ids.size(), size_t(2 * kEach));
    EXPECT_EQ(*ids.begin(), start + 1);
    EXPECT_EQ(*ids.rbegin(), start + 2 * kEach);
}

TEST_F(ServicesTest, RegistryValuesReadEmptyUntilWrittenAndKeepNamesWithSlashes)
{
    // A never-written name clears the out parameter instead of leaving 'stale' in it.
    QString value = "stale";
    dm().GetRegValue("never", value);
    EXPECT_EQ(value, QString());
    dm().SetRegValue("SSPPoint", "0.000");
    EXPECT_EQ(dm().GetRegValue("SSPPoint"), "0.000");

    // Names with slashes and backslashes stay plain keys of their group, which the raw QSettings
    // read below checks by finding no child groups.
    platform::Registry::setValue("http://intra/hr\\page", "1", "TypedURL");
    platform::Registry::setValue("zhang/san", "", "LogedUser");
    EXPECT_EQ(platform::Registry::valueNames("TypedURL"), QStringList({"http://intra/hr\\page"}));
    EXPECT_EQ(platform::Registry::value("http://intra/hr\\page", "TypedURL"), "1");
    EXPECT_EQ(platform::Registry::valueNames("LogedUser"), QStringList({"zhang/san"}));
    // Nothing became a nested group.
    QSettings raw(env.filePath("registry.ini"), QSettings::IniFormat);
    raw.beginGroup("TypedURL");
    EXPECT_TRUE(raw.childGroups().isEmpty());
}

TEST_F(ServicesTest, ANewUserGetsTheNineDefaultOptionsOnce)
{
    // A user with no stIni rows gets these nine defaults, each with ifFlag 1, in this order.
    ASSERT_TRUE(dm().EnsureUserColumns("Zhang"));
    platform::Query q(db());
    q.setSql("SELECT iTypeID, sparaName, sParaValue, ifFlag FROM stIni WHERE sUserId='Zhang' ORDER BY iIniID");
    q.open();
    QStringList keys;
    for (q.first(); !q.eof(); q.next()) {
        keys << QString::number(q.asInt("iTypeID")) + ":" + q.asString("sParaValue") + ":" + q.asString("sparaName");
        EXPECT_EQ(q.asInt("ifFlag"), 1);
    }
    EXPECT_EQ(keys, QStringList({"201:sDept:部门", "201:sTitle:职务", "201:sTechTitle:职称", "201:sBankName:银行卡",
                                 "201:sBankNo:卡号", "201:sIDCard:身份证号", "202:sNewSEmS:新建工资时选择员工",
                                 "203:SalaryGrid:查看工资显示表格", "260:EmGrid:查看人员档案显示表格"}));
    // The same name in upper case finds the existing rows and adds none, leaving 9 rows in the
    // table.
    ASSERT_TRUE(dm().EnsureUserColumns("ZHANG")); // user names compare without regard to case
    EXPECT_EQ(db().scalar("SELECT count(*) FROM stIni").toInt(), 9);
}

TEST_F(ServicesTest, AUserWithAnyRowGetsNoDefaultsSoMissingKeysReadOff)
{
    // One existing row is enough to skip all defaults, so EmGrid has no row, reads false, and
    // setting it succeeds without creating one.
    dm().AddIniSetting("li", 201, "部门", "sDept", 1);
    ASSERT_TRUE(dm().EnsureUserColumns("li"));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM stIni WHERE sUserId='li'").toInt(), 1);
    EXPECT_FALSE(dm().GetIniFlag("li", "EmGrid"));
    EXPECT_TRUE(dm().SetIniFlag("li", "EmGrid", true)); // a missing row still counts as success
    EXPECT_FALSE(dm().GetIniFlag("li", "EmGrid"));
}

TEST_F(ServicesTest, IniFlagsFollowTheLastRowOfAKey)
{
    // With two rows for SalaryGrid the read follows the later row (0); each set then changes what
    // is read, and the key matches in any letter case.
    dm().AddIniSetting("wang", 203, "a", "SalaryGrid", 1);
    dm().AddIniSetting("wang", 203, "b", "SalaryGrid", 0);
    EXPECT_FALSE(dm().GetIniFlag("wang", "SalaryGrid"));
    ASSERT_TRUE(dm().SetIniFlag("wang", "SalaryGrid", true));
    EXPECT_TRUE(dm().GetIniFlag("wang", "SalaryGrid"));
    EXPECT_TRUE(dm().GetIniFlag("wang", "salarygrid"));
    ASSERT_TRUE(dm().SetIniFlag("wang", "SalaryGrid", false));
    EXPECT_FALSE(dm().GetIniFlag("wang", "SalaryGrid"));
}

TEST_F(ServicesTest, AnOptionWithAQuoteInTheUserNameIsStoredAndReadSafely)
{
    // A quote in the user name still stores the defaults and reads sDept back as on, without any
    // error box.
    ASSERT_TRUE(dm().EnsureUserColumns("o'brien"));
    EXPECT_TRUE(dm().GetIniFlag("o'brien", "sDept"));
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(ServicesTest, ADatabaseFailureOfAnOptionBeepsAndReports)
{
    // With stIni dropped, both calls return false and each shows 访问数据库出现错误！ under 错误 with one
    // beep.
    db().execute("DROP TABLE stIni");
    dialogs.answer(platform::Ok).answer(platform::Ok);
    EXPECT_FALSE(dm().EnsureUserColumns("x"));
    EXPECT_FALSE(dm().SetIniFlag("x", "EmGrid", true));
    EXPECT_EQ(dialogs.texts(), QStringList({"访问数据库出现错误！", "访问数据库出现错误！"}));
    EXPECT_EQ(dialogs.seen().front().caption, "错误");
    EXPECT_EQ(dialogs.beeps, 2);
}

TEST_F(ServicesTest, CodeListsCarryTheirKeys)
{
    // FillCodeList selects the text and key columns from the table, adds the trailing clause, and
    // replaces the list's contents, so the old entry is gone.
    db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName) VALUES (9001, 9999, '甲'), (9002, 9999, '乙')");
    KeyedTextList list{{"old", 1}};
    ASSERT_TRUE(dm().FillCodeList("sthrmsBaseInfo", "a.sName", "a.iBaseInfoID", list,
                                  "a where a.iType=9999 order by a.iBaseInfoID"));
    EXPECT_EQ(list, KeyedTextList({{"甲", 9001}, {"乙", 9002}}));

    // The table named with its alias, the columns through it.
    db().execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (71, '0071', '财务部'), (72, '0072', '车间')");
    KeyedTextList depts;
    ASSERT_TRUE(dm().FillCodeList("sthrDept a", "a.sDept", "a.iDeptID", depts,
                                  "where a.iDeptID in (71, 72) order by a.iDeptID"));
    EXPECT_EQ(depts, KeyedTextList({{"财务部", 71}, {"车间", 72}}));

    // An empty or unknown table returns false, leaves the list as it was, and shows no box.
    KeyedTextList untouched{{"keep", 5}};
    EXPECT_FALSE(dm().FillCodeList("", "sName", "iBaseInfoID", untouched, ""));
    EXPECT_FALSE(dm().FillCodeList("noSuchTable", "sName", "iBaseInfoID", untouched, ""));
    EXPECT_EQ(untouched, KeyedTextList({{"keep", 5}}));
    EXPECT_TRUE(dialogs.seen().empty());

    QComboBox combo;
    // FillBaseInfoCombo clears the combo first: stale is gone, and the two names follow in id
    // order.
    combo.addItem("stale");
    dm().FillBaseInfoCombo(&combo, 9999);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), "乙");
}

TEST_F(ServicesTest, BaseInfoListsNumberTheirItemsOrShowTheImage)
{
    db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName) VALUES (9001, 9999, 'a'), (9002, 9999, 'b'), (9003, 9999, 'c')");
    QTreeWidget list;
    list.setColumnCount(2);
    // A last argument of 1 puts a running number 1, 2, 3 in column 0, the name in column 1 and the
    // row id under UserRole; 0 leaves column 0 empty and sets image 78 instead.
    dm().FillBaseInfoList(&list, 9999, 1);
    ASSERT_EQ(list.topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.topLevelItem(i)->text(0), QString::number(i + 1));
    EXPECT_EQ(list.topLevelItem(2)->text(1), "c");
    EXPECT_EQ(list.topLevelItem(2)->data(0, Qt::UserRole).toInt(), 9003);

    dm().FillBaseInfoList(&list, 9999, 0);
    EXPECT_EQ(list.topLevelItem(0)->text(0), QString());
    EXPECT_EQ(list.topLevelItem(0)->data(0, TDMhrms::ImageIndexRole).toInt(), 78);
}

TEST_F(ServicesTest, UnusedValuesAndLargestValues)
{
    // A TEXT column with NOCASE collation, translated first when the database is a server.
    const QString table = "CREATE TABLE tUse (iID INTEGER, sCode TEXT COLLATE NOCASE)";
    db().executeScript(db().isServer() ? platform::translateSchemaForServer(table) : table);
    // MaxFieldValue gives 0 for an empty table and for an unknown one, and 7 once rows 7 and 3
    // exist.
    EXPECT_EQ(dm().MaxFieldValue("tUse", "iID"), 0);
    EXPECT_EQ(dm().MaxFieldValue("noSuchTable", "iID"), 0);
    db().execute("INSERT INTO tUse VALUES (7, 'ab'), (3, 'x''y')");
    EXPECT_EQ(dm().MaxFieldValue("tUse", "iID"), 7);

    EXPECT_FALSE(dm().IsValueUnused("tUse", "iID", "7"));
    EXPECT_TRUE(dm().IsValueUnused("tUse", "iID", "8"));
    // The value is written as an SQL literal, quoted with doubled inner quotes; NOCASE lets 'AB'
    // match ab. An unknown table answers false, as if the value were taken.
    EXPECT_FALSE(dm().IsValueUnused("tUse", "sCode", "'AB'"));
    EXPECT_FALSE(dm().IsValueUnused("tUse", "sCode", "'x''y'"));
    EXPECT_TRUE(dm().IsValueUnused("tUse", "sCode", "'zz'"));
    // A value is only ever compared, never run.
    EXPECT_TRUE(dm().IsValueUnused("tUse", "iID", "0 or 1=1"));
    EXPECT_FALSE(dm().IsValueUnused("noSuchTable", "iID", "1"));
}

// Table and column names reach the statement's text only when the schema
// knows them; a name that carries a second statement runs nothing.
TEST_F(ServicesTest, NamesThatAreNoTableOrColumnRunNothing)
{
    const QString table = "CREATE TABLE tUse (iID INTEGER, sCode TEXT COLLATE NOCASE)";
    db().executeScript(db().isServer() ? platform::translateSchemaForServer(table) : table);
    db().execute("INSERT INTO tUse VALUES (7, 'ab')");
    const auto moduleRows = [&] { return db().scalar("SELECT count(*) FROM tModule").toInt(); };
    const int modules = moduleRows();
    ASSERT_GT(modules, 0);
    // Each case names a table or column the schema does not know as given, including ones carrying
    // a second statement, a join or a stray word; every service must give its empty answer and
    // tModule keep its rows.
    struct Case {
        const char *table;
        const char *field;
    } cases[] = {
        {"tLogin; DROP TABLE tModule", "1"},
        {"tUse; DROP TABLE tModule", "iID"},
        {"tUse", "iID) FROM tUse; DROP TABLE tModule; SELECT Max(iID"},
        {"tUse", "iID FROM tUse; DROP TABLE tModule; --"},
        {"tUse", "1"},
        {"tUse", "sNone"},
        {"tUse u, tModule m", "iID"},
        {"tUse u; DROP TABLE tModule", "iID"},
        {"tUse where", "iID"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table + std::string(" / ") + c.field);
        EXPECT_EQ(dm().MaxFieldValue(c.table, c.field), 0);
        EXPECT_FALSE(dm().IsValueUnused(c.table, c.field, "7"));
        KeyedTextList untouched{{"keep", 5}};
        EXPECT_FALSE(dm().FillCodeList(c.table, c.field, "iID", untouched, ""));
        EXPECT_FALSE(dm().FillCodeList(c.table, "sCode", c.field, untouched, ""));
        EXPECT_EQ(untouched, KeyedTextList({{"keep", 5}}));
        EXPECT_EQ(moduleRows(), modules);
    }
    // A clause that carries a second statement is refused by the layer.
    KeyedTextList untouched{{"keep", 5}};
    EXPECT_FALSE(dm().FillCodeList("tUse", "sCode", "iID", untouched, "; DROP TABLE tModule"));
    EXPECT_EQ(moduleRows(), modules);
    EXPECT_TRUE(dialogs.seen().empty());
    // A table with an alias is a code list's alone; the other two take a table.
    EXPECT_EQ(dm().MaxFieldValue("tUse u", "iID"), 0);
    EXPECT_FALSE(dm().IsValueUnused("tUse u", "iID", "7"));
    // Names are matched without regard to letter case and blanks around them.
    EXPECT_EQ(dm().MaxFieldValue(" TUSE ", "iid"), 7);
    EXPECT_FALSE(dm().IsValueUnused("tuse", " iID ", "7"));
}

} // namespace

namespace {

// Another copy starting for the same user adds the user's rows after this
// one looked and found none: the defaults are added once, by the other.
TEST_F(ServicesTest, TheDefaultOptionsAreAddedOnceWhenAnotherCopyAddsThemMeanwhile)
{
    // The hook sees every statement on this connection; at the first BEGIN another connection
    // inserts one row for the same user, so EnsureUserColumns inside its transaction finds that
    // row and adds no defaults.
    bool added = false;
    db().setBeforeStatement([&](const QString &statement) {
        if (!added && statement.startsWith("BEGIN")) {
            added = true;
            testing_support::runOn(env.location(), "INSERT INTO stIni (sUserId,iTypeID,sparaName,sParaValue,ifFlag) "
                                                   "VALUES ('Zhang',201,'部门','sDept',1)");
        }
    });
    EXPECT_TRUE(dm().EnsureUserColumns("Zhang"));
    // Removes the hook before the checks, so the count below runs unhooked.
    db().setBeforeStatement({});
    EXPECT_TRUE(added);
    EXPECT_EQ(db().scalar("SELECT count(*) FROM stIni WHERE sUserId='Zhang'").toInt(), 1);
}

} // namespace
