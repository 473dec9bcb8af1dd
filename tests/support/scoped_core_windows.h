#pragma once

#include <QStringList>

namespace testing_support {

// Registers the core library's windows with the dispatcher for the length of
// a test, and takes back what it added.
class ScopedCoreWindows {
public:
    ScopedCoreWindows();
    ~ScopedCoreWindows();
    ScopedCoreWindows(const ScopedCoreWindows &) = delete;
    ScopedCoreWindows &operator=(const ScopedCoreWindows &) = delete;

private:
    QStringList m_added;
};

} // namespace testing_support
