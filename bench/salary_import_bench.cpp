// The salary item import on a generated month and workbook.
//
//   CALVENTO_BENCH_EMPLOYEES=10000 calvento_bench --benchmark_filter=SalaryImport
//
// makes a fresh database with one salary month of 50 items (default 10,000
// employees, each with a row) and a workbook keyed by "员工编号" with 48 of
// the month's items in another order, a row per employee and a few keys
// nobody has. It times, CALVENTO_BENCH_REPEAT times each (default 3; the
// median is printed):
//   - the floor: reading the workbook and every cell of its first sheet as text;
//   - the import through the import service, from opening the workbook to
//     the commit of its one transaction.
// A sample of the written values is compared with the workbook; the run
// stops with an error on a difference. The ratio to the floor is printed.

#include "payroll/month/salary_month.h"
#include "platform/db/database.h"
#include "platform/db/database_builder.h"
#include "platform/db/prepared_statement.h"
#include "platform/db/query.h"
#include "platform/spreadsheet/sheet_content.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "platform/spreadsheet/workbook_writer.h"
#include "wages_reports/salary_import/salary_item_import.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

// The month has 50 items and the workbook carries 48 of them, so items 49 and 50 never appear on
// the sheet; the month's item 50 is named "实发工资" instead of following the 项目k pattern.
constexpr int MonthItems = 50;
constexpr int WorkbookItems = 48;
constexpr int UnknownKeys = 5;
const payroll::SalaryMonth ImportMonth{1, 1, QStringLiteral("2026-02")};

int importEmployees()
{
    // The variable falls back to 10,000 employees when it is unset, not a number, zero or
    // negative, since the function reads 0 in those cases.
    const int n = qEnvironmentVariableIntValue("CALVENTO_BENCH_EMPLOYEES");
    return n > 0 ? n : 10000;
}

int repeats()
{
    const int n = qEnvironmentVariableIntValue("CALVENTO_BENCH_REPEAT");
    return n > 0 ? n : 3;
}

[[noreturn]] void stop(const QString &what)
{
    std::fprintf(stderr, "salary import: %s\n", what.toUtf8().constData());
    std::exit(1);
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper of the two middle values: of four sorted times it
    // returns the third.
    return values[values.size() / 2];
}

// The number is zero-padded to six digits, so employee 42 is "E000042"; this is the key written to
// the workbook and to sthrEmployee.sEmplyNo.
QString number(int employee) { return QStringLiteral("E%1").arg(employee, 6, 10, QLatin1Char('0')); }
QString itemName(int k) { return QStringLiteral("项目%1").arg(k); }
// The workbook's column c (from 2) holds the month's item k: backwards, so
// that positions on the sheet and in the month differ.
int itemOfColumn(int column) { return WorkbookItems + 2 - column; }
// Each value has at most two decimals: employee 1, item 1 gives round(7.31 + 13.7) = round(21.01)
// = 21, so 0.21.
double valueOf(int employee, int k) { return std::round((employee * 7.31 + k * 13.7)) / 100; }

