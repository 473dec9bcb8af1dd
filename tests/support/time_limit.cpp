/*
 * Runs the work on a detached thread that fulfils a shared promise, and waits for that promise for
 * at most the limit.
 */
#include "support/time_limit.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

namespace testing_support {

void runWithinTimeLimit(const std::string &what, const std::function<void()> &work, std::chrono::seconds limit)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    // The thread holds its own copies of the work and the promise, so it may outlive this call.
    std::thread([work, done] {
        try {
            work();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    }).detach();
    if (finished.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "Failure: %s did not return within %lld s\n", what.c_str(),
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        // _Exit skips destructors, which the still-running thread could be using.
        std::_Exit(EXIT_FAILURE);
    }
    // get() rethrows in the caller any exception the work threw.
    finished.get();
}

} // namespace testing_support
