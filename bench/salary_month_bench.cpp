// Whole-month recompute against the floor of what the engine itself must do.
//
//   CALVENTO_BENCH_EMPLOYEES=10000 CALVENTO_BENCH_REPEAT=5 calvento_bench
//
// generates a fresh database with one salary month (employees in a
// department tree, one set of 50 items ending in "实发工资", most with
// formulas), then measures in the same run, each CALVENTO_BENCH_REPEAT times
// (default 3; the median is printed):
//   - the floor: the month's rows read with one prepared SELECT and every row
//     written back by an UPDATE in place, prepared once, in one transaction,
//     through the engine's C interface (SQLite's, or libpq on a server); it
//     writes the generated values, so every formula item is stale again;
//   - the full recompute through the month service (every row changes);
//   - the recompute right after it (nothing changes);
//   - the recompute after 1 % of the rows had an entered value changed.
// It prints the times with their ratios to the floor and the memory the full
// recompute takes per employee, and stops with an error when a sample of
// recomputed rows differs from the formulas computed the long way, by text,
// or when a recompute with nothing to change writes a row.

#include "oracle/formula_reference.h"
#include "payroll/month/salary_detail_writer.h"
#include "payroll/month/salary_month.h"
#include "payroll/month/salary_recount.h"
#include "payroll/formula/suit_items.h"
#include "platform/db/database.h"
#include "platform/db/database_builder.h"
#include "platform/db/prepared_statement.h"
#include "platform/db/query.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <algorithm>
#include <vector>

using namespace payroll;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int ItemCount = 50;
constexpr int FirstItemNo = 1001;
const SalaryMonth Month{1, 1, QStringLiteral("2026-01")};

int employeeCount()
{
    const char *text = std::getenv("CALVENTO_BENCH_EMPLOYEES");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 10000;
}

QString token(int k) { return QStringLiteral(":g") + QString::number(FirstItemNo + k - 1) + QStringLiteral("@ "); }

// Items 1..12 are entered values (own token); items 1..4 are never 0 and are
// the only divisors. The others use items before them (as a payroll's
// formulas do, so that a month just recomputed is computed through),
// constants and parentheses; the last one, net pay, sums up.
QString formulaOf(int k, std::mt19937_64 &rng)
{
    auto any = [&] { return token(1 + int(rng() % (k - 1))); };
    auto divisor = [&] { return token(1 + int(rng() % 4)); };
    if (k <= 12)
        return token(k).trimmed();
    if (k == ItemCount) {
        QString f;
        for (int j = 13; j < ItemCount; j += 4)
            f += (f.isEmpty() ? QString() : QStringLiteral("+")) + token(j);
        return f + QStringLiteral("-") + token(ItemCount - 1).trimmed();
    }
    switch (k % 4) {
    case 0: return (any() + QStringLiteral("+") + any() + QStringLiteral("*0.15")).trimmed();
    case 1: return (QStringLiteral("(") + any() + QStringLiteral("-") + any() + QStringLiteral(")*1.5+100")).trimmed();
    case 2: return (any() + QStringLiteral("/") + divisor() + QStringLiteral("*") + any()).trimmed();
    default:
        return (QStringLiteral("(") + any() + QStringLiteral("+") + any() + QStringLiteral("-") + any()
                + QStringLiteral(")/") + divisor() + QStringLiteral("-12.34"))
            .trimmed();
    }
}

struct GeneratedMonth {
    QTemporaryDir dir;
    platform::DatabaseLocation location;
    TSuitArray layout;                          // item numbers and formulas
    std::vector<int> employees;                 // ids
    std::vector<std::vector<double>> values;    // per employee, items 1..50
};

