#pragma once

#include <string>

namespace platform {

// A shared library opened at run time by its file name (its soname) and kept
// for the life of the program, so that a program that never needs it does
// not load it, with whatever it depends on, at start-up.
class SharedLibrary {
public:
    explicit SharedLibrary(const char *fileName);
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    const std::string &fileName() const { return m_fileName; }
    bool isLoaded() const { return m_handle != nullptr; }
    // The system loader's reason when the library could not be opened.
    const std::string &loadError() const { return m_loadError; }
    // The address of the call of that name; null when not loaded or absent.
    void *address(const char *name) const;

private:
    std::string m_fileName;
    void *m_handle = nullptr;
    std::string m_loadError;
};

// Resolves calls by name into pointers typed from the library's own
// prototypes, remembering the first name the library lacks.
class CallResolver {
public:
    explicit CallResolver(const SharedLibrary &library) : m_library(library) {}

    template <typename Call>
    void operator()(const char *name, Call &call)
    {
        call = reinterpret_cast<Call>(m_library.address(name));
        if (!call && m_missing.empty())
            m_missing = name;
    }
    // Empty when every call was found.
    const std::string &missing() const { return m_missing; }

private:
    const SharedLibrary &m_library;
    std::string m_missing;
};

} // namespace platform

// A struct of a library's calls from a list macro LIST(CALL) naming each
// call once: one member per call, typed by the prototype of the library's
// header (so a wrong signature fails to compile), and resolveWith() filling
// them in through a CallResolver.
#define CALVENTO_CALL_MEMBER(name) decltype(&::name) name = nullptr;
#define CALVENTO_CALL_RESOLVE(name) resolve(#name, name);
#define CALVENTO_LIBRARY_CALLS(Struct, LIST)                                                                           \
    struct Struct {                                                                                                    \
        LIST(CALVENTO_CALL_MEMBER)                                                                                     \
        void resolveWith(::platform::CallResolver &resolve) { LIST(CALVENTO_CALL_RESOLVE) }                            \
    }
