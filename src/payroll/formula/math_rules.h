#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The arithmetic of the expression evaluator. The text parser and the
// compiled form both go through these functions, so that both give the same
// bits. Each returns false on a numeric fault and then leaves `out` alone.

static_assert(std::numeric_limits<long double>::digits == 64,
              "the salary evaluator computes in 80-bit extended precision (x86-64 long double)");

namespace payroll::math {

enum class MathFunction : unsigned char { Abs, Atan, Cos, Exp, Ln, Round, Sin, Sqrt, Sqr, Trunc };

// A result that left the range of the type is a fault as well; the old
// engine stopped with an overflow exception there.
inline bool finish(long double value, long double &out)
{
    if (!std::isfinite(value))
        return false;
    out = value;
    return true;
}

inline bool add(long double a, long double b, long double &out) { return finish(a + b, out); }
inline bool subtract(long double a, long double b, long double &out) { return finish(a - b, out); }
inline bool multiply(long double a, long double b, long double &out) { return finish(a * b, out); }

inline bool divide(long double a, long double b, long double &out)
{
    if (b == 0.0L)
        return false;
    return finish(a / b, out);
}

inline bool negate(long double a, long double &out)
{
    out = -a;
    return true;
}

constexpr long double kExpLimit = 11356.0L;

inline bool power(long double base, long double exponent, long double &out)
{
    if (!(base > 0.0L))
        return false;
    const long double y = exponent * std::log(base);
    if (!(y >= -kExpLimit && y <= kExpLimit))
        return false;
    return finish(std::exp(y), out);
}

// Rounds to the nearest integer, halves to the even neighbour (default
// rounding mode); an integer result is never a negative zero.
inline long double roundHalfEven(long double x) { return std::nearbyint(x) + 0.0L; }

inline bool modulo(long double a, long double b, long double &out)
{
    constexpr long double two63 = 9223372036854775808.0L;
    const long double ra = roundHalfEven(a);
    const long double rb = roundHalfEven(b);
    // Outside the 64-bit integer range there is no integer division to take.
    if (!(ra >= -two63 && ra < two63 && rb >= -two63 && rb < two63))
        return false;
    const auto ia = static_cast<std::int64_t>(ra);
    const auto ib = static_cast<std::int64_t>(rb);
    if (ib == 0)
        return false;
    out = ib == -1 ? 0.0L : static_cast<long double>(ia % ib);
    return true;
}

inline bool within(long double x, long double limit) { return x >= -limit && x <= limit; }

inline bool apply(MathFunction f, long double x, long double &out)
{
    switch (f) {
    case MathFunction::Abs:
        out = std::fabs(x);
        return true;
    case MathFunction::Atan:
        out = std::atan(x);
        return true;
    case MathFunction::Cos:
        if (!within(x, 9e18L))
            return false;
        out = std::cos(x);
        return true;
    case MathFunction::Sin:
        if (!within(x, 9e18L))
            return false;
        out = std::sin(x);
        return true;
    case MathFunction::Exp:
        if (!within(x, kExpLimit))
            return false;
        return finish(std::exp(x), out);
    case MathFunction::Ln:
        if (!(x > 0.0L))
            return false;
        out = std::log(x);
        return true;
    case MathFunction::Round:
        if (!within(x, 1e9L))
            return false;
        out = roundHalfEven(x);
        return true;
    case MathFunction::Trunc:
        if (!within(x, 1e9L))
            return false;
        out = std::trunc(x) + 0.0L;
        return true;
    case MathFunction::Sqrt:
        if (!(x >= 0.0L))
            return false;
        out = std::sqrt(x);
        return true;
    case MathFunction::Sqr:
        if (!within(x, 1e2466L))
            return false;
        return finish(x * x, out);
    }
    return false;
}

} // namespace payroll::math
