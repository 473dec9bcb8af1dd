#pragma once

#include "platform/db/database.h"
#include "platform/outcome.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class TDMhrms;

// Backup, compaction and restore of the database file. Every operation works
// on the file the connection opened and leaves the connection open, on the
// old database or the new one, whatever fails.
namespace DatabaseTools {

namespace Texts {
inline const QString ConfirmCaption = QStringLiteral("请您确认！");
inline const QString ErrorCaption = QStringLiteral("错误！");
inline const QString InfoCaption = QStringLiteral("提示！");
inline const QString OverwriteQuestion = QStringLiteral("您新指定的数据库已经存在，是否覆盖原有文件？");
inline const QString LiveFileRefused =
    QStringLiteral("本操作不能覆盖现有数据库，请您重输入备份的数据库名或存放路径！");
inline const QString BackupDone = QStringLiteral("数据库已成功备份！");
inline const QString BackupFailed =
    QStringLiteral("备份出现异常，请确定没有其他用户在使用，并且已经关闭了其他应用模块");
inline const QString CompactQuestion = QStringLiteral("您确认没有其它用户在使用数据库吗？");
inline const QString CompactDone = QStringLiteral("数据库已成功整理！");
inline const QString CompactFailedHeadline = QStringLiteral("数据库整理时发生异常！");
inline const QString CompactFailed =
    CompactFailedHeadline + QStringLiteral("\r请检查是否有其他用户在使用本系统或者没有关闭其它功能模块。");
inline const QString RestoreCaption = QStringLiteral("警告！");
inline const QString RestoreQuestion =
    QStringLiteral("恢复数据操作将用您指定的备份数据完全替换系统当前数据，建议您在进行本操作之前首先对当前数据进行"
                   "备份。\r您确认要立即进行恢复备份操作吗？");
inline const QString NotOurDatabase = QStringLiteral("您选择的不是本系统的数据库文件,恢复备份操作无法进行！");
inline const QString RestoreDone = QStringLiteral("恢复备份完成！");
inline const QString RestoreInUse = QStringLiteral("系统数据库正在被其他用户使用，无法恢复备份03。");
// A database on a server has no file of the program's own.
inline const QString ServerTools =
    QStringLiteral("系统数据库在数据库服务器上，请用服务器的工具备份和恢复（pg_dump、pg_restore）。");
} // namespace Texts

// --- names
// "DBBackup" in the database's folder.
QString BackupFolder(const QString &databaseFile);
// "HrmsBackup" + the day as "yyyymmdd" + ".mdb".
QString DefaultBackupName(const QDate &today);
// The name with ".mdb" appended unless its extension is exactly ".mdb".
QString WithBackupExtension(const QString &name);
// Whether the name is the live database: the same text once trimmed, or the
// same file by another spelling.
bool IsLiveDatabase(const QString &name, const QString &databaseFile);
// Whether a file chosen to restore from has the extension ".mdb" in any case.
bool HasDatabaseExtension(const QString &name);

// The compacted (or restored) copy "NewHrms" + t + ".mdb" and the set-aside
// database "OldHrms" + t + ".mdb" in the database's folder, t the moment as
// "yyyymmddhhnnss".
struct ExchangeFiles {
    QString newCopy;
    QString setAside;
};
ExchangeFiles ExchangeNames(const QString &databaseFile, const QDateTime &now);

// --- operations
// Creates the backup folder when missing; false when it cannot be made.
bool EnsureBackupFolder(const QString &databaseFile);
// Writes a complete copy of the live database to `target` (its extension and
// the questions already settled): first beside it, then moved onto the name,
// so that a file there is replaced only by a finished copy.
platform::Done WriteBackup(platform::Database &db, const QString &target);
// Compacts the database in place (through TDMhrms::CompactDatabase) and puts
// the copy where the database was; a server vacuums its database instead.
platform::Done Compact(TDMhrms &dm);
// Replaces the database by a checked copy of `chosen`.
platform::Done Restore(platform::Database &db, const QString &chosen);
// Opens the connection again when it is closed (throws platform::DbError).
void EnsureOpen(platform::Database &db);

} // namespace DatabaseTools
