/*
 * Tests the expression evaluator TMathParser: a table of expressions with expected values or
 * errors, the reset between evaluations, variable lookup through OnGetVar, the shared data-module
 * instance, numerals under a decimal-comma locale, and the length limit. evaluate() installs an
 * OnParseError handler, runs one expression and copies the parser's result and error state into an
 * Outcome, so each test compares plain values.
 */
#include "payroll/formula/math_parser.h"
#include "parser_cases.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace payroll;
using payroll_testing::Expect;
using payroll_testing::ParserCase;

namespace {

// Holds one evaluation's visible state; events lists each code passed to OnParseError, in order.
struct Outcome {
    long double value = 0.0L;
    bool errorFound = false;
    int tokenError = 0;
    bool mathError = false;
    int position = 0;
    QList<int> events;
};

Outcome evaluate(TMathParser &parser, const QString &text)
{
    Outcome out;
    // The handler captures this Outcome and is replaced on every call, so each evaluation records
    // into its own Outcome.
    parser.OnParseError = [&out](TMathParser *, int code) { out.events.append(code); };
    parser.ParseString = text;
    parser.EvaluateExpression();
    out.value = parser.ResultValue;
    out.errorFound = parser.ErrorFound;
    out.tokenError = parser.TokenError;
    out.mathError = parser.MathError;
    out.position = parser.Position;
    return out;
}

TEST(MathParser, TableOfExpressions)
{
    TMathParser parser;
    for (const ParserCase &c : payroll_testing::parserCases()) {
        const QString text = c.text();
        SCOPED_TRACE(text.toStdString());
        const Outcome out = evaluate(parser, text);
        switch (c.expect) {
        case Expect::Value: {
            EXPECT_FALSE(out.errorFound);
            EXPECT_EQ(out.tokenError, 0);
            EXPECT_TRUE(out.events.isEmpty());
            long double expected = c.value;
            // A sameAs case is checked against another text run on the same parser; the two must
            // agree exactly unless a tolerance is set.
            if (c.sameAs) {
                const Outcome reference = evaluate(parser, QString::fromUtf8(c.sameAs));
                ASSERT_FALSE(reference.errorFound);
                expected = reference.value;
            }
            // A zero tolerance requires the exact long double; otherwise the comparison is done in
            // double.
            if (c.tolerance == 0.0L) {
                EXPECT_EQ(out.value, expected) << double(out.value) << " vs " << double(expected);
            } else {
                EXPECT_NEAR(double(out.value), double(expected), double(c.tolerance));
            }
            break;
        }
        // A numeric fault sets ErrorFound and MathError, leaves TokenError at 0, yields 0 and
        // calls no handler.
        case Expect::MathError:
            EXPECT_TRUE(out.errorFound);
            EXPECT_TRUE(out.mathError);
            EXPECT_EQ(out.tokenError, 0);
            EXPECT_EQ(out.value, 0.0L);
            EXPECT_TRUE(out.events.isEmpty()) << "a numeric fault raises no event";
            break;
        // A syntax fault calls the handler once with the same code it stores in TokenError; an
        // invalid numeral also counts as a math error.
        case Expect::ParseError:
            EXPECT_TRUE(out.errorFound);
            EXPECT_EQ(out.tokenError, c.code);
            EXPECT_EQ(out.value, 0.0L);
            EXPECT_EQ(out.events, QList<int>{c.code}) << "raised exactly once with its code";
            if (c.code == TMathParser::ErrInvalidNum) {
                EXPECT_TRUE(out.mathError);
            }
            break;
        }
        // The position is checked only when the case gives one above zero.
        if (c.position > 0) {
            EXPECT_EQ(out.position, c.position);
        }
    }
}

TEST(MathParser, EachEvaluationStartsAfresh)
{
    TMathParser parser;
    // A failed evaluation does not carry over into the next one on the same parser.
    EXPECT_TRUE(evaluate(parser, QStringLiteral("1/0")).errorFound);
    const Outcome next = evaluate(parser, QStringLiteral("1+1"));
    EXPECT_FALSE(next.errorFound);
    EXPECT_EQ(next.value, 2.0L);
    EXPECT_TRUE(evaluate(parser, QStringLiteral("(")).errorFound);
    EXPECT_EQ(evaluate(parser, QStringLiteral("3")).value, 3.0L);
}

TEST(MathParser, VariablesComeFromTheHandler)
{
    TMathParser parser;
    QStringList asked;
    // The handler is entered with found false and sets it only for names it knows: "base" in any
    // case, "x_1" only as written.
    parser.OnGetVar = [&asked](TMathParser *, const QString &name, long double &value, bool &found) {
        asked.append(name);
        EXPECT_FALSE(found);
        if (name.compare(QLatin1String("base"), Qt::CaseInsensitive) == 0) {
            value = 1500.25L;
            found = true;
        } else if (name == QLatin1String("x_1")) {
            value = 2;
            found = true;
        }
    };
    // 1500.25 * 2 is 3000.5, sqrt(16) adds 4, and 7 mod 4 adds 3.
    Outcome out = evaluate(parser, QStringLiteral("bAse * x_1 + sqrt(16) + 7 mod 4"));
    EXPECT_FALSE(out.errorFound);
    EXPECT_EQ(out.value, 3000.5L + 4 + 3);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("bAse"), QStringLiteral("x_1")}))
        << "asked with the word as written, never for a function name or MOD";

    asked.clear();
    // "1 + other" has nine characters; the unknown word leaves no operand, and the position ends
    // at 10, one past the end.
    out = evaluate(parser, QStringLiteral("1 + other"));
    EXPECT_EQ(out.tokenError, TMathParser::ErrOperandExpected);
    EXPECT_EQ(asked, QStringList{QStringLiteral("other")});
    EXPECT_EQ(out.position, 10) << "a word that is no variable is passed over";

    // A variable followed by a bracket is not a call, so the bracket sits where an operator is
    // needed.
    out = evaluate(parser, QStringLiteral("base(2)"));
    EXPECT_EQ(out.tokenError, TMathParser::ErrOperatorExpected);
}

