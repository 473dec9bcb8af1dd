#pragma once

#include "payroll/options/salary_print_settings.h"
#include "platform/db/database.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QString>
#include <QStringList>
#include <functional>

// The payroll options of the dialog "工资设置": the current user's choices
// for the salary list (rows of stIni), this computer's salary print settings
// (the store of salary_print_settings.h) and the company's pay cut-off day
// for piece-rate and time wages (the kind-30 row of sthrmsBaseInfo).
namespace payroll {

// One per-user option of the page "工资单设置".
struct SalaryListOption {
    const char16_t *boxCaption; // the check box
    int typeId;                 // stIni.iTypeID
    const char16_t *key;        // stIni.sParaValue
    const char16_t *rowCaption; // stIni.sparaName written when the rows are made
};

// The eight options in the dialog's order.
const QList<SalaryListOption> &salaryListOptions();

// Whether the user has any stIni row at all. Throws platform::DbError.
bool userHasIniRows(platform::Database &db, const QString &userId);

// The pay cut-off day: the row's id (0 when there is none) and its day.
struct CutoffDay {
    int id = 0;
    int day = 1;
    platform::RowVersion version; // the row as read, for the save's check
    bool operator==(const CutoffDay &) const = default;
};
inline constexpr int CutoffDayKind = 30;

// The last kind-30 row in key order; day 1 and id 0 without one. Throws platform::DbError.
CutoffDay loadCutoffDay(platform::Database &db);

// Replaces the row `id` (0: none yet) by a row holding `day` ("1" when
// empty), in one transaction: a failure changes nothing and gives the
// notice to show. A new id is drawn from counter 30 by `nextId`, again while
// another row holds it. Returns the id written. `version` is the row as
// read: when another copy changed or deleted it since, nothing is written
// and the answer is RecordChangedError's notice; after the save it is the
// row as written.
platform::Outcome<int> saveCutoffDay(platform::Database &db, int id, platform::RowVersion &version, const QString &day,
                                     const std::function<int()> &nextId);

} // namespace payroll
