// Whole-month recompute against the baseline of writing the month's rows.
//
//   CALVENTO_BENCH_EMPLOYEES=10000 calvento_bench
//
// generates a fresh database with one salary month (employees in a
// department tree, one set of 50 items ending in "实发工资", most with
// formulas), then measures in the same run (1) writing every row the way a
// salary row is written, in one transaction, and (2) recomputing the whole
// month through the month service. It prints both times and their ratio, and
// stops with an error when a sample of recomputed rows differs from the
// formulas computed the long way, by text.

#include "oracle/formula_reference.h"
#include "payroll/month/salary_detail_writer.h"
#include "payroll/month/salary_month.h"
#include "payroll/month/salary_recount.h"
#include "payroll/formula/suit_items.h"
#include "platform/db/database.h"
#include "platform/db/database_builder.h"
#include "platform/db/prepared_statement.h"
#include "platform/db/query.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace payroll;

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
// the only divisors. The others use lower and higher items, constants and
// parentheses; the last one, net pay, sums up.
QString formulaOf(int k, std::mt19937_64 &rng)
{
    auto any = [&] { return token(1 + int(rng() % (ItemCount - 1))); };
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

double baselineSeconds = 0;

void BM_BaselineWrite(benchmark::State &state)
{
    GeneratedMonth &g = generated();
    platform::Database db;
    db.open(g.location);
    TSuitArray row = g.layout;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        platform::Transaction tx(db);
        SalaryDetailWriter writer(db, ItemCount);
        for (size_t i = 0; i < g.employees.size(); ++i) {
            for (int k = 1; k <= ItemCount; ++k)
                row[k].Value = g.values[i][size_t(k - 1)];
            writer.write(Month.BatchNo, g.employees[i], Month.SuitNo, Month.Date, row);
        }
        tx.commit();
        baselineSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(baselineSeconds);
    }
    state.counters["rows"] = double(g.employees.size());
}

// The sampled rows against the formulas computed by text from the values the
// baseline wrote.
void checkSample(platform::Database &db, const GeneratedMonth &g)
{
    const size_t step = std::max<size_t>(1, g.employees.size() / 200);
    for (size_t i = 0; i < g.employees.size(); i += step) {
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
    }
}

void BM_MonthRecount(benchmark::State &state)
{
    GeneratedMonth &g = generated();
    platform::Database db;
    db.open(g.location);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int rows = RecountSalaryMonth(db, Month, QString());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (rows != int(g.employees.size())) {
            std::fprintf(stderr, "recomputed %d rows of %zu\n", rows, g.employees.size());
            std::exit(1);
        }
        state.PauseTiming();
        checkSample(db, g);
        state.ResumeTiming();
        state.counters["ratio"] = baselineSeconds > 0 ? seconds / baselineSeconds : 0;
        std::printf("%s month of %zu rows: baseline write %.3f s, recompute %.3f s, ratio %.2f\n",
                    db.isServer() ? "PostgreSQL" : "SQLite", g.employees.size(),
                    baselineSeconds, seconds, baselineSeconds > 0 ? seconds / baselineSeconds : 0.0);
    }
}

// One iteration each, the baseline first: the recompute starts from the
// values the baseline wrote, which the sample check relies on.
BENCHMARK(BM_BaselineWrite)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthRecount)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
