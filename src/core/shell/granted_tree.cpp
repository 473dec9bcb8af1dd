/*
 * Builds the list of resource nodes a group may use from the module table and the group's rights
 * rows. Module rows go into a hash by code first, and the rights rows are then walked in uRes
 * order, each linked to its parent by list index.
 */
#include "core/shell/granted_tree.h"

#include "core/resource_tree.h"
#include "platform/db/query.h"

#include <QHash>

GrantedTree ReadGrantedTree(platform::Database &db, const QString &group)
{
    GrantedTree tree;
    QHash<QString, ModuleNode> modules;
    try {
        for (const ModuleNode &node : ResourceTree::AllNodes(db))
            modules.insert(node.code, node);
    } catch (const platform::DbError &) {
        // The tree is still built: each node then takes its code as name and icon 0.
        tree.moduleReadFailed = true;
    }

    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT uRes FROM tUserPower WHERE uID=:Group ORDER BY uRes"));
    q.bind(QStringLiteral("Group"), group);
    q.open();
    QHash<QString, int> lastIndexOfCode;
    q.forEachRow([&] {
        const QString code = ResourceTree::GrantedCode(q.asString(QStringLiteral("uRes")));
        tree.codes.append(code);
        GrantedNode node;
        node.code = code;
        const auto module = modules.constFind(code);
        node.name = module != modules.constEnd() ? module->name : code;
        node.icon = module != modules.constEnd() ? module->icon : 0;
        // Only rows already read can be a parent, so a parent not yet seen gives -1. If a code
        // repeats, the later insert overwrites the earlier one, so children hang under its last
        // copy.
        node.parent = lastIndexOfCode.value(ResourceTree::ParentCode(code), -1);
        lastIndexOfCode.insert(code, int(tree.nodes.size()));
        tree.nodes.append(node);
    });
    return tree;
}
