#include "payroll/formula/item_operand.h"

#include "payroll/formula/numeral.h"
#include "platform/text/number_format.h"

#include <array>
#include <cmath>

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

// The magnitude's 15-digit read-back, or a negative number when it cannot be
// told for sure without the text.
long double magnitudeOperand(long double magnitude)
{
    const auto &pow10 = powersOfTen();
    // The leading digit's decimal exponent, estimated from the binary one
    // (off by at most one) and corrected below.
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent); // magnitude = f * 2^e, 0.5 <= f < 1
    int exponent = int(std::floor((binaryExponent - 1) * 0.30102999566398120));
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = SignificantDigits - 1 - exponent; // digits kept = value * 10^scale
        if (scale > ExactPowers || scale < -ExactPowers)
            return -1.0L;
        const long double scaled = scale >= 0 ? magnitude * pow10[size_t(scale)] : magnitude / pow10[size_t(-scale)];
        // `scaled` carries one rounding (relative 2^-64, well under 1e-4 here).
        constexpr long double low = 1e14L, high = 1e15L, margin = 1e-3L;
        if (scaled < low - margin) {
            --exponent;
            continue;
        }
        if (scaled >= high + margin) {
            ++exponent;
            continue;
        }
        if (std::fabs(scaled - low) < margin || std::fabs(scaled - high) < margin)
            return -1.0L;
        const long double fraction = scaled - std::floor(scaled);
        if (std::fabs(fraction - 0.5L) < margin)
            return -1.0L;
        const long double digits = std::floor(scaled + 0.5L); // an integer below 2^50, exact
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
