#pragma once

#include "support/throwaway_server.h"

#include "platform/db/database.h"

#include <functional>
#include <memory>

namespace testing_support {

// Takes the server away between a write and the read that follows it, as a
// user meets a server that stops at that moment: before each statement the
// program's connection sends, `written` is asked on a connection of its own
// whether the write has landed (is committed and so visible there); the
// first statement after it finds the server stopped. Lives as long as the
// write and its read again run; the hook goes with it.
class StopOnceWritten {
public:
    using Written = std::function<bool(platform::Database &other)>;

    StopOnceWritten(platform::Database &db, ThrowawayServer &server, Written written);
    ~StopOnceWritten();
    StopOnceWritten(const StopOnceWritten &) = delete;
    StopOnceWritten &operator=(const StopOnceWritten &) = delete;

    // Whether the server was taken away.
    bool stopped() const { return m_stopped; }

private:
    platform::Database &m_db;
    ThrowawayServer &m_server;
    Written m_written;
    std::unique_ptr<platform::Database> m_other;
    bool m_stopped = false;
};

} // namespace testing_support
