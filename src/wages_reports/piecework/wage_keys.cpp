/*
 * Builds the two key rules and judges one key press. With amount("0.0000"), an empty field and the
 * key '5' give the text "0.0000", accepted. The text "1.5" with the key '.' is refused. Backspace
 * is always accepted.
 */
#include "wages_reports/piecework/wage_keys.h"

namespace piecework {

WageKeyRule WageKeyRule::amount(const QString &maskText)
{
    return WageKeyRule{QStringLiteral("0123456789.-"), maskText, true};
}

WageKeyRule WageKeyRule::wholeNumber(const QString &emptyFill)
{
    return WageKeyRule{QStringLiteral("0123456789-"), emptyFill, false};
}

WageKeyDecision decideWageKey(const WageKeyRule &rule, const QString &text, QChar key)
{
    WageKeyDecision d{text, false};
    if (d.text.isEmpty() && !rule.emptyFill.isEmpty())
        d.text = rule.emptyFill;
    if (key == Backspace)
        d.accepted = true;
    else if (!rule.accepted.contains(key))
        d.accepted = false;
    else
        d.accepted = !(rule.oneDot && key == QLatin1Char('.') && d.text.contains(QLatin1Char('.')));
    return d;
}

} // namespace piecework
