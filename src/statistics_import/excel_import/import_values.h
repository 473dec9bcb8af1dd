#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace platform {
class SheetContent;
}

namespace statistics_import {

// The kinds of a template column, as the templates give them.
inline const QString TextKind = QStringLiteral("0");
inline const QString DateKind = QStringLiteral("1");
inline const QString IntegerKind = QStringLiteral("2");
inline const QString NumberKind = QStringLiteral("3");

// What an import takes from a cell: empty for an empty cell, a text as it
// stands (not trimmed), a number in plain decimal text (a whole number
// stored with more digits keeps them all), a date "yyyy-mm-dd".
QString importCellText(const platform::SheetContent &sheet, int row, int column);

// A date column's value: a blank value and a 7-character one (a month
// "2005-03") pass unchanged; otherwise a four-digit year, a month and a day
// joined by "-" that make a real date give "yyyy-mm-dd". nullopt otherwise.
std::optional<QString> importDateText(const QString &value);
// An integer column's value: 0 when blank; an optionally signed whole
// number within the range of a 32-bit integer, blanks around allowed.
std::optional<int> importInteger(const QString &value);
// A number column's value: 0 when blank; a plain or exponent-form decimal
// number ("12", "-0.5", "1.5E-7"), blanks around allowed.
std::optional<double> importNumber(const QString &value);

// The value to bind for a column of the kind: a text for "0" (as it stands,
// never NULL) and "1", an int for "2", a double for "3". nullopt when the
// value cannot be read as its kind.
std::optional<QVariant> importValue(const QString &value, const QString &kind);

// "日期", "整数" or "数字": what a value of the kind must be, for messages.
QString kindName(const QString &kind);

} // namespace statistics_import
