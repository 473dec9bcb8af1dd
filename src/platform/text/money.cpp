#include "platform/text/money.h"

#include "platform/text/number_format.h"

#include <cmath>

namespace platform {

namespace {

// Beyond this the product with 100 may miss the whole number of cents.
constexpr double LargestCountedAmount = 1e13;

} // namespace

double centRounded(double amount) { return roundTo(amount, 2); }

std::optional<long long> cents(double amount)
{
    if (!(std::fabs(amount) < LargestCountedAmount))
        return std::nullopt;
    return std::llround(centRounded(amount) * 100);
}

int compareAmounts(double a, double b)
{
    // roundTo reads a finite value's digits; the rest have none to round.
    const double x = std::isfinite(a) ? centRounded(a) : a;
    const double y = std::isfinite(b) ? centRounded(b) : b;
    return (x > y) - (x < y);
}

} // namespace platform
