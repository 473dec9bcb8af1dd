/*
 * Reads one salary month's net pay for a bank transfer: the salary detail rows of the month, batch
 * and set are joined to their employees, kept when the employee's department code begins with
 * deptCode, and returned in employee number order as BankTransferRow values that bankTransferLines
 * turns into text.
 */
#include "payroll/bank/bank_transfer_rows.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

namespace payroll {

QList<BankTransferRow> loadBankTransferRows(platform::Database &db, const QString &month, int batchNo, int suitNo,
                                            const QString &deptCode)
{
    platform::Query q(db);
    // The department filter appends a percent sign to the bound code, so an empty code matches
    // every employee with a department code and "01" matches "01", "0101" and the like.
    q.setSql(QStringLiteral("SELECT d.iEmplyID, e.sEmplyNo, e.sName, e.sBankNo, d.fTotal FROM stsySalaryDetail d "
                            "JOIN sthrEmployee e ON e.iEmplyID = d.iEmplyID WHERE d.sDate=:Date AND "
                            "d.iBatchNo=:Batch AND d.iSuitNo=:Suit AND e.sDeptNo LIKE :Dept || '%' "
                            "ORDER BY e.sEmplyNo"));
    q.bind(QStringLiteral("Date"), month)
        .bind(QStringLiteral("Batch"), batchNo)
        .bind(QStringLiteral("Suit"), suitNo)
        .bind(QStringLiteral("Dept"), deptCode);
    q.open();
    QList<BankTransferRow> rows;
    q.forEachRow([&] {
        rows.append(BankTransferRow{q.asString(QStringLiteral("sEmplyNo")), q.asString(QStringLiteral("sName")),
                                    q.asString(QStringLiteral("sBankNo")), q.asFloat(QStringLiteral("fTotal"))});
    });
    return rows;
}

} // namespace payroll
