// Makes the delivered database from the SQL folder:
//   calvento-mkdb [--sql DIR] --out FILE [--version 8.0]   a new SQLite file
//   calvento-mkdb [--sql DIR] --server CONNECTION           an empty PostgreSQL database
// CONNECTION is a libpq connection text ("host=... dbname=... user=...", a
// "postgresql://" address or "service=name"); the password comes from libpq's
// password or service file. Without --sql the SQL is read from the folder
// "db" beside the tool, where the build puts it next to the program.
// Neither form ever replaces data: FILE must not exist yet, and the server's
// database must be empty.
#include "platform/db/database_builder.h"
#include "platform/db/db_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

namespace {

void say(const QString &text) { std::fprintf(stderr, "calvento-mkdb：%s\n", qPrintable(text)); }

const char kUsage[] = "用法：calvento-mkdb [--sql 文件夹] --out 新数据库文件 [--version 8.0]\n"
                      "      calvento-mkdb [--sql 文件夹] --server 连接设置\n"
                      "不写 --sql 时使用本程序旁边的 db 文件夹。--out 的文件必须还不存在。连接设置例如 "
                      "\"host=SERVER dbname=hrms user=calvento\"；密码写在 ~/.pgpass 中。\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString sqlDir, out, server;
    platform::SchemaVariant variant = platform::SchemaVariant::Current;
    bool understood = args.size() % 2 == 1;
    for (int i = 1; understood && i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--sql"))
            sqlDir = args[i + 1];
        else if (args[i] == QLatin1String("--out"))
            out = args[i + 1];
        else if (args[i] == QLatin1String("--server"))
            server = args[i + 1];
        else if (args[i] == QLatin1String("--version") && args[i + 1] == QLatin1String("8.0"))
            variant = platform::SchemaVariant::Version80;
        else
            understood = false;
    }
    if (!understood || out.isEmpty() == server.isEmpty()
        || (!server.isEmpty() && variant != platform::SchemaVariant::Current)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const bool besideTool = sqlDir.isEmpty();
    if (besideTool)
        sqlDir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("db"));
    if (!QDir(sqlDir).exists(QStringLiteral("schema"))) {
        say(besideTool ? QStringLiteral("本程序旁边没有建库用的 SQL 文件夹 %1。请使用程序文件夹中完整的 calvento-mkdb "
                                        "（db 文件夹与它放在一起），或者用 --sql 指定 SQL 文件夹。")
                             .arg(QDir::toNativeSeparators(sqlDir))
                       : QStringLiteral("文件夹 %1 中没有建库用的 SQL（缺少 schema 文件夹）。请用 --sql "
                                        "指定程序文件夹中的 db 文件夹。")
                             .arg(QDir::toNativeSeparators(sqlDir)));
        return 1;
    }
    try {
        if (server.isEmpty())
            platform::buildDatabase(sqlDir, out, variant);
        else
            platform::buildServerDatabase(sqlDir, server);
    } catch (const platform::DbError &e) {
        say(e.engineText());
        return 1;
    }
    return 0;
}
