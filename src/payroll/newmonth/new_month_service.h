#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Database;
}

namespace payroll {

// What one creation run makes: the month of a department subtree, either from
// the department's sets or as a copy of an earlier month.
struct NewMonthRequest {
    QString DeptCode;          // the subtree: employees whose code begins with it
    QString TargetMonth;       // "yyyy-mm"
    QList<int> SuitNos;        // the department's sets, in list order (set mode)
    bool MakeUp = false;       // reuse a set's batch already in the month
    bool Copy = false;         // copy SourceMonth instead of using the sets
    QString SourceMonth;       // "yyyy-mm" (copy mode)
    bool SkipDeleted = true;   // copy mode: leave out deleted employees
    bool SkipLeft = false;     // leave out employees who have left
    std::optional<QList<int>> Picked; // the pick list's employees, in pick order
};

struct NewMonthHooks {
    std::function<int()> DrawBatch;                  // next number of counter 3
    std::function<void(int done, int total)> Progress; // optional
};

// The distinct sets assigned to employees of the subtree, by set name.
QList<QPair<int, QString>> listDeptSuits(platform::Database &db, const QString &deptCode);

// The distinct months with rows of the subtree whose text begins with the year, ascending.
QStringList listEarlierMonths(platform::Database &db, const QString &deptCode, const QString &year);

// Makes the month in one transaction: on any failure (platform::DbError, also
// a formula the engine refuses) nothing is written and the batch drawn is
// given back. Purges the item lists of batches left without rows. Returns the
// batch of the run.
int createSalaryMonth(platform::Database &db, const NewMonthRequest &request, const NewMonthHooks &hooks);

} // namespace payroll
