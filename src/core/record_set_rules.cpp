/*
 * Holds the field-name lists that decide the edit masks and display formats of employee and
 * evaluation records. It also blanks date fields of a row whose text is still untouched. Every
 * field lookup ignores letter case.
 */
#include "core/record_set_rules.h"

#include "platform/text/date_text.h"

namespace record_set_rules {

namespace {

bool containsField(const QStringList &fields, const QString &field)
{
    // Case-insensitive, so "sbirthday" matches "sBirthDay".
    return fields.contains(field, Qt::CaseInsensitive);
}

} // namespace

const QStringList &employeeDateFields()
{
    static const QStringList fields{
        "sBirthDay",  "sSignTime",  "sNoSignTime", "sInTime",    "sOutTime",   "sWorkTime",
        "sDCustCom1", "sDCustCom2", "sDCustCom3",  "sDCustCom4", "sDCustCom5", "sDCustCom6",
        "sDCustCom7", "sDCustCom8", "sDCustCom9",  "sServer2",   "sSignTimeFirst", "sReserved"};
    return fields;
}

const QStringList &employeeWorkAgeFields()
{
    static const QStringList fields{"iWorkAgeInCorp", "iWorkAge"};
    return fields;
}

const QStringList &employeeAmountFields()
{
    static const QStringList fields{"fCustom1", "fCustom2", "fCustom3", "fCustom4"};
    return fields;
}

const QStringList &evaluationDateFields()
{
    static const QStringList fields{"sEvaluateTime"};
    return fields;
}

QString employeeInputMask(const QString &field)
{
    // Date fields are checked first; a field in neither list gets an empty mask.
    if (containsField(employeeDateFields(), field))
        return DateMask;
    if (containsField(employeeWorkAgeFields(), field))
        return WorkAgeMask;
    return {};
}

QString employeeDisplayFormat(const QString &field)
{
    // Only the four amount fields get a format; every other field gets an empty string.
    return containsField(employeeAmountFields(), field) ? AmountFormat : QString();
}

QString evaluationInputMask(const QString &field)
{
    return containsField(evaluationDateFields(), field) ? DateMask : QString();
}

void blankUntouchedDates(QVariantMap &row, const QStringList &dateFields)
{
    // Only keys present in the row are visited, and only date fields with untouched text become
    // empty strings.
    for (auto it = row.begin(); it != row.end(); ++it)
        if (containsField(dateFields, it.key()) && platform::isUntouchedDateText(it.value().toString()))
            it.value() = QString();
}

} // namespace record_set_rules
