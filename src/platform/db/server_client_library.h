#pragma once

#include "platform/shared_library.h"

#include <QString>
#include <libpq-fe.h>

// The calls of libpq the database layer makes itself: the connection checks,
// reading a connection text in either of its forms, and the probe that finds
// why a connection cannot be made.
#define CALVENTO_LIBPQ_CALLS(CALL)                                                                                     \
    CALL(PQstatus)                                                                                                     \
    CALL(PQconsumeInput)                                                                                               \
    CALL(PQconninfoParse)                                                                                              \
    CALL(PQconninfoFree)                                                                                               \
    CALL(PQfreemem)                                                                                                    \
    CALL(PQconnectStartParams)                                                                                         \
    CALL(PQconnectPoll)                                                                                                \
    CALL(PQsocket)                                                                                                     \
    CALL(PQfinish)                                                                                                     \
    CALL(PQsetErrorVerbosity)                                                                                          \
    CALL(PQerrorMessage)                                                                                               \
    CALL(PQconnectionNeedsPassword)                                                                                    \
    CALL(PQhost)                                                                                                       \
    CALL(PQport)                                                                                                       \
    CALL(PQdb)                                                                                                         \
    CALL(PQuser)                                                                                                       \
    CALL(PQconninfo)

namespace platform {

CALVENTO_LIBRARY_CALLS(ServerClientCalls, CALVENTO_LIBPQ_CALLS);

// The server's client library (libpq), reached at run time: the server's
// Qt SQL driver brings it along when a server connection opens, so a program
// working on the file never loads it (with the security libraries behind it)
// at start-up. Null when it cannot be loaded or lacks one of the calls.
const ServerClientCalls *serverClientLibrary();

// The server a connection went to, as host:port (an IPv6 address in
// brackets), for messages.
QString serverAddressOf(const ServerClientCalls &pq, const PGconn *connection);

} // namespace platform
