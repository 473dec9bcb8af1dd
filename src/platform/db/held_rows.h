#pragma once

#include <QString>

namespace platform {

class Database;

enum class RowHold {
    Exclusive, // no other copy may change, delete or hold them
    Shared     // others may hold them too, but none may change or delete them
};

// What a SELECT inside a transaction ends with to hold the rows it reads
// until the outermost transaction ends, so that the write that rests on
// them finds them as read: " FOR UPDATE" (or " FOR SHARE") on a server;
// nothing on a file, whose transaction holds the write lock from its start.
QString heldRows(const Database &db, RowHold hold = RowHold::Exclusive);

} // namespace platform
