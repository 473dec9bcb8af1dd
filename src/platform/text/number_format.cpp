/*
 * Turns numbers into text and text into numbers under one decimal rule. Every conversion first
 * passes the value through toDecimal, which takes it to 15 significant digits, and then
 * keepDigits, which cuts those digits half away from zero, so formatFloat, floatToStr and roundTo
 * agree on every digit they keep. formatFloat splits a mask into sections, parses the chosen one
 * into tokens and writes the rounded digits into them; a mask it cannot serve falls back to
 * floatToStr. Reading goes through readNumberText, whose verdict strToFloat, strToStoredFloat and
 * readStoredFloat turn into nothing, a value or one of the errors.
 */
#include "platform/text/number_format.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace platform {
namespace {

// This is also the widest precision of the general text: floatToStr clamps its precision to it.
constexpr int SignificantDigits = 15;
// From 1E18 on, a mask without exponent gives way to the general text.
constexpr int LargestFixedExponent = 18;
// At most this many exponent places are kept from a run such as "E+000000"; the zeros beyond it
// are still read and dropped.
constexpr int MostExponentDigits = 4;

// A value as 0.d1d2d3... x 10^exponent; zero has no digits.
struct Decimal {
    // This is kept for zero too, so -0 is known as negative; formatFloat and floatToStr still
    // write a zero without a sign.
    bool negative = false;
    std::string digits; // no leading or trailing zeros
    // For example, 150 is digits "15" with exponent 3, and 0.05 is "5" with exponent -1. An
    // exponent of 0 or less means the value is below 1.
    int exponent = 0;

    bool isZero() const { return digits.empty(); }
    // The digit at position j from the first significant one, '0' beyond them.
    char digitAt(int j) const { return j >= 0 && j < int(digits.size()) ? digits[std::size_t(j)] : '0'; }
};

void dropTrailingZeros(std::string &digits, std::size_t keep = 0)
{
    // The loop stops at `keep` characters, so a mask's forced decimals stay even when they are
    // zeros.
    while (digits.size() > keep && digits.back() == '0')
        digits.pop_back();
}

// Reads the digits off a scientific text of 15 significant digits: to_chars rounds to them, the
// point is skipped, and the exponent is raised by one for the 0.d form. For example, 2.675 gives
// "2.67500000000000e+00", so digits "2675" and exponent 1, even though the double lies a hair
// below 2.675.
Decimal toDecimal(long double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    // Zero of either sign returns with no digits and exponent 0; going through the text would
    // leave exponent 1.
    if (value == 0)
        return d;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, SignificantDigits - 1);
    const std::string text(buffer, result.ptr); // "d.ddddddddddddddde+xx"
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            d.digits += text[i];
    }
    // atoi reads the exponent's sign and digits after the 'e'. For example, "1.5e+02" gives 2 + 1
    // = 3, for 0.15 x 10^3.
    d.exponent = std::atoi(text.c_str() + e + 1) + 1;
    dropTrailingZeros(d.digits);
    return d;
}

// Keeps the first `count` significant digits, rounding half away from zero.
void keepDigits(Decimal &d, int count)
{
    // Nothing is cut when the value already has `count` digits or fewer.
    if (d.isZero() || count >= int(d.digits.size()))
        return;
    // A negative count asks for a place above the first digit, and the value is less than half of
    // that place, so it becomes zero. For example, 0.0004 to 2 decimals gives a count of -3 + 2 =
    // -1.
    if (count < 0) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    // Only the first dropped digit decides. The digits are already the 15-digit rounding, so a '5'
    // there means a half or more, which is rounded away from zero whatever the sign.
    const bool up = d.digits[std::size_t(count)] >= '5';
    d.digits.resize(std::size_t(count));
    if (up) {
        int i = count - 1;
        // Carries through nines. For example, "2995" kept to 3 digits gives "300", and the
        // trailing zeros are then dropped to "3".
        while (i >= 0 && d.digits[std::size_t(i)] == '9')
            d.digits[std::size_t(i--)] = '0';
        // This covers all nines, or a count of 0 with a first digit of 5 or more: the value grows
        // by one place. For example, 0.96 ("96", exponent 0) kept to 1 digit becomes "1" with
        // exponent 1, which is 1.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[std::size_t(i)];
        }
    }
    dropTrailingZeros(d.digits);
    // Rounding down with a count of 0 leaves no digits, and the exponent is reset so that every
    // zero looks alike.
    if (d.digits.empty())
        d.exponent = 0;
}

