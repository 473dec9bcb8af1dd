#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <QStringList>

// The resource nodes a group may use, in the order the tree shows them.
struct GrantedNode {
    QString code; // flag character stripped
    QString name; // the code itself when the node has no tModule row
    int icon = 0;
    int parent = -1; // index into the list; -1 hangs under the root "首页"
};

struct GrantedTree {
    QList<GrantedNode> nodes;
    QStringList codes;        // the granted codes in uRes order
    bool moduleReadFailed = false;
};

// Reads tModule and the group's tUserPower rows. A node hangs under the last
// node of its parent's code; a code whose parent was not granted hangs under
// the root. A failing rights read raises DbError.
GrantedTree ReadGrantedTree(platform::Database &db, const QString &group);
