/*
 * Gathers the record editor's pure text and date helpers. They cover zero-padding of proposed
 * numbers, the birthday and sex read from an identity card number, work ages counted in whole
 * calendar years, and the conversion of a birthday to its lunar date.
 */
#include "employees/editor/employee_record_rules.h"

#include "employees/lunar/dateyatoyi.h"
#include "platform/text/date_text.h"

#include <algorithm>

namespace employee_editor {

namespace {

// The first four characters, trimmed; toInt gives 0 when they are not digits.
int yearOf(const QString &date) { return date.left(4).trimmed().toInt(); }

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

} // namespace

// "000000" + "1234" is "0000001234", and its last six characters are "001234"; a longer text keeps
// only its last six, so "1234567" gives "234567".
QString sixDigitNumber(const QString &digits) { return QString(QStringLiteral("000000") + digits).right(6); }

std::optional<IdCardFacts> readIdCard(const QString &card)
{
    QChar sexDigit;
    IdCardFacts facts;
    if (card.size() == 15) {
        // A 15-character card holds a two-digit year at position 6, taken as 19xx; characters
        // "850312" at positions 6–11 give "1985-03-12".
        facts.birthday = QStringLiteral("19") + card.mid(6, 2) + u'-' + card.mid(8, 2) + u'-' + card.mid(10, 2);
        sexDigit = card.at(14);
    } else if (card.size() == 18) {
        facts.birthday = card.mid(6, 4) + u'-' + card.mid(10, 2) + u'-' + card.mid(12, 2);
        sexDigit = card.at(16);
    } else {
        return std::nullopt;
    }
    // When that position holds something other than a digit, sex stays empty.
    if (sexDigit >= u'0' && sexDigit <= u'9')
        facts.sex = (sexDigit.unicode() - u'0') % 2 == 1 ? QStringLiteral("男") : QStringLiteral("女");
    return facts;
}

bool isFilledDate(const QString &text) { return text.trimmed().size() > 4; }

int workAge(const QString &start, int thisYear)
{
    if (!isFilledDate(start))
        return 0;
    // Start "2010-05-01" in 2024 gives 14; a start year later than thisYear gives 0.
    return std::max(0, thisYear - yearOf(start));
}

int workAgeInCorp(const QString &joined, const QString &left, int thisYear)
{
    if (!isFilledDate(joined))
        return 0;
    // While the leaving box is empty, the count runs to thisYear; joined 2015 and left 2020 give
    // 5.
    const int end = isFilledDate(left) ? yearOf(left) : thisYear;
    return std::max(0, end - yearOf(joined));
}

std::optional<QString> lunarBirthdayText(const QString &birthday)
{
    const QDate date = platform::textToDate(birthday);
    const std::optional<dateyatoyi::LunarDate> lunar = dateyatoyi::lunarDateOf(date);
    if (!lunar)
        return std::nullopt;
    return QString(QString::number(lunar->year) + u'-' + twoDigits(lunar->month) + u'-' + twoDigits(lunar->day));
}

} // namespace employee_editor
