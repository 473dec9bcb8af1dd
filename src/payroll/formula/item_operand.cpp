#include "payroll/formula/item_operand.h"

#include "payroll/formula/numeral.h"
#include "platform/text/number_format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace payroll {

namespace {

constexpr int SignificantDigits = 15;
// 10^k is exact in a 64-bit mantissa up to 10^27 (5^27 < 2^64).
constexpr int ExactPowers = 27;

const std::array<long double, ExactPowers + 1> &powersOfTen()
{
    static const std::array<long double, ExactPowers + 1> table = [] {
        std::array<long double, ExactPowers + 1> t{};
        long double p = 1.0L;
        for (long double &entry : t) {
            entry = p;
            p *= 10.0L;
        }
        return t;
    }();
    return table;
}

// The binary exponent e of a positive finite value (value = f * 2^e with
// 0.5 <= f < 1), read from the 80-bit format; 0 for a subnormal.
int binaryExponent(long double magnitude)
{
    static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10);
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &magnitude, sizeof bytes);
    std::uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, bytes + 8, 2);
    const int biased = signAndExponent & 0x7fff;
    return biased == 0 ? 0 : biased - 16382;
}

// The largest integer not above x, for 0 <= x < 2^62, without a library
// call: adding 2^63 leaves no fraction in the 64-bit mantissa.
long double floorOf(long double x)
{
    constexpr long double shift = 0x1p63L;
    const long double nearest = (x + shift) - shift;
    return nearest > x ? nearest - 1.0L : nearest;
}

// The magnitude's 15-digit read-back, or a negative number when it cannot be
// told for sure without the text.
long double magnitudeOperand(long double magnitude)
{
    const auto &pow10 = powersOfTen();
    const int e = binaryExponent(magnitude);
    if (e == 0)
        return -1.0L;
    // The leading digit's decimal exponent, floor((e - 1) * log10(2)) to
    // within one (1233 / 4096 is log10(2) to 5e-6), corrected below.
    int exponent = ((e - 1) * 1233) >> 12;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = SignificantDigits - 1 - exponent; // digits kept = value * 10^scale
        if (scale > ExactPowers || scale < -ExactPowers)
            return -1.0L;
        const long double scaled = scale >= 0 ? magnitude * pow10[size_t(scale)] : magnitude / pow10[size_t(-scale)];
        // `scaled` carries one rounding: relative 2^-64, so below 1e15 an
        // error under 5.5e-5, which the margin covers twice over.
        constexpr long double low = 1e14L, high = 1e15L, margin = 1e-4L;
        if (scaled < low - margin) {
            --exponent;
            continue;
        }
        if (scaled >= high + margin) {
            ++exponent;
            continue;
        }
        // Within the margin of a power of ten the leading digit's place is
        // not certain, but both readings round to that power itself: the
        // rounding below gives it.
        const long double fraction = scaled - floorOf(scaled);
        if (std::fabs(fraction - 0.5L) < margin)
            return -1.0L;
        const long double digits = floorOf(scaled + 0.5L); // an integer of at most 16 digits, exact
        // One correctly rounded operation with an exact power: the value the
        // decimal text converts to.
        return scale >= 0 ? digits / pow10[size_t(scale)] : digits * pow10[size_t(-scale)];
    }
    return -1.0L;
}

} // namespace

long double itemOperandThroughText(long double value)
{
    const QString text = platform::floatToStr(value);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QChar *digits = text.constData() + (negative ? 1 : 0);
    const int length = int(text.size()) - (negative ? 1 : 0);
    const NumeralScan scan = scanNumeral(digits, length);
    if (scan.outcome != NumeralScan::Number)
        return 0.0L; // the general text of a finite value is always a numeral
    return negative ? -scan.value : scan.value;
}

long double itemOperand(long double value)
{
    if (value == 0.0L)
        return 0.0L;
    if (!std::isfinite(value))
        return itemOperandThroughText(value);
    const long double magnitude = magnitudeOperand(std::fabs(value));
    if (magnitude < 0.0L)
        return itemOperandThroughText(value);
    return value < 0.0L ? -magnitude : magnitude;
}

} // namespace payroll
