#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace platform {
class Database;
}

// The employees' own share of the social insurance dues, month by month, as
// the insurance records keep them, for the salary month.
namespace payroll {

struct InsuranceDue {
    QString EmNo;
    int EmplyId = 0;
    QString Name;
    int Year = 0;
    int Month = 0;
    std::optional<double> SumP; // the person's subtotal of the month; none when empty
    bool operator==(const InsuranceDue &) const = default;
};

// The dues of the insured employees of the department subtree whose year lies
// between the two years and whose month number lies between the two month
// numbers (each compared on its own), by insurance number, employee, year
// and month. Throws platform::DbError.
QList<InsuranceDue> loadInsuranceDues(platform::Database &db, const QString &deptCode, int beginYear, int beginMonth,
                                      int endYear, int endMonth);

} // namespace payroll