GeneratedMonth &generated()
{
    static GeneratedMonth *month = [] {
        auto *g = new GeneratedMonth;
        // CALVENTO_BENCH_SERVER names an empty PostgreSQL database (a libpq
        // connection string) to run on instead of a file.
        const QString server = qEnvironmentVariable("CALVENTO_BENCH_SERVER");
        if (server.isEmpty()) {
            g->location = platform::DatabaseLocation::sqliteFile(QDir(g->dir.path()).filePath(QStringLiteral("HRMS.mdb")));
            platform::buildDatabase(QStringLiteral(CALVENTO_DB_SQL_DIR), g->location.file);
        } else {
            g->location = platform::DatabaseLocation::server(server);
            platform::buildServerDatabase(QStringLiteral(CALVENTO_DB_SQL_DIR), server);
        }
        platform::Database db;
        db.open(g->location);
        platform::Transaction tx(db);
        std::mt19937_64 rng(20260101);

        db.execute(QStringLiteral("INSERT INTO stsysuit (iSuitNo, sSuitName, iflag) VALUES (1, '全体员工', 1)"));
        g->layout.setItemCount(ItemCount);
        for (int k = 1; k <= ItemCount; ++k) {
            const QString name = k == ItemCount ? QStringLiteral("实发工资") : QStringLiteral("项目%1").arg(k);
            const QString formula = formulaOf(k, rng);
            g->layout[k].ItemNo = QString::number(FirstItemNo + k - 1);
            g->layout[k].Formula = formula;
            db.execute(QStringLiteral("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, "
                                      "iSalaryItemNo) VALUES (:b, :s, :d, :n, :f, :i)"),
                       {{"b", Month.BatchNo}, {"s", Month.SuitNo}, {"d", Month.Date}, {"n", name}, {"f", formula},
                        {"i", FirstItemNo + k - 1}});
        }

        const int n = employeeCount();
        platform::PreparedStatement employee(
            db, QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sDeptNo, sEmplyNo, sName, iflag) "
                               "VALUES (:i, :d, :no, :n, 2)"));
        SalaryDetailWriter writer(db, ItemCount);
        std::uniform_real_distribution<double> amount(-500.0, 20000.0);
        TSuitArray row = g->layout;
        for (int e = 1; e <= n; ++e) {
            const QString dept = QStringLiteral("%1%2").arg(1 + e % 5, 2, 10, QLatin1Char('0')).arg(1 + e % 7, 2, 10,
                                                                                                      QLatin1Char('0'));
            employee.bind(QStringLiteral("i"), e)
                .bind(QStringLiteral("d"), dept)
                .bind(QStringLiteral("no"), QStringLiteral("E%1").arg(e, 6, 10, QLatin1Char('0')))
                .bind(QStringLiteral("n"), QStringLiteral("员工%1").arg(e))
                .execute();
            std::vector<double> values(ItemCount);
            for (int k = 1; k <= ItemCount; ++k) {
                const double v = std::round(amount(rng) * 100) / 100;
                values[size_t(k - 1)] = k <= 4 ? 1000 + std::fabs(v) : v;
                row[k].Value = values[size_t(k - 1)];
            }
            writer.write(Month.BatchNo, e, Month.SuitNo, Month.Date, row);
            g->employees.push_back(e);
            g->values.push_back(std::move(values));
        }
        tx.commit();
        return g;
    }();
    return *month;
}


int repeatCount()
{
    const char *text = std::getenv("CALVENTO_BENCH_REPEAT");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 3;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

[[noreturn]] void fail(const char *what, const char *detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail);
    std::exit(1);
}

