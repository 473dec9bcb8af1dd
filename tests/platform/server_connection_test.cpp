// A server connection text in either of libpq's forms, read by libpq and
// handed to the driver as key=value pairs with the program's own settings.
#include "platform/db/db_error.h"
#include "platform/db/server_connection.h"

#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The pairs of a driver's text, every value in single quotes with its quotes
// and backslashes escaped; a text of any other shape gives no pairs.
QMap<QString, QString> pairsOf(const QString &options)
{
    // Anchored at the start of the remaining text: a word key, "=", then a single-quoted value
    // whose characters are either neither quote nor backslash or a backslash and any character
    // after it; the pair must end at a space or the end, so "a='x'b" does not match.
    static const QRegularExpression pair(R"(^(\w+)='((?:[^'\\]|\\.)*)'(?: |$))");
    QMap<QString, QString> pairs;
    // The position advances by each match's whole length, its trailing space included, so the loop
    // walks the text pair by pair; an empty text gives an empty map.
    for (qsizetype at = 0; at < options.size();) {
        const QRegularExpressionMatch m = pair.match(options.mid(at));
        // One unreadable spot empties the whole result, so a wrongly shaped text cannot equal any
        // expected non-empty map.
        if (!m.hasMatch())
            return {};
        QString value = m.captured(2);
        // Drops each backslash and keeps the character after it: "a\'b\\c" becomes "a'b\c".
        value.replace(QRegularExpression(R"(\\(.))"), QStringLiteral("\\1"));
        pairs.insert(m.captured(1), value);
        at += m.capturedLength();
    }
    return pairs;
}

using Pairs = QMap<QString, QString>;

TEST(ServerConnection, EitherFormReachesTheDriverAsPairsWithTheProgramsSettings)
{
    const Pairs program{{"connect_timeout", "10"}, {"application_name", "calvento"}};
    // Adds the program's settings to a case's expected pairs, replacing any pair with the same
    // key; the socket folder case skips this because its own address settings must win.
    auto with = [&program](Pairs pairs) {
        for (auto it = program.begin(); it != program.end(); ++it)
            pairs.insert(it.key(), it.value());
        return pairs;
    };
    struct Case {
        const char *what;
        const char *connection;
        Pairs pairs;
    } cases[] = {
        {"key=value pairs", "host=db1 port=5432 dbname=hrms user=calvento",
         with({{"host", "db1"}, {"port", "5432"}, {"dbname", "hrms"}, {"user", "calvento"}})},
        {"pairs separated by semicolons", "host=db1;dbname=hrms", with({{"host", "db1"}, {"dbname", "hrms"}})},
        {"an address", "postgresql://calvento@db1:5432/hrms",
         with({{"host", "db1"}, {"port", "5432"}, {"dbname", "hrms"}, {"user", "calvento"}})},
        {"the short address prefix", "postgres://db1/hrms", with({{"host", "db1"}, {"dbname", "hrms"}})},
        {"an address with a socket folder and the program's settings of its own",
         "postgresql:///hrms?host=%2Frun%2Fpg%20x&connect_timeout=3&application_name=office",
         {{"host", "/run/pg x"}, {"dbname", "hrms"}, {"connect_timeout", "3"}, {"application_name", "office"}}},
        {"an IPv6 address", "postgresql://[::1]:5433/hrms", with({{"host", "::1"}, {"port", "5433"}, {"dbname", "hrms"}})},
        {"a service", "service=office", with({{"service", "office"}})},
        {"quotes and backslashes in a value", R"(options='-c search_path=a\'b\\c' host=db1)",
         with({{"options", R"(-c search_path=a'b\c)"}, {"host", "db1"}})},
    };
    // On failure the message repeats the call so the driver text actually produced is shown.
    for (const Case &c : cases)
        EXPECT_EQ(pairsOf(serverConnectOptions(QString::fromUtf8(c.connection))), c.pairs)
            << c.what << ": " << serverConnectOptions(QString::fromUtf8(c.connection)).toStdString();
}

TEST(ServerConnection, TextLibpqCannotReadIsRefused)
{
    // Each is refused by libpq: a key without "=", an unknown address parameter, and a bare word.
    for (const char *text : {"host=db1 dbname", "postgresql://db1/hrms?nonsense=1", "hrms"})
        EXPECT_THROW(serverConnectOptions(QString::fromUtf8(text)), DbError) << text;
}

TEST(ServerConnection, APasswordIsFoundHoweverItIsSpelled)
{
    struct Case {
        const char *connection;
        bool holds;
    } cases[] = {
        {"host=db1 password=x", true},
        {"host=db1 password=''", true},
        {"postgresql://u:x@db1/hrms", true},
        {"postgresql://db1/hrms?%70assword=x", true},
        {"host=db1 dbname=password user=passwordless", false},
        {"postgresql://u@db1/password", false},
        {"host=db1 dbname", false}, // unreadable: refused when it is used
    };
    // The check looks for a password key or an address password, never for the word inside other
    // values, as the false cases show.
    for (const Case &c : cases)
        EXPECT_EQ(serverConnectionHoldsPassword(QString::fromUtf8(c.connection)), c.holds) << c.connection;
}

} // namespace
