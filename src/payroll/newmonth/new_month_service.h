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

// A set of a make-up run whose batch in the month was made before the set
// gained items: the month's rows have no place for them.
struct MissingMonthItems {
    QString SuitName;
    QStringList Items; // the set's items the month lacks, in item order
    bool operator==(const MissingMonthItems &) const = default;
};

// What a run would do to the month as it stands: read before the run, so the
// user can be asked first.
struct NewMonthEffect {
    QList<MissingMonthItems> Missing; // make-up runs only
    // The employees of the run who have a row of the target month already
    // (the run replaces it), by employee number: their ids and names.
    QList<int> ReplacedIds;
    QStringList ReplacedNames;
    bool operator==(const NewMonthEffect &) const = default;
};

// What one creation run makes: the month of a department subtree, either from
// the department's sets or as a copy of an earlier month.
struct NewMonthRequest {
    QString DeptCode;          // the subtree: employees whose code begins with it
    QString TargetMonth;       // "yyyy-mm"
    QList<int> SuitNos;        // the department's sets, in list order (set mode)
    // SuitNos are every set of the department as a window listed them: a run
    // whose department has other sets now is refused.
    bool SuitsListed = false;
    bool MakeUp = false;       // reuse a set's batch already in the month
    bool Copy = false;         // copy SourceMonth instead of using the sets
    QString SourceMonth;       // "yyyy-mm" (copy mode)
    bool SkipDeleted = true;   // copy mode: leave out deleted employees
    bool SkipLeft = false;     // leave out employees who have left
    std::optional<QList<int>> Picked; // the pick list's employees, in pick order
    // What the user agreed to (see previewSalaryMonth): when given, a run
    // whose effect is now another is refused before it writes anything.
    std::optional<NewMonthEffect> Agreed;
};

struct NewMonthHooks {
    std::function<int()> DrawBatch;                  // next number of counter 3
    std::function<void(int done, int total)> Progress; // optional
};

// The distinct sets assigned to employees of the subtree, by set name.
QList<QPair<int, QString>> listDeptSuits(platform::Database &db, const QString &deptCode);

// The distinct months with rows of the subtree whose text begins with the year, ascending.
QStringList listEarlierMonths(platform::Database &db, const QString &deptCode, const QString &year);

// What the run of the request would do to the month as it stands; reads only.
// Throws platform::DbError.
NewMonthEffect previewSalaryMonth(platform::Database &db, const NewMonthRequest &request);

// Makes the month in one transaction: on any failure (platform::DbError, also
// a formula the engine refuses) nothing is written and the batch drawn is
// given back. Purges the item lists of batches left without rows. Returns the
// batch of the run.
// A make-up run writes a set that already has a batch in the month under that
// batch's own item list: each of the month's items takes the set's starting
// value of the item of that name (0 when the set has none), the month's
// formulas are computed over them, and the set's items the month lacks are
// left out. With request.Agreed, a run whose effect is no longer the one
// agreed to (another copy added a row or an item since), or, with
// request.SuitsListed, whose sets are no longer the department's sets as
// stored, throws
// platform::RecordChangedError and writes nothing.
int createSalaryMonth(platform::Database &db, const NewMonthRequest &request, const NewMonthHooks &hooks);

} // namespace payroll
