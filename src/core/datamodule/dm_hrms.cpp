#include "core/datamodule/dm_hrms.h"

#include "core/datamodule/common_images.h"
#include "core/backup/file_steps.h"
#include "core/startup/database_settings.h"
#include "core/startup/server_start.h"
#include "platform/ui/dialogs.h"
#include "platform/program_folder.h"

#include <QFile>
#include <cmath>

TDMhrms *DMhrms = nullptr;
QString AppRegKey;
double DbVersion = 0;
QString CurrentUser;
QString CurrentGroup;
QStringList *RecordWindowKinds = nullptr;

namespace {

struct UpgradeStep {
    double version;
    const char *failureMessage;
    QStringList statements;
};

const UpgradeStep &upgradeStep(int tenths)
{
    static const UpgradeStep step85{8.5, "数据处理失败：错误号pv20050717-8.5！",
                                    {"ALTER TABLE tUserPower ADD iNew INT", "ALTER TABLE tUserPower ADD iEdit INT",
                                     "ALTER TABLE tUserPower ADD iDelete INT", "ALTER TABLE tUserPower ADD iExport INT",
                                     "ALTER TABLE tUserPower ADD iPrint INT",
                                     "ALTER TABLE tUserPower ADD iReserve1 INT",
                                     "ALTER TABLE tUserPower ADD iReserve2 INT"}};
    static const UpgradeStep step86{8.6, "数据处理失败：错误号pv20051124-8.6！",
                                    {"ALTER TABLE stCountSalary ADD iGetmatrl INT",
                                     "ALTER TABLE stCountSalary ADD iWorkRub INT",
                                     "ALTER TABLE stCountSalary ADD iMatrlRub INT",
                                     "ALTER TABLE stCountSalary ADD iSecond INT",
                                     "ALTER TABLE stCountSalary ADD iSeqNo INT",
                                     "ALTER TABLE stCountSalary ADD iIFSec INT",
                                     "ALTER TABLE stCountSalary ADD fSecRate FLOAT"}};
    static const UpgradeStep none{0, "", {}};
    if (tenths == 85)
        return step85;
    if (tenths == 86)
        return step86;
    return none;
}

} // namespace

TDMhrms::TDMhrms(QObject *parent)
    : QObject(parent), ADOQueryHrm1(ADOConnectionHrms), ADOQueryHrm2(ADOConnectionHrms),
      ADOQueryOA1(ADOConnectionHrms), AQMaster(ADOConnectionHrms), AQMaster2(ADOConnectionHrms),
      AQMaster3(ADOConnectionHrms), AQMaster4(ADOConnectionHrms), AQMaster5(ADOConnectionHrms),
      AQSlave(ADOConnectionHrms), ADOQryEvaluate(ADOConnectionHrms), ADOQryTrains(ADOConnectionHrms),
      ADOQryInsMan(ADOConnectionHrms), ADOQryBusIns(ADOConnectionHrms), ADOQrySocData(ADOConnectionHrms),
      ADOQryBusData(ADOConnectionHrms), ADOQryCertif(ADOConnectionHrms), ADOQryResOut(ADOConnectionHrms)
{
    DataModuleCreate();
}

TDMhrms::~TDMhrms() { DataModuleDestroy(); }

void TDMhrms::DataModuleCreate()
{
    if (!RecordWindowKinds)
        RecordWindowKinds = new QStringList;
    PrepareRecordSets();
    // The theme's pictures are found and drawn when a list is first used,
    // not before the login dialog shows.
    ilCommon.fillOnFirstUse(installCommonImages);
    ilCommon_32.fillOnFirstUse(installCommonImages);
}

void TDMhrms::DataModuleDestroy()
{
    delete RecordWindowKinds;
    RecordWindowKinds = nullptr;
    ADOConnectionHrms.close();
}

QString TDMhrms::DatabaseFile() const { return platform::ProgramFolder::file(QStringLiteral("HRMS.mdb")); }

platform::DatabaseLocation TDMhrms::databaseLocation() const
{
    return platform::readDatabaseLocation(platform::ProgramFolder::file(QStringLiteral("program.ini")),
                                          DatabaseFile());
}

