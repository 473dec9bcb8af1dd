#pragma once

#include <QString>

namespace platform {

// Which schema a new database file gets. The delivered file is at the current
// version; the older one lacks the columns that the start-up upgrade adds and
// exists so that the upgrade can be exercised.
enum class SchemaVariant { Current, Version80 };

// Makes a database file from the SQL folder: every file of schema/ in name
// order, then seed/, then (for the current variant) to_8_6.sql. The file is
// written beside the target first and moved into place when complete.
// Throws DbError with the engine's text and the file that failed.
void buildDatabase(const QString &sqlDir, const QString &targetPath,
                   SchemaVariant variant = SchemaVariant::Current);

} // namespace platform
