// The employee file import on a generated workbook.
//
//   CALVENTO_BENCH_IMPORT_EMPLOYEES=10000 calvento_bench --benchmark_filter=EmployeeImport
//
// writes a workbook of the 76-column template (default 10,000 employees):
// unique Chinese names and numbers, dates as text and as date cells, some
// empty cells, 18-digit identity numbers as text, integers, numbers, custom
// fields and department names, half of them in a generated tree. On a fresh
// database it times, CALVENTO_BENCH_REPEAT times each (default 3; the
// median is printed):
//   - the floor: reading the workbook and every cell of its 76 columns as text;
//   - a new import keyed by name with every column ticked;
//   - an append keyed by number over the same employees.
// Each import runs through the import service without a window; the
// employees are emptied before each new import. The employee count, the counter and a
// sample of rows are compared with the workbook; the run stops with an error
// on a difference. The ratios to the floor are printed.

#include "core/datamodule/dm_hrms.h"
#include "platform/db/database.h"
#include "platform/db/database_builder.h"
#include "platform/db/prepared_statement.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "platform/spreadsheet/sheet_content.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "platform/spreadsheet/workbook_writer.h"
#include "platform/ui/dialogs.h"
#include "statistics_import/employee_import/employee_import_profile.h"
#include "statistics_import/excel_import/excel_import_scheme.h"
#include "statistics_import/excel_import/import_values.h"

#include <QDate>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace statistics_import;

