/*
 * Hooks the program's connection so that, before each statement, a second connection on the same
 * location is asked whether the write landed; the first yes stops the server.
 */
#include "support/stop_once_written.h"

namespace testing_support {

StopOnceWritten::StopOnceWritten(platform::Database &db, ThrowawayServer &server, Written written)
    : m_db(db), m_server(server), m_written(std::move(written)), m_other(std::make_unique<platform::Database>())
{
    m_other->open(db.location());
    m_db.setBeforeStatement([this](const QString &) {
        // Once stopped, every later statement passes straight through.
        if (m_stopped || !m_written(*m_other))
            return;
        m_other->close();
        m_stopped = m_server.stop();
    });
}

StopOnceWritten::~StopOnceWritten() { m_db.setBeforeStatement({}); }

} // namespace testing_support
