#include "platform/db/db_error.h"

#include "platform/text/chinese_text.h"

#include <utility>

namespace platform {

namespace {
// Each thread has its own connections, and so its own last failure.
thread_local std::optional<RecentFailure> recent;
thread_local int scopeDepth = 0;
thread_local ServerLoss *serverLoss = nullptr;
thread_local std::optional<CountedAs> countedAs;

QString inUsersWords(const QString &text)
{
    return containsChinese(text) ? text : DbError::DatabaseFailed + text;
}

// Whether a failure counts as part of a save: as the statement says, unless
// the work under way says otherwise (see LossCountedAs).
bool countsAsWriting(EngineFailure failure, bool whileWriting)
{
    if (failure != EngineFailure::ConnectionLost || !countedAs)
        return whileWriting;
    return *countedAs != CountedAs::Read;
}
} // namespace

DbError::DbError(const QString &engineText, const QString &statement, EngineFailure failure, bool whileWriting)
    : std::runtime_error(inUsersWords(engineText).toStdString()), m_text(inUsersWords(engineText)),
      m_detail(engineText), m_statement(statement), m_failure(failure),
      m_whileWriting(countsAsWriting(failure, whileWriting))
{
    recent = RecentFailure{failure, engineText, m_whileWriting};
    if (failure == EngineFailure::ConnectionLost && serverLoss) {
        serverLoss->lost = true;
        serverLoss->whileWriting = serverLoss->whileWriting || m_whileWriting;
        serverLoss->engineText = engineText;
    }
}

std::optional<RecentFailure> takeRecentFailure()
{
    std::optional<RecentFailure> taken;
    taken.swap(recent);
    return taken;
}

void forgetRecentFailure() { recent.reset(); }

RecentFailureScope::RecentFailureScope() : m_outer(takeRecentFailure()) { ++scopeDepth; }

RecentFailureScope::~RecentFailureScope()
{
    --scopeDepth;
    recent = scopeDepth > 0 ? std::move(m_outer) : std::nullopt;
}

LossCountedAs::LossCountedAs(CountedAs counted) : m_outer(std::exchange(countedAs, counted)) {}

LossCountedAs::~LossCountedAs() { countedAs = m_outer; }

bool lossCountedAsSave() { return countedAs == CountedAs::Save; }

bool writeIsTheUsers() { return !countedAs || *countedAs == CountedAs::Save; }

ServerLoss *actionServerLoss() { return serverLoss; }

void noteWriteLanded()
{
    if (serverLoss && !serverLoss->lost && writeIsTheUsers())
        serverLoss->savedBefore = true;
}

ServerLossScope::ServerLossScope(ServerLoss &record) : m_outer(serverLoss) { serverLoss = &record; }

ServerLossScope::~ServerLossScope() { serverLoss = m_outer; }

} // namespace platform