namespace {

int importEmployeeCount()
{
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so both
    // cases, and any negative value, fall back to 10,000.
    const int n = qEnvironmentVariableIntValue("CALVENTO_BENCH_IMPORT_EMPLOYEES");
    return n > 0 ? n : 10000;
}

int importRepeatCount()
{
    const int n = qEnvironmentVariableIntValue("CALVENTO_BENCH_REPEAT");
    return n > 0 ? n : 3;
}

// Prints the reason prefixed with the benchmark's name and ends the process with status 1; being
// noreturn lets the dialog overrides below end without a return value.
[[noreturn]] void stop(const QString &what)
{
    std::fprintf(stderr, "employee import: %s\n", what.toUtf8().constData());
    std::exit(1);
}

// Any message, input or file dialog raised during an import ends the run with its text, so a
// failure never waits for a user that is not there.
class StoppingDialogs final : public platform::DialogService {
protected:
    platform::DialogButton showMessage(const platform::MessageRequest &request) override
    {
        stop(request.caption + QStringLiteral(": ") + request.text);
    }

public:
    std::optional<QString> input(const platform::InputRequest &) override { stop(QStringLiteral("input asked")); }
    QString chooseFile(const platform::FileRequest &) override { stop(QStringLiteral("file asked")); }
};

const QString Surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
const QString GivenChars = QStringLiteral("伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂华建国志红玉春");

// A unique name for every index: a surname and two or three given characters.
QString nameOf(int index)
{
    // Index modulo the 20 surnames picks the first character; the quotient is then written as
    // base-31 digits, lowest first, one given character each. This makes every index give a
    // different name: 25 gives surname 5 plus given character 1, while 1000 gives surname 0 plus
    // given characters 19 and 1.
    QString name(Surnames.at(index % Surnames.size()));
    int rest = index / int(Surnames.size());
    do {
        name += GivenChars.at(rest % GivenChars.size());
        rest /= int(GivenChars.size());
    } while (rest > 0);
    return name;
}

// Widths make 42 become E000042 and an 18-character identity number; the pass digit in the bank
// number makes every bank number differ between the two workbooks.
QString numberOf(int index) { return QStringLiteral("E%1").arg(index, 6, 10, QLatin1Char('0')); }
QString idCardOf(int index) { return QStringLiteral("11010119%1").arg(index, 10, 10, QLatin1Char('0')); }
QString bankNoOf(int index, int pass) { return QStringLiteral("62220%1%2").arg(pass).arg(index, 12, 10, QLatin1Char('0')); }

// Departments 01..05 with 0101.. under each; the workbook names them or
// names departments that are not on file.
void addDepartments(platform::Database &db)
{
    platform::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM sthrDept"));
    platform::PreparedStatement dept(
        db, QStringLiteral("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept, iDeptEmCount, iConFirmEC) VALUES (:i, :no, :n, 0, 0)"));
    int id = 0;
    // Five top codes 0001 to 0005, each with four six-character children such as 000103, 25 rows
    // in one transaction.
    for (int top = 1; top <= 5; ++top) {
        const QString code = QStringLiteral("00%1").arg(top, 2, 10, QLatin1Char('0'));
        dept.bind(QStringLiteral("i"), ++id).bind(QStringLiteral("no"), code).bind(QStringLiteral("n"), QStringLiteral("分公司%1").arg(top)).execute();
        for (int sub = 1; sub <= 4; ++sub)
            dept.bind(QStringLiteral("i"), ++id)
                .bind(QStringLiteral("no"), code + QStringLiteral("%1").arg(sub, 2, 10, QLatin1Char('0')))
                .bind(QStringLiteral("n"), QStringLiteral("部门%1-%2").arg(top).arg(sub))
                .execute();
    }
    tx.commit();
}

QString deptNameOf(int index)
{
    // Even indexes name a child department that exists: 12 gives top 1+12%5 = 3 and child 1+12/5%4
    // = 3. Odd indexes name one of 13 units that are not in sthrDept.
    if (index % 2 == 0)
        return QStringLiteral("部门%1-%2").arg(1 + index % 5).arg(1 + index / 5 % 4);
    return QStringLiteral("外部单位%1").arg(index % 13);
}

// The template's workbook: `pass` changes the bank numbers for the append.
void writeWorkbook(const QString &file, int employees, int pass)
{
    const QList<ImportColumn> columns = employee_import::employeeTemplateColumns();
    platform::WorkbookWriter writer;
    platform::Worksheet &sheet = writer.addSheet();
    for (const ImportColumn &c : columns)
        sheet.setText(1, c.number, c.heading);
    for (int e = 1; e <= employees; ++e) {
        const int row = e + 1;
        for (const ImportColumn &c : columns) {
            // Roughly one cell in 17 is left empty, never in the first two columns; checkEmployees
            // mirrors this rule with column numbers 12, 43 and 45.
            if ((e + c.number) % 17 == 0 && c.number > 2)
                continue; // some empty cells
            if (c.field == QLatin1String("sName"))
                sheet.setText(row, c.number, nameOf(e));
            else if (c.field == QLatin1String("sEmplyNo"))
                sheet.setText(row, c.number, numberOf(e));
            else if (c.field == QLatin1String("sDept"))
                sheet.setText(row, c.number, deptNameOf(e));
            else if (c.field == QLatin1String("sIDCard"))
                sheet.setText(row, c.number, idCardOf(e));
            else if (c.field == QLatin1String("sBankNo"))
                sheet.setText(row, c.number, bankNoOf(e, pass));
            else if (c.kind == DateKind) {
                // Each date depends on both row and column, within 15,000 days of 1970; odd rows
                // store real date cells and even rows store text, so the import meets both forms.
                const QDate date = QDate(1970, 1, 1).addDays((e * 37 + c.number) % 15000);
                if (e % 2)
                    sheet.setDate(row, c.number, date);
                else
                    sheet.setText(row, c.number, date.toString(QStringLiteral("yyyy-MM-dd")));
            } else if (c.kind == IntegerKind)
                sheet.setNumber(row, c.number, (e + c.number) % 40);
            else if (c.kind == NumberKind)
                sheet.setNumber(row, c.number, (e % 1000) / 4.0);
            else
                sheet.setText(row, c.number, QStringLiteral("内容%1-%2").arg(c.number).arg(e % 97));
        }
    }
    writer.save(file);
}

struct ImportWorld {
    QTemporaryDir dir;
    StoppingDialogs dialogs;
    std::unique_ptr<TDMhrms> dm;
    platform::DatabaseLocation location;
    QString server;

