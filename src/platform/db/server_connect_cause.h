#pragma once

#include <QString>

namespace platform {

// Why a connection to the server cannot be made, in the user's words and
// naming the server as host:port (never a password): the server does not
// answer there, it asks for a password that ~/.pgpass does not give (naming
// the database, since a line of the file serves only the server, port,
// database and user it names) or that libpq would not read from a ~/.pgpass
// others may read, it refuses the password, the database does not exist,
// and so on. Tries a
// connection of its own for it (with the usual wait for a server that does
// not answer), since the driver's failure says the cause only in libpq's
// words, which follow the user's language. Empty when that connection
// succeeds.
QString serverConnectCause(const QString &connection);

} // namespace platform
