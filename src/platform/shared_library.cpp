/*
 * Opens the library through dlopen, binding all its symbols at once and keeping them out of global
 * lookup; calls are found only on an open handle.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

SharedLibrary::SharedLibrary(const char *fileName)
    : m_fileName(fileName), m_handle(dlopen(fileName, RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle) {
        const char *reason = dlerror();
        m_loadError = reason ? reason : "";
    }
}

void *SharedLibrary::address(const char *name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

} // namespace platform
