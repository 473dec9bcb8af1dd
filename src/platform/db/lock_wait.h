#pragma once

#include <functional>

struct sqlite3;

namespace platform {

// How long a statement on a database file waits for a lock that another
// connection holds (another copy of the program writing) before it fails
// as busy. Ten seconds unless a test shortens it.
constexpr int DefaultLockWaitMs = 10000;
void setLockWaitLimit(int milliseconds);
int lockWaitLimit();

// Called when a statement starts to wait for such a lock, so that the
// program can show that it is busy. One listener for the program.
void setLockWaitListener(std::function<void()> listener);

// Makes the connection wait for locks as above.
void waitForLocks(sqlite3 *handle);

} // namespace platform
