/*
 * Decides, keystroke by keystroke, whether an amount box's text may stand. Characters outside a
 * number's set are refused, a complete number must fit a stored amount, and anything else made of
 * number characters is left Intermediate so typing can go on.
 */
#include "payroll/entry/amount_validator.h"

#include "platform/text/number_format.h"

#include <QRegularExpression>
#include <cmath>

namespace payroll {

namespace {

bool looksLikeWholeNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
    return number.match(text).hasMatch();
}

bool onlyNumberCharacters(const QString &text)
{
    static const QRegularExpression characters(QStringLiteral("^[0-9.,+\\-eE\\s]*$"));
    return characters.match(text).hasMatch();
}

} // namespace

bool AmountValidator::isAmountInRange(const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<long double> value = platform::strToFloat(text);
    return value && platform::fitsStoredFloat(*value);
}

QValidator::State AmountValidator::validate(QString &input, int &) const
{
    if (!onlyNumberCharacters(input))
        return Invalid;
    // A complete number is Acceptable only when it is in range: "1e400" matches the number pattern
    // but is refused here.
    if (looksLikeWholeNumber(input))
        return isAmountInRange(input) ? Acceptable : Invalid;
    return input.trimmed().isEmpty() ? Acceptable : Intermediate;
}

} // namespace payroll
