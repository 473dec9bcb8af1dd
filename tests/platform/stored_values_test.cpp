/*
 * Checks that numbers and text are tested before they are stored, and that every failure reaches
 * the user in Chinese. The free tests cover the float and integer readers: on overflow they throw
 * NumberRangeError naming the item, and on bad text they throw a text error. The fixture binds
 * values through execute, PreparedStatement and Transaction into a tProbe table with a REAL
 * column. It then triggers conversion, closed-database, unbound-parameter, missing-field and
 * engine failures, and checks that each message holds Chinese.
 */
#include "platform/db/database.h"
#include "platform/db/prepared_statement.h"
#include "platform/db/query.h"
#include "platform/db/record_set.h"
#include "platform/db/server_schema.h"
#include "platform/text/chinese_text.h"
#include "platform/text/date_text.h"
#include "platform/text/number_format.h"
#include "support/test_environment.h"

#include <QStringList>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace platform;
using testing_support::TestEnvironment;

namespace {

// This one-character string holding U+0000 is used to build text with embedded NULs.
const QString Nul = QString(QChar(u'\0'));

TEST(StoredNumbers, ATypedNumberBeyondADoubleIsRefusedNamingTheItem)
{
    // value is what strToStoredFloat should return; outOfRange marks the cases that must throw
    // instead.
    struct Case {
        const char *text;
        std::optional<double> value; // nothing: no number
        bool outOfRange;
    } cases[] = {
        {"12.5", 12.5, false},
        {" -3 ", -3.0, false},
        {"1e308", 1e308, false},
        {"1.7976931348623157e308", std::numeric_limits<double>::max(), false},
        {"1e309", std::nullopt, true},
        {"1e400", std::nullopt, true},
        {"-1e999", std::nullopt, true},
        {"1e99999", std::nullopt, true},
        {"-1e99999", std::nullopt, true},
        {"1e-400", 0.0, false},
        {"1e-99999", 0.0, false},
        {"12abc", std::nullopt, false},
        {"inf", std::nullopt, false},
        {"nan", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // A case passes in one of two ways. It may return, which is allowed only when outOfRange
        // is false, with the expected value. Or it may throw NumberRangeError, allowed only when
        // outOfRange is true. Overflow such as 1e309 throws, while underflow such as 1e-400 reads
        // as 0.0. inf, nan, trailing letters and empty text give no number rather than an error.
        try {
            const std::optional<double> read = strToStoredFloat(text, QStringLiteral("单价"));
            EXPECT_FALSE(c.outOfRange) << c.text << " was read as " << read.value_or(0);
            EXPECT_EQ(read.has_value(), c.value.has_value()) << c.text;
            if (read && c.value) {
                EXPECT_EQ(*read, *c.value) << c.text;
            }
        } catch (const NumberRangeError &e) {
            EXPECT_TRUE(c.outOfRange) << c.text;
            EXPECT_EQ(e.item(), QStringLiteral("单价"));
            // The message is the fixed Chinese text, a full-width colon, then the item passed in.
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("数值超出范围：单价"));
        }
    }
}

TEST(StoredNumbers, AComputedValueMustBeAFiniteDouble)
{
    // 1e300 squared is 1e600, far past the largest double (about 1.8e308). Whether long double
    // holds it or overflows to infinity, fitsStoredFloat must reject it.
    const long double big = 1e300L;
    struct Case {
        const char *what;
        long double value;
        bool fits;
    } cases[] = {
        {"an ordinary product", 12.5L * 4, true},
        {"the largest double", std::numeric_limits<double>::max(), true},
        {"a product beyond a double", big * big, false},
        {"a negative product beyond a double", -big * big, false},
        {"infinity", std::numeric_limits<long double>::infinity(), false},
        {"not a number", std::numeric_limits<long double>::quiet_NaN(), false},
    };
    for (const Case &c : cases) {
        // storedFloat returns the value narrowed to double when it fits, and throws otherwise.
        EXPECT_EQ(fitsStoredFloat(c.value), c.fits) << c.what;
        if (c.fits)
            EXPECT_EQ(storedFloat(c.value, QStringLiteral("合计金额")), double(c.value)) << c.what;
        else
            EXPECT_THROW(storedFloat(c.value, QStringLiteral("合计金额")), NumberRangeError) << c.what;
    }
}

TEST(StoredNumbers, ARequiredNumberThatIsNoneIsRefusedInChinese)
{
    EXPECT_EQ(readStoredFloat(QStringLiteral("2.5"), QStringLiteral("金额")), 2.5);
    // Where strToStoredFloat answers no number, readStoredFloat throws NumberTextError instead,
    // because the value is required.
    EXPECT_THROW(readStoredFloat(QStringLiteral("12abc"), QStringLiteral("金额")), NumberTextError);
    EXPECT_THROW(readStoredFloat(QStringLiteral("1e400"), QStringLiteral("金额")), NumberRangeError);
    EXPECT_EQ(readStoredInteger(QStringLiteral(" 12 ")), 12);
    EXPECT_THROW(readStoredInteger(QStringLiteral("5x")), IntegerTextError);
    // readStoredInteger trims surrounding spaces. It reports both trailing letters and a value too
    // large for it as IntegerTextError, not as a range error.
    EXPECT_THROW(readStoredInteger(QStringLiteral("99999999999")), IntegerTextError);
}

class StoredValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.open(env.location());
        const QString table = "CREATE TABLE tProbe (iID INTEGER PRIMARY KEY, sName TEXT COLLATE NOCASE, "
                              "fAmount REAL)";
        db.executeScript(db.isServer() ? translateSchemaForServer(table) : table);
    }
    // Returns every row's sName in iID order, so the stored texts can be compared as a list.
    QStringList names()
    {
        Query q(db);
        q.setSql(QStringLiteral("SELECT sName FROM tProbe ORDER BY iID"));
        q.open();
        QStringList values;
        for (q.first(); !q.eof(); q.next())
            values << q.asString(QStringLiteral("sName"));
        return values;
    }
    int rowCount() { return db.scalar(QStringLiteral("SELECT count(*) FROM tProbe")).toInt(); }

    TestEnvironment env;
    Database db;
};

