#include "platform/db/server_client_library.h"

#include "platform/shared_library.h"

namespace platform {

const ServerClientLibrary &serverClientLibrary()
{
    static const ServerClientLibrary calls = [] {
        // Already loaded by the driver whenever a server connection exists.
        static const SharedLibrary library(CALVENTO_LIBPQ_FILE);
        CallResolver resolve(library);
        ServerClientLibrary found;
        resolve("PQstatus", found.status);
        resolve("PQconsumeInput", found.consumeInput);
        if (!resolve.missing().empty())
            found = {};
        return found;
    }();
    return calls;
}

} // namespace platform
