#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {

// Which day a date serial number counts from: 1900 (serial 1 is 1900-01-01,
// with Excel's phantom 1900-02-29 as serial 60) or 1904 (serial 0 is 1904-01-01).
enum class DateSystem { Excel1900, Excel1904 };

// The date and time of a serial number; invalid for serial 60 in the 1900
// system (a day that never was) and for serials out of range.
QDateTime dateTimeFromSerial(double serial, DateSystem system);
double serialFromDateTime(const QDateTime &moment, DateSystem system);

// A date serial as text: "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" when it has a
// time of day, "hh:mm:ss" for a time alone (serial below 1).
QString dateTextFromSerial(double serial, DateSystem system);

// A number as plain decimal text with at most 15 significant digits, never
// in exponent form: 3500, -0.5, 0.00000015, 123456789012345000.
QString plainNumberText(double value);

// A number as a workbook stores it ("12", "1.5E-7", "110101198001011234")
// made plain: whole numbers keep every digit, others as plainNumberText.
QString plainNumberText(const QString &storedLiteral);

// The spreadsheet's usual reading of a typed value, as far as the program's
// exports rely on it. A number is plain decimal text, optionally signed, with
// or without thousands separators; texts that would lose something as a
// number stay text: a leading zero ("0012"), more than 15 significant digits
// (ID and bank numbers), an exponent.
std::optional<double> numberFromTyped(const QString &text);

struct TypedDate {
    QDateTime moment;
    bool hasTime = false;
};
// "2005-03-01", "2005-3-1", "2005/3/1", optionally followed by " 10:30" or
// " 10:30:15". A month alone ("2005-03") stays text.
std::optional<TypedDate> dateFromTyped(const QString &text);

} // namespace platform
