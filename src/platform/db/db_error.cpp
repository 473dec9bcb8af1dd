#include "platform/db/db_error.h"

namespace platform {

namespace {
// Each thread has its own connections, and so its own last failure.
thread_local std::optional<RecentFailure> recent;
} // namespace

DbError::DbError(const QString &engineText, const QString &statement, EngineFailure failure)
    : std::runtime_error(engineText.toStdString()), m_text(engineText), m_statement(statement), m_failure(failure)
{
    recent = RecentFailure{failure, engineText};
}

std::optional<RecentFailure> takeRecentFailure()
{
    std::optional<RecentFailure> taken;
    taken.swap(recent);
    return taken;
}

void forgetRecentFailure() { recent.reset(); }

} // namespace platform
