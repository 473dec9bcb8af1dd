#pragma once

#include "platform/db/database.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace testing_support {

// Sees another connection to the test's database begin to wait for a lock
// that a connection of the test holds, so that the holder lets go only once
// the other is known to be waiting. On a file the program's own wait tells
// it (the lock-wait listener, taken over while this object lives); on a
// server a connection to the test's database waiting for any lock (an
// advisory lock, a table's, or a row's, which waits for the transaction
// holding it) shows in pg_locks, read through `observer`, a connection of
// the thread that asks.
class LockWaiters {
public:
    explicit LockWaiters(platform::Database &observer);
    ~LockWaiters();
    LockWaiters(const LockWaiters &) = delete;
    LockWaiters &operator=(const LockWaiters &) = delete;

    // Whether a connection has been seen waiting since this object was made.
    bool seen();

private:
    platform::Database &m_observer;
    std::shared_ptr<std::atomic<bool>> m_fileWaitBegan;
    bool m_seen = false;
};

// Asks `condition` again and again until it holds; false when it still
// does not after `limit`, which only ends a test that would otherwise hang.
bool eventually(const std::function<bool()> &condition, std::chrono::seconds limit = std::chrono::seconds(60));

} // namespace testing_support
