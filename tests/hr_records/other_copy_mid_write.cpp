/*
 * Lets a second connection change the database exactly when this connection's write reaches a
 * chosen statement. The constructor opens an observer connection and installs a before-statement
 * hook on the watched database. The first statement starting with the given text calls arrive,
 * which runs the change on its own thread and connection. It then polls until that change is
 * either waiting on a lock or finished. finish, also run by the destructor, removes the hook and
 * joins the thread.
 */
#include "other_copy_mid_write.h"

#include "platform/db/db_error.h"

namespace testing_support {

OtherCopyMidWrite::OtherCopyMidWrite(platform::Database &db, const platform::DatabaseLocation &where,
                                     const QString &statement, Change change)
    : m_db(db), m_where(where), m_statement(statement), m_change(std::move(change))
{
    m_observer.open(where);
    m_db.setBeforeStatement([this](const QString &sql) {
        // Matched case-insensitively after trimming, and only once, so later statements of the
        // same write pass untouched.
        if (!m_came && sql.trimmed().startsWith(m_statement, Qt::CaseInsensitive))
            arrive();
    });
}

OtherCopyMidWrite::~OtherCopyMidWrite() { finish(); }

bool OtherCopyMidWrite::otherWaits()
{
    // A wait for a row shows on a server as a wait for the holder's
    // transaction, which pg_locks names with no database: the waiting
    // connections of this database are asked instead.
    if (m_observer.isServer()
        && m_observer
                   .scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND wait_event_type = 'Lock'"))
                   .toInt()
               > 0)
        return true;
    // Off a server, the LockWaiters made in arrive decides; it exists once the hook has fired.
    return m_waiters->seen();
}

void OtherCopyMidWrite::arrive()
{
    m_came = true;
    m_waiters = std::make_unique<LockWaiters>(m_observer);
    m_other.emplace([this] {
        try {
            platform::Database other;
            other.open(m_where);
            m_change(other);
        } catch (const platform::DbError &e) {
            m_otherRefusal = e.engineText();
        }
        m_otherDone = true;
    });
    bool waiting = false;
    // The write stays blocked here until the other connection is waiting or done, and waited
    // records which of the two it was.
    eventually([&] {
        waiting = otherWaits();
        return waiting || m_otherDone;
    });
    m_waited = waiting;
}

void OtherCopyMidWrite::finish()
{
    m_db.setBeforeStatement({});
    if (m_other && m_other->joinable())
        m_other->join();
    m_waiters.reset();
}

} // namespace testing_support
