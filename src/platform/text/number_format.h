#pragma once

#include <QString>

#include <optional>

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

} // namespace platform
