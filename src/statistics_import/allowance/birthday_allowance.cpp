/*
 * Writes an allowance amount into one salary item column for each employee of a salary month,
 * inside one transaction opened at construction. A caller gets the month's birthday people from
 * birthdayPeople, asks ItemPosition once for the column of the allowance item, then calls
 * WriteAllowance for each employee, and finally commit. ItemPosition throws RecordChangedError
 * where the month has no stored rows and returns -1 where its items cannot be read. WriteAllowance
 * reports NotWritten, Failed or Written for each write.
 */
#include "statistics_import/allowance/birthday_allowance.h"

#include "platform/db/db_error.h"
#include "platform/db/held_rows.h"
#include "platform/db/row_version.h"
#include "platform/text/number_format.h"

#include <cmath>

namespace statistics_import {

namespace {
constexpr int kBirthdaysOfTheMonth = 21;
constexpr int kItemColumns = 50;
} // namespace

QList<ReminderPerson> birthdayPeople(platform::Database &db, const ReminderDate &date)
{
    // Leavers stay in the list: they may still be paid this month.
    const auto statement = ReminderQueries::StandardStatement(kBirthdaysOfTheMonth, date, false, {});
    return ReminderQueries(db).People(*statement);
}

std::optional<double> allowanceAmount(const QString &text)
{
    const std::optional<long double> value = platform::strToFloat(text);
    // An unreadable text and a value that fitsStoredFloat rejects both give no amount.
    if (!value || !platform::fitsStoredFloat(*value))
        return std::nullopt;
    return double(*value);
}

AllowanceImport::AllowanceImport(platform::Database &db, const payroll::SalaryMonth &month)
    : m_db(db), m_month(month), m_transaction(db)
{
}

int AllowanceImport::ItemPosition(const QString &itemName)
{
    // The month's rows as stored, held so that no other copy deletes them
    // under the writes that follow.
    const QVariant held =
        m_db.scalar(QStringLiteral("SELECT iEmplyID FROM stsySalaryDetail WHERE iBatchNo=:Batch AND iSuitNo=:Suit "
                                   "AND sDate=:Month")
                        + platform::heldRows(m_db),
                    {{QStringLiteral("Batch"), m_month.BatchNo},
                     {QStringLiteral("Suit"), m_month.SuitNo},
                     {QStringLiteral("Month"), m_month.Date}});
    // An invalid value means the query found no row for this batch, suit and month.
    if (!held.isValid())
        throw platform::RecordChangedError();
    try {
        return payroll::itemPosition(payroll::loadSalaryMonthItems(m_db, m_month), itemName);
    } catch (const platform::DbError &) {
        // A -1 here makes every later WriteAllowance return NotWritten, since -1 is below 1.
        return -1;
    }
}

AllowanceWrite AllowanceImport::WriteAllowance(const QString &amount, int employeeId, int itemPos)
{
    // Positions 1 to 50 are written; -1, 0 or 51 give NotWritten, while a bad amount gives Failed.
    if (itemPos < 1 || itemPos > kItemColumns)
        return AllowanceWrite::NotWritten;
    // A text that is no number would be stored as text in the number column.
    const std::optional<double> value = allowanceAmount(amount);
    if (!value)
        return AllowanceWrite::Failed;
    try {
        platform::Transaction step(m_db);
        payroll::updateSalaryItemValue(m_db, m_month, employeeId, itemPos, *value);
        // Reached only when the update returns, so an update that throws leaves this step
        // uncommitted and yields Failed.
        step.commit();
    } catch (const platform::DbError &) {
        return AllowanceWrite::Failed;
    }
    return AllowanceWrite::Written;
}

bool AllowanceImport::commit()
{
    try {
        // Commits every write made through WriteAllowance at once; a database error gives false
        // instead of a throw.
        m_transaction.commit();
    } catch (const platform::DbError &) {
        return false;
    }
    return true;
}

} // namespace statistics_import