// The whole month is written in one transaction: one suit, 50 title rows with item numbers 101 to
// 150, and for each employee a person row and an empty detail row.
void buildMonth(platform::Database &db, int employees)
{
    platform::Transaction tx(db);
    db.execute(QStringLiteral("INSERT INTO stsysuit (iSuitNo, sSuitName, iflag) VALUES (1, '全体员工', 1)"));
    for (int k = 1; k <= MonthItems; ++k)
        db.execute(QStringLiteral("INSERT INTO stsyTitle (iBatchNo, iSuitNo, sSalaryDate, sItemsName, sFormula, "
                                  "iSalaryItemNo) VALUES (:b, :s, :d, :n, '', :i)"),
                   {{"b", ImportMonth.BatchNo}, {"s", ImportMonth.SuitNo}, {"d", ImportMonth.Date},
                    {"n", k == MonthItems ? QStringLiteral("实发工资") : itemName(k)}, {"i", 100 + k}});
    platform::PreparedStatement employee(
        db, QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sDeptNo, sEmplyNo, sName, sDept, iflag) "
                           "VALUES (:i, '0001', :no, :n, '总部', 2)"));
    platform::PreparedStatement row(db, QStringLiteral("INSERT INTO stsySalaryDetail (iEmplyID, sDate, iBatchNo, "
                                                       "iSuitNo, fTotal) VALUES (:i, :d, :b, :s, 0)"));
    // Date, batch and suit stay bound for every detail row; only :i is rebound inside the loop.
    row.bind(QStringLiteral("d"), ImportMonth.Date)
        .bind(QStringLiteral("b"), ImportMonth.BatchNo)
        .bind(QStringLiteral("s"), ImportMonth.SuitNo);
    for (int e = 1; e <= employees; ++e) {
        employee.bind(QStringLiteral("i"), e)
            .bind(QStringLiteral("no"), number(e))
            .bind(QStringLiteral("n"), QStringLiteral("员工%1").arg(e))
            .execute();
        row.bind(QStringLiteral("i"), e).execute();
    }
    tx.commit();
}

// A row of a key nobody has comes before these employees' rows.
bool isBeforeUnknownKey(int employee, int employees)
{
    // With 10,000 employees the unknown keys come before employees 1666, 3334, 5002, 6669 and
    // 8337; adding k - 1 pushes later keys past earlier ones when k * employees / 6 is small.
    for (int k = 1; k <= UnknownKeys; ++k)
        if (employee == std::max(1, k * employees / (UnknownKeys + 1)) + k - 1)
            return true;
    return false;
}

// Row 1 holds the key heading and the item names; each later row holds a key in column 1 and 48
// numbers, except unknown-key rows, which hold only a key.
void writeWorkbook(const QString &file, int employees)
{
    platform::WorkbookWriter writer;
    platform::Worksheet &sheet = writer.addSheet(QStringLiteral("工资"));
    sheet.setText(1, 1, QStringLiteral("员工编号"));
    for (int c = 2; c <= WorkbookItems + 1; ++c)
        sheet.setText(1, c, itemName(itemOfColumn(c)));
    int r = 2;
    for (int e = 1; e <= employees; ++e, ++r) {
        if (isBeforeUnknownKey(e, employees))
            sheet.setText(r++, 1, QStringLiteral("X%1").arg(e)); // nobody has it
        sheet.setText(r, 1, number(e));
        for (int c = 2; c <= WorkbookItems + 1; ++c)
            sheet.setNumber(r, c, valueOf(e, itemOfColumn(c)));
    }
    writer.save(file);
}

// The time covers opening the workbook and converting every cell up to the last row and column,
// unknown-key rows included; DoNotOptimize keeps the summed length, so the loop cannot be dropped.
double readFloor(const QString &file)
{
    const auto start = Clock::now();
    std::unique_ptr<platform::WorkbookReader> book = platform::openWorkbook(file);
    const platform::SheetContent &sheet = book->firstSheet();
    qsizetype characters = 0;
    for (int r = 1; r <= sheet.lastRow(); ++r)
        for (int c = 1; c <= sheet.lastColumn(); ++c)
            characters += sheet.text(r, c).size();
    benchmark::DoNotOptimize(characters);
    return msSince(start);
}