TEST(MathParser, TheDataModuleInstanceHasNoHandlers)
{
    // MathParserMain() returns the same instance on every call, with no handlers, so an unknown
    // word such as SQRTX fails as a missing operand.
    TMathParser &parser = MathParserMain();
    EXPECT_FALSE(parser.OnGetVar);
    EXPECT_FALSE(parser.OnParseError);
    parser.ParseString = QStringLiteral("SQRTX(4)");
    parser.EvaluateExpression();
    EXPECT_TRUE(parser.ErrorFound);
    EXPECT_EQ(parser.TokenError, TMathParser::ErrOperandExpected);
    EXPECT_EQ(&parser, &MathParserMain());
}

// Makes LC_NUMERIC a locale whose decimal point is a comma, building one
// into a temporary folder when none is installed.
class DecimalCommaLocale {
public:
    DecimalCommaLocale()
    {
        // A locale is used only if it loads and its decimal point is a comma.
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE"}) {
            if (use(name))
                return;
        }
        // Otherwise a de_DE UTF-8 locale is compiled from the system sources into the temporary
        // folder, provided both exist.
        if (!m_dir.isValid() || !QFile::exists(QStringLiteral("/usr/share/i18n/locales/de_DE")))
            return;
        const QString target = m_dir.filePath(QStringLiteral("de_DE.UTF-8"));
        if (QProcess::execute(QStringLiteral("localedef"),
                              {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                               QStringLiteral("UTF-8"), target})
            > 1) // 1 only reports warnings
            return;
        // LOCPATH makes setlocale search the temporary folder; the destructor removes it again.
        qputenv("LOCPATH", m_dir.path().toLocal8Bit());
        m_locpath = true;
        use("de_DE.UTF-8");
    }
    ~DecimalCommaLocale()
    {
        // The numeric locale returns to "C" so that later tests read points again.
        std::setlocale(LC_NUMERIC, "C");
        if (m_locpath)
            qunsetenv("LOCPATH");
    }
    bool active() const { return m_active; }

private:
    bool use(const char *name)
    {
        if (!std::setlocale(LC_NUMERIC, name))
            return false;
        m_active = std::localeconv()->decimal_point[0] == ',';
        return m_active;
    }
    QTemporaryDir m_dir;
    bool m_locpath = false;
    bool m_active = false;
};

TEST(MathParser, NumeralsUseThePointUnderADecimalCommaLocale)
{
    DecimalCommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    // Under a comma locale, strtold stops at the point and reads "1.5" as 1.
    ASSERT_EQ(std::strtold("1.5", nullptr), 1.0L) << "the locale is in force";
    TMathParser parser;
    const Outcome out = evaluate(parser, QStringLiteral("1.5*2 + .25 + 0.1"));
    EXPECT_FALSE(out.errorFound);
    EXPECT_EQ(out.value, 3.0L + 0.25L + 0.1L);
    // The parser does not treat the comma as a decimal point, so "1,5" fails after the 1.
    EXPECT_EQ(evaluate(parser, QStringLiteral("1,5")).tokenError, TMathParser::ErrOperatorExpected);
}

TEST(MathParser, AnOverlongTextEndsInABadToken)
{
    TMathParser parser;
    // "1", then MaxTextLength/2 - 1 copies of "+1", then one blank fills exactly MaxTextLength
    // characters and adds up MaxTextLength/2 ones.
    QString text = QStringLiteral("1") + QStringLiteral("+1").repeated(TMathParser::MaxTextLength / 2 - 1)
                   + QLatin1Char(' ');
    ASSERT_EQ(text.size(), TMathParser::MaxTextLength);
    Outcome out = evaluate(parser, text);
    ASSERT_FALSE(out.errorFound);
    EXPECT_EQ(out.value, static_cast<long double>(TMathParser::MaxTextLength / 2));

    // These two characters go past the limit, so the parser reports a missing operator at
    // MaxTextLength + 1 instead of adding another one.
    text += QStringLiteral("+1");
    out = evaluate(parser, text);
    EXPECT_EQ(out.tokenError, TMathParser::ErrOperatorExpected);
    EXPECT_EQ(out.position, TMathParser::MaxTextLength + 1);
}

} // namespace
