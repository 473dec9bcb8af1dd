#pragma once

#include <libpq-fe.h>

namespace platform {

// The server's client library (libpq), reached at run time: the server's
// Qt SQL driver brings it along when a server connection opens, so a program
// working on the file never loads it (with the security libraries behind it)
// at start-up. The calls are those the connection checks need.
struct ServerClientLibrary {
    decltype(&::PQstatus) status = nullptr;
    decltype(&::PQconsumeInput) consumeInput = nullptr;
};

// The library's calls; null members when it cannot be loaded.
const ServerClientLibrary &serverClientLibrary();

} // namespace platform
