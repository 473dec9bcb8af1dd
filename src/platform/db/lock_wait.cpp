#include "platform/db/lock_wait.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <iterator>
#include <sqlite3.h>

namespace platform {

namespace {

std::atomic<int> waitLimit{DefaultLockWaitMs};

std::function<void()> &listener()
{
    static std::function<void()> callback;
    return callback;
}

// Short sleeps first, as the engine's own timeout does: most locks are
// released within milliseconds.
int sleepBefore(int attempt)
{
    static const int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    return attempt < int(std::size(delays)) ? delays[attempt] : 100;
}

int busyHandler(void *, int attempt)
{
    // A thread waits for one lock at a time; the engine counts the attempts
    // of each wait from zero.
    thread_local QElapsedTimer waited;
    if (attempt == 0) {
        waited.start();
        if (listener())
            listener()();
    }
    const qint64 left = waitLimit.load() - waited.elapsed();
    if (left <= 0)
        return 0;
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(sleepBefore(attempt), left)));
    return 1;
}

} // namespace

void setLockWaitLimit(int milliseconds) { waitLimit.store(milliseconds); }

int lockWaitLimit() { return waitLimit.load(); }

void setLockWaitListener(std::function<void()> callback) { listener() = std::move(callback); }

void waitForLocks(sqlite3 *handle) { sqlite3_busy_handler(handle, &busyHandler, nullptr); }

} // namespace platform
