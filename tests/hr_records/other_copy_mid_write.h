#pragma once

#include "platform/db/database.h"
#include "support/lock_waiters.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace testing_support {

// Another computer's change that lands in the middle of a write of this
// copy: right before the write's statement beginning with `statement` goes to
// the engine, after whatever the write checked before it. The other computer
// makes its change on a connection of its own, on a thread of its own; this
// copy goes on once the other is seen waiting for a lock this copy holds, or
// once it is done (nothing held it). The order of the locks decides what
// lands first, never a clock.
class OtherCopyMidWrite {
public:
    using Change = std::function<void(platform::Database &other)>;

    OtherCopyMidWrite(platform::Database &db, const platform::DatabaseLocation &where, const QString &statement,
                      Change change);
    ~OtherCopyMidWrite();
    OtherCopyMidWrite(const OtherCopyMidWrite &) = delete;
    OtherCopyMidWrite &operator=(const OtherCopyMidWrite &) = delete;

    // Waits for the other computer to be done (its change stored, or refused
    // in its turn); the hook is taken away.
    void finish();
    // The write reached its statement (the other computer came).
    bool came() const { return m_came; }
    // The other computer's change had to wait for this copy's write.
    bool waited() const { return m_waited; }
    // What refused the other computer's change (empty: it was stored).
    QString otherRefusal() const { return m_otherRefusal; }

private:
    void arrive();
    bool otherWaits();

    platform::Database &m_db;
    platform::DatabaseLocation m_where;
    QString m_statement;
    Change m_change;
    platform::Database m_observer; // reads the server's waiting locks
    std::unique_ptr<LockWaiters> m_waiters;
    std::optional<std::thread> m_other;
    std::atomic<bool> m_otherDone{false};
    bool m_came = false;
    bool m_waited = false;
    QString m_otherRefusal;
};

} // namespace testing_support
