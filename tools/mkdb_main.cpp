// Makes the delivered database from the SQL folder:
//   calvento-mkdb --sql DIR --out FILE [--version 8.0]   an SQLite file
//   calvento-mkdb --sql DIR --server CONNECTION           an empty PostgreSQL database
// CONNECTION is a libpq connection string ("host=... dbname=... user=...") or
// "service=name"; the password comes from libpq's password or service file.
#include "platform/db/database_builder.h"
#include "platform/db/db_error.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString sqlDir, out, server;
    platform::SchemaVariant variant = platform::SchemaVariant::Current;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--sql"))
            sqlDir = args[i + 1];
        else if (args[i] == QLatin1String("--out"))
            out = args[i + 1];
        else if (args[i] == QLatin1String("--server"))
            server = args[i + 1];
        else if (args[i] == QLatin1String("--version") && args[i + 1] == QLatin1String("8.0"))
            variant = platform::SchemaVariant::Version80;
    }
    if (sqlDir.isEmpty() || out.isEmpty() == server.isEmpty()
        || (!server.isEmpty() && variant != platform::SchemaVariant::Current)) {
        std::fprintf(stderr, "usage: calvento-mkdb --sql DIR --out FILE [--version 8.0]\n"
                             "       calvento-mkdb --sql DIR --server CONNECTION\n");
        return 2;
    }
    try {
        if (server.isEmpty())
            platform::buildDatabase(sqlDir, out, variant);
        else
            platform::buildServerDatabase(sqlDir, server);
    } catch (const platform::DbError &e) {
        std::fprintf(stderr, "calvento-mkdb: %s\n", qPrintable(e.engineText()));
        return 1;
    }
    return 0;
}
