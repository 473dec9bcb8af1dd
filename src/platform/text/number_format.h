#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace platform {

// Number texts the way the original program wrote and read them.
//
// Every value is first taken to 15 significant decimal digits, so a value
// whose binary form lies a hair below a half (2.675 is stored as
// 2.67499999...) still rounds the way the user reads it. Rounding to a mask's
// decimals then goes half away from zero.

// FormatFloat masks: "0" and "#" digit placeholders, "." decimal point, ","
// anywhere for thousands separators, "E+"/"E-" followed by zeros for
// exponent form, quoted text ('..' or "..") and any other character as
// literal text, and up to three sections "positive;negative;zero". An empty
// mask or section gives floatToStr(). A negative value that rounds to zero is
// written as zero: with the zero section when the mask has one, otherwise
// with the first section and no sign.
QString formatFloat(const QString &mask, long double value);

// The general text: at most 15 significant digits, no trailing zeros and no
// trailing point; exponent form ("1.5E-7", "1E15", "-2.5E20") when the
// magnitude is 1E15 or more, or below 0.00001. With a precision below 15 the
// value is first rounded to that many significant digits (half away from
// zero), and the exponent form starts at 10 to the precision, as a field of
// that display precision shows it.
QString floatToStr(long double value, int precision = 15);

// The value rounded to `decimals` places with the masks' rule: taken to 15
// significant digits, then half away from zero. What formatFloat("0.00", v)
// shows is what roundTo(v, 2) keeps (2.675 -> 2.68, -1.005 -> -1.01).
double roundTo(double value, int decimals);

// Reads a number typed by the user or held in a text cell: blanks around it,
// an optional sign, digits with at most one ".", an optional exponent.
// Thousands separators are not accepted. Nothing for anything else.
std::optional<long double> strToFloat(const QString &text);

// A number that is to be stored but does not fit the double a column holds
// (typed "1e400", or a product that overflows). Names the item the user knows.
class NumberRangeError : public std::invalid_argument {
public:
    explicit NumberRangeError(const QString &item);
    QString item() const { return m_item; }
    QString message() const;

private:
    QString m_item;
};

// A text that names no number where one is required.
class NumberTextError : public std::invalid_argument {
public:
    explicit NumberTextError(const QString &text);
    QString text() const { return m_text; }
    QString message() const;

private:
    QString m_text;
};

// A whole number's text that names none.
class IntegerTextError : public std::invalid_argument {
public:
    explicit IntegerTextError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Whether a value can be stored: a finite double.
bool fitsStoredFloat(long double value);

// A computed value that is to be stored: throws NumberRangeError naming
// `item` unless it is a finite double.
double storedFloat(long double value, const QString &item);

// Reads a typed or imported number that is to be stored, as strToFloat reads
// it: nothing for a text that is no number; throws NumberRangeError naming
// `item` for a number beyond a double's range ("1e400", "-1e999"). A value
// too small for a double reads as zero.
std::optional<double> strToStoredFloat(const QString &text, const QString &item);

// The same where a number is required: a text that is none throws
// NumberTextError.
double readStoredFloat(const QString &text, const QString &item);

// A whole number typed for storing: blanks around it and an optional sign;
// throws IntegerTextError for anything else or a value beyond an int.
int readStoredInteger(const QString &text);

} // namespace platform
