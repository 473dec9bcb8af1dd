// The delivered database: every table and column the program reads or
// writes, typed by name prefix with case-insensitive text, the seed rows the
// program relies on, and the older variant (8.0) without the columns of the
// two upgrade steps.
#include "core/datamodule/dm_hrms.h"
#include "platform/db/database.h"
#include "platform/db/database_builder.h"
#include "platform/db/query.h"
#include "support/data_module_fixture.h"
#include "support/test_environment.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sodium.h>

using platform::Database;
using platform::DbError;
using platform::Query;
using platform::SchemaVariant;
using testing_support::TestEnvironment;

namespace {

// Pairs a table name with the columns the program uses in it. The list is pasted whole into a
// SELECT and also split on bare commas and compared name by name, so its entries must be separated
// by commas with no spaces.
struct TableColumns {
    const char *table;
    QString columns;  // comma-separated, as the code names them
};

// Every table of the system with the columns the program uses, at version
// 8.6. stsySalaryDetail's fItem1..fItem50 are appended by allTables().
const TableColumns kTables[] = {
    {"sthrmsBaseInfo",
     "iBaseInfoID,iType,sName,fValue,fPara1,fPara2,sPara1,sPara2"},
    {"sthrmsSerial",
     "iTypeId,iValue"},
    {"stIni",
     "sUserId,iTypeID,sparaName,sParaValue,ifFlag,iIniID"},
    {"tModule",
     "fID,fName,fIcon,fStrPara1,fURL,fDLL,fType,fDownLoad,fVer,fFunction,fNumPara1,fNumPara2,"
     "fStrPara2"},
    {"tLogin",
     "uID,uGroup,uPassword,uDisable,uDate,uComputer,uIP,ubOnline,uMID"},
    {"tUserPower",
     "uID,uRes,iNew,iEdit,iDelete,iExport,iPrint,iReserve1,iReserve2"},
    {"stshMessages",
     "iID,sSender,sReceiver,sMemo,dTime,bIsViewed"},
    {"stshTask",
     "sUID,sNode,iRunMode,sCaption,iIcon,bIsFixed,sParam1,sparam2,iParam1,iParam2,iTaskNo"},
    {"sthrQuery",
     "iQueryID,sQueryName"},
    {"sthrQueryField",
     "iQueryID,iFieldId,iSortIndex,sDisplayName,sFieldName,sPreFix,iFieldType,iSubType,fFlag"},
    {"sthrQueryCustomMaster",
     "iRecId,sName,sOwner,iQueryId,sOperator,dOperateDt"},
    {"sthrQueryCustomDetail",
     "iMasterId,iSortIndex,sOwner,sItem00,sItem01,sItem02,sItem03,sItem04,sItem05,sItem06,"
     "sItem07,iFieldId,sOperator,dOperateDt"},
    {"sthrmsObjectInfo",
     "iObjectID,sDisplayName,sObjectName"},
    {"sthrmsFieldInfo",
     "iFieldID,iObjectID,sFieldName,sDisplayName,iFieldType"},
    {"sthrEmployee",
     "iEmplyID,sDeptNo,sEmplyNo,sDept,sName,sSex,sEducate,sNative,sMarried,sBirthDay,sPost,"
     "sTitle,sOfficeRank,sTechTitle,sCollege,sProfession,sPhone,sInsuranceNo,sNation,sHuKou,"
     "sPolity,sLanguage,sForeignLangLevel,sComputerLevel,sSpecialSkill,sMemo,sWorkTime,"
     "iWorkAge,sInTime,sOutTime,iWorkAgeInCorp,sSignTime,sNoSignTime,sSalaryRank,sEmail,"
     "sPostAddress,sPostCode,sIDCard,sBankName,sBankNo,sResume,sPhotoType,iflag,sReserved,"
     "iImageindex,sHireForm,sSignTimeFirst,sServer4,fTitleCount,sServer3,sServer1,sServer2,"
     "sCustom1,sCustom2,sCustom3,sCustom4,sCustom5,sCustom6,sCustom7,sCustom8,sCustom9,"
     "sCustom10,sCustom11,sCustom12,sCustom13,sCustom14,sCustom15,sCustom16,sCustom17,"
     "sCustom18,fCustom1,fCustom2,fCustom3,fCustom4,sDCustCom1,sDCustCom2,sDCustCom3,"
     "sDCustCom4,sDCustCom5,sDCustCom6,sDCustCom7,sDCustCom8,sDCustCom9,gPhoto,sServer5,"
     "sEmplyType"},
    {"sthrEmplyDefine",
     "iEmplyID,sField01,sField02,sField03,sField04,sField05,sField06,sField07,sField08,"
     "sField09,sField10,sValue01,sValue02,sValue03,sValue04,sValue05,sValue06,sValue07,"
     "sValue08,sValue09,sValue10"},
    {"sthrEmplyWorkExp",
     "iWorkExpID,iEmplyID,sBeginDate,sEndDate,sWorkCorp,sTitle,sDept,sRank,sMemo"},
    {"sthrEmplyRelationShip",
     "iRelationShipID,iEmplyID,sRName,sRelationShip,sRWorkCorp,sRTitle,sRDept,sRPhone,"
     "sRPolity,sRMemo"},
    {"sthrDept",
     "iDeptID,sDeptNo,sDept,sNo,iDeptEmCount,iConFirmEC,sMoneySource,sMemo,sMgr,sMgerTitle,"
     "sDateMgr,sDateBuid,sDateabort"},
    {"hrDeptMg",
     "iID,sNo,sChange,sDate,sDept,sMger,sMgerTitle,sConfirmDept,sConfirmEm,sMemo"},
    {"sthrEmplyPosChange",
     "iPosChangeID,iEmplyID,sDeptNo,sChangeType,sPriorDept,sPriorTitle,sDept,sTitle,"
     "sPriorPost,sPost,sTime,sReason,sHandleMan,sMemo"},
    {"sthrClassCode",
     "iClassID,sClassCode,sClassName,sMemo"},
    {"sthrClassify",
     "iClassifyID,iEmplyID,sClassCode,sMemo"},
    {"sthrPunish",
     "iPunishID,iEmplyID,sDept,sName,sContent,sReason,sPunishTime,sMemo"},
    {"stsysuit",
     "iSuitNo,sSuitName,iflag"},
    {"stsySalaryItem",
     "iSalaryItemNo,iSuitNo,sSalaryItemName,fItemValue,iflag,sFormula,sFormulaText"},
    {"stsyEmandSuit",
     "iEmplyID,iSuitNo,fSalaryDegree"},
    {"stsyTitle",
     "iBatchNo,iSuitNo,sSalaryDate,sItemsName,sFormula,iSalaryItemNo"},
    {"stsySalaryDetail",
     "iEmplyID,sDate,iBatchNo,iSuitNo,fTotal"},
    {"stSalaryFormat",
     "iFormatExportID,sModelName,sModelContent"},
    {"stSalaryPayOut",
     "iEmplyID,sEmployee,sBeginDt,sEndDt,sReceiver,iProxyFlag,fTotal,sRemark,sPayer,sOperator,"
     "dOperateDt"},
    {"stProduct",
     "iProdID,sNo,sName,sType,sSort,fPrice"},
    {"stWorkProcedure",
     "iWorkProID,sWorkProNo,sName,sSort,fPrice"},
    {"stCountSalary",
     "iCouSalaryID,iEmplyId,sNo,sProductNo,sProductName,sProductType,sWorkProNo,sWorkName,"
     "sWorkSort,fPrice,iAmount,fSum,sDate,iGetmatrl,iWorkRub,iMatrlRub,iSecond,iSeqNo,iIFSec,"
     "fSecRate"},
    {"stTimeWorkType",
     "iD,sWorkType,sUnit,fPrice"},
    {"sttimesalary",
     "iTimeSalaryID,iEmplyId,sNo,sWorkType,sUnit,fTime,fPrice,fTimeSalary,sDate"},
    {"sthrRewPun",
     "iRecId,iEmplyId,sDept,iFlag,iStateFlag,sName,sContent,sReason,sApprover,sApproveDept,"
     "sApproveTime,sEffectTime,sMemo,sCancelTime,sCancelReason,sOperator,sOperateTime"},
    {"sthrEvaluate",
     "iEvaluateID,iEmplyID,sDept,iTopicID,sEvaluateTopic,sEvaluateContent,sEvaluateResult,"
     "sEvaluateMan,sEvaluateTime,sMemo"},
    {"sthrTrains",
     "iTrainID,sTrainTitle,sTrainContent,sBeginDate,sEndDate,sTrainer,iMoney,sResult"},
    {"sthrEmplyTrain",
     "iEmplyID,iTrainID,sDept,sTrainTitle,sTrainContent,sBeginDate,sEndDate,sTrainer,sResult,"
     "sPersonMemo,iEmplyTrainID"},
    {"hrInsManInfo",
     "iEmplyID,sName,sEmNo,sDeptNo,sSex,sBirthDay,sIDCard,sHuKou,sInsuranceNo,iBaseMoney,"
     "iInsYears,sState,tmStartTime,tmEndTime,sMemo,iHouseBaseMoney,fHouseRateCom,"
     "fHouseRatePer,fBasicEndowmentInsRateU,fBasicEndowmentInsRateP,fBasicHospInsRateU,"
     "fBasicHospInsRateP,fJoblessInsRateU,fJoblessInsRateP,fMaternityInsRateU,"
     "fMaternityInsRateP,fLabourInsRateU,fLabourInsRateP"},
    {"hrBusInsItem",
     "iEmplyID,iBaseInfoID,sBaseInfoName,fItemVal,fItemRate,iFlag,iYear,iMonth"},
    {"hrSocInsItem",
     "iEmplyID,iYear,iMonth,fBasicEndowmentInsValU,fBasicEndowmentInsValP,fBasicHospInsValU,"
     "fBasicHospInsValP,fJoblessInsValU,fJoblessInsValP,fMaternityInsValU,fMaternityInsValP,"
     "fLabourInsValU,fLabourInsValP,fHousePayCom,fHousePayPer,fInsValSumU,fInsValSumP,"
     "fInsValSum"},
    {"hrCertif",
     "iCertifID,iEmplyID,sName,sDeptNo,sDept,sCertifName,sCertifExtra,sCertifNo,sCertifBrief,"
     "sObtainStyle,sLicenseDept,tmLicenseTime,tmLicenseEnd,iValidityPeriod,sApproveDept,"
     "sApproveMan,bImageOk,sImagePath,biImage,iFlag,sReserve1,sReserve2,iReserve1,iReserve2"},
    {"hrResOut",
     "iResOutID,iEmplyID,sEmplyName,sDeptNo,sDeptName,sResNo,sResName,iOutCount,tmOutTime,"
     "tmBackTime,sResState,sHandleMan,iOutType,sMemo"},
};

// Builds the fifty amount columns in order without zero padding: k=1 gives "fItem1", k=50 gives
// "fItem50". allTables() appends them to stsySalaryDetail instead of spelling them out in kTables.
QStringList fItemColumns()
{
    QStringList items;
    for (int k = 1; k <= 50; ++k)
        items << QStringLiteral("fItem%1").arg(k);
    return items;
}

// Returns a fresh copy of kTables in which only stsySalaryDetail also carries the fifty fItem
// columns. kTables itself is never changed, so every call yields the same list. The table match is
// case-sensitive on the name as written in kTables.
std::vector<TableColumns> allTables()
{
    std::vector<TableColumns> tables(std::begin(kTables), std::end(kTables));
    for (TableColumns &t : tables)
        if (QLatin1String(t.table) == QLatin1String("stsySalaryDetail"))
            t.columns += QLatin1Char(',') + fItemColumns().join(QLatin1Char(','));
    return tables;
}

// The columns of the two start-up upgrade steps (8.5 and 8.6).
const QStringList kStep85 = {"iNew", "iEdit", "iDelete", "iExport", "iPrint", "iReserve1", "iReserve2"};
// The 8.6 test expects these names in tUserPower and stCountSalary, and the 8.0 test expects them
// absent. The 8.0 test also strips them, by name, from every table's list before it selects that
// list.
const QStringList kStep86 = {"iGetmatrl", "iWorkRub", "iMatrlRub", "iSecond", "iSeqNo", "iIFSec", "fSecRate"};

// Every counter type the program draws ids from.
const int kCounterTypes[] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 21, 30, 31, 33};