// ---- masks ----

struct Token {
    // A mask is read as these pieces in order, and applySection walks through them once.
    enum Kind { Literal, Digit, Point, Exponent } kind;
    QString text;         // Literal: the text; Exponent: the letter
    bool plusSign = false; // Exponent: "E+" writes "+" for positive exponents
    // For an exponent, the number of zeros after its sign: at least that many exponent digits are
    // written.
    int exponentDigits = 0;
};

// For example, "#,##0.00" gives integerPlaces 4, decimalPlaces 2, forcedInteger 1, forcedDecimals
// 2 and thousands.
struct Section {
    std::vector<Token> tokens;
    int integerPlaces = 0;  // digit placeholders before the decimal point
    int decimalPlaces = 0;  // digit placeholders after it
    int forcedInteger = 0;  // integer digits always written (from the first '0')
    int forcedDecimals = 0; // decimals always written (up to the last '0')
    bool thousands = false;
    bool scientific = false;
};

// Splits at each ';' outside quotes into at most three sections. Quote characters stay in the
// section so that parseSection can read them again, and an unclosed quote runs to the end, so a
// ';' after it splits nothing.
QStringList splitSections(const QString &mask)
{
    QStringList sections{QString()};
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            // A third ';' ends the reading, and the text after it is dropped.
            if (sections.size() == 3)
                break;
            sections.append(QString());
            continue;
        }
        sections.last().append(c);
    }
    return sections;
}

// Places are counted across '0' and '#' alike. Only the first '.' counts; later points and every
// ',' are written nowhere.
Section parseSection(const QString &text)
{
    Section s;
    int placeholders = 0;
    int point = -1;
    int firstZero = -1;
    int lastZero = -1;
    // Merges each run of literal characters into one token.
    auto literal = [&s](const QString &t) {
        if (!s.tokens.empty() && s.tokens.back().kind == Token::Literal)
            s.tokens.back().text += t;
        else
            s.tokens.push_back({Token::Literal, t});
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            qsizetype end = text.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            if (end < 0)
                end = text.size();
            literal(text.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == u'0' || c == u'#') {
            if (c == u'0') {
                // firstZero and lastZero are positions among the placeholders, compared with the
                // point's position further down.
                if (firstZero < 0)
                    firstZero = placeholders;
                lastZero = placeholders;
            }
            ++placeholders;
            s.tokens.push_back({Token::Digit, QString(c)});
        } else if (c == u'.') {
            if (point < 0) {
                point = placeholders;
                s.tokens.push_back({Token::Point, QString()});
            }
        } else if (c == u',') {
            s.thousands = true;
        } else if ((c == u'E' || c == u'e') && !s.scientific && i + 1 < text.size()
                   && (text[i + 1] == u'+' || text[i + 1] == u'-')) {
            // Only the first E+ or E- is an exponent. A later one, or an E without a sign, becomes
            // literal text.
            Token t{Token::Exponent, QString(c), text[i + 1] == u'+'};
            i += 2;
            while (i < text.size() && text[i] == u'0') {
                ++t.exponentDigits;
                ++i;
            }
            // Steps back onto the last character read, since the loop's ++i follows.
            --i;
            t.exponentDigits = std::min(t.exponentDigits, MostExponentDigits);
            s.tokens.push_back(t);
            s.scientific = true;
        } else {
            literal(QString(c));
        }
    }
    // With no point, every placeholder is an integer one.
    if (point < 0)
        point = placeholders;
    s.integerPlaces = point;
    s.decimalPlaces = placeholders - point;
    // Integer digits are forced from the first '0' left of the point up to the point. For example,
    // "#0.#" has firstZero 1 and point 2, so forcedInteger is 1 and 0.5 is written as "0.5", not
    // ".5".
    s.forcedInteger = firstZero >= 0 && firstZero < point ? point - firstZero : 0;
    // Decimals are forced up to the last '0' right of the point. For example, "0.0#" has lastZero
    // 1 and point 1, so forcedDecimals is 1.
    s.forcedDecimals = lastZero >= point ? lastZero - point + 1 : 0;
    return s;
}

