/*
 * Returns the row-locking clause a server SELECT appends; a file database gets empty text.
 */
#include "platform/db/held_rows.h"

#include "platform/db/database.h"

namespace platform {

QString heldRows(const Database &db, RowHold hold)
{
    if (!db.isServer())
        return {};
    return hold == RowHold::Exclusive ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" FOR SHARE");
}

} // namespace platform
