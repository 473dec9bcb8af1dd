/*
 * Provides the old engine's scalar functions as SQLite user functions. Each one reads its
 * arguments through textArg or sqlite3_value_* and answers through sqlite3_result_* or resultText.
 * Every function except Nz answers NULL when any argument is NULL. kFunctions pairs each SQL name
 * and argument count with its C function, and registerJetFunctions registers every entry on the
 * raw handle behind a QSqlDatabase. It throws DbError if that database is not SQLite or a
 * registration fails.
 */
#include "platform/db/jet_functions.h"

#include "platform/db/db_error.h"
#include "platform/text/number_format.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <cmath>
#include <sqlite3.h>

namespace platform {

namespace {

QString textArg(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    // sqlite3_value_text converts a number to text first; the byte count is taken after it so that
    // it measures that UTF-8 text, and a NULL pointer gives a null QString.
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is destroyed when this function
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

// Leading number of a text, as the old engine's Val reads it: spaces are
// skipped, reading stops at the first character that cannot continue it.
double leadingNumber(const QString &text)
{
    // Example: "  1 2.5x" skips the blanks, collects "12.5" and stops at "x", giving 12.5.
    QString digits;
    bool seenDot = false, seenExp = false;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        if (c.isDigit()) {
            digits += c;
        } else if ((c == u'-' || c == u'+') && (digits.isEmpty() || digits.endsWith(u'E'))) {
            digits += c;
        } else if (c == u'.' && !seenDot && !seenExp) {
            seenDot = true;
            digits += c;
        } else if ((c == u'e' || c == u'E') && !seenExp && !digits.isEmpty()) {
            seenExp = true;
            digits += u'E';
        } else {
            break;
        }
    }
    while (!digits.isEmpty() && !digits.back().isDigit() && digits.back() != u'.')
        digits.chop(1);
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}

double bankersRound(double v)
{
    // For example 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return std::nearbyint(v); // the default rounding mode rounds halves to even
}

void fnLen(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // Counts UTF-16 code units of the text, so a character outside the basic plane counts as two.
    sqlite3_result_int(ctx, int(textArg(argv[0]).size()));
}

void fnMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const QString s = textArg(argv[0]);
    const int start = sqlite3_value_int(argv[1]);
    // Start is 1-based; 0 or less is refused with an SQL error instead of a result.
    if (start < 1)
        return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    const int length = argc > 2 ? sqlite3_value_int(argv[2]) : int(s.size());
    // Mid("abcdef", 2, 3) takes s.mid(1, 3) = "bcd"; a negative length is clamped to 0 and gives
    // empty text.
    resultText(ctx, s.mid(start - 1, qMax(0, length)));
}

void fnNz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // Nz does not call anyNull, as a NULL first argument is what it replaces: with it, Nz gives
    // the second argument or, without one, 0.
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_int(ctx, 0);
}

void fnVal(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, leadingNumber(textArg(argv[0])));
}

void fnInt(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // Int floors and Fix truncates: for -2.5, Int gives -3 and Fix gives -2.
    sqlite3_result_double(ctx, std::floor(sqlite3_value_double(argv[0])));
}

void fnFix(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, std::trunc(sqlite3_value_double(argv[0])));
}

void fnSgn(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const double v = sqlite3_value_double(argv[0]);
    sqlite3_result_int(ctx, v > 0 ? 1 : (v < 0 ? -1 : 0));
}

void fnSqr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const double v = sqlite3_value_double(argv[0]);
    // A negative argument raises an SQL error instead of returning NaN.
    if (v < 0)
        return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
    sqlite3_result_double(ctx, std::sqrt(v));
}

void fnUCase(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toUpper());
}

void fnLCase(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toLower());
}

void fnInStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // With three arguments the first is the 1-based start; with two the search starts at 1.
    int start = 1, first = 0;
    if (argc == 3) {
        start = sqlite3_value_int(argv[0]);
        first = 1;
    }
    const QString hay = textArg(argv[first]);
    const QString needle = textArg(argv[first + 1]);
    const qsizetype at = hay.indexOf(needle, qMax(0, start - 1), Qt::CaseInsensitive);
    // indexOf gives -1 when not found, so the result is 0. InStr(3, "abcABC", "a") searches from
    // index 2, finds "A" at index 3 ignoring case and returns 4.
    sqlite3_result_int(ctx, int(at + 1));
}

void fnStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]));
}

// The old engine writes a number as its shortest text ("2", "1.5"); SQLite's
// own text of a REAL keeps a ".0", so searches over a number's text would
// find every whole price with "0".
void fnCStr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT)
        return resultText(ctx, floatToStr(sqlite3_value_double(argv[0])));
    resultText(ctx, textArg(argv[0]));
}

void fnCInt(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // CInt(2.5) gives 2 and CInt(3.5) gives 4. CLng uses the same function, and both give a 64-bit
    // integer.
    sqlite3_result_int64(ctx, sqlite3_int64(bankersRound(sqlite3_value_double(argv[0]))));
}

void fnCDbl(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
}

// One registration: the SQL name, the exact argument count SQLite will match, and the C function
// to call.
struct Fn {
    const char *name;
    int args;
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
};

// A name listed with two counts, such as Mid or InStr, becomes two separate SQLite functions that
// share one C function, which then checks argc.
constexpr Fn kFunctions[] = {
    {"Len", 1, fnLen},     {"Mid", 2, fnMid},     {"Mid", 3, fnMid},     {"Nz", 1, fnNz},
    {"Nz", 2, fnNz},       {"Val", 1, fnVal},     {"Int", 1, fnInt},     {"Fix", 1, fnFix},
    {"Sgn", 1, fnSgn},     {"Sqr", 1, fnSqr},     {"UCase", 1, fnUCase}, {"LCase", 1, fnLCase},
    {"InStr", 2, fnInStr}, {"InStr", 3, fnInStr}, {"Str", 1, fnStr},     {"CStr", 1, fnCStr},
    {"CInt", 1, fnCInt},   {"CLng", 1, fnCInt},   {"CDbl", 1, fnCDbl},
};

} // namespace

void registerJetFunctions(QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    // The driver hands out its connection as a QVariant; the type name tells whether it holds an
    // SQLite handle at all.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("数据库驱动没有提供SQLite连接。"));
    sqlite3 *handle = *static_cast<sqlite3 *const *>(v.data());
    for (const Fn &f : kFunctions) {
        // SQLITE_DETERMINISTIC declares that equal arguments give equal results, which lets SQLite
        // use the functions where it requires that, such as in index expressions.
        const int rc = sqlite3_create_function_v2(handle, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                  nullptr, f.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)));
    }
}

} // namespace platform
