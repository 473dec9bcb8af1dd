/*
 * Reads and changes the rows of stshTask for one user at a time. Every add and remove runs inside
 * an exclusive transaction named common tasks. A check such as hasNode or a row count, and the
 * write that depends on it, therefore see no change made by another copy in between. insertTask
 * numbers the new row after the user's current largest iTaskNo, which is the column tasksOf sorts
 * by.
 */
#include "core/tasks/common_task_store.h"

#include "platform/db/query.h"
#include "platform/db/row_version.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace CommonTaskStore {

namespace {

// condition is appended to the SQL text as it stands, so callers pass fixed text that begins with
// a space, such as " AND iRunMode=2". Any matching row gives true.
bool hasNode(platform::Database &db, const QString &user, const QString &node, const QString &condition = {})
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT sNode FROM stshTask WHERE sUID=:User AND sNode=:Node") + condition);
    q.bind(QStringLiteral("User"), user).bind(QStringLiteral("Node"), node);
    q.open();
    return !q.isEmpty();
}

// Inside the caller's transaction: the next place in the user's list.
int nextTaskNo(platform::Database &db, const QString &user)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT MAX(iTaskNo) AS LastNo FROM stshTask WHERE sUID=:User"));
    q.bind(QStringLiteral("User"), user);
    q.open();
    return q.asInt(QStringLiteral("LastNo")) + 1;
}

// Stores bIsFixed as true for every row, and stores the second text parameter and both integer
// parameters as typed NULLs. sParam1 is NULL for a task whose param1 is a null string, as node
// tasks have, and holds the path for a file task. The task number comes from nextTaskNo within the
// same transaction.
void insertTask(platform::Database &db, const QString &user, const Task &task)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("INSERT INTO stshTask (sUID, sNode, iRunMode, sCaption, iIcon, bIsFixed, sParam1, "
                            "sparam2, iParam1, iParam2, iTaskNo) VALUES (:User, :Node, :RunMode, :Caption, :Icon, "
                            ":Fixed, :Param1, :Param2, :IntParam1, :IntParam2, :TaskNo)"));
    q.bind(QStringLiteral("User"), user)
        .bind(QStringLiteral("Node"), task.node)
        .bind(QStringLiteral("RunMode"), task.runMode)
        .bind(QStringLiteral("Caption"), task.caption)
        .bind(QStringLiteral("Icon"), task.icon)
        .bind(QStringLiteral("Fixed"), true)
        .bind(QStringLiteral("Param1"), task.param1.isNull() ? QVariant(QMetaType(QMetaType::QString)) : task.param1)
        .bind(QStringLiteral("Param2"), QVariant(QMetaType(QMetaType::QString)))
        .bind(QStringLiteral("IntParam1"), QVariant(QMetaType(QMetaType::Int)))
        .bind(QStringLiteral("IntParam2"), QVariant(QMetaType(QMetaType::Int)))
        .bind(QStringLiteral("TaskNo"), nextTaskNo(db, user));
    q.execute();
}

// Removes the user's rows of the node (and condition), which must be the
// `listed` ones the panel shows, under the lock every change of the tasks
// takes.
void removeListed(platform::Database &db, const QString &user, const QString &node, const QString &condition,
                  int listed)
{
    // Example: the panel lists two rows of node 123, but another copy has removed one. stored is
    // then 1 and listed is 2, so the error is thrown before any delete. Returning without a commit
    // when both are 0 writes nothing either.
    platform::ExclusiveTransaction transaction(db, QStringLiteral("common tasks"));
    const QVariantMap key{{QStringLiteral("User"), user}, {QStringLiteral("Node"), node}};
    const int stored =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM stshTask WHERE sUID=:User AND sNode=:Node") + condition, key)
            .toInt();
    if (stored != listed)
        throw platform::RecordChangedError();
    if (stored == 0)
        return; // nothing listed, nothing stored: nothing to do
    db.execute(QStringLiteral("DELETE FROM stshTask WHERE sUID=:User AND sNode=:Node") + condition, key);
    transaction.commit();
}

} // namespace

std::vector<Task> tasksOf(platform::Database &db, const QString &user)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM stshTask WHERE sUID=:User ORDER BY iTaskNo"));
    q.bind(QStringLiteral("User"), user);
    q.open();
    std::vector<Task> tasks;
    q.forEachRow([&] {
        Task t;
        t.node = q.asString(QStringLiteral("sNode"));
        t.runMode = q.asInt(QStringLiteral("iRunMode"));
        t.caption = q.asString(QStringLiteral("sCaption"));
        t.icon = q.asInt(QStringLiteral("iIcon"));
        t.param1 = q.asString(QStringLiteral("sParam1"));
        t.param2 = q.asString(QStringLiteral("sparam2"));
        t.intParam1 = q.asInt(QStringLiteral("iParam1"));
        t.intParam2 = q.asInt(QStringLiteral("iParam2"));
        tasks.push_back(t);
    });
    return tasks;
}

bool addNodeTask(platform::Database &db, const QString &user, const QString &code, const QString &caption,
                 int icon)
{
    platform::ExclusiveTransaction transaction(db, QStringLiteral("common tasks"));
    // Only run mode 2 rows of the code count, so a file task with the same node number does not
    // block the add. Returning before the commit leaves the table unchanged.
    if (hasNode(db, user, code, QStringLiteral(" AND iRunMode=2")))
        return false;
    Task task;
    task.node = code;
    task.runMode = OpenNode;
    task.caption = caption;
    task.icon = icon;
    insertTask(db, user, task);
    transaction.commit();
    return true;
}

NodeNumberSource randomNodeNumbers()
{
    return [] { return int(QRandomGenerator::global()->bounded(100000)); };
}

QString addFileTask(platform::Database &db, const QString &user, const QString &path,
                    const NodeNumberSource &nextNumber)
{
    platform::ExclusiveTransaction transaction(db, QStringLiteral("common tasks"));
    QString node;
    // Draws until the number is unused by any of the user's rows, of either run mode. Under the
    // lock, no other copy can take that number before the insert. The loop ends only when
    // nextNumber yields a free number.
    do
        node = QString::number(nextNumber());
    while (hasNode(db, user, node));
    Task task;
    task.node = node;
    task.runMode = OpenFile;
    task.caption = QFileInfo(path).fileName();
    task.icon = 1;
    task.param1 = path;
    insertTask(db, user, task);
    transaction.commit();
    return node;
}

void removeTask(platform::Database &db, const QString &user, const QString &node, int listed)
{
    // An empty condition matches every run mode of the node.
    removeListed(db, user, node, {}, listed);
}

void removeNodeTask(platform::Database &db, const QString &user, const QString &node, int listed)
{
    removeListed(db, user, node, QStringLiteral(" AND iRunMode=2"), listed);
}

} // namespace CommonTaskStore