TEST_F(StoredValuesTest, ATextWithNulIsStoredWithoutItOnEveryWayOfBinding)
{
    // NULs sit both between and after the two characters.
    const QString typed = QStringLiteral("前") + Nul + QStringLiteral("后") + Nul;
    // Three binding paths follow: execute with values, the chained bind of a PreparedStatement,
    // and execute inside a Transaction.
    db.execute(QStringLiteral("INSERT INTO tProbe (iID, sName) VALUES (1, :Name)"), {{QStringLiteral("Name"), typed}});
    PreparedStatement insert(db, QStringLiteral("INSERT INTO tProbe (iID, sName) VALUES (:Id, :Name)"));
    insert.bind(QStringLiteral("Id"), 2).bind(QStringLiteral("Name"), typed).execute();
    {
        Transaction transaction(db);
        db.execute(QStringLiteral("INSERT INTO tProbe (iID, sName) VALUES (3, :Name)"),
                   {{QStringLiteral("Name"), typed}});
        // The transaction stays usable after the text.
        db.execute(QStringLiteral("INSERT INTO tProbe (iID, sName) VALUES (4, 'next')"));
        transaction.commit();
    }
    // Every stored copy has its NULs dropped, and row 4 shows that the transaction kept working
    // after the NUL text.
    EXPECT_EQ(names(), QStringList({"前后", "前后", "前后", "next"}));
    // The same NUL text bound in the WHERE matches the three stored rows, so the compared value is
    // stripped in the same way.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM tProbe WHERE sName = :Name"),
                        {{QStringLiteral("Name"), typed}})
                  .toInt(),
              3);
}

TEST_F(StoredValuesTest, ANumberBeyondADoubleIsNeverBound)
{
    const double infinite = std::numeric_limits<double>::infinity();
    // The three paths are execute with +infinity, bindAt with −infinity, and bindFloatAt with NaN.
    const std::function<void()> binds[] = {
        [&] {
            db.execute(QStringLiteral("INSERT INTO tProbe (iID, fAmount) VALUES (1, :Amount)"),
                       {{QStringLiteral("Amount"), infinite}});
        },
        [&] {
            PreparedStatement insert(db, QStringLiteral("INSERT INTO tProbe (iID, fAmount) VALUES (2, :Amount)"));
            insert.bindAt(insert.position(QStringLiteral("Amount")), -infinite).execute();
        },
        [&] {
            PreparedStatement insert(db, QStringLiteral("INSERT INTO tProbe (iID, fAmount) VALUES (3, :Amount)"));
            insert.bindFloatAt(insert.position(QStringLiteral("Amount")), std::nan("")).execute();
        },
    };
    for (const auto &bind : binds) {
        try {
            bind();
            ADD_FAILURE() << "an infinite amount was bound";
        } catch (const NumberRangeError &e) {
            // The item is the parameter's name, lower-cased here so that its letter case does not
            // matter.
            EXPECT_EQ(e.item().toLower(), QStringLiteral("amount"));
            EXPECT_TRUE(containsChinese(QString::fromUtf8(e.what())));
        }
    }
    // No INSERT stored a row, so the refusal came before execution.
    EXPECT_EQ(rowCount(), 0);
}

