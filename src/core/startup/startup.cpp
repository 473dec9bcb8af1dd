/*
 * Runs the start-up database steps: settings key, opening, stepwise schema upgrades, then the
 * order columns and indexes any file may lack.
 */
#include "core/startup/startup.h"

#include "core/datamodule/dm_hrms.h"
#include "core/startup/missing_indexes.h"
#include "core/startup/order_columns.h"
#include "platform/db/db_error.h"
#include "platform/ui/application.h"

#include <cmath>

// 8.6 stored as 8.5999 gives lround(85.999) = 86.
int VersionTenths(double version) { return int(std::lround(version * 10.0)); }

bool PrepareDatabase(TDMhrms &dm)
{
    AppRegKey = QStringLiteral("Software\\plenvora\\Calvento");
    if (!dm.OpenDatabase())
        return false;

    DbVersion = dm.GetDbVersion();
    int tenths = VersionTenths(DbVersion);
    // Version 8.4 (84) is upgraded to 8.5 here. A reading of 0 skips every upgrade.
    if (tenths > 0 && tenths < 85 && dm.UpgradeSchema(8.5)) {
        dm.SetDbVersion(8.5);
        DbVersion = 8.5;
    }

    // The version is read again from the database. If the 8.5 upgrade failed, the value stays
    // below 85 and the 8.6 step is skipped too. After a successful step, 85 goes on to 8.6.
    DbVersion = dm.GetDbVersion();
    tenths = VersionTenths(DbVersion);
    if (tenths >= 85 && tenths < 86 && dm.UpgradeSchema(8.6)) {
        dm.SetDbVersion(8.6);
        DbVersion = 8.6;
    }

    // Not a step of its own version: files already at 8.6 may lack them too.
    try {
        AddMissingOrderColumns(dm.ADOConnectionHrms);
    } catch (const platform::DbError &e) {
        // The user is told, but start-up goes on, as the columns are tried again at the next
        // start.
        platform::showUnhandledError(e);
    }
    AddMissingIndexes(dm.ADOConnectionHrms);
    return true;
}
