/*
 * Turns an error the Qt SQL driver reports into an EngineFailure cause and a DbError.
 * classifyEngineError reads the native code. A number goes to classifySqliteCode and a
 * five-character code goes to the SQLSTATE table. engineError builds the DbError from the engine's
 * message, except that a lost connection goes through connectionLostError, which sets the message
 * and uses isReadingStatement to decide whether the statement was writing. changesWhatIsStored
 * uses the same read test on statements that succeeded.
 */
#include "platform/db/engine_failure.h"

#include <QRegularExpression>
#include <QSqlError>
#include <sqlite3.h>

namespace platform {

namespace {

// Most causes match whole codes exactly, but any code whose first two characters are "08" counts
// as a lost connection; every code not matched here is Other.
EngineFailure fromSqlState(const QString &state)
{
    if (state == QLatin1String("53100"))
        return EngineFailure::DiskFull;
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01"))
        return EngineFailure::Busy;
    if (state == QLatin1String("25006"))
        return EngineFailure::ReadOnly;
    if (state == QLatin1String("XX001") || state == QLatin1String("XX002"))
        return EngineFailure::Damaged;
    // Connection exceptions; the server shutting down, crashed or starting.
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03"))
        return EngineFailure::ConnectionLost;
    return EngineFailure::Other;
}

QString engineText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    // The engine's own message is preferred; when it is empty or only blanks, QSqlError's combined
    // text stands in.
    return text.isEmpty() ? error.text() : text;
}

} // namespace

EngineFailure classifySqliteCode(int code)
{
    // Extended codes carry the primary code in their low byte.
    switch (code & 0xff) {
    case SQLITE_FULL: return EngineFailure::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return EngineFailure::Busy;
    case SQLITE_READONLY: return EngineFailure::ReadOnly;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return EngineFailure::Damaged;
    default: return EngineFailure::Other;
    }
}

EngineFailure classifyEngineError(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code.isEmpty())
        return EngineFailure::Other;
    // SQLite gives a number, a server its five-character SQLSTATE.
    bool numeric = false;
    const int number = code.toInt(&numeric);
    // For example "1555" is numeric and four characters long, so it is read as an SQLite code.
    // "42P01" is not numeric, and "23505", though numeric, has five characters, so both go to the
    // SQLSTATE table.
    return numeric && code.size() != 5 ? classifySqliteCode(number) : fromSqlState(code);
}

DbError engineError(const QSqlError &error, const QString &statement)
{
    const EngineFailure failure = classifyEngineError(error);
    if (failure == EngineFailure::ConnectionLost)
        return connectionLostError(statement);
    return DbError(engineText(error), statement, failure);
}

DbError connectionLostError(const QString &statement, bool whileWriting)
{
    return DbError(QStringLiteral("无法访问数据库服务器：与服务器的连接已断开。"), statement,
                   EngineFailure::ConnectionLost, whileWriting);
}

DbError connectionLostError(const QString &statement)
{
    // An empty statement matches no read keyword, so it counts as writing.
    return connectionLostError(statement, !isReadingStatement(statement));
}

bool isReadingStatement(const QString &statement)
{
    static const QRegularExpression reading(QStringLiteral("^\\s*\\(*\\s*(SELECT|WITH|VALUES|SHOW|PRAGMA)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return reading.match(statement).hasMatch();
}

bool changesWhatIsStored(const QString &statement, int rowsAffected)
{
    if (isReadingStatement(statement))
        return false;
    static const QRegularExpression writesRows(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|REPLACE|MERGE)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    // An UPDATE reporting 0 rows gives false and one reporting -1 (count unknown) gives true; a
    // CREATE TABLE gives true even with 0, as it matches no row-writing keyword.
    return rowsAffected != 0 || !writesRows.match(statement).hasMatch();
}

} // namespace platform
