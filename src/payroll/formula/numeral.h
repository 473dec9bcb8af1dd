#pragma once

#include <QChar>

namespace payroll {

// One numeral of an expression: digits with at most one decimal point,
// optionally "E"/"e", a sign and at most four exponent digits. The decimal
// point is always "." whatever the locale of the process.
struct NumeralScan {
    enum Outcome { Number, DecimalPointAlone, Invalid };
    Outcome outcome = Invalid;
    long double value = 0.0L;
    int length = 0;     // characters of the numeral as written
    int failOffset = 0; // Invalid: offset from the start of the character that failed
};

// Only the first kMaxNumeralChars characters of a numeral are converted.
constexpr int kMaxNumeralChars = 80;
constexpr int kMaxExponentDigits = 4;

// Reads the numeral at text[0]; `available` characters may be read.
NumeralScan scanNumeral(const QChar *text, int available);

} // namespace payroll
