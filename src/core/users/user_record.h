#pragma once

#include "platform/db/row_version.h"

#include <QMetaType>
#include <QString>

// What a node of the account tree knows of its stored state.
struct TUserRecord {
    QString Name;  // as stored; empty for an account not yet saved
    QString Group; // an account's group as stored; empty for groups and the root
    bool IsNew = false;
    bool IsSystem = false; // the system account, and the group holding it
    bool Disabled = false;
    // A stored account's row as read (or as this window last saved it),
    // every column: its save is refused when another copy changed any of them.
    platform::RowVersion AsRead;
    // A group read from the database (or since written by this window), as
    // against one added in the tree: an account saved into it rests on an
    // account still holding it.
    bool Stored = false;
};

Q_DECLARE_METATYPE(TUserRecord)
