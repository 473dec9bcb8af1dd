/*
 * Checks decideWageKey against a table of cases. For a rule, the text already typed and one key,
 * it must return the text to keep and whether the key is taken.
 */
#include "wages_reports/piecework/wage_keys.h"

#include <gtest/gtest.h>

using namespace piecework;

namespace {

TEST(WageKeys, EachRuleTakesItsKeys)
{
    struct Case {
        WageKeyRule rule;
        const char *text;
        QChar key;
        WageKeyDecision expected;
    };
    // price fills an empty field with 0.00 and takes digits, minus, Backspace and one decimal
    // point. pieces fills with 0 and refuses the point. count has no fill, so an empty field stays
    // empty while a digit is still taken.
    const WageKeyRule price = WageKeyRule::amount(QStringLiteral("0.00"));
    const WageKeyRule pieces = WageKeyRule::wholeNumber(QStringLiteral("0"));
    const WageKeyRule count = WageKeyRule::wholeNumber();
    const Case cases[] = {
        {price, "1", u'5', {"1", true}},
        {price, "1", u'-', {"1", true}},
        {price, "1", u'.', {"1", true}},
        {price, "1.5", u'.', {"1.5", false}},  // one point only
        {price, "1", u'a', {"1", false}},
        {price, "1", u'+', {"1", false}},
        {price, "1", u' ', {"1", false}},
        {price, "1", Backspace, {"1", true}},
        {price, "", u'7', {"0.00", true}},     // refilled first
        {price, "", u'.', {"0.00", false}},    // the refill holds the point
        {price, "", Backspace, {"0.00", true}},
        {price, "", u'x', {"0.00", false}},
        {pieces, "", u'3', {"0", true}},
        {pieces, "12", u'.', {"12", false}},
        {pieces, "12", u'-', {"12", true}},
        {count, "", u'3', {"", true}},
        {count, "", u'.', {"", false}},
        {count, "4", Backspace, {"4", true}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(decideWageKey(c.rule, QString::fromUtf8(c.text), c.key), c.expected)
            << c.text << " + " << QString(c.key).toStdString() << " (" << c.rule.accepted.toStdString() << ")";
}

} // namespace
