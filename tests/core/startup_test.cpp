#include "core/datamodule/dm_hrms.h"
#include "core/dept_subtree.h"
#include "core/startup/startup.h"
#include "platform/db/query.h"
#include "support/data_module_fixture.h"
#include "support/log_capture.h"
#include "support/refused_writes.h"

#include "support/read_only_path.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace testing_support;
using platform::SchemaVariant;

namespace {

const QStringList kRightsColumns = {"iNew", "iEdit", "iDelete", "iExport", "iPrint", "iReserve1", "iReserve2"};
const QStringList kPieceRateColumns = {"iGetmatrl", "iWorkRub", "iMatrlRub", "iSecond", "iSeqNo", "iIFSec", "fSecRate"};

int columnsPresent(const platform::DatabaseLocation &db, const QString &table, const QStringList &columns)
{
    int n = 0;
    for (const QString &c : columns)
        n += hasColumn(db, table, c) ? 1 : 0;
    return n;
}

double storedVersion(const platform::DatabaseLocation &db)
{
    const QVariant v = scalarOn(db, "SELECT fValue FROM sthrmsBaseInfo WHERE iType=28");
    return v.isValid() ? v.toDouble() : -1;
}

TEST(Startup, AnOldDatabaseGetsBothStepsInOneStart)
{
    DataModuleTest t(SchemaVariant::Version80);
    ASSERT_TRUE(PrepareDatabase(t.dm()));
    EXPECT_EQ(AppRegKey, QStringLiteral("Software\\plenvora\\Calvento"));
    EXPECT_DOUBLE_EQ(DbVersion, 8.6);
    t.dm().ADOConnectionHrms.close();
    EXPECT_NEAR(storedVersion(t.env.location()), 8.6, 1e-9);
    EXPECT_EQ(columnsPresent(t.env.location(), "tUserPower", kRightsColumns), 7);
    EXPECT_EQ(columnsPresent(t.env.location(), "stCountSalary", kPieceRateColumns), 7);
    EXPECT_TRUE(t.dialogs.seen().empty());
}

TEST(Startup, ADatabaseAt85GetsOnlyThePieceRateColumns)
{
    DataModuleTest t(SchemaVariant::Version80);
    for (const QString &c : kRightsColumns)
        runOn(t.env.location(), QStringLiteral("ALTER TABLE tUserPower ADD %1 INT").arg(c));
    runOn(t.env.location(), "UPDATE sthrmsBaseInfo SET fValue=8.5 WHERE iType=28");
    ASSERT_TRUE(PrepareDatabase(t.dm()));
    EXPECT_DOUBLE_EQ(DbVersion, 8.6);
    t.dm().ADOConnectionHrms.close();
    EXPECT_EQ(columnsPresent(t.env.location(), "stCountSalary", kPieceRateColumns), 7);
}

TEST(Startup, VersionsThatRunNoStep)
{
    struct Case {
        const char *what;
        const char *sql; // applied to an 8.0 database
        double expectedVersion;
    } cases[] = {
        {"no version row", "DELETE FROM sthrmsBaseInfo WHERE iType=28", -1},
        {"version 0", "UPDATE sthrmsBaseInfo SET fValue=0 WHERE iType=28", 0},
        {"negative version", "UPDATE sthrmsBaseInfo SET fValue=-2 WHERE iType=28", -2},
        {"version 8.6 stored inexactly", "UPDATE sthrmsBaseInfo SET fValue=8.6000001 WHERE iType=28", 8.6000001},
        {"later version", "UPDATE sthrmsBaseInfo SET fValue=9.1 WHERE iType=28", 9.1},
    };
    for (const Case &c : cases) {
        DataModuleTest t(SchemaVariant::Version80);
        runOn(t.env.location(), c.sql);
        ASSERT_TRUE(PrepareDatabase(t.dm())) << c.what;
        EXPECT_DOUBLE_EQ(DbVersion, c.expectedVersion) << c.what;
        t.dm().ADOConnectionHrms.close();
        EXPECT_EQ(columnsPresent(t.env.location(), "tUserPower", kRightsColumns), 0) << c.what;
        EXPECT_EQ(columnsPresent(t.env.location(), "stCountSalary", kPieceRateColumns), 0) << c.what;
        EXPECT_TRUE(t.dialogs.seen().empty()) << c.what;
    }
}

TEST(Startup, AFailingStatementLeavesTheWholeStepUndoneAndSkipsTheNextStep)
{
    DataModuleTest t(SchemaVariant::Version80);
    runOn(t.env.location(), "ALTER TABLE tUserPower ADD iDelete INT"); // the step's third statement will fail
    t.dialogs.answer(platform::Ok);
    ASSERT_TRUE(PrepareDatabase(t.dm()));
    ASSERT_EQ(t.dialogs.seen().size(), 1u);
    EXPECT_EQ(t.dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(t.dialogs.last().text, QStringLiteral("数据处理失败：错误号pv20050717-8.5！"));
    EXPECT_EQ(t.dialogs.last().buttons, platform::Ok);
    EXPECT_DOUBLE_EQ(DbVersion, 8.0);
    t.dm().ADOConnectionHrms.close();
    EXPECT_FALSE(hasColumn(t.env.location(), "tUserPower", "iNew"));
    EXPECT_FALSE(hasColumn(t.env.location(), "tUserPower", "iEdit"));
    EXPECT_EQ(columnsPresent(t.env.location(), "stCountSalary", kPieceRateColumns), 0);
    EXPECT_NEAR(storedVersion(t.env.location()), 8.0, 1e-9);
}

TEST(Startup, AFailedSecondStepKeepsTheFirstAndShowsItsOwnMessage)
{
    DataModuleTest t(SchemaVariant::Version80);
    runOn(t.env.location(), "ALTER TABLE stCountSalary ADD fSecRate FLOAT");
    t.dialogs.answer(platform::Ok);
    ASSERT_TRUE(PrepareDatabase(t.dm()));
    EXPECT_EQ(t.dialogs.last().text, QStringLiteral("数据处理失败：错误号pv20051124-8.6！"));
    EXPECT_DOUBLE_EQ(DbVersion, 8.5);
    t.dm().ADOConnectionHrms.close();
    EXPECT_NEAR(storedVersion(t.env.location()), 8.5, 1e-9);
    EXPECT_FALSE(hasColumn(t.env.location(), "stCountSalary", "iGetmatrl"));
}

TEST(Startup, AMissingOrBrokenDatabaseEndsTheStartWithOneMessage)
{
    for (const bool broken : {false, true}) {
        DataModuleTest t;
        if (t.env.onServer())
            GTEST_SKIP() << "a file's start-up; the server's is tested on its own";
        QFile::remove(t.env.databasePath());
        if (broken) {
            QFile f(t.env.databasePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("this is not a database, just some text that fills the header page");
        }
        t.dialogs.answer(platform::Ok);
        EXPECT_FALSE(PrepareDatabase(t.dm()));
        ASSERT_EQ(t.dialogs.seen().size(), 1u);
        EXPECT_EQ(t.dialogs.last().caption, QStringLiteral("错误"));
        EXPECT_EQ(t.dialogs.last().text, QStringLiteral("初始化连接数据库错误！"));
        EXPECT_EQ(t.dialogs.last().icon, platform::DialogIcon::Error);
        EXPECT_FALSE(t.dm().ADOConnectionHrms.isOpen());
    }
}

TEST(Startup, AnUnreadableVersionRowIsReportedAndStartupGoesOn)
{
    DataModuleTest t(SchemaVariant::Version80);
    runOn(t.env.location(), "ALTER TABLE sthrmsBaseInfo RENAME TO sthrmsBaseInfoGone");
    t.dialogs.answer(platform::Ok).answer(platform::Ok);
    EXPECT_TRUE(PrepareDatabase(t.dm()));
    EXPECT_DOUBLE_EQ(DbVersion, -1);
    EXPECT_EQ(t.dialogs.texts(), QStringList({"访问数据库出现错误！", "访问数据库出现错误！"}));
}

TEST(Startup, AFailedVersionWriteIsNoLongerSilent)
{
    DataModuleTest t;
    t.openDatabase();
    refuseWrites(t.dm().ADOConnectionHrms, "no_version", "UPDATE", "sthrmsBaseInfo");
    t.dialogs.answer(platform::Ok);
    t.dm().SetDbVersion(9.0);
    EXPECT_EQ(t.dialogs.last().text, QStringLiteral("访问数据库出现错误！"));
    EXPECT_NEAR(t.dm().GetDbVersion(), 8.6, 1e-9);
}

TEST(Startup, CompactionReplacesAnExistingTargetAndReopens)
{
    DataModuleTest t;
    if (t.env.onServer())
        GTEST_SKIP() << "a server database is compacted in place";
    t.openDatabase();
    t.dm().ADOConnectionHrms.execute("UPDATE sthrmsSerial SET iValue=77 WHERE iTypeId=1");
    const QString target = t.env.filePath("NewHrms.mdb");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stale");
    }
    t.dm().CompactDatabase(t.env.databasePath(), target);
    EXPECT_TRUE(t.dm().ADOConnectionHrms.isOpen());
    EXPECT_EQ(scalarOn(platform::DatabaseLocation::sqliteFile(target), "SELECT iValue FROM sthrmsSerial WHERE iTypeId=1").toInt(), 77);
}

TEST(Startup, AFileWithoutTheOrderColumnsGetsThemWithItsRowsInWrittenOrder)
{
    DataModuleTest t;
    if (t.env.onServer())
        GTEST_SKIP() << "a server database is always made with them";
    const platform::DatabaseLocation db = t.env.location();
    // The tables as an earlier build made them: no key column, rows numbered
    // only by the file.
    runOn(db, "DELETE FROM stIni");
    runOn(db, "CREATE TABLE old_ini AS SELECT sUserId, iTypeID, sparaName, sParaValue, ifFlag FROM stIni");
    runOn(db, "DROP TABLE stIni");
    runOn(db, "ALTER TABLE old_ini RENAME TO stIni");
    for (const char *key : {"zeta", "alpha", "mid"})
        runOn(db, "INSERT INTO stIni (sUserId, iTypeID, sparaName, sParaValue, ifFlag) VALUES ('u', 1, :K, :K, 0)",
              {{"K", QString::fromLatin1(key)}});
    runOn(db, "CREATE TABLE old_train AS SELECT iEmplyID, iTrainID, sDept, sTrainTitle, sTrainContent, sBeginDate, "
              "sEndDate, sTrainer, sResult, sPersonMemo FROM sthrEmplyTrain");
    runOn(db, "DROP TABLE sthrEmplyTrain");
    runOn(db, "ALTER TABLE old_train RENAME TO sthrEmplyTrain");
    runOn(db, "INSERT INTO sthrEmplyTrain (iEmplyID, iTrainID, sTrainTitle) VALUES (7, 2, 'B'), (7, 1, 'A')");
    runOn(db, "CREATE TABLE old_task AS SELECT sUID, sNode, iRunMode, sCaption, iIcon, bIsFixed, sParam1, sparam2, "
              "iParam1, iParam2 FROM stshTask");
    runOn(db, "DROP TABLE stshTask");
    runOn(db, "ALTER TABLE old_task RENAME TO stshTask");
    runOn(db, "INSERT INTO stshTask (sUID, sNode, iRunMode) VALUES ('u', '0201', 2), ('u', '0101', 2)");

    ASSERT_TRUE(PrepareDatabase(t.dm()));
    EXPECT_TRUE(t.dialogs.seen().empty());
    auto &conn = t.dm().ADOConnectionHrms;
    EXPECT_EQ(rowTexts(conn, "SELECT sParaValue FROM stIni WHERE sUserId='u' ORDER BY iIniID"),
              QStringList({"zeta", "alpha", "mid"}));
    EXPECT_EQ(rowTexts(conn, "SELECT sTrainTitle FROM sthrEmplyTrain ORDER BY iEmplyTrainID"), QStringList({"B", "A"}));
    EXPECT_EQ(rowTexts(conn, "SELECT sNode FROM stshTask WHERE sUID='u' ORDER BY iTaskNo"),
              QStringList({"0201", "0101"}));
    // New rows are numbered after the old ones, and the pair key still holds.
    conn.execute("INSERT INTO stIni (sUserId, iTypeID, sparaName, sParaValue, ifFlag) VALUES ('u', 1, 'new', 'new', 0)");
    EXPECT_EQ(rowTexts(conn, "SELECT sParaValue FROM stIni WHERE sUserId='u' ORDER BY iIniID").last(), "new");
    EXPECT_THROW(conn.execute("INSERT INTO sthrEmplyTrain (iEmplyID, iTrainID) VALUES (7, 2)"), platform::DbError);

    // A second start finds nothing to do.
    ASSERT_TRUE(PrepareDatabase(t.dm()));
    EXPECT_TRUE(t.dialogs.seen().empty());
}

TEST(Startup, ADatabaseWithoutTheBrowserIndexGetsItAndKeepsItOnTheNextStart)
{
    DataModuleTest t;
    runOn(t.env.location(), "DROP INDEX ix_sthrEmployee_iflag_sDeptNo");
    const QString createAgain = "CREATE INDEX ix_sthrEmployee_iflag_sDeptNo ON sthrEmployee(iflag, sDeptNo)";
    for (int start = 1; start <= 2; ++start) {
        ASSERT_TRUE(PrepareDatabase(t.dm()));
        EXPECT_TRUE(t.dialogs.seen().empty());
        // The index is there: making it once more is refused.
        EXPECT_THROW(t.dm().ADOConnectionHrms.execute(createAgain), platform::DbError) << "start " << start;
    }
}

// On a server the department subtree condition (a LIKE on a case-insensitive
// column) is read from the index over the department's text: in a database
// the schema tool filled, and in one that lacked the index until a start.
TEST(Startup, OnAServerTheDepartmentSubtreeSearchReadsAnIndex)
{
    DataModuleTest t;
    if (!t.env.onServer())
        GTEST_SKIP() << "a server's planner; a file's LIKE reads the department column's own index";
    runOn(t.env.location(), "INSERT INTO sthrEmployee (iEmplyID, sDeptNo, iflag) "
                            "SELECT g, CASE WHEN g % 5 = 0 THEN '01' ELSE '0' || (2 + g % 4) END "
                            "|| lpad((1 + g % 7)::text, 2, '0'), CASE WHEN g % 9 = 0 THEN 3 ELSE 2 END "
                            "FROM generate_series(1, 20000) AS g");
    runOn(t.env.location(), "ANALYZE sthrEmployee");
    const auto plan = [&] {
        t.openDatabase();
        platform::Query q(t.dm().ADOConnectionHrms);
        q.setSql("EXPLAIN SELECT COUNT(*) FROM sthrEmployee WHERE (iflag=2 AND "
                 + deptSubtreeLiteralCondition("sDeptNo", "0101") + ")");
        q.open();
        QStringList lines;
        for (q.first(); !q.eof(); q.next())
            lines << q.value(0).toString();
        t.dm().ADOConnectionHrms.close();
        return lines.join(u'\n');
    };
    const QString made = plan();
    EXPECT_TRUE(made.contains("ix_sthremployee_iflag_sdeptno_like")) << made.toStdString();
    EXPECT_FALSE(made.contains("Seq Scan")) << made.toStdString();
    const auto definition = [&] {
        return scalarOn(t.env.location(), "SELECT indexdef FROM pg_indexes "
                                          "WHERE indexname = 'ix_sthremployee_iflag_sdeptno_like'")
            .toString();
    };
    const QString madeDefinition = definition();

    runOn(t.env.location(), "DROP INDEX ix_sthrEmployee_iflag_sDeptNo_like");
    ASSERT_TRUE(PrepareDatabase(t.dm()));
    EXPECT_TRUE(t.dialogs.seen().empty());
    t.dm().ADOConnectionHrms.close();
    // The start-up makes the index the schema tool makes.
    EXPECT_EQ(definition(), madeDefinition);
    const QString added = plan();
    EXPECT_TRUE(added.contains("ix_sthremployee_iflag_sdeptno_like")) << added.toStdString();
    EXPECT_FALSE(added.contains("Seq Scan")) << added.toStdString();
}

} // namespace

namespace {

// What a folder holds: each file's name, size and checksum.
QStringList folderState(const QString &folder)
{
    QStringList state;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
    for (const QFileInfo &info : files) {
        QFile file(info.filePath());
        QByteArray sum;
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            sum = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        state << QStringLiteral("%1 %2 %3").arg(info.fileName()).arg(info.size()).arg(QString::fromLatin1(sum));
    }
    return state;
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Runs statements on a file with a plain engine connection, as another
// program would (the program's own layer refuses files that are not its).
void shapeFile(const QString &path, const QStringList &statements)
{
    const QString name = QStringLiteral("shape-%1").arg(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const QString &sql : statements) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

TEST(Startup, AFileThatCannotServeAsTheDatabaseIsRefusedAndLeftAsItWas)
{
    enum class ReadOnly { No, File, Folder };
    struct Case {
        const char *what;
        std::function<void(const QString &path)> make;
        ReadOnly readOnly = ReadOnly::No;
    } cases[] = {
        {"an empty file", [](const QString &path) { writeFile(path, {}); }},
        {"a text file",
         [](const QString &path) { writeFile(path, QByteArray("员工名单\r\n").repeated(50)); }},
        {"half of a real database",
         [](const QString &path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.resize(file.size() / 2));
         }},
        {"a database of another program",
         [](const QString &path) {
             QFile::remove(path);
             writeFile(path, {});
             shapeFile(path, {"CREATE TABLE customers (id INTEGER, name TEXT)",
                              "INSERT INTO customers VALUES (1, 'a')"});
         }},
        {"a read-only database", [](const QString &path) { shapeFile(path, {"PRAGMA journal_mode=DELETE"}); },
         ReadOnly::File},
        {"a read-only database in WAL mode",
         [](const QString &path) { shapeFile(path, {"PRAGMA journal_mode=WAL"}); }, ReadOnly::File},
        {"a database in a read-only folder", [](const QString &) {}, ReadOnly::Folder},
    };
    for (const Case &c : cases) {
        DataModuleTest t;
        if (t.env.onServer())
            GTEST_SKIP() << "files only";
        const QString path = t.env.databasePath();
        const QString folder = t.env.folder();
        c.make(path);
        std::optional<ReadOnlyPath> readOnly;
        if (c.readOnly != ReadOnly::No) {
            readOnly.emplace(c.readOnly == ReadOnly::File ? path : folder);
            if (!readOnly->applied())
                GTEST_SKIP() << "cannot make a path read-only here";
        }
        const QStringList before = folderState(folder);

        t.dialogs.answer(platform::Ok);
        EXPECT_FALSE(PrepareDatabase(t.dm())) << c.what;
        EXPECT_EQ(t.dialogs.texts(), QStringList({"初始化连接数据库错误！"})) << c.what;
        EXPECT_EQ(t.dialogs.last().caption, QStringLiteral("错误")) << c.what;
        EXPECT_EQ(t.dialogs.last().icon, platform::DialogIcon::Error) << c.what;
        EXPECT_FALSE(t.dm().ADOConnectionHrms.isOpen()) << c.what;
        EXPECT_EQ(folderState(folder), before) << c.what;
    }
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Startup, AFileWithDamagedPagesInTheMiddleIsRefusedBeforeAnythingIsWritten)
{
    DataModuleTest t;
    if (t.env.onServer())
        GTEST_SKIP() << "files only";
    const QString path = t.env.databasePath();
    {
        // Three pages of 4096 bytes zeroed after the fifth: the schema on
        // the first page still reads, the damage lies behind it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 8 * 4096);
        ASSERT_TRUE(file.seek(5 * 4096));
        ASSERT_EQ(file.write(QByteArray(3 * 4096, '\0')), 3 * 4096);
    }
    const QByteArray before = fileBytes(path);
    const QStringList folderBefore = folderState(t.env.folder());

    t.dialogs.answer(platform::Ok);
    EXPECT_FALSE(PrepareDatabase(t.dm()));
    ASSERT_EQ(t.dialogs.seen().size(), 1u);
    EXPECT_EQ(t.dialogs.last().text, QStringLiteral("初始化连接数据库错误！"));
    EXPECT_EQ(t.dialogs.last().explanation, QStringLiteral("数据库文件已损坏，请从备份恢复。"));
    EXPECT_EQ(t.dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_FALSE(t.dm().ADOConnectionHrms.isOpen());
    EXPECT_TRUE(fileBytes(path) == before) << "the damaged file was written to";
    EXPECT_EQ(folderState(t.env.folder()), folderBefore);
}

TEST(Startup, APasswordInProgramIniIsRefusedAndNeverShown)
{
    const QString secret = QStringLiteral("Secret-7Q");
    struct Case {
        const char *what;
        const char *key;
        QString value;
        const char *driver = nullptr; // as the test's database has it when null
    } cases[] = {
        {"a password in the connection text", "Connection", "host=db1 dbname=hrms password=" + secret},
        {"the keyword in other letters and spaced", "Connection", "PASSWORD = '" + secret + "' host=db1"},
        {"a Password key", "Password", secret},
        {"a password key in other letters", "PASSWORD", secret},
        {"a URI with the password", "Connection", "postgresql://calvento:" + secret + "@db1/hrms"},
        {"a URI parameter", "Connection", "postgresql://db1/hrms?user=calvento&password=" + secret},
        {"a URI parameter percent-encoded", "Connection", "postgresql://db1/hrms?%70assword=" + secret, "postgresql"},
        {"a URI with the password, the server chosen", "Connection",
         "postgresql://calvento:" + secret + "@db1:5432/hrms", "postgresql"},
    };
    for (const Case &c : cases) {
        DataModuleTest t;
        {
            QSettings ini(t.env.filePath("program.ini"), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Database/%1").arg(QLatin1String(c.key)), c.value);
            if (c.driver)
                ini.setValue(QStringLiteral("Database/Driver"), QLatin1String(c.driver));
        }
        LogCapture::lines().clear();
        LogCapture log;
        t.dialogs.answer(platform::Ok);
        EXPECT_FALSE(PrepareDatabase(t.dm())) << c.what;
        ASSERT_EQ(t.dialogs.seen().size(), 1u) << c.what;
        const SeenDialog &box = t.dialogs.last();
        EXPECT_EQ(box.caption, QStringLiteral("错误")) << c.what;
        EXPECT_TRUE(box.text.contains(QStringLiteral("~/.pgpass"))) << c.what;
        EXPECT_FALSE(t.dm().ADOConnectionHrms.isOpen()) << c.what;
        for (const QString &shown : {box.caption, box.text, box.explanation, box.detail})
            EXPECT_FALSE(shown.contains(secret, Qt::CaseInsensitive)) << c.what;
        for (const QString &line : LogCapture::lines())
            EXPECT_FALSE(line.contains(secret, Qt::CaseInsensitive)) << c.what;
    }
}

TEST(Startup, WordsThatOnlyContainPasswordAreNoPassword)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("program.ini");
    {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue("Database/Driver", "postgresql");
        settings.setValue("Database/Connection", "host=db1 dbname=password_db user=nopassword");
    }
    EXPECT_EQ(platform::readDatabaseLocation(ini, dir.filePath("HRMS.mdb")).connection,
              QString("host=db1 dbname=password_db user=nopassword"));
}

TEST(Startup, TheSingleKeysFollowTheConnectionTextInItsForm)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("program.ini");
    struct Case {
        const char *what;
        const char *connection;
        const char *host;
        const char *expected;
    } cases[] = {
        {"key=value pairs", "dbname=hrms user=calvento", "db 1", "dbname=hrms user=calvento host='db 1'"},
        {"an address", "postgresql://calvento@db1/hrms", "db 2", "postgresql://calvento@db1/hrms?host=db%202"},
        {"an address with parameters", "postgresql://db1/hrms?user=calvento", "/run/pg",
         "postgresql://db1/hrms?user=calvento&host=%2Frun%2Fpg"},
        {"no text", "", "db1", "host=db1"},
    };
    for (const Case &c : cases) {
        {
            QSettings settings(ini, QSettings::IniFormat);
            settings.clear();
            settings.setValue("Database/Driver", "postgresql");
            settings.setValue("Database/Connection", c.connection);
            settings.setValue("Database/Host", c.host);
        }
        EXPECT_EQ(platform::readDatabaseLocation(ini, dir.filePath("HRMS.mdb")).connection, QString(c.expected))
            << c.what;
    }
}

} // namespace
