#pragma once

#include <QString>

namespace platform {

// Whether the text holds more than one statement: a ";" outside quotes,
// brackets and comments that is followed by more than blanks, further ";"
// and comments.
bool holdsSeveralStatements(const QString &sql);

// Every call of the database layer runs one statement, on the file as on the
// server (whose driver would run all of them): throws DbError otherwise,
// before anything reaches the engine.
void requireOneStatement(const QString &sql);

} // namespace platform
