#pragma once

#include "employees/departments/dept_records.h"
#include "platform/db/db_error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Database;
}

namespace employees {

// Counter types of sthrmsSerial.
constexpr int DeptIdCounter = 8;
constexpr int DeptChangeIdCounter = 21;
// Two decimal digits per level: 01 to 99 children, at most 24 levels (the
// department tree places no deeper code).
constexpr int MaxChildrenPerDept = 99;
constexpr int MaxDeptCodeLength = 48;
// The code of the virtual root above the top departments.
inline const QString RootDeptCode = QStringLiteral("00");
// The lock every add of a department holds while it reads the children and
// inserts the new one (platform::ExclusiveTransaction).
inline const QString DeptCodeLock = QStringLiteral("department codes");

// Which employees of a department and its sub-departments a count takes.
enum class EmployeeCount { NotDeleted, OnTheJob, OnProbation, HasLeft };

enum class NewDeptOutcome {
    Added,
    CounterMissing,  // counter 8 has no row: nothing stored
    TooManyChildren, // the parent already has a child 99
    TooDeep,         // the child's code would pass the deepest level
    ReadFailed,      // the scan of the children failed
    WriteFailed,     // the insert failed (a code taken meanwhile, a broken table)
    ParentGone,      // another copy deleted the parent since the tree was read: nothing stored
};
struct NewDeptResult {
    NewDeptOutcome outcome = NewDeptOutcome::WriteFailed;
    QString code;
    int deptId = 0;
};

// The code of the next child of `parent`, given the codes that begin with it
// in code order (grandchildren and deeper codes are passed over): the number
// after the greatest child, "01" for the first. Empty when the parent is full.
QString NextChildCode(const QString &parent, const QStringList &codesUnderParent);

enum class DeleteDeptOutcome { Deleted, StillHasEmployees };
struct DeleteDeptResult {
    DeleteDeptOutcome outcome = DeleteDeptOutcome::Deleted;
    int employees = 0; // employees not deleted below the department, when refused
    int deleted = 0;   // departments deleted
};

// A failed save of a change record, telling which of its two steps failed.
class ChangeSaveError : public platform::DbError {
public:
    enum Step { Delete, Insert };
    ChangeSaveError(Step step, const platform::DbError &cause)
        : platform::DbError(cause.detail(), cause.statement()), m_step(step) {}
    Step step() const { return m_step; }

private:
    Step m_step;
};

// The departments (sthrDept) and their change records (hrDeptMg). Reads and
// writes throw platform::DbError with the engine's text unless they say
// otherwise; none shows a dialog.
class DeptStore {
public:
    using Counter = std::function<int(int typeId)>;
    // `nextSerialNo` draws the next number of a counter (-1 when it has none).
    DeptStore(platform::Database &db, Counter nextSerialNo);

    // Employees of the department and everything below it.
    int CountEmployees(const QString &code, EmployeeCount which);
    std::optional<DeptDetail> FindDept(const QString &code);
    // Writes every detail column of the row deptId; the rows changed (0 when
    // the department is gone). A row another copy changed or deleted since
    // `detail.version` was read is refused (platform::RecordChangedError);
    // after the write `detail.version` is the row as written.
    int UpdateDept(DeptDetail &detail);

    // A new department named as given (stored as typed) under the parent code.
    // Its id is drawn before anything else and stays spent when the add is
    // refused later; failures are answered, not thrown.
    NewDeptResult AddChildDept(const QString &name, const QString &parent);

    // The department and every department below it, in code order: what
    // DeleteSubtree takes.
    QList<DeptName> SubtreeNames(const QString &code);
    // Deletes the department and every department below it, unless employees
    // not deleted still carry one of their codes. Employees and change records
    // are not touched. Under the headcount lock, so that no transfer puts an
    // employee into the subtree between the count and the delete. With
    // `shown`, the department as its panel read it, and `asked`, the
    // departments the question named (SubtreeNames): another copy's change
    // of either since refuses the delete (platform::RecordChangedError).
    DeleteDeptResult DeleteSubtree(const QString &code, const platform::RowVersion &shown = {},
                                   const std::optional<QList<DeptName>> &asked = std::nullopt);

    // The change records of a department number, newest first.
    QList<DeptChange> ChangesOf(const QString &number);
    std::optional<DeptChange> FindChange(int id);
    // Deletes the record; with `listed`, the record as its list read it,
    // another copy's change or delete of it since refuses
    // (platform::RecordChangedError).
    void DeleteChange(int id, const platform::RowVersion &listed = {});
    // A new change id from counter 21; -1 when the counter is missing or fails.
    int NewChangeId();
    // Replaces the record change.id (delete, then insert) in one transaction:
    // when a step fails the old record stays. Throws ChangeSaveError, or
    // platform::RecordChangedError when another copy changed or deleted the
    // record since `change.version` was read; after the save `change.version`
    // is the record as written.
    void SaveChange(DeptChange &change);

    // sNo of the first department (in code order) with that name; empty when none.
    QString LookupDeptNo(const QString &name);

private:
    NewDeptResult insertChildSerialised(const QString &name, const QString &parent, int deptId);

    platform::Database &m_db;
    Counter m_next;
};

// The piece of the status text beside the count: "在职:12", ";试用:1", ";离职:3".
QString EmployeeCountText(EmployeeCount which, int count);

} // namespace employees