    ImportWorld()
    {
        // An empty variable means a SQLite file in the temporary folder; otherwise program.ini in
        // that folder names the PostgreSQL driver and connection.
        server = qEnvironmentVariable("CALVENTO_BENCH_IMPORT_SERVER");
        if (server.isEmpty()) {
            location = platform::DatabaseLocation::sqliteFile(QDir(dir.path()).filePath(QStringLiteral("HRMS.mdb")));
        } else {
            location = platform::DatabaseLocation::server(server);
            QSettings ini(QDir(dir.path()).filePath(QStringLiteral("program.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Database/Driver"), QStringLiteral("postgresql"));
            ini.setValue(QStringLiteral("Database/Connection"), server);
        }
        // These globals point at the temporary folder and the stopping dialogs until the
        // destructor restores them.
        platform::ProgramFolder::setPath(dir.path());
        platform::Registry::useFile(QDir(dir.path()).filePath(QStringLiteral("registry.ini")));
        platform::installDialogService(&dialogs);
        CurrentUser = QStringLiteral("admin");
        CurrentGroup = QStringLiteral("系统管理员");
    }

    // A fresh database from db/ with the departments, and the data module on it.
    void build()
    {
        // The database has to be built before OpenDatabase, and DMhrms must point at the data
        // module before anything reads through the global.
        if (server.isEmpty())
            platform::buildDatabase(QStringLiteral(CALVENTO_DB_SQL_DIR), location.file);
        else
            platform::buildServerDatabase(QStringLiteral(CALVENTO_DB_SQL_DIR), server);
        dm = std::make_unique<TDMhrms>();
        DMhrms = dm.get();
        if (!dm->OpenDatabase())
            stop(QStringLiteral("the fresh database does not open"));
        addDepartments(dm->ADOConnectionHrms);
    }

    // No employees and the id counter at its start, for the next new import.
    void emptyEmployees()
    {
        platform::Database &db = dm->ADOConnectionHrms;
        platform::Transaction tx(db);
        db.execute(QStringLiteral("DELETE FROM sthrEmployee"));
        // Resetting serial type 1 to 0 together with the delete is what lets checkEmployees expect
        // the counter to equal the employee count after a new import.
        db.execute(QStringLiteral("UPDATE sthrmsSerial SET iValue=0 WHERE iTypeId=1"));
        tx.commit();
    }

    ~ImportWorld()
    {
        // The data module is released before the global pointer to it is cleared and the other
        // globals are restored.
        dm.reset();
        DMhrms = nullptr;
        platform::installDialogService(nullptr);
        platform::ProgramFolder::useApplicationFolder();
        platform::Registry::useDefaultLocation();
    }
};

double median(std::vector<double> values)
{
    // Takes a copy, so the caller's samples keep their order; with an even count the upper middle
    // wins, so 1, 2, 3, 5 gives 3.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double readFloor(const QString &file, int employees)
{
    const auto start = Clock::now();
    const auto workbook = platform::openWorkbook(file);
    const platform::SheetContent &sheet = workbook->firstSheet();
    qsizetype characters = 0;
    // Row 1 is the headings and rows 2 to employees+1 are the data. Summing the text lengths makes
    // every cell actually read and catches a workbook that reads empty.
    for (int r = 1; r <= employees + 1; ++r)
        for (int c = 1; c <= 76; ++c)
            characters += sheet.cell(r, c).text().size();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (characters == 0)
        stop(QStringLiteral("the workbook reads empty"));
    return ms;
}

double runImport(ImportWorld &world, const QString &file, ImportMode mode, ImportKey by, int employees)
{
    // Each new id the import needs comes from the data module's NextSerialNo for the type asked.
    ExcelImportScheme scheme(world.dm->ADOConnectionHrms, employee_import::employeeImportProfile(world.dm->ADOConnectionHrms),
                             [&world](int type) { return world.dm->NextSerialNo(type); });
    QList<ImportColumn> columns = scheme.FillColumnList();
    // Only ImportCheckedColumns is timed; building the scheme and its column list is not.
    const auto start = Clock::now();
    const ImportResult result = scheme.ImportCheckedColumns(file, columns, mode, by);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (result.failure)
        stop(QStringLiteral("the import failed: ") + result.failure->text);
    // Each workbook row has to be read and none refused, otherwise the timing would cover a
    // partial import.
    if (result.rowsRead != employees || !result.refused.isEmpty())
        stop(QStringLiteral("%1 rows read, %2 refused").arg(result.rowsRead).arg(result.refused.size()));
    return ms;
}

// The employees on file against the workbook of that pass.
void checkEmployees(platform::Database &db, int employees, int pass)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM sthrEmployee")).toInt() != employees)
        stop(QStringLiteral("the employee count differs from the workbook"));
    // After the append this also proves that matching by number drew no new ids.
    if (db.scalar(QStringLiteral("SELECT iValue FROM sthrmsSerial WHERE iTypeId=1")).toInt() != employees)
        stop(QStringLiteral("the counter differs from the employee count"));
    // Checks about 50 employees spread over the range: with 10,000 the step is 200, so 1, 201, 401
    // and so on.
    for (int e = 1; e <= employees; e += std::max(1, employees / 50)) {
        platform::Query q(db);
        q.setSql(QStringLiteral("SELECT iflag, sName, sIDCard, sBankNo, sDeptNo, sDept FROM sthrEmployee WHERE sEmplyNo=:no"));
        q.bind(QStringLiteral("no"), numberOf(e));
        q.open();
        if (q.recordCount() != 1)
            stop(QStringLiteral("employee %1 is not on file once").arg(numberOf(e)));
        // A tree department is expected only when the index is even and its department cell was
        // not skipped. Otherwise the row is expected under 未分部门 with code 0001.
        const bool inTree = e % 2 == 0 && (e + 12) % 17 != 0; // a named department of the tree
        const bool deptFine = inTree ? q.asString(QStringLiteral("sDept")) == deptNameOf(e)
                                           && q.asString(QStringLiteral("sDeptNo")).size() == 6
                                     : q.asString(QStringLiteral("sDept")) == QStringLiteral("未分部门")
                                           && q.asString(QStringLiteral("sDeptNo")) == QStringLiteral("0001");
        // Where the bank cell was empty the old value may stand; otherwise it must match this
        // pass, so after the append it proves the bank numbers were overwritten.
        const bool bankFine = (e + 45) % 17 == 0 || q.asString(QStringLiteral("sBankNo")) == bankNoOf(e, pass);
        const bool idFine = (e + 43) % 17 == 0 || q.asString(QStringLiteral("sIDCard")) == idCardOf(e);
        // Each imported employee is expected to have flag 2.
        if (q.asInt(QStringLiteral("iflag")) != 2 || q.asString(QStringLiteral("sName")) != nameOf(e) || !deptFine
            || !bankFine || !idFine)
            stop(QStringLiteral("employee %1 differs from the workbook").arg(numberOf(e)));
    }
}

void BM_EmployeeImport(benchmark::State &state)
{
    ImportWorld world;
    const int employees = importEmployeeCount();
    const QString first = QDir(world.dir.path()).filePath(QStringLiteral("employees.xlsx"));
    const QString second = QDir(world.dir.path()).filePath(QStringLiteral("bank_numbers.xlsx"));
    // Both workbooks are written before the database exists, so writing them is never timed.
    writeWorkbook(first, employees, 1);
    writeWorkbook(second, employees, 2);
    world.build();

    std::vector<double> floor, fresh, append;
    for (auto _ : state) {
        for (int repeat = 0; repeat < importRepeatCount(); ++repeat) {
            floor.push_back(readFloor(first, employees));
            // Emptying first makes each new import by name meet no existing employees; the append
            // then runs over exactly the employees that import created, matching them by number.
            world.emptyEmployees();
            fresh.push_back(runImport(world, first, ImportMode::NewRecords, ImportKey::ByName, employees));
            checkEmployees(world.dm->ADOConnectionHrms, employees, 1);
            append.push_back(runImport(world, second, ImportMode::Append, ImportKey::ByNumber, employees));
            checkEmployees(world.dm->ADOConnectionHrms, employees, 2);
        }
        // Manual time in seconds: the benchmark's own figure is the median new import, and the
        // other cases go to the counters.
        state.SetIterationTime(median(fresh) / 1000);
    }
    const double f = median(floor);
    std::printf("%s, %d employees, 76 columns, median of %d:\n", world.server.isEmpty() ? "SQLite" : "PostgreSQL",
                employees, importRepeatCount());
    std::printf("  %9.1f ms  floor: read the workbook, every cell as text\n", f);
    std::printf("  %9.1f ms  %5.2fx  new employees keyed by name, all columns\n", median(fresh), median(fresh) / f);
    std::printf("  %9.1f ms  %5.2fx  append keyed by number, all columns\n", median(append), median(append) / f);
    state.counters["floor_ms"] = f;
    state.counters["new_ratio"] = median(fresh) / f;
    state.counters["append_ratio"] = median(append) / f;
}

// One iteration only, since the repeats and medians happen inside the loop.
BENCHMARK(BM_EmployeeImport)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