// Writes the digits into the mask. `integerDigits` has its leading zeros
// (as forced by the mask) already; `decimals` its trailing ones.
QString applySection(const Section &s, const std::string &integerDigits, const std::string &decimals,
                     int exponent)
{
    QString out;
    const int integerLength = int(integerDigits.size());
    // Writes integer digits by place value, with 1 as the units, adding a separator after places
    // 4, 7, 10 and so on. For example, 12345 under "#,##0" writes places 5 and 4 at the first
    // placeholder ("12,") and 3, 2, 1 at the others ("345").
    auto writeIntegerPlaces = [&](int from, int to) {
        for (int place = from; place >= to; --place) {
            out += QLatin1Char(integerDigits[std::size_t(integerLength - place)]);
            if (s.thousands && place > 1 && (place - 1) % 3 == 0)
                out += u',';
        }
    };
    int place = s.integerPlaces; // place value of the next integer placeholder
    bool integerWritten = false;
    // This writes something only when the mask has no integer placeholder (".00"): all integer
    // digits then go in front of the point or the first decimal.
    auto finishInteger = [&] {
        if (!integerWritten)
            writeIntegerPlaces(integerLength, 1);
        integerWritten = true;
    };
    std::size_t nextDecimal = 0;
    for (const Token &t : s.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Digit:
            if (place > 0) {
                if (place == s.integerPlaces)
                    writeIntegerPlaces(integerLength, place); // digits beyond the mask go first
                else if (place <= integerLength)
                    writeIntegerPlaces(place, place);
                if (--place == 0)
                    integerWritten = true;
            } else {
                finishInteger();
                // Decimal placeholders past the kept decimals write nothing; these are the '#'
                // places whose trailing zeros were dropped.
                if (nextDecimal < decimals.size())
                    out += QLatin1Char(decimals[nextDecimal]);
                ++nextDecimal;
            }
            break;
        case Token::Point:
            finishInteger();
            // No point is written when no decimals are left, so 5 under "0.##" gives "5".
            if (!decimals.empty())
                out += u'.';
            break;
        case Token::Exponent: {
            out += t.text;
            // E- writes a sign only for negative exponents. E+ also writes "+" for positive
            // exponents and for 0.
            if (exponent < 0)
                out += u'-';
            else if (t.plusSign)
                out += u'+';
            out += QString::number(std::abs(exponent)).rightJustified(t.exponentDigits, u'0');
            break;
        }
        }
    }
    return out;
}

struct Formatted {
    QString text;
    bool roundedToZero = false;
};

// Rounds `exact` for one section and writes it. `value` serves only the general text the section
// may fall back to. A leading '-' is added when withMinus asks for it, but never to a result that
// rounded to zero.
Formatted formatSection(const QString &sectionText, long double value, const Decimal &exact, bool withMinus)
{
    if (sectionText.isEmpty())
        return {floatToStr(withMinus ? value : std::fabs(value))};
    const Section s = parseSection(sectionText);
    // An exponent above 18 means 1E18 or more.
    if (!s.scientific && exact.exponent > LargestFixedExponent)
        return {floatToStr(withMinus ? value : std::fabs(value))};

    Decimal d = exact;
    std::string integerDigits;
    std::string decimals;
    int exponent = 0;
    if (s.scientific) {
        // In scientific form, as many significant digits are kept as the mask has placeholders,
        // and the exponent lets the integer placeholders hold the first of them. For example,
        // 12345 under "0.00E+00" keeps "123" with exponent 5 - 1 = 4, giving "1.23E+04".
        keepDigits(d, s.integerPlaces + s.decimalPlaces);
        if (!d.isZero()) {
            exponent = d.exponent - s.integerPlaces;
            for (int j = 0; j < s.integerPlaces; ++j)
                integerDigits += d.digitAt(j);
            for (int j = 0; j < s.decimalPlaces; ++j)
                decimals += d.digitAt(s.integerPlaces + j);
        }
    } else {
        // In fixed form, every integer digit is kept plus the mask's decimals, so rounding falls
        // at the last decimal place. For example, 2.675 under "0.00" has exponent 1 and keeps 3
        // digits, "268": integer "2", decimals "68".
        keepDigits(d, d.exponent + s.decimalPlaces);
        if (!d.isZero()) {
            for (int j = 0; j < d.exponent; ++j)
                integerDigits += d.digitAt(j);
            for (int k = 0; k < s.decimalPlaces; ++k)
                decimals += d.digitAt(d.exponent + k);
        }
    }
    // Adds the leading zeros the mask forces. A zero result under "0.00" has no integer digits and
    // gets its "0" here.
    if (int(integerDigits.size()) < s.forcedInteger)
        integerDigits.insert(0, std::size_t(s.forcedInteger) - integerDigits.size(), '0');
    // Pads to every decimal placeholder, then drops trailing zeros down to the forced ones, so 1.5
    // under "0.0#" keeps "5".
    decimals.resize(std::size_t(s.decimalPlaces), '0');
    dropTrailingZeros(decimals, std::size_t(s.forcedDecimals));

    Formatted f;
    // This is judged from the rounded digits, so 0.004 under "0.00" counts as zero.
    f.roundedToZero = d.isZero();
    f.text = applySection(s, integerDigits, decimals, exponent);
    if (withMinus && !f.roundedToZero)
        f.text.prepend(u'-');
    return f;
}

} // namespace

