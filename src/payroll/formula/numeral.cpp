/*
 * Reads one numeral from expression text. It first scans how far the numeral runs as written, then
 * converts at most the first kMaxNumeralChars characters with strtold_l in the C numeric locale. A
 * leftover character, an exponent without digits or a non-finite value gives Invalid.
 */
#include "payroll/formula/numeral.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace payroll {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Never the locale's conversion: a process running under a locale with a
// decimal comma must read "1.5" the same.
locale_t cLocale()
{
    // Created once, on first use, and kept for the life of the process.
    static const locale_t loc = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return loc;
}

} // namespace

NumeralScan scanNumeral(const QChar *text, int available)
{
    NumeralScan scan;
    int i = 0;
    bool point = false;
    while (i < available && (isDigit(text[i]) || (text[i] == QLatin1Char('.') && !point))) {
        if (text[i] == QLatin1Char('.'))
            point = true;
        ++i;
    }
    // A lone "." is reported before any exponent is looked at, so ".E5" is DecimalPointAlone.
    if (i == 1 && text[0] == QLatin1Char('.')) {
        scan.outcome = NumeralScan::DecimalPointAlone;
        return scan;
    }
    if (i < available && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        ++i;
        if (i < available && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        // At most four exponent digits are taken: in "1E12345" the numeral ends before the final
        // "5".
        for (int digits = 0; digits < kMaxExponentDigits && i < available && isDigit(text[i]); ++digits)
            ++i;
    }
    scan.length = i;

    // Example: 100 digits give length 100, but only the first 80 are converted.
    const int used = std::min(i, kMaxNumeralChars);
    std::string converted;
    converted.reserve(used + 1);
    // A leading point gets a "0" in front: ".5" is converted as "0.5".
    if (text[0] == QLatin1Char('.'))
        converted.push_back('0');
    bool exponentDigit = true;
    for (int k = 0; k < used; ++k) {
        const char c = char(text[k].unicode());
        if (c == 'E' || c == 'e')
            exponentDigit = false;
        else if (!exponentDigit && c >= '0' && c <= '9')
            exponentDigit = true;
        converted.push_back(c);
    }
    scan.failOffset = used;
    if (!exponentDigit)
        return scan; // "2E", "2E+": nothing to raise to

    char *end = nullptr;
    errno = 0;
    const long double value = strtold_l(converted.c_str(), &end, cLocale());
    // Any character strtold leaves over, or an infinite value, keeps the outcome Invalid with
    // failOffset at the end of the converted part.
    if (end != converted.c_str() + converted.size() || !std::isfinite(value))
        return scan;
    scan.outcome = NumeralScan::Number;
    scan.value = value;
    return scan;
}

} // namespace payroll