namespace {
// The one start-up message, with the cause found for it under the text (the
// server does not answer, refuses the password, lacks the database, ...;
// never a password) and the engine's own words as detail.
void tellServerStartFailure(const platform::DbError &error, const platform::DatabaseLocation &location)
{
    const QString cause = ServerStartFailureCause(error, location);
    platform::forgetRecentFailure();
    platform::dialogs().message({DbMessages::ErrorCaption, DbMessages::OpenFailed, platform::DialogIcon::Error,
                                 platform::Ok, platform::NoButton, cause,
                                 error.detail() == cause ? QString() : error.detail()});
}
} // namespace

bool TDMhrms::OpenDatabase()
{
    ADOConnectionHrms.close();
    platform::DatabaseLocation location;
    try {
        location = databaseLocation();
        if (location.isServer()) {
            ADOConnectionHrms.open(location);
            // No server database ever had an older version: one without the
            // schema or below 8.6 is not ours to upgrade.
            if (!ServerHoldsCurrentSchema(ADOConnectionHrms))
                throw platform::DbError(ServerNotFilledText(ADOConnectionHrms));
        } else {
            // A file without the program's tables (an empty file, another
            // program's database) is refused before anything is written to it.
            ADOConnectionHrms.open(location, {QStringLiteral("tLogin"), QStringLiteral("tModule")});
        }
        return true;
    } catch (const platform::PasswordInSettings &) {
        platform::notice(DbMessages::ErrorCaption, platform::PasswordInSettings::text(), platform::DialogIcon::Error);
        return false;
    } catch (const platform::DbError &e) {
        ADOConnectionHrms.close();
        if (location.isServer())
            tellServerStartFailure(e, location);
        else
            platform::notice(DbMessages::ErrorCaption, DbMessages::OpenFailed, platform::DialogIcon::Error);
        return false;
    }
}

double TDMhrms::GetDbVersion()
{
    ADOQueryOA1.setSql(QStringLiteral("SELECT * FROM sthrmsBaseInfo WHERE iType=28"));
    if (!ADOQueryOA1.tryOpen()) {
        platform::databaseErrorBox(DbMessages::AccessError);
        return -1;
    }
    const double version = ADOQueryOA1.isEmpty() ? -1 : ADOQueryOA1.asFloat(QStringLiteral("fValue"));
    ADOQueryOA1.close();
    return version;
}

void TDMhrms::SetDbVersion(double version)
{
    ADOQueryOA1.setSql(QStringLiteral("update sthrmsBaseInfo set fValue=:TValue where iType=28"));
    ADOQueryOA1.bind(QStringLiteral("TValue"), version);
    try {
        ADOQueryOA1.execute();
    } catch (const platform::DbError &) {
        // A version left unrecorded makes the step run again at the next start;
        // the user is told rather than left to wonder.
        platform::databaseErrorBox(DbMessages::AccessError);
    }
    ADOQueryOA1.close();
}

bool TDMhrms::UpgradeSchema(double version)
{
    const UpgradeStep &step = upgradeStep(int(std::lround(version * 10)));
    if (step.statements.isEmpty())
        return true;
    // All statements of a step stand or fall together, so a failed step
    // leaves no half-added columns and is tried again in full next time.
    try {
        platform::Transaction transaction(ADOConnectionHrms);
        for (const QString &statement : step.statements) {
            ADOQueryOA1.setSql(statement);
            ADOQueryOA1.execute();
        }
        transaction.commit();
    } catch (const platform::DbError &) {
        ADOQueryOA1.close();
        platform::databaseErrorBox(QString::fromUtf8(step.failureMessage));
        return false;
    }
    ADOQueryOA1.close();
    return true;
}

void TDMhrms::CompactDatabase(const QString &source, const QString &target)
{
    // A server database has no file to copy: the server compacts it in place.
    if (ADOConnectionHrms.isServer()) {
        ADOConnectionHrms.vacuumServer();
        return;
    }
    // The copy is read from one snapshot on a connection of its own, so the
    // program's connection stays open whatever becomes of the copy.
    DatabaseFileSteps &steps = databaseFileSteps();
    if (QFile::exists(target) && !steps.remove(target))
        throw platform::DbError(QStringLiteral("Cannot replace %1").arg(target));
    try {
        steps.copyDatabase(source, target);
    } catch (const platform::DbError &) {
        steps.remove(target); // what the engine wrote before it failed
        throw;
    }
    if (!ADOConnectionHrms.isOpen())
        steps.open(ADOConnectionHrms, databaseLocation());
}