// Every failure the platform reports in its own words, and the engine's own
// failures, reach the user with a Chinese sentence.
TEST_F(StoredValuesTest, EveryConversionAndDatabaseErrorTextHoldsChinese)
{
    // Row 1 makes the later duplicate-key INSERT fail.
    db.execute(QStringLiteral("INSERT INTO tProbe (iID, sName) VALUES (1, 'a')"));
    // This Database is never opened, so its calls take the closed-database path.
    Database closed;
    const std::pair<const char *, std::function<void()>> failures[] = {
        {"a number that is none", [] { readStoredFloat(QStringLiteral("12abc"), QStringLiteral("金额")); }},
        {"a number beyond a double", [] { readStoredFloat(QStringLiteral("1e400"), QStringLiteral("金额")); }},
        {"a whole number that is none", [] { readStoredInteger(QStringLiteral("5x")); }},
        {"a date that is none", [] { textToDate(QStringLiteral("2005-02-30")); }},
        {"a closed database", [&] { closed.execute(QStringLiteral("SELECT 1")); }},
        {"a statement on a closed database", [&] { PreparedStatement s(closed, QStringLiteral("SELECT 1")); }},
        {"a transaction on a closed database", [&] { closed.beginTransaction(); }},
        {"a commit without a transaction", [&] { db.commit(); }},
        {"a parameter left unbound",
         [&] {
             Query q(db);
             q.setSql(QStringLiteral("SELECT * FROM tProbe WHERE iID = :Id"));
             q.open();
         }},
        {"a prepared parameter left unbound",
         [&] {
             PreparedStatement s(db, QStringLiteral("SELECT * FROM tProbe WHERE iID = :Id"));
             s.execute();
         }},
        {"a field not in the result",
         [&] {
             Query q(db);
             q.setSql(QStringLiteral("SELECT iID FROM tProbe"));
             q.open();
             q.value(QStringLiteral("sNothere"));
         }},
        {"a column not in the result",
         [&] {
             Query q(db);
             q.setSql(QStringLiteral("SELECT iID FROM tProbe"));
             q.open();
             q.value(5);
         }},
        {"no current row",
         [&] {
             Query q(db);
             q.setSql(QStringLiteral("SELECT iID FROM tProbe WHERE iID < 0"));
             q.open();
             // WHERE iID < 0 matches no row, so there is no current row to read.
             q.value(0);
         }},
        {"a number field given text",
         [&] {
             RecordSet set(db);
             set.setSql(QStringLiteral("SELECT * FROM tProbe"));
             set.setUpdateTable(QStringLiteral("tProbe"), {QStringLiteral("iID")});
             set.open();
             set.setValue(QStringLiteral("fAmount"), QStringLiteral("12abc"));
             // The text '12abc' is set on the REAL column fAmount, and the failure is expected by
             // the time post returns.
             set.post();
         }},
        {"the engine's syntax error", [&] { db.execute(QStringLiteral("SELEC nothing")); }},
        {"the engine's missing table", [&] { db.execute(QStringLiteral("SELECT * FROM tNothere")); }},
        {"the engine's duplicate key",
         [&] { db.execute(QStringLiteral("INSERT INTO tProbe (iID, sName) VALUES (1, 'b')")); }},
    };
    // A DbError must carry Chinese both in its engine text and in what(); any other exception is
    // checked through what() alone.
    for (const auto &[what, failure] : failures) {
        try {
            failure();
            ADD_FAILURE() << what << " went through";
        } catch (const DbError &e) {
            EXPECT_TRUE(containsChinese(e.engineText())) << what << ": " << e.engineText().toStdString();
            EXPECT_TRUE(containsChinese(QString::fromUtf8(e.what()))) << what;
        } catch (const std::exception &e) {
            EXPECT_TRUE(containsChinese(QString::fromUtf8(e.what()))) << what << ": " << e.what();
        }
    }
}

TEST_F(StoredValuesTest, TheEnginesOwnTextFollowsTheChineseSentence)
{
    try {
        db.execute(QStringLiteral("SELECT * FROM tNothere"));
        FAIL() << "the missing table was read";
    } catch (const DbError &e) {
        // The engine text starts with DbError::DatabaseFailed and then the engine's own message,
        // which names the table in whatever letter case the engine uses.
        EXPECT_TRUE(e.engineText().startsWith(DbError::DatabaseFailed)) << e.engineText().toStdString();
        EXPECT_TRUE(e.engineText().contains(QStringLiteral("tnothere"), Qt::CaseInsensitive))
            << e.engineText().toStdString();
    }
}

} // namespace