// The form names the module dispatcher knows.
const QStringList kFormNames = {
    "FrmHuman",        "FmRedeploy",      "FmDeptManage",   "FrmSalaryManage", "FrmSuit",       "FmSuitAgent",
    "FrmCountSalary",  "FrmTimeSalary",   "FmSalaryPayOut", "FmHumDataInport", "FmHumanWork",   "FmRewPunMg",
    "FrmEvaluates",    "FrmTrains",       "FmCertifManage", "FmInsDataManage", "FmInsManManage", "FmResOutManage",
    "FrmOAInfoSet",    "FmSystemInit",    "FmBackup",       "FmAccount"};

// The code-list kinds the windows fill their pick lists from.
const int kCodeListKinds[] = {50,  51,  52,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 111, 115, 116, 117,
                              118, 119, 121, 130, 131, 132, 133, 134, 150, 151, 201, 252, 253, 256, 257, 258, 272, 273};

// Thin wrapper so the tests read the live column names the same way on the file and on a server
// database.
QStringList columnsOf(Database &db, const QString &table) { return db.columnNames(table); }

// Matches without regard to case, in line with the NOCASE text rule, so "IEMPLYID" finds a column
// declared "iEmplyID".
bool hasColumn(Database &db, const QString &table, const QString &column)
{
    return columnsOf(db, table).contains(column, Qt::CaseInsensitive);
}

