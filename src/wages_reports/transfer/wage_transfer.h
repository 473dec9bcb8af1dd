#pragma once

#include "payroll/month/salary_month.h"
#include "platform/outcome.h"

#include <QDate>
#include <QList>
#include <QString>

namespace platform {
class Database;
}

// Piece-rate and time-wage totals carried into one item of a salary month.
namespace wages_reports {

enum class WageKind { PieceRate, TimeWage };

// "计件工资" / "计时工资": the dialog's caption, its amount column and the
// name of the month's item the totals go into.
QString wageItemName(WageKind kind);

struct WageTotal {
    int employeeId = 0;
    double total = 0;
    QString name;
    QString sex;
    QString number; // sEmplyNo
};

// Each employee of the department subtree with records dated from `begin`
// to `end` (both included), with the sum of his amounts, in employee id
// order. Throws platform::DbError.
QList<WageTotal> listWageTotals(platform::Database &db, WageKind kind, const QString &deptCode, const QDate &begin,
                                const QDate &end);

// A total as the list shows it: "0.0000", whatever the settings say.
QString wageAmountText(double total);

struct WageWrite {
    int employeeId = 0;
    QString amountText; // as listed
};

// Writes each amount (its text read back as a number) into the item at
// `position` of the employee's row of the month, replacing what it held; an
// employee without a row of that month, batch and set is passed over. All in
// one transaction: a failure writes nothing and gives its notice.
platform::Done writeWageTotals(platform::Database &db, const payroll::SalaryMonth &month, int position,
                               const QList<WageWrite> &writes);

} // namespace wages_reports
