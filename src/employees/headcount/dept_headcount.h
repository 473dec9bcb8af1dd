#pragma once

#include <QString>

namespace platform {
class Database;
}

namespace employees {

// The lock every write that puts employees on the job of a department, or
// into one, holds from its count to its commit (status moves, transfers, new
// employees on the job, deleting departments; see
// platform::ExclusiveTransaction): two copies of the program each adding one
// to a department with one place left are served one after the other, and
// the second counts the first.
inline const QString HeadcountLock = QStringLiteral("department headcount");

// A department's headcount limit and the employees on the job (iflag 2) of it
// and all its sub-departments, as stored.
struct DeptHeadcount {
    int limit = -1; // -1: no limit enforced (none switched on, or no such department)
    int onTheJob = 0;
    // Whether `adding` more on the job would pass the limit. Every mover
    // counts, also one already on the job there.
    bool refuses(int adding) const { return limit >= 0 && limit < onTheJob + adding; }
};

// The department's limit and count as stored now: inside a write's
// transaction holding HeadcountLock, what the write checks. A failed read
// throws platform::DbError: it is never a count of none nor a department
// without a limit.
DeptHeadcount readDeptHeadcount(platform::Database &db, const QString &deptCode);

} // namespace employees