// Each test gets its own environment and database opened in SetUp, so rows inserted by one test
// never reach another. env is declared before db, so it is constructed first and destroyed last.
class DeliveredDatabase : public ::testing::Test {
protected:
    void SetUp() override { db.open(env.location()); }
    TestEnvironment env;
    Database db;
};

// For each table, "SELECT <all listed columns> FROM <table> LIMIT 0" returns no rows, so it only
// proves that the table and every listed column resolve. A single missing name makes scalar()
// throw, and the failure message carries the whole SQL.
TEST_F(DeliveredDatabase, HoldsEveryTableWithEveryColumnTheCodeUses)
{
    for (const TableColumns &t : allTables()) {
        const QString sql = QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(t.columns, QLatin1String(t.table));
        EXPECT_NO_THROW(db.scalar(sql)) << sql.toStdString();
    }
}

// Checks both directions: every listed table is present and nothing extra is, then every live
// column appears in the list.
TEST_F(DeliveredDatabase, HoldsExactlyTheFortyFiveTablesOfTheSystem)
{
    QSet<QString> expected;
    // Names are lowered so the comparison with the database ignores case. Two list entries that
    // differ only in case would collapse here and drop the count below 45.
    for (const TableColumns &t : allTables())
        expected.insert(QString::fromLatin1(t.table).toLower());
    EXPECT_EQ(expected.size(), 45);

    QSet<QString> present;
    for (const QString &name : db.tableNames())
        present.insert(name.toLower());
    // Set equality fails on a missing table and on an unlisted one alike.
    EXPECT_EQ(present, expected);

    // No table has a column the list does not know of.
    for (const TableColumns &t : allTables()) {
        const QStringList listed = t.columns.split(QLatin1Char(','));
        // The reverse of the column test above: a column added to the schema but not to kTables
        // fails here, named as table.column.
        for (const QString &column : columnsOf(db, QString::fromLatin1(t.table)))
            EXPECT_TRUE(listed.contains(column, Qt::CaseInsensitive)) << t.table << "." << column.toStdString();
    }
}

