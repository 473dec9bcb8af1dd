#pragma once

#include "platform/db/row_version.h"
#include "platform/db/sql_statement.h"
#include "platform/outcome.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace platform {
class Database;
}

namespace employees {

// The tree codes of the two nodes after the departments.
inline const QString TransferAllEmployeesCode = QStringLiteral("##");
inline const QString TransferUnassignedCode = QStringLiteral("**");
// The department name of employees without a department.
inline const QString UnassignedDeptName = QStringLiteral("未分部门");
// The change type every transfer records.
inline const QString TransferChangeType = QStringLiteral("平级");
// The lock held while the next history id is read and the rows written.
inline const QString PosChangeIdLock = QStringLiteral("transfer history ids");

// One employee as the transfer window lists him.
struct TransferEmployee {
    int id = 0;
    QString name;
    QString number;
    QString sex;
    QString dept;
    QString title;
    QString post;   // sServer4, the post name
    QString status; // sPost, the status sub-category
    QString deptNo;
    int flag = 0;
    // His row as read, the columns the list shows (the status as its picture)
    // and a transfer writes: what a transfer of him checks.
    platform::RowVersion version;
};

// One row of the transfer history, with the employee's name, sex and number.
struct TransferHistoryRow {
    int id = 0;
    int employeeId = 0;
    QString name;
    QString sex;
    QString number;
    QString deptNo;
    QString changeType;
    QString priorDept;
    QString priorTitle;
    QString dept;
    QString title;
    QString priorPost;
    QString post;
    QString time;
    QString reason;
    QString handleMan;
    QString memo;
    // The row as the history list read it: what its delete checks.
    platform::RowVersion version;
};

// An employee about to move, with the department and title his row shows.
struct Mover {
    int id = 0;
    QString dept;
    QString title;
    // His row as the list read it (TransferEmployee::version): a transfer of
    // an employee another copy changed or deleted since is refused.
    platform::RowVersion version;
};

// What the transfer dialog decided.
struct TransferOrder {
    QString newDeptNo;
    QString newDept;
    QString handleMan;
    QString reason;
    QString memo;
    QString date; // "yyyy-mm-dd"
    // The new title for everybody when "同时变更职务" is ticked.
    std::optional<QString> newTitle;
    // With exactly one mover: the prior department and title as the dialog
    // shows them (the user may have changed them there).
    std::optional<QString> priorDept;
    std::optional<QString> priorTitle;
    // The movers leave "未分部门": they become employees on the job.
    bool leavingUnassigned = false;
};

// A post change of one employee.
struct PostChange {
    int employeeId = 0;
    QString deptNo;
    QString dept;
    QString changeType;
    QString priorTitle;
    QString newTitle;
    QString priorPost;
    QString newPost;
    QString date;
    QString reason;
    QString handleMan;
    QString memo;
    // The employee's row as his list read it (TransferEmployee::version).
    platform::RowVersion version;
};

// Employee lists, transfers, post changes and their history for the
// transfer window. Database errors are not caught here unless stated: they
// end the command with the engine's text.
class TransferStore {
public:
    explicit TransferStore(platform::Database &db);

    // The status box, in its order: caption and the condition on the
    // employee's iflag (-1: everybody but the deleted).
    static const QList<QPair<QString, int>> &StatusClasses();
    // The history search fields, in the box's order: caption and column of
    // sthrEmplyPosChange (empty for the employee's name).
    static const QList<QPair<QString, QString>> &HistorySearchFields();

    // The employees of a tree node under the status class (an index into
    // StatusClasses): "##" all, "**" those of "未分部门", any other code its
    // department subtree. Ordered by name (GBK).
    QList<TransferEmployee> EmployeesOfNode(const QString &code, int statusClass);
    // Employees whose name or number is like the pattern (platform::likePattern), by name (GBK).
    QList<TransferEmployee> EmployeesLike(const QString &pattern, int statusClass);
    // The employees a search statement selects, in its own order.
    QList<TransferEmployee> EmployeesOf(const platform::SqlStatement &statement);

    // The changes into the department subtree dated within both days
    // (included), of employees of the status class; by name (GBK), date, employee.
    QList<TransferHistoryRow> HistoryOfDept(const QString &code, int statusClass, const QString &from,
                                            const QString &to);
    // The changes whose field (an index into HistorySearchFields) is like the
    // pattern (platform::likePattern).
    QList<TransferHistoryRow> SearchHistory(int field, const QString &pattern);

    // The text of the box that refuses a transfer over the headcount limit,
    // or nothing when the movers fit (or the department has no limit, -1).
    // Movers already in the department count again.
    static std::optional<QString> HeadcountRefusal(const QString &deptName, int quota, int count, int moveCount);
    static const QString HeadcountCaption;

    // Writes one history row per mover (ids in the movers' order) and moves
    // them, in one transaction; gives the ids written. The target's headcount
    // limit is checked as stored, under the headcount lock, and a move past
    // it is refused with HeadcountRefusal's box; a mover another copy changed
    // or deleted since his list was read refuses the whole
    // (platform::RecordChangedError). A failure writes nothing and is thrown on.
    platform::Outcome<QList<int>> Transfer(const QList<Mover> &movers, const TransferOrder &order);
    // Updates the employee, then writes the history row, in one transaction;
    // gives the row's id. An employee another copy changed or deleted since
    // `change.version` was read is refused (platform::RecordChangedError). A
    // failure writes nothing and is thrown on.
    int ChangePost(const PostChange &change);
    // Deletes the history rows as listed (TransferHistoryRow::version) in
    // one transaction; a failure deletes none and gives the notice
    // "删除[调动记录]时出错！", a row another copy changed or deleted since
    // the list was read RecordChangedError's.
    platform::Done DeleteHistory(const QList<platform::RowVersion> &listed);

private:
    QList<TransferEmployee> readEmployees(const platform::SqlStatement &statement, bool byName);
    QList<TransferHistoryRow> readHistory(const platform::SqlStatement &statement);
    int nextId();

    platform::Database &m_db;
};

} // namespace employees
