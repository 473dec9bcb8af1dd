#pragma once

#include "payroll/month/salary_month.h"
#include "platform/db/database.h"
#include "statistics_import/reminders/reminder_queries.h"

#include <QList>
#include <QString>
#include <optional>

// The birthday allowance: who has a birthday in a month, and writing one
// amount per employee into an item column of a salary month.
namespace statistics_import {

// The employees of every status but deleted whose birthday month is
// `month` ("01" to "12"), in month-day order. Throws platform::DbError.
QList<ReminderPerson> birthdayPeople(platform::Database &db, const ReminderDate &date);

// The amount as typed: one decimal number (blanks around it, a sign, a
// fraction and an exponent allowed; no thousands separators), or nothing.
std::optional<double> allowanceAmount(const QString &text);

enum class AllowanceWrite {
    Written,     // the statement ran (also when the employee has no row)
    NotWritten,  // no item column at that position: nothing to write
    Failed,      // the amount is no number or the statement failed
};

// Writes the allowances of one import into the month, all in one
// transaction that `commit` ends; an import dropped without commit writes
// nothing. Each employee's write is a step of its own, so one failing
// employee leaves the others' writes standing.
class AllowanceImport {
public:
    AllowanceImport(platform::Database &db, const payroll::SalaryMonth &month);

    // The 1-based position of the item in the month's item list as stored,
    // -1 when the month has no such item or the list cannot be read. Holds
    // the month's rows until the import ends. A month with no rows any more
    // (another copy deleted it since the window opened) throws
    // platform::RecordChangedError.
    int ItemPosition(const QString &itemName);

    // One employee's amount into the item at `itemPos` (1 to 50) of his row
    // of the month; only that column changes and no row is created.
    AllowanceWrite WriteAllowance(const QString &amount, int employeeId, int itemPos);
    // False when the engine refused the commit: then nothing is written.
    bool commit();

private:
    platform::Database &m_db;
    payroll::SalaryMonth m_month;
    platform::Transaction m_transaction;
};

} // namespace statistics_import
