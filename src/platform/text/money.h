#pragma once

#include <optional>

namespace platform {

// Money as the program shows and stores it: an amount is the whole number of
// cents formatFloat("0.00", amount) shows, by roundTo's rule (15 significant
// digits, then half away from zero). Two amounts are compared as those
// cents, never as their binary values: a rest computed as 15030.48 - 1000 -
// 9060.92 lies a hair below 4969.56 and must still equal the 4969.56 shown
// and typed. Nor as their texts, which differ by mask ("1,000.00",
// "1000.00") and sign of a zero ("-0.00").

// The amount rounded to the cent: the double nearest to what "0.00" shows
// (-0.00 is 0). Amounts shown differently round to different doubles, in
// the same order, however large they are: the comparisons below hold for
// every finite amount. One that is none (never stored: platform::storedFloat
// refuses it) compares as it is.
double centRounded(double amount);

// The whole number of cents, for an amount below 10,000,000,000,000 either
// side of zero (every amount a payroll holds); nothing beyond.
std::optional<long long> cents(double amount);

// Below zero, equal, above zero as `a` is fewer cents than `b`, as many,
// or more.
int compareAmounts(double a, double b);

inline bool sameAmount(double a, double b) { return compareAmounts(a, b) == 0; }
// `a` is at least a cent more than `b`.
inline bool amountAbove(double a, double b) { return compareAmounts(a, b) > 0; }
// `a` is at least a cent less than `b`.
inline bool amountBelow(double a, double b) { return compareAmounts(a, b) < 0; }

} // namespace platform
