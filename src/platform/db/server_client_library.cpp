#include "platform/db/server_client_library.h"

namespace platform {

const ServerClientCalls *serverClientLibrary()
{
    static const ServerClientCalls *const calls = []() -> const ServerClientCalls * {
        static const SharedLibrary library(CALVENTO_LIBPQ_FILE);
        static ServerClientCalls found;
        CallResolver resolve(library);
        found.resolveWith(resolve);
        return resolve.missing().empty() ? &found : nullptr;
    }();
    return calls;
}

} // namespace platform
