#pragma once

#include "platform/db/db_error.h"

#include <QString>

class QSqlError;

namespace platform {

// What caused a failure the driver reported: SQLite's result code on a file,
// the SQLSTATE on a server.
EngineFailure classifyEngineError(const QSqlError &error);

// The cause behind an SQLite result code (primary or extended).
EngineFailure classifySqliteCode(int code);

// The DbError for a failure the driver reported: the engine's text and its
// cause; a lost server connection as connectionLostError.
DbError engineError(const QSqlError &error, const QString &statement = {});

// The server cannot be reached (any more): said in the user's words, as the
// server's own text on this path is English. `whileWriting`: the statement
// was part of a save (see DbError); by default, whether it writes.
DbError connectionLostError(const QString &statement, bool whileWriting);
DbError connectionLostError(const QString &statement = {});

// Whether a statement only reads (SELECT, WITH, VALUES, SHOW, PRAGMA).
bool isReadingStatement(const QString &statement);

// Whether a statement that went through, changing `rowsAffected` rows as
// the driver counts them, changed what is stored: not a read; a statement
// that writes rows (INSERT, UPDATE, DELETE, REPLACE, MERGE) only where it
// wrote one (a count the driver does not know counts as written); any
// other (a schema change) always.
bool changesWhatIsStored(const QString &statement, int rowsAffected);

} // namespace platform
