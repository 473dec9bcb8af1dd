#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// Field settings of the employee and evaluation record sets, for the editors
// that show and save them: edit masks (Qt's input-mask form), display
// formats, and dates left untouched in their box saved as empty text.
namespace record_set_rules {

inline const QString DateMask = QStringLiteral("0000-00-00; ");    // digits with "-" kept, blank placeholders
inline const QString WorkAgeMask = QStringLiteral("00; ");         // two digit places
inline const QString AmountFormat = QStringLiteral("0.00");

// sthrEmployee
const QStringList &employeeDateFields();    // the 18 date fields
const QStringList &employeeWorkAgeFields(); // iWorkAgeInCorp, iWorkAge
const QStringList &employeeAmountFields();  // fCustom1 to fCustom4
// sthrEvaluate
const QStringList &evaluationDateFields();  // sEvaluateTime

// The input mask of a field of the employee or evaluation record (empty for
// a field without one), and its display format.
QString employeeInputMask(const QString &field);
QString employeeDisplayFormat(const QString &field);
QString evaluationInputMask(const QString &field);

// Before a row is saved: each of the date fields whose text is that of an
// untouched box becomes empty text.
void blankUntouchedDates(QVariantMap &row, const QStringList &dateFields);

} // namespace record_set_rules
