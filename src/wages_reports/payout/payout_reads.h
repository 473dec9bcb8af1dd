#pragma once

#include "platform/db/sql_statement.h"
#include "platform/outcome.h"

#include <QList>
#include <QString>

namespace platform {
class Database;
}

// What the payout window reads: per employee the net pay of a range of
// salary months against the payouts whose settlement period overlaps it,
// an employee's payouts, and a search over all payouts.
namespace payout {

// Salary months "yyyy-mm", compared as text.
struct PayoutPeriod {
    QString begin;
    QString end;
    bool operator==(const PayoutPeriod &) const = default;
};

// The period of the four boxes, or the notice that refuses it.
platform::Outcome<PayoutPeriod> checkPeriod(const QString &beginYear, const QString &beginMonth,
                                            const QString &endYear, const QString &endMonth);

// The code of the tree's last node "全部员工": no department condition.
inline const QString AllEmployeesCode = QStringLiteral("##");

enum class DeptScope {
    Subtree, // the department and all its sub-departments
    Exact,   // the department alone
};

// One row per employee with salary rows in the period: iEmplyID, sEmplyNo,
// sName, sSex, sDept, sDeptNo, fTotal (payable) and PayOut (paid; NULL
// when nothing was paid), by employee number.
platform::SqlStatement payableStatement(const PayoutPeriod &period, const QString &deptCode, DeptScope scope);
// The employee's payouts whose period overlaps the given one.
platform::SqlStatement historyStatement(int emplyId, const PayoutPeriod &period);
// Payouts whose employee number or payout name contains the text as typed
// ("%" and "_" too); an empty text finds every payout. sName,
// sEmplyNo and every column of stSalaryPayOut.
platform::SqlStatement searchStatement(const QString &condition);

struct PayableRow {
    int emplyId = 0;
    QString emplyNo;
    QString name;
    double payable = 0;
    double paid = 0;
    double unpaid() const { return payable - paid; }
    bool operator==(const PayableRow &) const = default;
};

struct PayoutRow {
    QString emplyNo;
    QString name;
    QString operateDt; // as stored
    QString beginDt;
    QString endDt;
    QString receiver;
    double total = 0;
    QString payer;
    QString remark;
    QString settlement() const { return beginDt + QStringLiteral("-->") + endDt; }
};

// Throw platform::DbError.
QList<PayableRow> readPayable(platform::Database &db, const PayoutPeriod &period, const QString &deptCode);
QList<PayoutRow> readHistory(platform::Database &db, int emplyId, const PayoutPeriod &period);
QList<PayoutRow> searchPayouts(platform::Database &db, const QString &condition);
// The employee's amounts of the period as stored now: the net pay of its
// salary months and every payout overlapping it, unpaid() the list's 未发工资.
PayableRow storedPayable(platform::Database &db, int emplyId, const PayoutPeriod &period);

// Amount texts of the lists ("##0.00") and of the totals ("###0.00").
QString amountText(double value);
QString totalText(double value);

} // namespace payout
