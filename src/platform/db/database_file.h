#pragma once

#include "platform/db/database.h"

#include <QString>

namespace platform {

// What the database tools need of the engine to copy, check and replace a
// database file. A database on a server has no file of the program's own:
// the server's tools back it up and restore it.

// Whether the database is a file on this computer that the program itself
// backs up, compacts and replaces.
bool isDatabaseFile(const Database &db);

// Writes a complete copy of the database file `source` into `target` (a
// missing or empty file) from one read snapshot: committed rows still held in
// the write-ahead log are in it, and the copy is a database of its own with no
// side file. The source's content does not change. Throws DbError (with the
// engine's text for a file that is no database).
void copyDatabaseFile(const QString &source, const QString &target);

// Whether some connection still has the file open, asked after our own
// connection closed: the engine keeps its side files ("-wal", "-shm") beside
// the file until the last connection to it closes.
bool databaseFileInUse(const QString &path);

// The engine's check of every page and index of an open database file
// (a server database is not checked here and passes).
bool passesIntegrityCheck(Database &db);

} // namespace platform
