// Several copies of the program on one database: two recomputes of the same
// month, and a copy that dies in the middle of one. Runs on whichever engine
// the test environment gives (a file, or a server copy).
#include "payroll/month/salary_recount.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "support/lock_waiters.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace payroll;
using testing_support::eventually;
using testing_support::LockWaiters;
using testing_support::TestEnvironment;

namespace {

const SalaryMonth kMonth{3, 1, QStringLiteral("2026-02")};
constexpr int kEmployees = 12;

// A month of kEmployees rows whose second item is twice the first, not yet computed.
void fillMonth(platform::Database &db)
{
    platform::Transaction t(db);
    for (int k = 1; k <= 2; ++k)
        db.execute(QStringLiteral("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, "
                                  "iSalaryItemNo) VALUES (:b, :s, :d, :n, :f, :i)"),
                   {{"b", kMonth.BatchNo}, {"s", kMonth.SuitNo}, {"d", kMonth.Date},
                    {"n", QStringLiteral("项目%1").arg(k)}, {"f", k == 2 ? QStringLiteral(":g1@ *2") : QString("")},
                    {"i", k}});
    for (int e = 1; e <= kEmployees; ++e) {
        db.execute(QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sEmplyNo, sDeptNo, sName, iflag) "
                                  "VALUES (:i, :no, '01', :n, 2)"),
                   {{"i", e}, {"no", QStringLiteral("N%1").arg(e, 3, 10, QLatin1Char('0'))},
                    {"n", QStringLiteral("员工%1").arg(e)}});
        db.execute(QStringLiteral("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, iSuitNo, fTotal, fItem1, "
                                  "fItem2) VALUES (:e, :d, :b, :s, 0, :v, 0)"),
                   {{"e", e}, {"d", kMonth.Date}, {"b", kMonth.BatchNo}, {"s", kMonth.SuitNo}, {"v", e * 100.0}});
    }
    t.commit();
}

QStringList monthRows(platform::Database &db)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iEmplyID, fItem1, fItem2, fTotal FROM stsySalaryDetail WHERE sDate=:d "
                            "ORDER BY iEmplyID"));
    q.bind(QStringLiteral("d"), kMonth.Date);
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(q.asInt(QStringLiteral("iEmplyID")))
                    .arg(q.asFloat(QStringLiteral("fItem1")))
                    .arg(q.asFloat(QStringLiteral("fItem2")))
                    .arg(q.asFloat(QStringLiteral("fTotal")));
    return rows;
}

QStringList computedRows()
{
    QStringList rows;
    for (int e = 1; e <= kEmployees; ++e)
        rows << QStringLiteral("%1|%2|%3|%3").arg(e).arg(e * 100.0).arg(e * 200.0);
    return rows;
}

TEST(RecountConcurrency, ASecondRecomputeOfTheMonthWaitsForTheFirstToFinish)
{
    TestEnvironment env;
    platform::Database db;
    db.open(env.location());
    fillMonth(db);

    // The first holds the month at its first row until the second is seen
    // waiting for it. Each notes, in one list in the order it happens, the
    // row that matters: the first's last, written inside its transaction
    // before the commit, and the second's first.
    std::mutex eventsLock;
    QStringList events;
    const auto note = [&](const QString &event) {
        const std::lock_guard<std::mutex> hold(eventsLock);
        events << event;
    };
    LockWaiters waiters(db);
    std::promise<void> firstIsWriting, firstMayGoOn;
    std::shared_future<void> firstMayGoOnNow = firstMayGoOn.get_future().share();
    std::atomic<bool> secondReturned{false};
    int firstCount = 0, secondCount = 0;
    std::thread first([&] {
        platform::Database own;
        own.open(env.location());
        firstCount = RecountSalaryMonth(own, kMonth, QStringLiteral("01"), [&](int done, int total) {
            if (done == 1) {
                firstIsWriting.set_value();
                firstMayGoOnNow.wait();
            }
            if (done == total)
                note(QStringLiteral("the first's last row"));
        });
    });
    firstIsWriting.get_future().wait();
    std::thread second([&] {
        platform::Database own;
        own.open(env.location());
        secondCount = RecountSalaryMonth(own, kMonth, QStringLiteral("01"), [&](int done, int) {
            if (done == 1)
                note(QStringLiteral("the second's first row"));
        });
        secondReturned = true;
    });
    const bool secondWaited = eventually([&] { return waiters.seen() || secondReturned; }) && waiters.seen();
    firstMayGoOn.set_value();
    first.join();
    second.join();

    EXPECT_TRUE(secondWaited) << "the second never waited for the first";
    EXPECT_EQ(firstCount, kEmployees);
    EXPECT_EQ(secondCount, kEmployees);
    EXPECT_EQ(events, (QStringList{QStringLiteral("the first's last row"), QStringLiteral("the second's first row")}))
        << "the second wrote while the first was still at work";
    EXPECT_EQ(monthRows(db), computedRows());
}

// The child half of the next test: recomputes the month named by the
// environment, and stops for good halfway, holding its uncommitted rows.
TEST(RecountConcurrency, DISABLED_ChildStopsHalfwayThroughTheMonth)
{
    const QString server = qEnvironmentVariable("CALVENTO_CHILD_SERVER");
    const QString marker = qEnvironmentVariable("CALVENTO_CHILD_MARKER");
    ASSERT_FALSE(marker.isEmpty());
    platform::Database db;
    db.open(server.isEmpty() ? platform::DatabaseLocation::sqliteFile(qEnvironmentVariable("CALVENTO_CHILD_FILE"))
                             : platform::DatabaseLocation::server(server));
    RecountSalaryMonth(db, kMonth, QStringLiteral("01"), [&](int done, int total) {
        if (done == total / 2) {
            QFile(marker).open(QIODevice::WriteOnly);
            // Held here until the test kills this copy; should the test be
            // gone (its end of the input closed), it leaves without a commit.
            while (std::fgetc(stdin) != EOF) {
            }
            std::_Exit(EXIT_FAILURE);
        }
    });
}

TEST(RecountConcurrency, ACopyKilledInTheMiddleLeavesTheMonthAsItWas)
{
    TestEnvironment env;
    platform::Database db;
    db.open(env.location());
    fillMonth(db);
    const QStringList before = monthRows(db);

    const QString marker = env.filePath(QStringLiteral("halfway"));
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert(QStringLiteral("CALVENTO_CHILD_MARKER"), marker);
    if (env.onServer())
        childEnvironment.insert(QStringLiteral("CALVENTO_CHILD_SERVER"), env.location().connection);
    else
        childEnvironment.insert(QStringLiteral("CALVENTO_CHILD_FILE"), env.databasePath());
    QProcess child;
    child.setProcessEnvironment(childEnvironment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RecountConcurrency.DISABLED_ChildStopsHalfwayThroughTheMonth"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted());
    eventually([&] { return QFile::exists(marker) || child.waitForFinished(0); });
    ASSERT_TRUE(QFile::exists(marker)) << child.readAllStandardOutput().toStdString();
    child.kill();
    ASSERT_TRUE(child.waitForFinished());

    EXPECT_EQ(monthRows(db), before);
    // Nothing of the dead copy is left holding the month.
    EXPECT_EQ(RecountSalaryMonth(db, kMonth, QStringLiteral("01")), kEmployees);
    EXPECT_EQ(monthRows(db), computedRows());
}

} // namespace
