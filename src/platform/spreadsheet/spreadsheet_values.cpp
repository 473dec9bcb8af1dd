/*
 * Converts between spreadsheet date serials and QDateTime, and between numbers and the text the
 * program shows or reads. In the 1900 system, serials from 61 on count from 1899-12-30 and lower
 * ones from a day later, so the phantom leap day at 60 lines up both ranges; serialFromDateTime
 * applies the same shift in reverse. Numbers are printed with at most 15 significant digits and
 * written out of exponent form, and typed text becomes a number or date only when nothing would be
 * lost.
 */
#include "platform/spreadsheet/spreadsheet_values.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

const QDate Epoch1900(1899, 12, 30); // serial 0 for serials from 61 on
const QDate Epoch1904(1904, 1, 1);
constexpr qint64 MillisecondsPerDay = 86400000;

// "d.ddddE±x" (digits and exponent) expanded into plain decimal text.
QString expandExponent(const QString &text)
{
    const qsizetype e = text.indexOf(u'e', 0, Qt::CaseInsensitive);
    if (e < 0)
        return text;
    QString mantissa = text.left(e);
    const int exponent = text.mid(e + 1).toInt();
    QString sign;
    if (mantissa.startsWith(u'-')) {
        sign = QStringLiteral("-");
        mantissa.remove(0, 1);
    }
    qsizetype point = mantissa.indexOf(u'.');
    if (point < 0)
        point = mantissa.size();
    QString digits = mantissa;
    digits.remove(u'.');
    // The point moves by the exponent: "1.5e-07" has point 1 and digits "15", so newPoint is -6,
    // six zeros are prepended and the result is "0.00000015"; "1.23456789012345e+17" gets three
    // zeros appended, giving 18 whole digits and no fraction.
    qsizetype newPoint = point + exponent;
    if (newPoint <= 0) {
        digits.prepend(QString(-newPoint, u'0'));
        newPoint = 0;
    } else if (newPoint > digits.size()) {
        digits.append(QString(newPoint - digits.size(), u'0'));
    }
    QString whole = digits.left(newPoint);
    QString fraction = digits.mid(newPoint);
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    return sign + whole + (fraction.isEmpty() ? QString() : u'.' + fraction);
}

} // namespace

QDateTime dateTimeFromSerial(double serial, DateSystem system)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return {};
    QDate epoch = system == DateSystem::Excel1904 ? Epoch1904 : Epoch1900;
    // Serials from 60 up to 61 would fall on the phantom 1900-02-29 and give an invalid result;
    // below 60 the epoch moves to 1899-12-31, so serial 1 is 1900-01-01.
    if (system == DateSystem::Excel1900 && serial < 61) {
        if (serial >= 60)
            return {};
        epoch = epoch.addDays(1); // before the phantom leap day the count is one day shorter
    }
    // Rounding to whole milliseconds first keeps 0.5 exact (43200000 ms, day 0, 12:00:00); a time
    // such as 86399.991 s rounds to 86400 seconds and addSecs carries it into the next day.
    const qint64 ms = std::llround(serial * MillisecondsPerDay);
    const qint64 days = ms / MillisecondsPerDay;
    const qint64 msOfDay = ms % MillisecondsPerDay;
    // Round to whole seconds, as the spreadsheet shows them.
    const qint64 seconds = (msOfDay + 500) / 1000;
    return QDateTime(epoch.addDays(days), QTime(0, 0)).addSecs(seconds);
}

double serialFromDateTime(const QDateTime &moment, DateSystem system)
{
    const QDate epoch = system == DateSystem::Excel1904 ? Epoch1904 : Epoch1900;
    double days = double(epoch.daysTo(moment.date()));
    // Dates before 1900-03-01 take one day off, so 1900-01-01, two days after the epoch, becomes
    // serial 1, while 1900-03-01 stays 61.
    if (system == DateSystem::Excel1900 && days < 61)
        days -= 1;
    return days + double(moment.time().msecsSinceStartOfDay()) / double(MillisecondsPerDay);
}

QString dateTextFromSerial(double serial, DateSystem system)
{
    // Checked before conversion because dateTimeFromSerial rejects this range; any time of day
    // within it is dropped.
    if (system == DateSystem::Excel1900 && serial >= 60 && serial < 61)
        return QStringLiteral("1900-02-29");
    const QDateTime moment = dateTimeFromSerial(serial, system);
    if (!moment.isValid())
        return plainNumberText(serial);
    if (serial < 1)
        return moment.time().toString(QStringLiteral("hh:mm:ss"));
    if (moment.time() == QTime(0, 0))
        return moment.date().toString(QStringLiteral("yyyy-MM-dd"));
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString plainNumberText(double value)
{
    if (!std::isfinite(value))
        return QString();
    if (value == 0)
        return QStringLiteral("0");
    char buffer[64];
    // %.15g keeps at most 15 significant digits but may switch to exponent form, which
    // expandExponent then writes out.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return expandExponent(QString::fromLatin1(buffer));
}

QString plainNumberText(const QString &storedLiteral)
{
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    const QString literal = storedLiteral.trimmed();
    // Whole-number literals skip the double conversion, so long IDs keep every digit; leading
    // zeros go, and "-0" or "-000" comes back as "0".
    if (whole.match(literal).hasMatch()) {
        QString digits = literal;
        const bool negative = digits.startsWith(u'-');
        if (negative)
            digits.remove(0, 1);
        while (digits.size() > 1 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        return (negative && digits != QLatin1String("0") ? QStringLiteral("-") : QString()) + digits;
    }
    bool ok = false;
    const double value = literal.toDouble(&ok);
    return ok ? plainNumberText(value) : literal;
}

std::optional<double> numberFromTyped(const QString &text)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+)(\\.\\d*)?$|^[+-]?\\.\\d+$"));
    static const QRegularExpression grouped(QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+)(\\.\\d*)?$"));
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QString digits;
    if (const auto m = plain.match(t); m.hasMatch()) {
        const QString integerPart = m.captured(1);
        // A leading zero on a multi-digit integer part keeps the text as text ("0012"), while
        // "0.5" and ".5" are numbers.
        if (integerPart.size() > 1 && integerPart.startsWith(u'0'))
            return std::nullopt;
        digits = t;
    } else if (grouped.match(t).hasMatch()) {
        digits = t;
        digits.remove(u',');
    } else {
        return std::nullopt;
    }
    // Signs, point and leading zeros are dropped before counting, and when a point was typed the
    // trailing zeros go as well, so "1,234,567.50" counts 8 significant digits.
    QString significant = digits;
    significant.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    while (significant.startsWith(u'0'))
        significant.remove(0, 1);
    if (significant.contains(u'.'))
        significant.remove(u'.');
    if (digits.contains(u'.')) {
        while (significant.endsWith(u'0'))
            significant.chop(1);
    }
    if (significant.size() > 15)
        return std::nullopt;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<TypedDate> dateFromTyped(const QString &text)
{
    // The separator is captured and repeated through \2, so "2005-3/1" is not a date; when seconds
    // are absent the empty capture reads as 0.
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})([-/])(\\d{1,2})\\2(\\d{1,2})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (!date.isValid() || date.year() < 1900)
        return std::nullopt;
    TypedDate result;
    QTime time(0, 0);
    if (!m.captured(5).isEmpty()) {
        time = QTime(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt());
        // An impossible time such as 25:00 rejects the whole text rather than keeping only the
        // date; hasTime is set even for a typed 00:00.
        if (!time.isValid())
            return std::nullopt;
        result.hasTime = true;
    }
    result.moment = QDateTime(date, time);
    return result;
}

} // namespace platform
