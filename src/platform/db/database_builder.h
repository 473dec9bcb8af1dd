#pragma once

#include <QString>

namespace platform {

// Which schema a new database file gets. The delivered file is at the current
// version; the older one lacks the columns that the start-up upgrade adds and
// exists so that the upgrade can be exercised.
enum class SchemaVariant { Current, Version80 };

// Makes a new database file from the SQL folder: every file of schema/ in
// name order, then seed/, then (for the current variant) to_8_6.sql. The
// file is written under a name of its own beside the target and moved into
// place when complete. Refuses a target that already exists (any file,
// folder or link), saying in Chinese what to do, and leaves it and its
// folder as they were. Throws DbError with the engine's text and the file
// that failed.
void buildDatabase(const QString &sqlDir, const QString &targetPath,
                   SchemaVariant variant = SchemaVariant::Current);

// Fills an empty database on a PostgreSQL server (a libpq connection string)
// with the same tables, keys and seed rows at the current version: first
// engines/postgresql.sql, then the schema translated for the server, the seed,
// to_8_6.sql and engines/postgresql_indexes.sql, all in one transaction. Refuses a database that already
// holds tables, or one whose encoding is not UTF8 or whose collation is not
// "C" (text would not sort as in a file). Throws DbError.
void buildServerDatabase(const QString &sqlDir, const QString &connection);

} // namespace platform
