#pragma once

#include "platform/db/db_error.h"

#include <exception>

namespace platform {

// Thrown to end the user's action once its box has said that the server
// cannot be reached: what the action would do next rests on data it could
// not read. The action's guard takes it without a word. It is no
// std::exception, so that no rule catching failures takes it for one.
struct ActionEnded {};

// One guarded handler (see RunGuarded). The first guard of an event-loop
// level is an action of the user and keeps its own record of the server
// (ServerLoss); a guard entered while an action runs at the same level (a
// window's first reads as the action shows it) is part of that action and
// shares its record, so the action tells a lost server once however many of
// its parts found it gone. Each guard keeps its own recent failures.
class ActionScope {
public:
    ActionScope();
    ~ActionScope();
    ActionScope(const ActionScope &) = delete;
    ActionScope &operator=(const ActionScope &) = delete;

    // After the handler: the action's one box about a lost server that no box
    // has told yet (an action's part leaves it to the action).
    void finish();
    // The handler failed: shows a failure nobody caught, takes ActionEnded
    // without a word, lets anything else go on.
    void failed(std::exception_ptr failure);

    // The innermost guard running, or nullptr.
    static ActionScope *innermost();
    bool canEnd() const;

private:
    ActionScope *m_outer;
    int m_loopLevel;
    int m_deliveryDepth;
    bool m_part;
    bool m_running = true;
    RecentFailureScope m_failures;
    ServerLoss m_ownLoss;
    ServerLossScope m_lossScope;
};

// Whether the action under way found the server gone.
bool actionLostServer();

// Where the action is about to show a window or go on with what it read:
// when it found the server gone, its one box says so (unless a box already
// did) and the action ends here (ActionEnded). Returns only when there was no
// loss, or when the action cannot be ended from here (then it returns true
// and the caller shows nothing).
bool stopIfServerLost();

// Ends the action (ActionEnded) when that can be done from here: inside a
// guarded handler that is running, at its own event-loop level, with no
// event delivery of Qt begun since (an unguarded show event, say), and not
// while another failure unwinds. Otherwise returns.
void endActionIfAble();

} // namespace platform
