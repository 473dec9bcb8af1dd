#pragma once

#include <QMetaType>
#include <QString>

// What a node of the account tree knows of its stored state.
struct TUserRecord {
    QString Name;  // as stored; empty for an account not yet saved
    QString Group; // an account's group as stored; empty for groups and the root
    bool IsNew = false;
    bool IsSystem = false; // the system account, and the group holding it
    bool Disabled = false;
};

Q_DECLARE_METATYPE(TUserRecord)