double runImport(platform::Database &db, const QString &file, int employees)
{
    const auto start = Clock::now();
    std::unique_ptr<platform::WorkbookReader> book = platform::openWorkbook(file);
    const platform::SheetContent &sheet = book->firstSheet();
    // The headings must pass and name exactly the 48 items; any other outcome stops the run with
    // the refusal text.
    const auto headings = wages_reports::readItemHeadings(sheet, wages_reports::ImportKey::ByNumber);
    if (!headings.passed || headings.itemCount() != WorkbookItems)
        stop(QStringLiteral("headings refused: ") + headings.refusal);
    const wages_reports::ItemRows read =
        wages_reports::readItemRows(db, sheet, headings, wages_reports::ImportKey::ByNumber);
    // Every employee must be matched, and exactly UnknownKeys lines are expected, one per key that
    // nobody has.
    if (read.rows.size() != employees || read.lines.size() != UnknownKeys)
        stop(QStringLiteral("%1 rows matched, %2 lines").arg(read.rows.size()).arg(read.lines.size()));
    QStringList lines;
    const platform::Done done =
        wages_reports::importSalaryItems(db, ImportMonth, headings.captions.mid(1), read.rows, lines);
    if (!done)
        stop(done.notice().text + u' ' + lines.join(u' '));
    return msSince(start);
}

void checkWritten(platform::Database &db, int employees)
{
    platform::Query q(db);
    // The step is employees / 97, so with 10,000 employees it is 103 and about 98 employees are
    // checked, starting with employee 1.
    for (int e = 1; e <= employees; e += std::max(1, employees / 97)) {
        q.setSql(QStringLiteral("SELECT * FROM stsySalaryDetail WHERE iEmplyID=:e AND sDate=:d"));
        q.bind(QStringLiteral("e"), e).bind(QStringLiteral("d"), ImportMonth.Date);
        q.open();
        for (int k = 1; k <= WorkbookItems; ++k) {
            const double stored = q.asFloat(payroll::itemColumnName(k));
            if (std::fabs(stored - valueOf(e, k)) > 1e-9)
                stop(QStringLiteral("employee %1 item %2: %3, the workbook has %4")
                         .arg(e).arg(k).arg(stored).arg(valueOf(e, k)));
        }
        // Item 49 is not on the sheet, so its column must keep the value buildMonth left there;
        // any value in it stops the run.
        if (!q.isNull(payroll::itemColumnName(WorkbookItems + 1)))
            stop(QStringLiteral("an item the workbook lacks was written"));
        q.close();
    }
}

// The database, the month and the workbook are built once, outside the timing; each repeat then
// runs the floor, the import and the check in that order.
void BM_SalaryImport(benchmark::State &state)
{
    QTemporaryDir dir;
    const int employees = importEmployees();
    const QString file = QDir(dir.path()).filePath(QStringLiteral("items.xlsx"));
    const QString dbFile = QDir(dir.path()).filePath(QStringLiteral("HRMS.mdb"));
    platform::buildDatabase(QStringLiteral(CALVENTO_DB_SQL_DIR), dbFile);
    platform::Database db;
    db.open(platform::DatabaseLocation::sqliteFile(dbFile));
    buildMonth(db, employees);
    writeWorkbook(file, employees);

    std::vector<double> floor, import;
    for (auto _ : state) {
        for (int repeat = 0; repeat < repeats(); ++repeat) {
            // This clears the first and 48th item columns before each repeat, so the later check
            // of those two sees only what this repeat's import wrote.
            db.execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=NULL, fItem48=NULL"));
            floor.push_back(readFloor(file));
            import.push_back(runImport(db, file, employees));
            checkWritten(db, employees);
        }
        // The manual time is in seconds, so the median import in milliseconds is divided by 1000;
        // the check is not part of it.
        state.SetIterationTime(median(import) / 1000);
    }
    const double f = median(floor);
    std::printf("SQLite, %d employees, %d items of %d, median of %d:\n", employees, WorkbookItems, MonthItems,
                repeats());
    std::printf("  %9.1f ms  floor: read the workbook, every cell as text\n", f);
    std::printf("  %9.1f ms  %5.2fx  import: read, match, write in one transaction\n", median(import),
                median(import) / f);
    state.counters["floor_ms"] = f;
    state.counters["import_ratio"] = median(import) / f;
}

// One iteration with manual time: the reported figure is the median import, and the floor and the
// ratio appear as counters.
BENCHMARK(BM_SalaryImport)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
