#pragma once

#include "platform/db/database.h"
#include "platform/db/record_set.h"
#include "platform/outcome.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The rules of the insured persons (hrInsManInfo): what the editor and the
// batch setting share, testable without their windows.
namespace insurance {

// Code lists of sthrmsBaseInfo offered by the base and rate boxes.
inline constexpr int BaseCodeList = 256;
inline constexpr int RateCodeList = 258;
// The condition that reads one code list in its order.
QString codeListWhere(int listType);
// What the base boxes offer when their code list cannot be read.
QStringList fallbackBaseEntries();

// The insurance states, in the order of the state boxes.
QStringList insuranceStates();

// One of the fourteen number boxes that keep a registry default: the value
// name, the column it fills and how a failure names the box.
struct DefaultColumn {
    QString regName;
    QString column;
    QString caption;
    bool whole = false; // an integer column (the two bases)
};
// In the order of the registry exchange: social base, the ten social rates
// (company before person, kind by kind), housing base and its two rates.
const QList<DefaultColumn> &defaultColumns();

// A date picker with its tick box, as a save sees it.
struct DayPicker {
    bool checked = false;
    QDate date;
};

// The day a stored date-time names; nothing for NULL, an empty text or a
// text that names no day.
std::optional<QDate> storedDay(const QVariant &value);
// A whole day as the hr tables store it: "yyyy-mm-dd 00:00:00".
QString wholeDayText(const QDate &day);
// The picker differs from the stored value: ticked against no date, unticked
// against a date, or another day.
bool pickerDiffers(const DayPicker &picker, const QVariant &stored);

// The number a box's text stands for: nothing for a blank text (the column
// stays empty), the failure's text when it is no number (or no whole number
// for an integer column).
struct BoxNumber {
    QVariant value;  // qlonglong, double, or null for a blank box
    QString failure; // empty when the text was read
};
BoxNumber readBoxNumber(const QString &caption, const QString &text, bool whole);

// Whether the employee already has a row (throws platform::DbError).
bool hasInsuredRow(platform::Database &db, int emplyId);

// The employee's columns an insured person copies.
struct EmployeeFacts {
    QString name, deptNo, sex, birthDay, idCard, insuranceNo, huKou, emplyNo;
};
// Nothing when there is no such employee (throws platform::DbError).
std::optional<EmployeeFacts> readEmployee(platform::Database &db, int emplyId);
// Gives the record the employee's id and copied columns (sEmNo included).
void copyEmployee(platform::RecordSet &set, int emplyId, const EmployeeFacts &facts);

// Writes the current row of the insured persons' record set: when it is new
// or edited or a picker changed, the dates of changed pickers (none for an
// unticked one) and the typed numbers go into the row, which is posted; an
// unchanged row posts nothing. One transaction: a failure (a box that holds
// no number, a refused write) is rolled back and leaves the row pending with
// the notice "保存失败:" and what failed. A row another copy of the program
// changed or deleted since it was read, and a new person whose employee it
// deleted, changed in what the row copies of him or gave a row meanwhile, are
// refused with RecordChangedError's notice alone, the row left pending.
platform::Done saveInsuredPerson(platform::Database &db, platform::RecordSet &set, const DayPicker &start,
                                 const DayPicker &end, bool pickerChanged);

} // namespace insurance