// The floor's read: the month's rows of the whole department tree, in
// employee-number order, as the recompute reads them.
const char *const FloorSelect =
    "SELECT d.iEmplyID, d.fItem1, d.fItem2, d.fItem3, d.fItem4, d.fItem5, d.fItem6, d.fItem7, d.fItem8, d.fItem9, "
    "d.fItem10, d.fItem11, d.fItem12, d.fItem13, d.fItem14, d.fItem15, d.fItem16, d.fItem17, d.fItem18, d.fItem19, "
    "d.fItem20, d.fItem21, d.fItem22, d.fItem23, d.fItem24, d.fItem25, d.fItem26, d.fItem27, d.fItem28, d.fItem29, "
    "d.fItem30, d.fItem31, d.fItem32, d.fItem33, d.fItem34, d.fItem35, d.fItem36, d.fItem37, d.fItem38, d.fItem39, "
    "d.fItem40, d.fItem41, d.fItem42, d.fItem43, d.fItem44, d.fItem45, d.fItem46, d.fItem47, d.fItem48, d.fItem49, "
    "d.fItem50 FROM sthrEmployee e CROSS JOIN stsySalaryDetail d WHERE d.iEmplyID=e.iEmplyID AND d.iBatchNo=$1 "
    "AND d.iSuitNo=$2 AND d.sDate=$3 AND e.sDeptNo LIKE $4 ORDER BY e.sEmplyNo, e.iEmplyID";

// fTotal = $1, fItem<k> = $<k+1>, keys from $52.
std::string floorUpdate()
{
    std::string sql = "UPDATE stsySalaryDetail SET fTotal=$1";
    for (int k = 1; k <= ItemCount; ++k)
        sql += ", fItem" + std::to_string(k) + "=$" + std::to_string(k + 1);
    return sql + " WHERE iEmplyID=$52 AND sDate=$53 AND iBatchNo=$54 AND iSuitNo=$55";
}

// The generated values of the employee (ids are 1..n).
const std::vector<double> &generatedRow(const GeneratedMonth &g, long long id)
{
    if (id < 1 || size_t(id) > g.values.size())
        fail("floor", "unknown employee");
    return g.values[size_t(id - 1)];
}

void sqliteRun(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("floor", sqlite3_errmsg(db));
}

