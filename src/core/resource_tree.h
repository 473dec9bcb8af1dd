#pragma once

#include "platform/db/database.h"

#include <QList>
#include <QString>
#include <optional>

// One node of the resource tree (table tModule). Codes have two characters
// per level: "0101" hangs under "01".
struct ModuleNode {
    QString code;     // fID
    QString name;     // fName
    int icon = 0;     // fIcon
    QString formName; // fStrPara1: what the dispatcher opens; empty for a grouping node
    QString url;      // fURL: page of the web pane, relative to the program folder
};

namespace ResourceTree {

// Every node with a code, in code order (parents before their children).
QList<ModuleNode> AllNodes(platform::Database &db);
std::optional<ModuleNode> FindNode(platform::Database &db, const QString &code);

QString ParentCode(const QString &code); // empty for a top-level code
bool InBranch(const QString &code, const QString &branchCode);
// A granted code of the rights table may carry one trailing flag character.
QString GrantedCode(const QString &storedCode);

} // namespace ResourceTree
