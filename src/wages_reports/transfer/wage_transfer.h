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

// What the list of totals was read for: the kind, the department subtree and
// the dates (listWageTotals).
struct WageTotalsListing {
    WageKind kind = WageKind::PieceRate;
    QString deptCode;
    QDate begin;
    QDate end;
};

// Writes each amount (its text read back as a number) into the item at
// `position` of the employee's row of the month, replacing what it held. All
// in one transaction, and only while what was listed is what is stored: a
// total that is no longer the one listed (another computer added, changed or
// deleted a record since the list was read) or a listed employee whose row
// of that month, batch and set is gone refuses the whole transfer with
// RecordChangedError's notice. A failure writes nothing and gives its notice.
platform::Done writeWageTotals(platform::Database &db, const payroll::SalaryMonth &month, int position,
                               const QList<WageWrite> &writes, const WageTotalsListing &listed);

} // namespace wages_reports
