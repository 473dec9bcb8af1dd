/*
 * Parses and completes date texts typed into masked boxes. normalizeDateText fills in the century
 * and leading zeros and checks the ranges of month and day. textToDate reads the fixed places 0-3,
 * 5-6 and 8-9 of a yyyy-mm-dd text into a QDate, and shortDateText writes a date back in that
 * form. digitsValue is the shared strict digit reader, so the blanks of a mask have to be trimmed
 * off before it is called.
 */
#include "platform/text/date_text.h"

#include <optional>

namespace platform {
namespace {

// Only plain digits count as a number: letters typed over a mask, signs and
// blanks inside the text do not.
std::optional<int> digitsValue(const QString &text)
{
    // Nine digits at most keep the value within int: 999999999 is below 2^31.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString withLeadingZero(const QString &part) { return part.size() == 1 ? QStringLiteral("0") + part : part; }

} // namespace

bool isUntouchedDateText(const QString &editText)
{
    const QString trimmed = editText.trimmed();
    return trimmed == QStringLiteral("-  -") || trimmed == QStringLiteral("-");
}

QString normalizeDateText(const QString &typed)
{
    const int p = int(typed.indexOf(u'-'));
    if (p < 0)
        return {};
    QString year = typed.left(p).trimmed();
    const std::optional<int> yearValue = digitsValue(year);
    if (!yearValue)
        return {};
    // The century comes from the typed value, not its length. "05" gives 5, which is below 12, so
    // "2005"; "45" gives "1945"; "7" gives "200"+"7", that is "2007"; "005" gives 20/10, that is
    // "2" + "005", "2005".
    const int century = *yearValue >= 12 ? 19 : 20;
    if (year.size() == 1)
        year = QString::number(century * 10) + year;
    else if (year.size() == 2)
        year = QString::number(century) + year;
    else if (year.size() == 3)
        year = QString::number(century / 10) + year;

    QString rest = typed.mid(p + 1);
    const int q = int(rest.indexOf(u'-'));
    // With no second "-" the month text is not checked at all, so "2005-ab" gives "2005-ab-".
    if (q < 0)
        return year + u'-' + withLeadingZero(rest.trimmed()) + u'-';

    const QString month = withLeadingZero(rest.left(q).trimmed());
    if (month.isEmpty())
        return {};
    const std::optional<int> monthValue = digitsValue(month);
    if (!monthValue || *monthValue == 0 || *monthValue > 12)
        return {};

    QString day = rest.mid(q + 1).trimmed();
    if (!day.isEmpty()) {
        day = withLeadingZero(day);
        const std::optional<int> dayValue = digitsValue(day);
        if (!dayValue || *dayValue == 0 || *dayValue > 31)
            return {};
    }
    return year + u'-' + month + u'-' + day;
}

QDate textToDate(const QString &text)
{
    QString padded = text;
    if (padded.size() < 10)
        padded += QStringLiteral("1111111111");
    padded = padded.trimmed();
    const std::optional<int> year = digitsValue(padded.mid(0, 4).trimmed());
    const std::optional<int> month = digitsValue(padded.mid(5, 2).trimmed());
    const std::optional<int> day = digitsValue(padded.mid(8, 2).trimmed());
    // QDate::isValid also rejects days the month lacks, such as 2005-02-30, which
    // normalizeDateText lets through because it allows any day up to 31.
    if (!year || !month || !day || !QDate::isValid(*year, *month, *day))
        throw DateTextError(text);
    return QDate(*year, *month, *day);
}

QString shortDateText(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace platform
