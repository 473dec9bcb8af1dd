/*
 * Checks and explains the state of a database server at start-up: whether it holds the program's
 * tables at version 8.6, what to say when it does not, and which cause to report when connecting
 * failed.
 */
#include "core/startup/server_start.h"

#include "platform/db/server_connect_cause.h"
#include "platform/text/chinese_text.h"

#include <cmath>

bool ServerHoldsCurrentSchema(platform::Database &db)
{
    const QStringList tables = db.tableNames();
    // The names are compared regardless of case, since servers may report them in another case.
    for (const char *needed : {"tLogin", "tModule", "sthrmsBaseInfo"}) {
        if (!tables.contains(QLatin1String(needed), Qt::CaseInsensitive))
            return false;
    }
    const QVariant version = db.scalar(QStringLiteral("SELECT fValue FROM sthrmsBaseInfo WHERE iType=28"));
    // A stored 8.6 gives 86 and passes, while 8.5 gives 85 and fails. With no row, the null value
    // converts to 0 and fails.
    return std::lround(version.toDouble() * 10) >= 86;
}

QString ServerNotFilledText(const platform::Database &db)
{
    return QStringLiteral("数据库服务器 %1 上的数据库“%2”还没有本系统（8.6 版）的表和数据。请在程序文件夹中用 "
                          "calvento-mkdb 填充这个空数据库，步骤见帮助中“多台电脑共用一个服务器”一章。")
        .arg(db.serverAddress(), db.serverDatabaseName());
}

QString ServerStartFailureCause(const platform::DbError &error, const platform::DatabaseLocation &location)
{
    // A cause found on the connection itself is reported ahead of the error's own text.
    const QString cause = platform::serverConnectCause(location.connection);
    if (!cause.isEmpty())
        return cause;
    // Connected, then refused by the program's own check.
    return platform::containsChinese(error.detail()) ? error.detail() : QString();
}
