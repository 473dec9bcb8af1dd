#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace testing_support {

// Runs `work` on a thread of its own and waits for it. A call that has not
// returned after `limit` can never be stopped from outside, so the whole
// test program then ends with a failure naming `what` instead of hanging.
// The limit only catches a call that would never end; it is no speed goal.
void runWithinTimeLimit(const std::string &what, const std::function<void()> &work,
                        std::chrono::seconds limit = std::chrono::seconds(60));

} // namespace testing_support
