#pragma once

#include "platform/db/database.h"
#include "support/lock_waiters.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace testing_support {

// Another copy of the program at work on a connection of its own, on a
// thread of its own: it opens the test's database at once and runs `work`
// once told to go, so that a test can let it loose at a chosen point of its
// own write (a hook between a check and the write it guards) and see it
// wait for that write's locks rather than land in between.
class AnotherCopyAtWork {
public:
    AnotherCopyAtWork(const platform::DatabaseLocation &location, std::function<void(platform::Database &)> work);
    ~AnotherCopyAtWork();
    AnotherCopyAtWork(const AnotherCopyAtWork &) = delete;
    AnotherCopyAtWork &operator=(const AnotherCopyAtWork &) = delete;

    // Lets it go and answers whether it was then seen waiting for a lock
    // (false also when it finished without waiting).
    bool goAndSeeItWait();
    // Lets it go, if not yet, and waits until its work has ended.
    void finish();

private:
    platform::Database m_observer;
    std::unique_ptr<LockWaiters> m_waiters;
    std::atomic<bool> m_opened{false}, m_go{false}, m_done{false};
    std::thread m_thread;
};

} // namespace testing_support
