/*
 * Reads one group's tUserPower row for a resource into OperationRights and can keep the row as a
 * RowVersion for a later flag save. The other functions wrap that read for opening windows and
 * supply its error message.
 */
#include "core/rights/operation_rights.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/db/query.h"

OperationRights ReadOperationRights(platform::Database &db, const QString &resource, const QString &group,
                                    platform::RowVersion *asRead)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM tUserPower WHERE uRes=:Res AND uID=:ID"));
    q.bind(QStringLiteral("Res"), resource);
    q.bind(QStringLiteral("ID"), group);
    q.open();
    OperationRights rights;
    if (asRead)
        *asRead = {};
    if (q.isEmpty())
        return rights;
    if (asRead)
        *asRead = platform::RowVersion::of(q, QStringLiteral("tUserPower"), {QStringLiteral("uID"), QStringLiteral("uRes")});
    rights.found = true;
    rights.iNew = q.asInt(QStringLiteral("iNew"));
    rights.iEdit = q.asInt(QStringLiteral("iEdit"));
    rights.iDelete = q.asInt(QStringLiteral("iDelete"));
    rights.iExport = q.asInt(QStringLiteral("iExport"));
    rights.iPrint = q.asInt(QStringLiteral("iPrint"));
    rights.iReserve1 = q.asInt(QStringLiteral("iReserve1"));
    rights.iReserve2 = q.asInt(QStringLiteral("iReserve2"));
    return rights;
}

platform::Outcome<OperationRights> ReadCurrentGroupRights(const QString &resource)
{
    try {
        return ReadOperationRights(DMhrms->ADOConnectionHrms, resource, CurrentGroup);
    } catch (const platform::DbError &) {
        return RightsAccessError();
    }
}

platform::Notice RightsAccessError()
{
    return {QStringLiteral("错误！"), QStringLiteral("访问数据库出错"), platform::NoticeKind::Error, false};
}