// i, b INTEGER; f REAL; s, d, tm TEXT; g, bi BLOB; every text column NOCASE
// (Jet compares text without regard to case). tModule, tLogin and tUserPower name their columns otherwise.
TEST_F(DeliveredDatabase, ColumnsAreTypedByTheirPrefixAndTextIgnoresCase)
{
    // The check parses the CREATE TABLE text that SQLite keeps in sqlite_master, which a server
    // database does not have.
    if (db.isServer())
        GTEST_SKIP() << "reads the file's own schema text; the server's types are tested with the server";
    // These three tables are exempt from the prefix rule below, but their TEXT columns still need
    // NOCASE, because that check runs before the skip.
    const QSet<QString> ownNaming = {"tmodule", "tlogin", "tuserpower"};
    // Splits a column definition into name, type word and the rest. For example, "sName TEXT
    // COLLATE NOCASE" gives "sName", "TEXT" and " COLLATE NOCASE".
    const QRegularExpression columnDef(QStringLiteral("^\\s*(\\w+)\\s+(\\w+)(.*)$"));
    Query tables(db);
    tables.setSql(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'"));
    tables.open();
    for (tables.first(); !tables.eof(); tables.next()) {
        const QString table = tables.asString("name");
        // Keeps what lies between the first "(" and the last ")". For example, "CREATE TABLE t (a
        // INTEGER, b TEXT COLLATE NOCASE)" yields "a INTEGER, b TEXT COLLATE NOCASE", which is
        // then split on commas into column definitions.
        const QString body = tables.asString("sql").section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, -2);
        for (const QString &def : body.split(QLatin1Char(','))) {
            const QRegularExpressionMatch m = columnDef.match(def.trimmed());
            // Comma splitting also cuts table constraints into pieces. A piece like "PRIMARY KEY
            // (a" matches the pattern and is skipped by name. A tail like "b)" has no type word,
            // fails the pattern and is skipped as well.
            if (!m.hasMatch() || m.captured(1).compare(QLatin1String("PRIMARY"), Qt::CaseInsensitive) == 0)
                continue;
            const QString column = m.captured(1);
            // Upper-casing lets a lower-case "text" or "integer" in the schema compare equal.
            QString type = m.captured(2).toUpper();
            // The upgrade steps write "INT" and "FLOAT": the same affinities.
            if (type == QLatin1String("INT"))
                type = QStringLiteral("INTEGER");
            else if (type == QLatin1String("FLOAT"))
                type = QStringLiteral("REAL");
            const QString where = table + QLatin1Char('.') + column;
            // The NOCASE check looks only at the text after the type word, so the collation must
            // be declared on the column itself.
            if (type == QLatin1String("TEXT")) {
                EXPECT_TRUE(m.captured(3).contains(QLatin1String("COLLATE NOCASE"), Qt::CaseInsensitive))
                    << where.toStdString();
            }
            if (ownNaming.contains(table.toLower()))
                continue;
            // The order of the tests matters. "bi" is tried before "b", so biImage expects BLOB
            // rather than INTEGER, and gPhoto also maps to BLOB. The "tm", "s" and "d" prefixes
            // map to TEXT, as in dOperateDt. A name matching no prefix leaves wanted empty, and
            // the comparison below then fails.
            QString wanted;
            if (column.startsWith(QLatin1String("bi")) || column.startsWith(QLatin1Char('g')))
                wanted = QStringLiteral("BLOB");
            else if (column.startsWith(QLatin1String("tm")) || column.startsWith(QLatin1Char('s'))
                     || column.startsWith(QLatin1Char('d')))
                wanted = QStringLiteral("TEXT");
            else if (column.startsWith(QLatin1Char('f')))
                wanted = QStringLiteral("REAL");
            else if (column.startsWith(QLatin1Char('i')) || column.startsWith(QLatin1Char('b')))
                wanted = QStringLiteral("INTEGER");
            // sthrTrains.iMoney is a cost with decimals whatever its prefix.
            if (where == QLatin1String("sthrTrains.iMoney"))
                wanted = QStringLiteral("REAL");
            // Compares the normalised declared type, so an "INT" column added by an upgrade step
            // passes as INTEGER.
            EXPECT_EQ(type, wanted) << where.toStdString();
        }
    }
    // The upgrade steps add their columns with the types of their statements.
    for (const QString &c : kStep85)
        EXPECT_TRUE(hasColumn(db, "tUserPower", c)) << c.toStdString();
    for (const QString &c : kStep86)
        EXPECT_TRUE(hasColumn(db, "stCountSalary", c)) << c.toStdString();
}

