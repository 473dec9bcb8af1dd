/*
 * Holds a shared table of expression cases, each expecting a value, a math error, or a parse error
 * with its code and position. Small builder functions fill one ParserCase each and leave the other
 * fields at their defaults. parserCases returns the whole table as a fresh vector. A Value case
 * carries either a number with its tolerance or, through sameAs, another expression whose value it
 * must equal.
 */
#pragma once

#include <QString>
#include <cmath>
#include <vector>

// The evaluator's table of expressions, shared by its own test and by the
// comparison of the compiled form with the text.
namespace payroll_testing {

// Picks which fields of a ParserCase the builders fill: value, tolerance or sameAs for Value, code
// and position for ParseError, and none for MathError.
enum class Expect { Value, MathError, ParseError };

struct ParserCase {
    QString source;
    Expect expect = Expect::Value;
    long double value = 0.0L;
    int code = 0;               // ParseError: the code
    int position = 0;           // when > 0: Position after the evaluation
    // The pointer is stored, not copied, so the text it points to must outlive the case and the
    // vector holding it.
    const char *sameAs = nullptr; // Value: equal to this expression's value
    // Allowed difference from value. The builders leave it 0 unless a case passes one, as 2^0.5
    // does with 1e-18.
    long double tolerance = 0.0L;

