/*
 * Reads resource nodes from tModule and works out code relations from the codes' shape alone: two
 * characters per level, plus an optional trailing flag character on granted codes.
 */
#include "core/resource_tree.h"

#include "platform/db/query.h"

namespace ResourceTree {

namespace {
ModuleNode nodeOf(const platform::Query &q)
{
    // fIcon is read as text and trimmed; text that does not parse as an integer gives icon 0.
    return {q.asString(QStringLiteral("fID")), q.asString(QStringLiteral("fName")),
            q.asString(QStringLiteral("fIcon")).trimmed().toInt(), q.asString(QStringLiteral("fStrPara1")),
            q.asString(QStringLiteral("fURL"))};
}
} // namespace

QList<ModuleNode> AllNodes(platform::Database &db)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM tModule WHERE fID IS NOT NULL AND fID<>'' ORDER BY fID"));
    q.open();
    QList<ModuleNode> nodes;
    q.forEachRow([&] { nodes.append(nodeOf(q)); });
    return nodes;
}

std::optional<ModuleNode> FindNode(platform::Database &db, const QString &code)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM tModule WHERE fID=:Code"));
    q.bind(QStringLiteral("Code"), code);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return nodeOf(q);
}

// Example: "0101" gives "01", and "01" gives the empty top-level code.
QString ParentCode(const QString &code) { return code.size() <= 2 ? QString() : code.left(code.size() - 2); }

bool InBranch(const QString &code, const QString &branchCode) { return code.startsWith(branchCode); }

QString GrantedCode(const QString &storedCode)
{
    // An odd length means a flag character: "0101X" gives "0101", while "0101" stays as it is.
    return storedCode.size() % 2 == 1 ? storedCode.left(storedCode.size() - 1) : storedCode;
}

} // namespace ResourceTree
