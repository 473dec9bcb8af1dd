#pragma once

namespace platform {
class Database;
}

// Indexes added after files were already in use (the employee browser's
// index of status class and department, and on a server the one its
// department subtree conditions need). Creates each one a file lacks and
// leaves the others alone. An index only speeds reads: when it cannot be
// made (a database the user may not change), the program works without it
// and the next start tries again.
void AddMissingIndexes(platform::Database &db);
