/*
 * Checks, inside a write's transaction, that the employee a record is given is still on file and
 * not deleted, and then posts the record. postWithChosenEmployee opens the transaction.
 * checkChosenEmployee decides from the set's state and stored row whether the employee column
 * needs checking. checkEmployeeOnFile compares the employee's row with the copied values and reads
 * its deletion flag. A failed check throws before post() runs, so commit() is never reached and
 * nothing is committed.
 */
#include "hr_records/employee_on_file.h"

#include "platform/db/record_set.h"
#include "platform/db/row_version.h"

namespace hr_records {

namespace {

const QString EmployeeTable = QStringLiteral("sthrEmployee");
const QString EmployeeKey = QStringLiteral("iEmplyID");
// iflag value that marks a deleted employee. A null flag and every other value pass.
constexpr int DeletedFlag = 1;

} // namespace

void checkEmployeeOnFile(platform::Database &db, int emplyId, const QVariantMap &copied)
{
    // The check holds the row on a server; the flag is read under that hold.
    platform::RowVersion(EmployeeTable, {{EmployeeKey, emplyId}}, copied).check(db);
    const QVariant flag =
        db.scalar(QStringLiteral("SELECT iflag FROM sthrEmployee WHERE iEmplyID=:Id"), {{QStringLiteral("Id"), emplyId}});
    if (!flag.isNull() && flag.toInt() == DeletedFlag)
        throw platform::RecordChangedError();
}

void checkChosenEmployee(platform::Database &db, const platform::RecordSet &set, const QString &column)
{
    const QVariant chosen = set.value(column);
    if (chosen.isNull())
        return;
    // In Edit state the stored row is read by the set's key, so an employee left unchanged is not
    // checked again. An Insert always falls through to the check, and any other state returns
    // without one.
    if (set.state() == platform::RecordSet::State::Edit) {
        QVariantMap key;
        const QStringList fields = set.keyFields();
        const QVariantList values = set.currentKey();
        // Key fields are paired with the current key values by position. A missing value becomes
        // an invalid QVariant.
        for (qsizetype i = 0; i < fields.size(); ++i)
            key.insert(fields.at(i), values.value(i));
        const platform::RowVersion stored = platform::RowVersion::read(db, set.updateTable(), key);
        // A row gone is the post's own refusal; a row that keeps its employee
        // needs no check.
        if (stored.isEmpty() || platform::sameStoredValue(stored.value(column), chosen.toInt()))
            return;
    } else if (set.state() != platform::RecordSet::State::Insert) {
        return;
    }
    checkEmployeeOnFile(db, chosen.toInt());
}

bool postWithChosenEmployee(platform::Database &db, platform::RecordSet &set, const QString &column)
{
    platform::Transaction transaction(db);
    checkChosenEmployee(db, set, column);
    // When post() fails, this returns false before commit().
    if (!set.post())
        return false;
    transaction.commit();
    return true;
}

} // namespace hr_records