// Each pair of inserts reuses one key and expects the second insert to fail with DbError. The
// pairs cover the employee id, the department code (under a different iDeptID, so sDeptNo is
// unique on its own) and the four-part month key of a salary row.
TEST_F(DeliveredDatabase, KeysGuardTheEmployeeTheDepartmentCodeAndTheSalaryRowOfAMonth)
{
    db.execute("INSERT INTO sthrEmployee (iEmplyID, sName, iflag) VALUES (1, '张三', 2)");
    EXPECT_THROW(db.execute("INSERT INTO sthrEmployee (iEmplyID, sName, iflag) VALUES (1, '李四', 2)"), DbError);

    db.execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '0001', '办公室')");
    EXPECT_THROW(db.execute("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (2, '0001', '财务部')"), DbError);
    // A new department row has no headcount limit.
    EXPECT_EQ(db.scalar("SELECT iConFirmEC FROM sthrDept WHERE iDeptID=1").toInt(), 0);

    db.execute("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal) VALUES (1, '2026-01', 3, 2, 0)");
    EXPECT_THROW(db.execute("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal) "
                            "VALUES (1, '2026-01', 3, 2, 0)"),
                 DbError);
    // Text keys compare without regard to case, as in Jet.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tLogin WHERE uID='ADMIN'").toInt(), 1);
    // EXPLAIN QUERY PLAN is SQLite syntax, so the index check runs only on the file database.
    if (db.isServer())
        return;
    // The query plan of the month's row of an employee uses an index.
    Query explain(db);
    explain.setSql(QStringLiteral("EXPLAIN QUERY PLAN SELECT fItem3 FROM stsySalaryDetail "
                                  "WHERE sDate=:D AND iBatchNo=:B AND iSuitNo=:S AND iEmplyID=:E"));
    // bind() returns the query, which lets the four named parameters be chained in one statement.
    explain.bind("D", "2026-01").bind("B", 3).bind("S", 2).bind("E", 1);
    explain.open();
    ASSERT_FALSE(explain.isEmpty());
    // Only the first plan row's detail is read. It must name an index rather than a full table
    // scan.
    EXPECT_TRUE(explain.asString("detail").contains(QLatin1String("INDEX"))) << explain.asString("detail").toStdString();
}

// iRecId is left out of both inserts. In a fresh table the database must hand out 1 and then 2 in
// insert order.
TEST_F(DeliveredDatabase, SavedQueryConditionsAreNumberedByTheDatabase)
{
    db.execute("INSERT INTO sthrQueryCustomMaster (sName, sOwner, iQueryId, sOperator, dOperateDt) "
               "VALUES ('a', 'admin', 1, 'admin', '2026-01-15 09:30:00.000')");
    db.execute("INSERT INTO sthrQueryCustomMaster (sName, sOwner, iQueryId, sOperator, dOperateDt) "
               "VALUES ('b', 'admin', 1, 'admin', '2026-01-15 09:30:01.000')");
    EXPECT_EQ(db.scalar("SELECT iRecId FROM sthrQueryCustomMaster WHERE sName='a'").toInt(), 1);
    EXPECT_EQ(db.scalar("SELECT iRecId FROM sthrQueryCustomMaster WHERE sName='b'").toInt(), 2);
}

TEST_F(DeliveredDatabase, ReportsVersionEightSixInItsVersionRow)
{
    // Exactly one version row is required. A second row would make the single-value read below
    // ambiguous.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sthrmsBaseInfo WHERE iType=28").toInt(), 1);
    EXPECT_DOUBLE_EQ(db.scalar("SELECT fValue FROM sthrmsBaseInfo WHERE iType=28").toDouble(), 8.6);
}

TEST_F(DeliveredDatabase, HasACounterRowForEveryCounterTypeAndCountersDoNotCollideWithSeedRows)
{
    // Exactly one row per counter type. A duplicate counts 2 and a missing type counts 0, and
    // either fails.
    for (int type : kCounterTypes)
        EXPECT_EQ(db.scalar("SELECT count(*) FROM sthrmsSerial WHERE iTypeId=:T", {{"T", type}}).toInt(), 1)
            << "counter " << type;
    // Counters 9 and 30 both number sthrmsBaseInfo rows: their next ids are free.
    for (int type : {9, 30}) {
        // The next id a counter would hand out is its stored value plus one. Rows at or above that
        // id would collide. As an illustration, if counter 9 held 40, every row numbered 41 or
        // higher would have to be the single row drawn from counter 30.
        const int next = db.scalar("SELECT iValue FROM sthrmsSerial WHERE iTypeId=:T", {{"T", type}}).toInt() + 1;
        EXPECT_EQ(db.scalar("SELECT count(*) FROM sthrmsBaseInfo WHERE iBaseInfoID>=:N", {{"N", next}}).toInt(),
                  type == 9 ? 1 : 0)
            << "counter " << type; // above counter 9 lies only the row of counter 30
    }
    // Every other counter starts at 0 in a new database (its tables are empty).
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sthrmsSerial WHERE iValue<>0 AND iTypeId NOT IN (9,30)").toInt(), 0);
}

