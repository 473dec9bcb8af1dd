#include "platform/db/server_client_library.h"

#include <dlfcn.h>

namespace platform {

namespace {

template <typename Function>
void resolve(void *library, const char *name, Function &function)
{
    function = library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

} // namespace

const ServerClientLibrary &serverClientLibrary()
{
    static const ServerClientLibrary calls = [] {
        // Already loaded by the driver whenever a server connection exists;
        // the handle is kept for the life of the program.
        void *library = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
        ServerClientLibrary found;
        resolve(library, "PQstatus", found.status);
        resolve(library, "PQconsumeInput", found.consumeInput);
        if (!found.status || !found.consumeInput)
            found = {};
        return found;
    }();
    return calls;
}

} // namespace platform
