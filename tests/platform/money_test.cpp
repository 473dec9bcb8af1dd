#include "platform/text/money.h"
#include "platform/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

TEST(MoneyTest, AnAmountIsTheCentsItShows)
{
    struct Case {
        double amount;
        long long cents;
    };
    const Case cases[] = {
        {0, 0},
        {-0.0, 0},
        {0.004, 0},
        {-0.004, 0}, // shown 0.00, not -0.00
        {0.005, 1},  // halves away from zero
        {-0.005, -1},
        {2.675, 268}, // stored a hair below the half, read as typed
        {1.005, 101},
        {-1.005, -101},
        {0.125, 13},
        {0.1 + 0.2, 30},
        {15030.48 - 1000 - 9060.92, 496956},
        {2500 - 2499.99, 1},
        {4969.56, 496956},
        {99999999.99, 9999999999},
        {-99999999.99, -9999999999},
        {1234567890123.45, 123456789012345},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(cents(c.amount), c.cents);
        // The same cents as the text every list shows.
        EXPECT_EQ(formatFloat(QStringLiteral("0.00"), c.amount),
                  formatFloat(QStringLiteral("0.00"), double(c.cents) / 100));
    }
    EXPECT_FALSE(cents(1e13).has_value());
    EXPECT_FALSE(cents(-1e20).has_value());
    EXPECT_FALSE(cents(std::numeric_limits<double>::infinity()).has_value());
}

TEST(MoneyTest, AmountsAreComparedAsTheirCents)
{
    struct Case {
        double a;
        double b;
        int order;
    };
    const Case cases[] = {
        // as binary values the rest is below what is shown, typed and stored
        {4969.56, 15030.48 - 1000 - 9060.92, 0},
        {0.01, 2500 - 2499.99, 0},
        {0.3, 0.1 + 0.2, 0},
        {4969.57, 15030.48 - 1000 - 9060.92, 1},
        {4969.55, 15030.48 - 1000 - 9060.92, -1},
        // zero, either sign, and what rounds to it
        {0, -0.0, 0},
        {-0.001, 0, 0},
        {0.001, -0.004, 0},
        {-0.01, 0, -1},
        {0.005, 0, 1},
        // negatives
        {-50, -50.001, 0},
        {-50, -49.99, -1},
        {-1.005, -1.01, 0},
        // large amounts, a cent apart
        {99999999.99, 99999999.98, 1},
        {99999999.99, 100000000.00, -1},
        {99999999.99, 99999999.994, 0},
        // beyond the cents of 15 digits the digits shown decide
        {1e20, 1e20 + 65536, 0},
        {1e20, 1.00000000000001e20, -1},
        {-1e300, 1e300, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " against " << c.b);
        EXPECT_EQ(compareAmounts(c.a, c.b), c.order);
        EXPECT_EQ(compareAmounts(c.b, c.a), -c.order);
        EXPECT_EQ(sameAmount(c.a, c.b), c.order == 0);
        EXPECT_EQ(amountAbove(c.a, c.b), c.order > 0);
        EXPECT_EQ(amountBelow(c.a, c.b), c.order < 0);
    }
}

TEST(MoneyTest, EveryCentIsItselfAndLessThanTheNext)
{
    // Each amount as a user types it against the same amount reached by
    // sums, and the cent above it.
    for (long long c = -100000; c <= 100000; ++c) {
        const double typed = double(c) / 100;
        const double summed = (1000.17 + typed) - 1000.17;
        ASSERT_EQ(compareAmounts(typed, summed), 0) << typed;
        ASSERT_EQ(compareAmounts(double(c + 1) / 100, summed), 1) << typed;
        ASSERT_EQ(cents(summed), c) << typed;
    }
}

TEST(MoneyTest, ACentRoundedAmountIsTheDoubleOfItsText)
{
    EXPECT_EQ(centRounded(15030.48 - 1000 - 9060.92), 4969.56);
    EXPECT_EQ(centRounded(2.675), 2.68);
    const double zero = centRounded(-0.001);
    EXPECT_EQ(zero, 0.0);
    EXPECT_FALSE(std::signbit(zero));
}

} // namespace
