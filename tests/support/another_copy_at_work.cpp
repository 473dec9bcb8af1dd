#include "support/another_copy_at_work.h"

namespace testing_support {

AnotherCopyAtWork::AnotherCopyAtWork(const platform::DatabaseLocation &location,
                                     std::function<void(platform::Database &)> work)
{
    m_observer.open(location);
    m_waiters = std::make_unique<LockWaiters>(m_observer);
    m_thread = std::thread([this, location, work = std::move(work)] {
        platform::Database own;
        own.open(location);
        m_opened = true;
        eventually([this] { return m_go.load(); });
        work(own);
        m_done = true;
    });
    // Opening is no part of what it waits for.
    eventually([this] { return m_opened.load(); });
}

AnotherCopyAtWork::~AnotherCopyAtWork()
{
    if (m_thread.joinable())
        finish();
}

bool AnotherCopyAtWork::goAndSeeItWait()
{
    m_go = true;
    return eventually([this] { return m_waiters->seen() || m_done; }) && m_waiters->seen();
}

void AnotherCopyAtWork::finish()
{
    m_go = true;
    m_thread.join();
}

} // namespace testing_support
