#pragma once

#include <QString>

// The old database password. SQLite files are not encrypted, so nothing uses
// it to open the database; it is kept as a setting (value "DbPassword") so
// that it is never built into the program and can be carried over to a
// database server later.
QString DatabasePassword();