TEST_F(DeliveredDatabase, FirstAccountIsAdminWithAnEmptyPasswordStoredAsAHash)
{
    // sodium_init() returns 0 or 1 when libsodium is usable and -1 on failure, so any negative
    // result stops the test.
    ASSERT_GE(sodium_init(), 0);
    Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM tLogin"));
    q.open();
    ASSERT_FALSE(q.isEmpty());
    // The assertions that follow treat the first row as the admin account.
    q.first();
    EXPECT_EQ(q.asString("uID"), QStringLiteral("admin"));
    EXPECT_EQ(q.asInt("uDisable"), 0);
    EXPECT_EQ(q.asInt("ubOnline"), 0);
    // An encoded libsodium hash is plain ASCII, so the Latin-1 conversion keeps it byte for byte.
    const QByteArray hash = q.asString("uPassword").toLatin1();
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    // The length argument is 0, so the hash must verify against the empty password. The following
    // call shows that the word "admin" (length 5) is rejected.
    EXPECT_EQ(crypto_pwhash_str_verify(hash.constData(), "", 0), 0);
    EXPECT_NE(crypto_pwhash_str_verify(hash.constData(), "admin", 5), 0);

    // Its group has every node of the resource tree and every operation flag.
    const QString group = q.asString("uGroup");
    EXPECT_FALSE(group.isEmpty());
    // Every tModule node id must appear as a uRes under the admin's group id in tUserPower, so the
    // group lacks no node.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tModule WHERE fID NOT IN "
                        "(SELECT uRes FROM tUserPower WHERE uID=:G)",
                        {{"G", group}})
                  .toInt(),
              0);
    for (const char *res : {"0101", "0103", "0104", "0105", "0201"}) {
        Query rights(db);
        rights.setSql(QStringLiteral("SELECT * FROM tUserPower WHERE uRes=:Res AND uID=:ID"));
        rights.bind("Res", QString::fromLatin1(res)).bind("ID", group);
        rights.open();
        // Exactly one rights row per node and group is required before its five flags are read.
        // Each flag must be 1.
        ASSERT_EQ(rights.recordCount(), 1) << res;
        for (const char *flag : {"iNew", "iEdit", "iDelete", "iExport", "iPrint"})
            EXPECT_EQ(rights.asInt(QString::fromLatin1(flag)), 1) << res << " " << flag;
    }
}

// Builds two databases from the same seed folder in a temporary directory. If a server is
// configured, its admin hash joins them. Every hash must accept the empty password, yet no two may
// share a salt.
TEST(NewDatabases, EachSaltsTheEmptyAdminPasswordItsOwnWay)
{
    ASSERT_GE(sodium_init(), 0);
    QTemporaryDir dir;
    QStringList hashes;
    for (const char *name : {"first.mdb", "second.mdb"}) {
        platform::buildDatabase(testing_support::sqlFolder(), dir.filePath(name));
        Database db;
        db.open(dir.filePath(name));
        hashes << db.scalar("SELECT uPassword FROM tLogin WHERE uID='admin'").toString();
    }
    // A server database is made by the same builder from the same seed.
    TestEnvironment env;
    if (env.onServer()) {
        Database db;
        db.open(env.location());
        hashes << db.scalar("SELECT uPassword FROM tLogin WHERE uID='admin'").toString();
    }
    for (const QString &hash : hashes) {
        const QByteArray bytes = hash.toLatin1();
        EXPECT_EQ(crypto_pwhash_str_verify(bytes.constData(), "", 0), 0) << bytes.constData();
    }
    // The salt is the fourth "$" field of the hash.
    QSet<QString> salts;
    for (const QString &hash : hashes)
        salts.insert(hash.section(u'$', 4, 4));
    EXPECT_EQ(salts.size(), hashes.size());
}

