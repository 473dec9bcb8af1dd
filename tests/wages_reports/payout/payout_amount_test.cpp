// The payout's amount checks, to the cent, over every rest a payroll
// reaches the way the payout window reaches it: net pay less the payouts,
// summed and taken as the doubles they are stored as.
#include "wages_reports/payout/payout_reads.h"
#include "wages_reports/payout/payout_record.h"

#include <gtest/gtest.h>

namespace {

const QString AboveRest = QStringLiteral("您输入的实领金额大于未发工资，请您核实后重新输入！");

// The rest the window offers: the net pay less the payouts summed, as
// doubles, as its statement sums and subtracts them.
double restOfPayroll(double netPay, double paidBefore, double paidAfter)
{
    return payout::PayableRow{0, {}, {}, netPay, paidBefore + paidAfter}.unpaid();
}

void expectRestTakenToTheCent(double rest, long long restCents)
{
    const QString offered = payout::amountText(rest);
    const QString centMore = payout::amountText(double(restCents + 1) / 100);
    const QString centLess = payout::amountText(double(restCents - 1) / 100);

    const platform::Outcome<double> whole = payout::checkAmount(offered, offered);
    ASSERT_TRUE(bool(whole)) << offered.toStdString() << ": the rest offered is taken";
    ASSERT_EQ(payout::amountText(*whole), offered);
    const platform::Outcome<double> more = payout::checkAmount(centMore, offered);
    ASSERT_FALSE(bool(more)) << centMore.toStdString() << " over " << offered.toStdString();
    ASSERT_EQ(more.notice().text, AboveRest);
    ASSERT_TRUE(bool(payout::checkAmount(centLess, offered))) << offered.toStdString();

    // The rest stored is the one offered, and no other.
    ASSERT_TRUE(payout::restAsShown(rest, offered)) << offered.toStdString();
    ASSERT_FALSE(payout::restAsShown(rest, centMore)) << offered.toStdString();
    ASSERT_FALSE(payout::restAsShown(rest, centLess)) << offered.toStdString();
    ASSERT_EQ(payout::paidInFull(rest), restCents <= 0) << offered.toStdString();
}

TEST(PayoutAmountTest, EveryRestOfferedIsTakenAndACentMoreIsNot)
{
    for (long long c = 0; c <= 99999; ++c) {
        const double amount = QString::number(double(c) / 100, 'f', 2).toDouble(); // as typed
        expectRestTakenToTheCent(restOfPayroll(10060.92 + amount, 1000, 9060.92), c);
    }
}

TEST(PayoutAmountTest, LargeRestsAndRestsOfNothingAreTakenToTheCent)
{
    const struct {
        double netPay;
        double paidBefore;
        double paidAfter;
        long long restCents;
    } cases[] = {
        {15030.48, 1000, 9060.92, 496956},
        {2500, 0, 2499.99, 1},
        {0.3, 0.1, 0.2, 0}, // a hair above zero is paid in full
        {0.1 + 0.2, 0.3, 0, 0},
        {99999999.99, 0, 0, 9999999999},
        {100010060.91, 1000, 9060.92, 9999999999},
        {1234567890.12, 0.01, 0, 123456789011},
        {700, 650, 100, -5000}, // paid beyond the net pay
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.netPay << " - " << c.paidBefore << " - " << c.paidAfter);
        expectRestTakenToTheCent(restOfPayroll(c.netPay, c.paidBefore, c.paidAfter), c.restCents);
    }
}

// A correction of someone paid in full is offered "-" and the rest: the
// rest and anything below it are taken, up to 0.00, never above.
TEST(PayoutAmountTest, ACorrectionIsTakenUpToTheRestAndNotAbove)
{
    const struct {
        const char *amount;
        const char *rest;
        bool taken;
    } cases[] = {
        {"-0.00", "0.00", true}, {"0", "0.00", true},       {"0.01", "0.00", false},  {"-50", "0.00", true},
        {"-50", "-50.00", true}, {"-49.99", "-50.00", false}, {"-50.01", "-50.00", true}, {"-0.001", "0.00", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.amount) + " against " + c.rest);
        const platform::Outcome<double> checked = payout::checkAmount(c.amount, c.rest);
        EXPECT_EQ(bool(checked), c.taken);
        if (!c.taken) {
            EXPECT_EQ(checked.notice().text, AboveRest);
        }
    }
}

} // namespace