    QString text() const { return source; }
};

// Converts text at once, so a temporary buffer such as longWhole.toLatin1().constData() may be
// passed here.
inline ParserCase value(const char *text, long double v, long double tolerance = 0.0L)
{
    ParserCase c;
    c.source = QString::fromUtf8(text);
    c.value = v;
    c.tolerance = tolerance;
    return c;
}

// Keeps reference as a raw pointer, so callers pass literals or the static arrays in parserCases,
// which stay valid after the table is returned.
inline ParserCase same(const QString &text, const char *reference)
{
    ParserCase c;
    c.source = text;
    c.sameAs = reference;
    return c;
}

inline ParserCase mathError(const char *text)
{
    ParserCase c;
    c.source = QString::fromUtf8(text);
    c.expect = Expect::MathError;
    return c;
}

// Takes a QString so that generated sources, such as nested(13, "5"), can be used as the
// expression.
inline ParserCase parseError(const QString &text, int code, int position = 0)
{
    ParserCase c;
    c.source = text;
    c.expect = Expect::ParseError;
    c.code = code;
    c.position = position;
    return c;
}

// Decodes the literal as UTF-8, so cases such as 1+工资 keep their characters.
inline ParserCase parseError(const char *text, int code, int position = 0)
{
    return parseError(QString::fromUtf8(text), code, position);
}

// Wraps inner in pairs of matching parentheses. For example, nested(3, "5") gives "(((5)))", with
// three opening and three closing.
inline QString nested(int pairs, const char *inner)
{
    return QString(pairs, QLatin1Char('(')) + QString::fromUtf8(inner) + QString(pairs, QLatin1Char(')'));
}

// Builds the table anew on each call. Positions count characters from 1, and text that stops early
// points one past its end. So parseError("2 * 7 MOD 3", 4, 7) points at the M of MOD, "+2" points
// at 1 (the plus sign), and "   " points at 4.
inline std::vector<ParserCase> parserCases()
{
    const QString longWhole = QStringLiteral("1") + QString(89, QLatin1Char('0'));
    const QString longFraction = QStringLiteral("0.") + QString(100, QLatin1Char('3'));
    const QString longPoint = QStringLiteral(".") + QString(100, QLatin1Char('5'));
    // Static because same() stores only the constData pointer, which must stay valid after this
    // function returns. The table expects 0. with 100 threes to equal 0. with 78 threes, and .5
    // with 100 fives to equal 0. with 79 fives.
    static const QByteArray fraction78 = (QStringLiteral("0.") + QString(78, QLatin1Char('3'))).toLatin1();
    static const QByteArray fraction79 = (QStringLiteral("0.") + QString(79, QLatin1Char('5'))).toLatin1();

    // Cases are grouped under the comments inside. nested(12, "5") is the deepest bare nesting
    // expected to evaluate. nested(13, "5") expects ParseError code 1 with no position. nested(15,
    // "2E") expects code 1, not the numeral's code 7 that nested(14, "2E") gives.
    return {
        // Precedence and associativity.
        value("1+2*3", 7),
        value("(1+2)*3", 9),
        value("10-4-3", 3),
        value("8/4/2", 1),
        same(QStringLiteral("2^3^2"), "2^(3^2)"),
        value("2 ^ 3 ^ 2", 512, 1e-15L),
        value("7 MOD 3 * 2", 2),
        value("7 mod 4 mod 2", 1),
        value("1 + 7 MOD 4", 4),
        parseError("2 * 7 MOD 3", 4, 7),
        // Unary minus: one, tighter than "^".
        value("3--2", 5),
        value("2*-3", -6),
        value("-(2+3)*2", -10),
        value("-2-2", -4),
        value("2^-1", 0.5L, 1e-18L),
        mathError("-2^2"),
        parseError("--2", 3, 2),
        parseError("+2", 3, 1),
        parseError("1+-+2", 3, 4),
        // Functions: names in any case, whole words.
        value("sqrt(16)", 4),
        value("sQrT(16)", 4),
        value("SQR(16)", 256),
        value("SQR(-3)", 9),
        value("ABS(-3)", 3),
        value("abs(3)", 3),
        value("ATAN(1)", std::atan(1.0L)),
        value("COS(0)", 1),
        value("SQRT(2)", std::sqrt(2.0L)),
        value("LN(1)", 0),
        value("EXP(0)", 1),
        value("-SQRT(4)", -2),
        parseError("SQRTX(4)", 3, 6),
        parseError("ABSX(1)", 3, 5),
        parseError("SQRT 4", 5, 6),
        parseError("ABS", 5, 4),
        parseError("ABS()", 3, 5),
        parseError("7 MODX 3", 4, 7),
        // ROUND, TRUNC and MOD: halves to the even neighbour, range limits.
        value("ROUND(2.5)", 2),
        value("ROUND(3.5)", 4),
        value("ROUND(-2.5)", -2),
        value("ROUND(0.5)", 0),
        value("ROUND(2.4999)", 2),
        value("ROUND(1E9)", 1e9L),
        value("ROUND(-1E9)", -1e9L),
        mathError("ROUND(1000000000.5)"),
        value("TRUNC(2.7)", 2),
        value("TRUNC(-2.7)", -2),
        value("TRUNC(-1E9)", -1e9L),
        mathError("TRUNC(1000000000.5)"),
        value("7.6 MOD 2", 0),
        value("2.5 MOD 2", 0),
        value("3.5 MOD 3", 1),
        value("-7 MOD 3", -1),
        value("7 MOD -3", 1),
        value("7 MOD 1.5", 1),
        mathError("7 MOD 0.5"),
        mathError("5 MOD 0.4"),
        value("9223372036854775807 MOD 10", 7),
        value("-9223372036854775808 MOD -1", 0),
        mathError("9223372036854775808 MOD 10"),
        mathError("10 MOD 9223372036854775808"),
        value("EXP(11356)", std::exp(11356.0L)),
        mathError("EXP(11356.5)"),
        mathError("EXP(-11357)"),
        mathError("LN(0)"),
        mathError("LN(-1)"),
        value("SQRT(0)", 0),
        mathError("SQRT(-1)"),
        value("SIN(9E18)", std::sin(9e18L)),
        mathError("SIN(9.5E18)"),
        mathError("COS(-9.5E18)"),
        value("SQR(1E2466)", 1e2466L * 1e2466L),
        mathError("SQR(1E2467)"),
        // Power and division.
        same(QStringLiteral("10^4000"), "EXP(4000*LN(10))"),
        value("2^0.5", std::sqrt(2.0L), 1e-18L),
        mathError("0^2"),
        mathError("(-8)^2"),
        mathError("2^20000"),
        mathError("1/0"),
        mathError("0/0"),
        mathError("1/(2-2)"),
        mathError("1E4000*1E4000"),
        // "!" where an operand is expected.
        mathError("!"),
        mathError("1+!"),
        mathError("(!"),
        parseError("1!", 4, 2),
        // Extended precision.
        value("18446744073709551615-18446744073709551614", 1),
        value("0.1+0.2", 0.1L + 0.2L),
        value("1+1E-18-1", (1.0L + 1e-18L) - 1.0L),
        value("1/3", 1.0L / 3.0L),
        // Numerals.
        value(".5*2", 1),
        value("5.", 5),
        value("2E3", 2000),
        value("2e3", 2000),
        value("1E+2", 100),
        value("1e-2", 0.01L),
        value("2E-3", 0.002L),
        value("1E4932", 1e4932L),
        value("  1 +   2  ", 3),
        parseError("1.2.3", 4, 4),
        parseError("2E", 7, 3),
        parseError("1 + 2E+", 7, 8),
        parseError("1E4933", 7, 7),
        parseError("1E00002", 4, 7),
        parseError("1E-00002", 4, 8),
        parseError(".", 3, 1),
        parseError("1+.", 3, 3),
        value(longWhole.toLatin1().constData(), 1e79L),
        same(longFraction, fraction78.constData()),
        same(longPoint, fraction79.constData()),
        // Syntax.
        parseError("", 3, 1),
        parseError("   ", 3, 4),
        parseError("(1", 6, 3),
        parseError("(1 2", 6, 4),
        parseError("1)", 4, 2),
        parseError("2 3", 4, 3),
        parseError("1\t+2", 4, 2),
        parseError("1+工资", 3, 3),
        parseError("工资", 3, 1),
        parseError("1 工资", 4, 3),
        parseError("1,5", 4, 2),
        // The stack of 15 entries.
        value(nested(12, "5").toLatin1().constData(), 5),
        value(nested(6, "1+2*(3-1)").toLatin1().constData(), 5),
        parseError(nested(13, "5"), 1),
        parseError(nested(14, "2E"), 7),
        parseError(nested(15, "2E"), 1), // the first error stands
    };
}

} // namespace payroll_testing