TEST_F(DeliveredDatabase, ResourceTreeHasANodeForEveryModule)
{
    Query q(db);
    // Ordering by fID places a code right after its prefixes, because "01" sorts before "0101".
    // Each parent is therefore already in codes when its children are checked.
    q.setSql(QStringLiteral("SELECT fID, fName, fIcon, fStrPara1 FROM tModule ORDER BY fID"));
    q.open();
    QMap<QString, QString> formOf;
    QSet<QString> codes;
    for (q.first(); !q.eof(); q.next()) {
        const QString code = q.asString("fID");
        codes.insert(code);
        formOf.insert(code, q.asString("fStrPara1"));
        // Codes are built from two-character levels, so an odd length means a malformed code.
        EXPECT_EQ(code.size() % 2, 0) << code.toStdString();
        EXPECT_FALSE(q.asString("fName").isEmpty()) << code.toStdString();
        bool number = false;
        // fIcon is stored as text but must parse as an integer.
        q.asString("fIcon").toInt(&number);
        EXPECT_TRUE(number) << code.toStdString();
        // Every level of a code has its own row.
        if (code.size() > 2) {
            // Dropping the last two characters gives the parent. For example, "0101" needs "01" to
            // exist.
            EXPECT_TRUE(codes.contains(code.left(code.size() - 2))) << code.toStdString();
        }
    }
    QStringList forms = formOf.values();
    // Each known form name must appear on exactly one node. A name opened from two nodes counts 2
    // and fails.
    for (const QString &name : kFormNames)
        EXPECT_EQ(forms.count(name), 1) << name.toStdString();
    // The nodes the windows read their rights under, the silent node and the rights node.
    EXPECT_EQ(formOf.value("0101"), QStringLiteral("FrmHuman"));
    EXPECT_EQ(formOf.value("0103"), QStringLiteral("FmRewPunMg"));
    EXPECT_EQ(formOf.value("0104"), QStringLiteral("FrmEvaluates"));
    EXPECT_EQ(formOf.value("0105"), QStringLiteral("FrmTrains"));
    EXPECT_EQ(formOf.value("0201"), QStringLiteral("FrmSalaryManage"));
    EXPECT_TRUE(codes.contains("0107"));
    EXPECT_TRUE(codes.contains("1002"));
    // A leaf carries a form name the dispatcher knows (node 1002 opens by its id).
    for (auto it = formOf.cbegin(); it != formOf.cend(); ++it) {
        // A node is a leaf when no other code is longer and starts with it.
        const bool leaf = std::none_of(codes.cbegin(), codes.cend(), [&](const QString &c) {
            return c.size() > it.key().size() && c.startsWith(it.key());
        });
        // Node 1002 is exempt because it opens by its id rather than by a form name.
        if (leaf && it.key() != QLatin1String("1002")) {
            EXPECT_TRUE(kFormNames.contains(it.value())) << it.key().toStdString();
        }
        if (!leaf) {
            // An inner node only groups its children, so it must carry no form name.
            EXPECT_TRUE(it.value().isEmpty()) << it.key().toStdString();
        }
    }
}

TEST_F(DeliveredDatabase, QueryCataloguesNameColumnsOfTheirTables)
{
    // General query: subject 1, the employee file.
    EXPECT_FALSE(db.scalar("SELECT sQueryName FROM sthrQuery WHERE iQueryID=1").toString().isEmpty());
    Query fields(db);
    // The same select the general query reads, ordered by sort index and then by field id.
    fields.setSql(QStringLiteral("Select * from sthrQueryField where iQueryID=1 order by iSortIndex,iFieldId"));
    fields.open();
    EXPECT_GE(fields.recordCount(), 40);
    QSet<int> ids;
    for (fields.first(); !fields.eof(); fields.next()) {
        // The program builds the column reference as prefix plus field name. Evaluating "(col =
        // col)" inside the employee query forces that reference to resolve without depending on
        // any row's value.
        const QString column = fields.asString("sPreFix") + fields.asString("sFieldName");
        EXPECT_NO_THROW(db.scalar(QStringLiteral("Select * from sthrEmployee where (%1 = %1) AND iflag<>1").arg(column)))
            << column.toStdString();
        const int kind = fields.asInt("iFieldType");
        // Only these field kinds are allowed. Kind 9 additionally needs an iSubType from 1 to 7.
        EXPECT_TRUE(QList<int>({1, 2, 3, 5, 6, 7, 9}).contains(kind)) << column.toStdString();
        if (kind == 9) {
            EXPECT_TRUE(fields.asInt("iSubType") >= 1 && fields.asInt("iSubType") <= 7) << column.toStdString();
        }
        ids.insert(fields.asInt("iFieldId"));
    }
    // Equal counts mean no two catalogue rows of the employee query share an iFieldId.
    EXPECT_EQ(ids.size(), fields.recordCount());

    // Simple find: each table's fields are columns of that table.
    Query objects(db);
    objects.setSql(QStringLiteral("select iObjectID,sDisplayName,sObjectName from sthrmsObjectInfo"));
    objects.open();
    ASSERT_FALSE(objects.isEmpty());
    for (objects.first(); !objects.eof(); objects.next()) {
        const QString table = objects.asString("sObjectName");
        Query f(db);
        // The object id is a number from the catalogue, so it is appended as text and not bound as
        // a parameter.
        f.setSql(QStringLiteral("select iFieldID,sDisplayName,sFieldName,iFieldType from sthrmsFieldInfo  where iObjectID=")
                 + QString::number(objects.asInt("iObjectID")));
        f.open();
        EXPECT_FALSE(f.isEmpty()) << table.toStdString();
        for (f.first(); !f.eof(); f.next()) {
            // Each field of a find object must be a real column of the table that the object
            // names, matched without regard to case.
            EXPECT_TRUE(hasColumn(db, table, f.asString("sFieldName"))) << f.asString("sFieldName").toStdString();
            EXPECT_TRUE(f.asInt("iFieldType") >= 1 && f.asInt("iFieldType") <= 3);
        }
    }
}