QString formatFloat(const QString &mask, long double value)
{
    // NaN, the infinities and an empty mask all take the general text.
    if (!std::isfinite(value) || mask.isEmpty())
        return floatToStr(value);
    const QStringList sections = splitSections(mask);
    // A section the mask lacks reads as empty.
    auto section = [&sections](int i) { return i < sections.size() ? sections[i] : QString(); };

    const Decimal exact = toDecimal(value);
    // Zero of either sign uses the zero section, or the first section when there is none, and
    // never gets a sign.
    if (exact.isZero())
        return formatSection(section(2).isEmpty() ? section(0) : section(2), 0, exact, false).text;

    Formatted f;
    // A negative section is written without a minus, since its own literals show the sign. When it
    // is empty, negatives fall to the first section with a '-'.
    if (exact.negative && !section(1).isEmpty())
        f = formatSection(section(1), value, exact, false);
    else
        f = formatSection(section(0), value, exact, exact.negative);
    // Any value, positive or negative, that rounds to zero is written again as zero, so "-0.00"
    // never appears.
    if (f.roundedToZero)
        return formatSection(section(2).isEmpty() ? section(0) : section(2), 0, Decimal(), false).text;
    return f.text;
}

QString floatToStr(long double value, int precision)
{
    // Precisions outside 1 to 15 are moved to the nearer of these bounds.
    precision = std::clamp(precision, 1, SignificantDigits);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    Decimal d = toDecimal(value);
    keepDigits(d, precision);
    // At least one digit is kept, so only a zero value arrives here with no digits.
    if (d.isZero())
        return QStringLiteral("0");

    QString out;
    if (d.negative)
        out += u'-';
    const QString digits = QString::fromLatin1(d.digits.data(), qsizetype(d.digits.size()));
    // Uses exponent form from 10^precision upward and below 0.00001. For example, with precision
    // 4, 12345 keeps "1235" with exponent 5 > 4, giving "1.235E4".
    if (d.exponent > precision || d.exponent < -4) {
        out += digits.front();
        if (digits.size() > 1)
            out += u'.' + digits.mid(1);
        // The exponent of the d.ddd form is one less than that of the 0.d form: 1.5E-7 is digits
        // "15" with exponent -6.
        out += u'E' + QString::number(d.exponent - 1);
    } else if (d.exponent <= 0) {
        // Below 1, zeros fill the space between the point and the first digit: 0.05 has exponent
        // -1 and gives "0.05".
        out += QStringLiteral("0.") + QString(-d.exponent, u'0') + digits;
    } else {
        // Pads the remaining integer places with zeros: 1500 is digits "15" with exponent 4,
        // giving "1500".
        out += digits.left(d.exponent).leftJustified(d.exponent, u'0');
        if (digits.size() > d.exponent)
            out += u'.' + digits.mid(d.exponent);
    }
    return out;
}

namespace {

// isNumber alone with value 0 also stands for a number too small for a long double.
struct NumberReading {
    bool isNumber = false;
    bool tooLarge = false; // beyond even a long double
    long double value = 0;
};

NumberReading readNumberText(const QString &text)
{
    // The text is trimmed first. Any non-ASCII character, a full-width digit for instance, rejects
    // the whole text.
    const QString trimmed = text.trimmed();
    std::string s;
    for (const QChar c : trimmed) {
        if (c.unicode() > 0x7f)
            return {};
        s += char(c.unicode());
    }
    // sign? digits [. digits] [(e|E) sign? digits], with at least one mantissa digit
    std::size_t i = 0;
    auto digitsFrom = [&s](std::size_t &at) {
        const std::size_t start = at;
        while (at < s.size() && s[at] >= '0' && s[at] <= '9')
            ++at;
        return at - start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    // Trimming leaves any sign at position 0. A '+' is skipped by starting the read after it,
    // while a '-' goes to from_chars.
    const std::size_t numberStart = !s.empty() && s[0] == '+' ? 1 : 0;
    // Digits on either side of the point count, so ".5" and "5." are numbers and "." is not. Words
    // such as "inf" and "nan" never pass.
    std::size_t mantissaDigits = digitsFrom(i);
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissaDigits += digitsFrom(i);
    }
    if (mantissaDigits == 0)
        return {};
    // An exponent letter must be followed by digits, so "1e" and "1e+" are not numbers.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (digitsFrom(i) == 0)
            return {};
    }
    // Anything left over, such as a thousands separator or a second point, rejects the text.
    if (i != s.size())
        return {};

