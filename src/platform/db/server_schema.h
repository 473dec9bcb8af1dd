#pragma once

#include <QSet>
#include <QString>

namespace platform {

// The schema under db/ is written for SQLite. These are the few words a
// PostgreSQL server spells differently, translated outside quotes and
// comments:
//   TEXT COLLATE NOCASE                -> citext (case-insensitive, "C" order)
//   AUTOINCREMENT                      -> (left out: see below)
//   REAL                               -> double precision
//   BLOB                               -> bytea
// A table's one-column integer key numbers a row inserted without it as
// SQLite does (largest + 1): the schema tool gives each such table the
// trigger of engines/postgresql.sql.
QString translateSchemaForServer(const QString &sql);

// A statement as the server needs it: the old engine's "Int(x)" is a reserved
// word there and is called as "int"(x). A LIKE on a case-insensitive column
// (one of `caseInsensitiveColumns`, names in lower case) is spelled as ILIKE
// on the column's text: the same comparison, letter case ignored, which the
// planner can serve from an index over that text, while citext's own LIKE
// always reads the whole table. Everything else is left as written.
QString adaptStatementForServer(const QString &sql, const QSet<QString> &caseInsensitiveColumns = {});

} // namespace platform