TEST_F(DeliveredDatabase, DefaultColumnLayoutShowsTheSeventyFiveCatalogueColumns)
{
    Query q(db);
    // Only the layout rows with fPara2 = 0 are read, in their display order.
    q.setSql(QStringLiteral("SELECT * FROM sthrmsBaseInfo WHERE iType =32 AND fPara2=:PfPara2 ORDER BY fValue"));
    q.bind("PfPara2", 0);
    q.open();
    ASSERT_EQ(q.recordCount(), 75);
    QStringList columns;
    int position = 0;
    for (q.first(); !q.eof(); q.next(), ++position) {
        // fValue must equal the row's position, so the 75 positions run from 0 to 74 with no gap
        // or repeat.
        EXPECT_EQ(q.asInt("fValue"), position);
        EXPECT_EQ(q.asString("sPara2"), QStringLiteral("本系统默认"));
        EXPECT_GT(q.asInt("fPara1"), 24);
        EXPECT_FALSE(q.asString("sName").isEmpty());
        // sPara1 names the employee column shown at that position, and that column must exist.
        EXPECT_TRUE(hasColumn(db, "sthrEmployee", q.asString("sPara1"))) << q.asString("sPara1").toStdString();
        columns << q.asString("sPara1");
    }
    EXPECT_EQ(columns.first(), QStringLiteral("sName"));
    EXPECT_EQ(columns.at(1), QStringLiteral("sEmplyNo"));
    EXPECT_EQ(columns.at(44), QStringLiteral("sCustom1"));
    EXPECT_EQ(columns.last(), QStringLiteral("fCustom4"));
    // The set size equals 75 only if no employee column is shown twice.
    EXPECT_EQ(QSet<QString>(columns.begin(), columns.end()).size(), 75);
}

TEST_F(DeliveredDatabase, CodeListsOfThePickListsAndTheSmallSettingsAreFilled)
{
    // Each pick-list kind needs at least one row. An empty kind counts 0 and fails.
    for (int kind : kCodeListKinds)
        EXPECT_GT(db.scalar("SELECT count(*) FROM sthrmsBaseInfo WHERE iType=:T", {{"T", kind}}).toInt(), 0)
            << "kind " << kind;
    // Salary grades carry their amount; the tax bracket table is complete.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sthrmsBaseInfo WHERE iType=150 AND NOT fPara1>0").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sthrmsBaseInfo WHERE iType=202 AND sPara2=''").toInt(), 1);
    // The pay cut-off day (type 30) is a day of the month.
    const int day = db.scalar("SELECT sPara1 FROM sthrmsBaseInfo WHERE iType=30").toInt();
    EXPECT_TRUE(day >= 1 && day <= 31);
    // The wage transfers, the allowance and the work-age tool look these items up.
    for (const char *item : {"计件工资", "计时工资", "生日补贴", "工龄", "本单位工龄"})
        EXPECT_EQ(db.scalar("SELECT count(*) FROM sthrmsBaseInfo WHERE iType=201 AND sName=:N",
                            {{"N", QString::fromUtf8(item)}})
                      .toInt(),
                  1)
            << item;
}

TEST(DeliveredDatabaseVersion80, LacksTheColumnsOfBothUpgradeStepsAndReportsEightZero)
{
    // Opens the older variant instead of the current one. The environment is local to this test,
    // so no fixture is used.
    TestEnvironment env(SchemaVariant::Version80);
    Database db;
    db.open(env.location());
    EXPECT_DOUBLE_EQ(db.scalar("SELECT fValue FROM sthrmsBaseInfo WHERE iType=28").toDouble(), 8.0);
    for (const QString &c : kStep85)
        EXPECT_FALSE(hasColumn(db, "tUserPower", c)) << c.toStdString();
    for (const QString &c : kStep86)
        EXPECT_FALSE(hasColumn(db, "stCountSalary", c)) << c.toStdString();
    // Everything else is there, the rights rows of admin's group included.
    for (const TableColumns &t : allTables()) {
        QStringList columns = t.columns.split(QLatin1Char(','));
        // Step columns are dropped by exact name from every table's list. What remains must still
        // resolve in the older database.
        columns.removeIf([](const QString &c) { return kStep85.contains(c) || kStep86.contains(c); });
        EXPECT_NO_THROW(db.scalar(QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(columns.join(','), t.table)))
            << t.table;
    }
    // The row count of tUserPower must equal the count of tModule rows: one rights row per module
    // node.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tUserPower").toInt(), db.scalar("SELECT count(*) FROM tModule").toInt());
}

// The seed rows as the data module's services read them.
class DeliveredDatabaseServices : public ::testing::Test, public testing_support::DataModuleTest {
protected:
    // Opens the delivered database through the data-module fixture before each test, so dm() reads
    // the seed rows.
    void SetUp() override { openDatabase(); }
};

TEST_F(DeliveredDatabaseServices, VersionIsEightSixAndEveryCounterAnswers)
{
    // Must agree with the version row that the plain-database test reads directly.
    EXPECT_DOUBLE_EQ(dm().GetDbVersion(), 8.6);
    for (int type : kCounterTypes)
        EXPECT_GT(dm().NextSerialNo(type), 0) << "counter " << type;
    // The loop has already drawn once from counter 1, which starts at 0. A second draw giving 2
    // shows that each call advances the counter by one.
    EXPECT_EQ(dm().NextSerialNo(1), 2);
}

} // namespace