    // from_chars takes no '+' in front
    long double value = 0;
    const auto result = std::from_chars(s.data() + numberStart, s.data() + s.size(), value);
    if (result.ptr != s.data() + s.size())
        return {};
    // When the result is out of range, from_chars leaves `value` untouched. strtod on the same
    // text returns an infinity on overflow and a value near zero on underflow, which tells the two
    // apart.
    if (result.ec == std::errc::result_out_of_range) {
        // Either far beyond the largest value or far below the smallest one:
        // the text read as an ordinary double tells which.
        const double rough = std::strtod(s.c_str(), nullptr);
        if (std::isinf(rough))
            return {true, true, 0};
        // A number too small reads as zero.
        return {true, false, 0};
    }
    if (result.ec != std::errc())
        return {};
    return {true, false, value};
}

} // namespace

bool fitsStoredFloat(long double value)
{
    // A long double may reach past a double's range; such a value fails here instead of turning
    // into an infinity when it is stored.
    return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<double>::max()
           && std::isfinite(double(value));
}

std::optional<long double> strToFloat(const QString &text)
{
    const NumberReading reading = readNumberText(text);
    if (!reading.isNumber || reading.tooLarge)
        return std::nullopt;
    return reading.value;
}

// what() holds the message as UTF-8, and message() decodes it back.
NumberRangeError::NumberRangeError(const QString &item)
    : std::invalid_argument(QString(QStringLiteral("数值超出范围：") + item).toStdString()), m_item(item)
{
}

QString NumberRangeError::message() const { return QString::fromUtf8(what()); }

NumberTextError::NumberTextError(const QString &text)
    : std::invalid_argument(
          QString(QStringLiteral("“") + text + QStringLiteral("”不是有效的数值")).toStdString()),
      m_text(text)
{
}

QString NumberTextError::message() const { return QString::fromUtf8(what()); }

IntegerTextError::IntegerTextError(const QString &text)
    : std::invalid_argument(QString(QStringLiteral("“") + text + QStringLiteral("”不是有效的整数")).toStdString()),
      m_text(text)
{
}

double storedFloat(long double value, const QString &item)
{
    if (!fitsStoredFloat(value))
        throw NumberRangeError(item);
    return double(value);
}

std::optional<double> strToStoredFloat(const QString &text, const QString &item)
{
    const NumberReading reading = readNumberText(text);
    if (!reading.isNumber)
        return std::nullopt;
    // Only a number beyond even a long double is refused here. One beyond just a double, possible
    // where long double is wider, is refused by storedFloat below.
    if (reading.tooLarge)
        throw NumberRangeError(item);
    return storedFloat(reading.value, item);
}

double readStoredFloat(const QString &text, const QString &item)
{
    const std::optional<double> value = strToStoredFloat(text, item);
    if (!value)
        throw NumberTextError(text);
    return *value;
}

int readStoredInteger(const QString &text)
{
    bool ok = false;
    // The text is trimmed, so blanks around it pass; toInt clears `ok` for anything else,
    // including a value outside int.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw IntegerTextError(text);
    return value;
}

double roundTo(double value, int decimals)
{
    Decimal d = toDecimal(value);
    // Keeps every integer digit and `decimals` more, as formatFloat's fixed masks do. For example,
    // -1.005 to 2 decimals is digits "1005" with exponent 1, kept to "101".
    keepDigits(d, d.exponent + decimals);
    // A result that rounds to zero is +0.0, even for a negative value.
    if (d.isZero())
        return 0.0;
    // The kept digits as a "0.ddde±n" text, which strtod turns into the nearest double: "-0.101e1"
    // gives -1.01.
    const std::string text = std::string(d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent);
    return std::strtod(text.c_str(), nullptr);
}

} // namespace platform
