#pragma once

#include "platform/db/database.h"

#include <QString>
#include <functional>
#include <vector>

// The common tasks of each user (table stshTask): resource nodes to open
// (run mode 2) and files to open with the desktop's default application
// (run mode 1). A row is the user + sNode + iRunMode; iTaskNo keeps the order
// in which the user added them. Every function throws DbError on a database
// failure.
namespace CommonTaskStore {

enum RunMode { OpenFile = 1, OpenNode = 2 };

struct Task {
    QString node;
    int runMode = 0;
    QString caption;
    int icon = 0;
    QString param1;
    QString param2;
    int intParam1 = 0;
    int intParam2 = 0;
};

// The user's tasks in the order they were added.
std::vector<Task> tasksOf(platform::Database &db, const QString &user);

// Adds a resource node unless the user already has it; false when it was
// there already.
bool addNodeTask(platform::Database &db, const QString &user, const QString &code, const QString &caption,
                 int icon);

// Draws the node numbers of file tasks, 0 to 99999.
using NodeNumberSource = std::function<int()>;
NodeNumberSource randomNodeNumbers();

// Adds a file task whose node number is unused among the user's rows, so that
// deleting one task never takes another with it. Returns the node.
QString addFileTask(platform::Database &db, const QString &user, const QString &path,
                    const NodeNumberSource &nextNumber = randomNodeNumbers());

// Removes every run mode of the node: the `listed` tasks of it the panel
// shows. When the user's stored tasks of the node are not as many (another
// copy added or removed one since), throws platform::RecordChangedError and
// removes nothing.
void removeTask(platform::Database &db, const QString &user, const QString &node, int listed);
// Removes the node's resource task only (run mode 2), `listed` of them (0 or
// 1); refused the same way.
void removeNodeTask(platform::Database &db, const QString &user, const QString &node, int listed);

} // namespace CommonTaskStore