double floorOnFile(const GeneratedMonth &g)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(g.location.file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail("floor", sqlite3_errmsg(db));
    sqlite3_busy_timeout(db, 10000);
    sqliteRun(db, "PRAGMA synchronous=NORMAL");
    const std::string month = Month.Date.toStdString();
    const auto start = Clock::now();
    sqliteRun(db, "BEGIN IMMEDIATE");
    sqlite3_stmt *select = nullptr, *update = nullptr;
    if (sqlite3_prepare_v2(db, FloorSelect, -1, &select, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db, floorUpdate().c_str(), -1, &update, nullptr) != SQLITE_OK)
        fail("floor", sqlite3_errmsg(db));
    sqlite3_bind_int(select, 1, Month.BatchNo);
    sqlite3_bind_int(select, 2, Month.SuitNo);
    sqlite3_bind_text(select, 3, month.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(select, 4, "%", -1, SQLITE_STATIC);
    std::vector<long long> ids;
    std::vector<double> read;
    read.reserve(g.employees.size() * ItemCount);
    while (sqlite3_step(select) == SQLITE_ROW) {
        ids.push_back(sqlite3_column_int64(select, 0));
        for (int k = 1; k <= ItemCount; ++k)
            read.push_back(sqlite3_column_double(select, k));
    }
    sqlite3_bind_text(update, 53, month.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int(update, 54, Month.BatchNo);
    sqlite3_bind_int(update, 55, Month.SuitNo);
    for (const long long id : ids) {
        const std::vector<double> &values = generatedRow(g, id);
        sqlite3_bind_double(update, 1, values[ItemCount - 1]);
        for (int k = 1; k <= ItemCount; ++k)
            sqlite3_bind_double(update, k + 1, values[size_t(k - 1)]);
        sqlite3_bind_int64(update, 52, id);
        if (sqlite3_step(update) != SQLITE_DONE)
            fail("floor", sqlite3_errmsg(db));
        sqlite3_reset(update);
    }
    sqlite3_finalize(select);
    sqlite3_finalize(update);
    sqliteRun(db, "COMMIT");
    const double seconds = secondsSince(start);
    sqlite3_close(db);
    if (ids.size() != g.employees.size())
        fail("floor", "the month's rows were not all read");
    return seconds;
}

void pgCheck(PGconn *connection, PGresult *result, ExecStatusType expected)
{
    if (PQresultStatus(result) != expected)
        fail("floor", PQerrorMessage(connection));
    PQclear(result);
}

// The same on a server, with the values as text (the server's own default
// form, shortest exact digits) and one round trip per row.
double floorOnServer(const GeneratedMonth &g)
{
    PGconn *connection = PQconnectdb(g.location.connection.toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK)
        fail("floor", PQerrorMessage(connection));
    const std::string month = Month.Date.toStdString();
    const std::string batch = std::to_string(Month.BatchNo), suit = std::to_string(Month.SuitNo);
    const auto start = Clock::now();
    pgCheck(connection, PQexec(connection, "BEGIN"), PGRES_COMMAND_OK);
    pgCheck(connection, PQprepare(connection, "floor_read", FloorSelect, 0, nullptr), PGRES_COMMAND_OK);
    pgCheck(connection, PQprepare(connection, "floor_write", floorUpdate().c_str(), 0, nullptr), PGRES_COMMAND_OK);
    const char *readParams[] = {batch.c_str(), suit.c_str(), month.c_str(), "%"};
    PGresult *rows = PQexecPrepared(connection, "floor_read", 4, readParams, nullptr, nullptr, 0);
    if (PQresultStatus(rows) != PGRES_TUPLES_OK)
        fail("floor", PQerrorMessage(connection));
    std::vector<long long> ids;
    std::vector<double> read;
    for (int r = 0; r < PQntuples(rows); ++r) {
        ids.push_back(std::atoll(PQgetvalue(rows, r, 0)));
        for (int k = 1; k <= ItemCount; ++k)
            read.push_back(std::strtod(PQgetvalue(rows, r, k), nullptr));
    }
    PQclear(rows);
    std::vector<std::string> texts(ItemCount + 5);
    std::vector<const char *> params(ItemCount + 5);
    texts[ItemCount + 2] = month;
    texts[ItemCount + 3] = batch;
    texts[ItemCount + 4] = suit;
    char buffer[32];
    for (const long long id : ids) {
        const std::vector<double> &values = generatedRow(g, id);
        std::snprintf(buffer, sizeof buffer, "%.17g", values[ItemCount - 1]);
        texts[0] = buffer;
        for (int k = 1; k <= ItemCount; ++k) {
            std::snprintf(buffer, sizeof buffer, "%.17g", values[size_t(k - 1)]);
            texts[size_t(k)] = buffer;
        }
        texts[ItemCount + 1] = std::to_string(id);
        for (size_t i = 0; i < texts.size(); ++i)
            params[i] = texts[i].c_str();
        pgCheck(connection,
                PQexecPrepared(connection, "floor_write", int(params.size()), params.data(), nullptr, nullptr, 0),
                PGRES_COMMAND_OK);
    }
    pgCheck(connection, PQexec(connection, "COMMIT"), PGRES_COMMAND_OK);
    const double seconds = secondsSince(start);
    PQfinish(connection);
    if (ids.size() != g.employees.size())
        fail("floor", "the month's rows were not all read");
    return seconds;
}

// The sampled rows (and every row changed by hand) against the formulas
// computed by text from the generated values.
void checkRows(platform::Database &db, const GeneratedMonth &g, const std::vector<size_t> &extra = {})
{
    std::vector<size_t> rows = extra;
    const size_t step = std::max<size_t>(1, g.employees.size() / 200);
    for (size_t i = 0; i < g.employees.size(); i += step)
        rows.push_back(i);
    for (const size_t i : rows) {
        TSuitArray expected = g.layout;
        for (int k = 1; k <= ItemCount; ++k)
            expected[k].Value = g.values[i][size_t(k - 1)];
        for (int k = 1; k <= ItemCount; ++k)
            expected[k].Value = EvaluateFormulaAsText(expected[k].Formula, expected);
        platform::Query q(db);
        q.setSql(QStringLiteral("SELECT * FROM stsySalaryDetail WHERE iEmplyID=:e AND sDate=:d"));
        q.bind(QStringLiteral("e"), g.employees[i]).bind(QStringLiteral("d"), Month.Date);
        q.open();
        for (int k = 1; k <= ItemCount; ++k) {
            const double got = q.asFloat(QStringLiteral("fItem") + QString::number(k));
            if (got != double(expected[k].Value)) {
                std::fprintf(stderr, "recomputed row differs: employee %d item %d: %.17g, by text %.17g\n",
                             g.employees[i], k, got, double(expected[k].Value));
                std::exit(1);
            }
        }
        if (q.asFloat(QStringLiteral("fTotal")) != double(expected[ItemCount].Value))
            fail("recompute", "fTotal is not the last item");
    }
}

// Peak resident memory since the last reset, in KB (Linux).
long residentPeakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

long residentNowKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

void resetResidentPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_SalaryMonth(benchmark::State &state)
{
    GeneratedMonth &g = generated();
    platform::Database db;
    db.open(g.location);
    const bool server = db.isServer();
    const int rows = int(g.employees.size());
    std::vector<double> floorTimes, fullTimes, unchangedTimes, onePercentTimes;
    long memoryKb = 0;
    for (auto _ : state) {
        for (int repeat = 0; repeat < repeatCount(); ++repeat) {
            // The floor writes the generated values: every formula item is stale.
            floorTimes.push_back(server ? floorOnServer(g) : floorOnFile(g));

            resetResidentPeak();
            const long base = residentNowKb();
            auto start = Clock::now();
            if (RecountSalaryMonth(db, Month, QString()) != rows)
                fail("recompute", "not every row was recomputed");
            fullTimes.push_back(secondsSince(start));
            memoryKb = std::max(memoryKb, residentPeakKb() - base);
            checkRows(db, g);

            const qint64 statementsBefore = db.statementCount();
            start = Clock::now();
            RecountSalaryMonth(db, Month, QString());
            unchangedTimes.push_back(secondsSince(start));
            if (db.statementCount() - statementsBefore > 5)
                fail("recompute", "a recompute with nothing to change wrote rows");

            // A clerk's edits: an entered value of every hundredth row.
            std::vector<size_t> changed;
            for (size_t i = size_t(repeat); i < g.employees.size(); i += 100) {
                g.values[i][0] += 1.25;
                updateSalaryItemValue(db, Month, g.employees[i], 1, g.values[i][0]);
                changed.push_back(i);
            }
            start = Clock::now();
            RecountSalaryMonth(db, Month, QString());
            onePercentTimes.push_back(secondsSince(start));
            checkRows(db, g, changed);
        }
        state.SetIterationTime(median(fullTimes));
    }
    const double floor = median(floorTimes), full = median(fullTimes), unchanged = median(unchangedTimes),
                 onePercent = median(onePercentTimes);
    state.counters["full_ratio"] = full / floor;
    state.counters["unchanged_ratio"] = unchanged / floor;
    state.counters["one_percent_ratio"] = onePercent / floor;
    std::printf("%s month of %d rows, median of %zu: floor %.3f s; full recompute %.3f s = %.2f x floor; "
                "nothing to change %.3f s = %.2f x; 1 %% changed %.3f s = %.2f x; memory %.2f KB per employee\n",
                server ? "PostgreSQL" : "SQLite", rows, floorTimes.size(), floor, full, full / floor, unchanged,
                unchanged / floor, onePercent, onePercent / floor, rows > 0 ? double(memoryKb) / rows : 0.0);
}

BENCHMARK(BM_SalaryMonth)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
