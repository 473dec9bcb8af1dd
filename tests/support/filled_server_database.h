#pragma once

#include "support/throwaway_server.h"

#include <QString>

namespace platform {
class Database;
}

namespace testing_support {

// The name of the filled template database on the test server, which the
// initialised cluster that scripts/test_server.sh makes holds too
// (CALVENTO_TEST_TEMPLATE, default "calvento_template").
QString serverTemplate();

// Makes on `server` a fresh database filled as calvento-mkdb fills one,
// with the tests' cheap admin password hash, in place of any of that name: a
// copy of the template database that the copied cluster holds, or else one
// built here. (throwawayServerWith with an empty name makes no database.)
void createFilledDatabase(ThrowawayServer &server, const QString &name);

// Drops a test's database, if there is one of that name, over a connection
// to the server's maintenance database: once the connections its test
// closed have ended on the server (a drop that still finds one there waits
// a tenth of a second before it looks again), for a second at most, after
// which the drop ends any left.
void dropTestDatabase(platform::Database &maintenance, const QString &name);

} // namespace testing_support
