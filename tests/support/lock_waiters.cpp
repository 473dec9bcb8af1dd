/*
 * Detects that another connection has begun waiting for a lock. On a server it asks the lock table
 * through the observer connection; on a file it relies on a flag that the program's lock-wait
 * listener sets. Once a wait is seen, seen() keeps answering true.
 */
#include "support/lock_waiters.h"

#include "platform/db/lock_wait.h"

#include <thread>

namespace testing_support {

LockWaiters::LockWaiters(platform::Database &observer)
    : m_observer(observer), m_fileWaitBegan(std::make_shared<std::atomic<bool>>(false))
{
    // The flag is atomic and shared with the listener by pointer, so a store made from the waiting
    // thread is read here.
    platform::setLockWaitListener([began = m_fileWaitBegan] { began->store(true); });
}

LockWaiters::~LockWaiters() { platform::setLockWaitListener({}); }

bool LockWaiters::seen()
{
    // The server query runs only until a wait has been seen; any ungranted lock held by a backend
    // of the current database counts.
    if (!m_seen && m_observer.isServer())
        m_seen = m_observer
                     .scalar(QStringLiteral("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                                            "WHERE NOT l.granted AND a.datname = current_database()"))
                     .toInt()
                 > 0;
    if (!m_seen)
        m_seen = m_fileWaitBegan->load();
    return m_seen;
}

bool eventually(const std::function<bool()> &condition, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Polls every 2 ms, so the default 60 s limit asks the condition roughly 30000 times
        // before giving up.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace testing_support
