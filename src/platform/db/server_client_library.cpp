/*
 * Loads libpq on first use and returns its resolved call table, and formats a connection's host
 * and port for messages.
 */
#include "platform/db/server_client_library.h"

namespace platform {

const ServerClientCalls *serverClientLibrary()
{
    // Function-local statics run this once and keep the library loaded. If any call is missing,
    // every later call gets null, with no retry.
    static const ServerClientCalls *const calls = []() -> const ServerClientCalls * {
        static const SharedLibrary library(CALVENTO_LIBPQ_FILE);
        static ServerClientCalls found;
        CallResolver resolve(library);
        found.resolveWith(resolve);
        return resolve.missing().empty() ? &found : nullptr;
    }();
    return calls;
}

QString serverAddressOf(const ServerClientCalls &pq, const PGconn *connection)
{
    const char *host = pq.PQhost(connection);
    const char *port = pq.PQport(connection);
    QString name = QString::fromUtf8(host ? host : "");
    // For example, host ::1 and port 5432 give "[::1]:5432". A null host or port becomes an empty
    // part.
    if (name.contains(u':'))
        name = u'[' + name + u']'; // an IPv6 address
    return name + u':' + QString::fromUtf8(port ? port : "");
}

} // namespace platform
