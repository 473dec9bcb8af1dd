// The employee browser's page reads on a generated database.
//
//   CALVENTO_BENCH_BROWSER_EMPLOYEES=100000 calvento_bench --benchmark_filter=EmployeeBrowser
//
// generates a fresh database (default 2,000 employees) with a department tree
// of three levels whose first branch is the largest, statuses mostly on the
// job, Chinese names, employee numbers and a photo on every twentieth
// employee. A browser window built offscreen then lists, through
// FillEmployeeList (statements and list fill), CALVENTO_BENCH_REPEAT times
// each (default 3; the median is printed):
//   - the first, a middle and the last page of "全体员工" in class 5 and of
//     the largest subtree in class 2;
//   - a fuzzy quick search by part of a name and by part of a number.
// Every page is compared with the rows of the first-PageEnd read (ListSql)
// the page stands for, and the run stops with an error on a difference.
// CALVENTO_BENCH_BROWSER_SERVER names an empty PostgreSQL database (a libpq
// connection string) to run on instead of a file.

#include "core/datamodule/dm_hrms.h"
#include "employees/browser/employee_page.h"
#include "employees/browser/frm_human.h"
#include "platform/db/database.h"
#include "platform/db/database_builder.h"
#include "platform/db/prepared_statement.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "platform/ui/dialogs.h"

#include <QDate>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

using Clock = std::chrono::steady_clock;

namespace {

constexpr int PageSize = 50;

int browserEmployeeCount()
{
    const int n = qEnvironmentVariableIntValue("CALVENTO_BENCH_BROWSER_EMPLOYEES");
    return n > 0 ? n : 2000;
}

int browserRepeatCount()
{
    const int n = qEnvironmentVariableIntValue("CALVENTO_BENCH_REPEAT");
    return n > 0 ? n : 3;
}

[[noreturn]] void stop(const QString &what)
{
    std::fprintf(stderr, "employee browser: %s\n", what.toUtf8().constData());
    std::exit(1);
}

// Any dialog means the browser met a failure: the run stops with its text.
class StoppingDialogs final : public platform::DialogService {
protected:
    platform::DialogButton showMessage(const platform::MessageRequest &request) override
    {
        stop(request.caption + QStringLiteral(": ") + request.text + QStringLiteral(" ") + request.detail);
    }

public:
    std::optional<QString> input(const platform::InputRequest &) override { stop(QStringLiteral("input asked")); }
    QString chooseFile(const platform::FileRequest &) override { stop(QStringLiteral("file asked")); }
};

// Three levels: 01..06, 0101..0105 under each, 010101..010104 under those.
// An employee sits in a third-level department (one in ten in a second-level
// one); the first branch holds some 40 % of them.
QString departmentOf(std::mt19937 &rng)
{
    const int draw = int(rng() % 100);
    const int top = draw < 40 ? 1 : 2 + (draw - 40) % 5;
    const int second = 1 + int(rng() % 5);
    QString code = QStringLiteral("%1%2").arg(top, 2, 10, QLatin1Char('0')).arg(second, 2, 10, QLatin1Char('0'));
    if (rng() % 10 != 0)
        code += QStringLiteral("%1").arg(1 + int(rng() % 4), 2, 10, QLatin1Char('0'));
    return code;
}

// 2 on the job (85 %), 4 probation, 3 left, 0 not filled, 1 deleted.
int statusOf(std::mt19937 &rng)
{
    const int draw = int(rng() % 100);
    return draw < 85 ? 2 : draw < 90 ? 4 : draw < 95 ? 3 : draw < 97 ? 0 : 1;
}

const QString Surnames = QStringLiteral("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗");
const QString GivenChars = QStringLiteral("伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰霞平刚桂华建国志红玉春");

QString nameOf(std::mt19937 &rng)
{
    QString name(Surnames.at(qsizetype(rng() % Surnames.size())));
    name += GivenChars.at(qsizetype(rng() % GivenChars.size()));
    if (rng() % 3 != 0)
        name += GivenChars.at(qsizetype(rng() % GivenChars.size()));
    return name;
}

void generate(platform::Database &db, int employees)
{
    std::mt19937 rng(20261213);
    platform::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM sthrEmployee"));
    db.execute(QStringLiteral("DELETE FROM sthrDept"));
    platform::PreparedStatement dept(
        db, QStringLiteral("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept, iDeptEmCount, iConFirmEC) "
                           "VALUES (:i, :no, :n, 0, 0)"));
    int deptId = 0;
    auto addDept = [&](const QString &code, const QString &name) {
        dept.bind(QStringLiteral("i"), ++deptId).bind(QStringLiteral("no"), code).bind(QStringLiteral("n"), name).execute();
    };
    for (int top = 1; top <= 6; ++top) {
        const QString topCode = QStringLiteral("%1").arg(top, 2, 10, QLatin1Char('0'));
        addDept(topCode, QStringLiteral("分公司") + topCode);
        for (int second = 1; second <= 5; ++second) {
            const QString secondCode = topCode + QStringLiteral("%1").arg(second, 2, 10, QLatin1Char('0'));
            addDept(secondCode, QStringLiteral("部门") + secondCode);
            for (int third = 1; third <= 4; ++third) {
                const QString thirdCode = secondCode + QStringLiteral("%1").arg(third, 2, 10, QLatin1Char('0'));
                addDept(thirdCode, QStringLiteral("小组") + thirdCode);
            }
        }
    }
    platform::PreparedStatement employee(
        db, QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sDeptNo, sDept, sEmplyNo, sName, sSex, sBirthDay, "
                           "sIDCard, iflag, gPhoto, sPhotoType) VALUES (:i, :d, :dn, :no, :n, :s, :b, :id, :f, :p, :pt)"));
    const QByteArray photo(4096, 'x');
    for (int e = 1; e <= employees; ++e) {
        const QString code = departmentOf(rng);
        const bool withPhoto = e % 20 == 0;
        const QDate birth = QDate(1960, 1, 1).addDays(qint64(rng() % 15000));
        employee.bind(QStringLiteral("i"), e)
            .bind(QStringLiteral("d"), code)
            .bind(QStringLiteral("dn"), QStringLiteral("部门") + code)
            .bind(QStringLiteral("no"), QStringLiteral("E%1").arg(e, 6, 10, QLatin1Char('0')))
            .bind(QStringLiteral("n"), nameOf(rng))
            .bind(QStringLiteral("s"), rng() % 2 ? QStringLiteral("男") : QStringLiteral("女"))
            .bind(QStringLiteral("b"), birth.toString(QStringLiteral("yyyy-MM-dd")))
            .bind(QStringLiteral("id"), QStringLiteral("11010119%1").arg(e, 10, 10, QLatin1Char('0')))
            .bind(QStringLiteral("f"), statusOf(rng))
            .bind(QStringLiteral("p"), withPhoto ? QVariant(photo) : QVariant(QMetaType(QMetaType::QByteArray)))
            .bind(QStringLiteral("pt"), withPhoto ? QStringLiteral("jpg") : QString())
            .execute();
    }
    tx.commit();
}

// The program's world in a folder of its own: its database, settings file and data module.
struct BrowserWorld {
    QTemporaryDir dir;
    StoppingDialogs dialogs;
    std::unique_ptr<TDMhrms> dm;
    int employees = 0;

    BrowserWorld()
    {
        const QString server = qEnvironmentVariable("CALVENTO_BENCH_BROWSER_SERVER");
        platform::DatabaseLocation location;
        if (server.isEmpty()) {
            location = platform::DatabaseLocation::sqliteFile(QDir(dir.path()).filePath(QStringLiteral("HRMS.mdb")));
            platform::buildDatabase(QStringLiteral(CALVENTO_DB_SQL_DIR), location.file);
        } else {
            location = platform::DatabaseLocation::server(server);
            platform::buildServerDatabase(QStringLiteral(CALVENTO_DB_SQL_DIR), server);
            QSettings ini(QDir(dir.path()).filePath(QStringLiteral("program.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("Database/Driver"), QStringLiteral("postgresql"));
            ini.setValue(QStringLiteral("Database/Connection"), server);
        }
        employees = browserEmployeeCount();
        {
            platform::Database db;
            db.open(location);
            // A throw-away server commits without waiting for its log;
            // until the fill's commit is on disk the vacuum below may not
            // mark the rows visible to all, and the visibility map stays empty.
            if (db.isServer())
                db.execute(QStringLiteral("SET synchronous_commit = on"));
            generate(db, employees);
            // What the server's autovacuum does to a table in use: the
            // planner's statistics and the visibility map index-only scans need.
            if (db.isServer())
                db.execute(QStringLiteral("VACUUM (ANALYZE) sthrEmployee"));
        }
        platform::ProgramFolder::setPath(dir.path());
        platform::Registry::useFile(QDir(dir.path()).filePath(QStringLiteral("registry.ini")));
        platform::installDialogService(&dialogs);
        dm = std::make_unique<TDMhrms>();
        DMhrms = dm.get();
        CurrentUser = QStringLiteral("admin");
        CurrentGroup = QStringLiteral("系统管理员");
        if (!dm->OpenDatabase())
            stop(QStringLiteral("the generated database does not open"));
    }

    ~BrowserWorld()
    {
        dm.reset();
        DMhrms = nullptr;
        platform::installDialogService(nullptr);
        platform::ProgramFolder::useApplicationFolder();
        platform::Registry::useDefaultLocation();
    }
};

QList<int> shownIds(const QTreeWidget *list)
{
    QList<int> ids;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ids << list->topLevelItem(i)->data(0, Qt::UserRole).toInt();
    return ids;
}

// The rows the page stands for: the first PageEnd rows of ListSql (the whole
// statement for a search), keeping the last ones as the page plan says.
QList<int> topPathIds(TDMhrms &dm, const TFrmHuman &window, bool paged)
{
    const employee_page::Rows all = employee_page::readAll(dm, window.ListSql);
    qsizetype id = -1;
    for (qsizetype f = 0; id < 0 && f < all.fields.size(); ++f)
        if (all.fields.at(f).compare(QStringLiteral("iEmplyID"), Qt::CaseInsensitive) == 0)
            id = f;
    if (id < 0)
        stop(QStringLiteral("no iEmplyID in the list statement"));
    int from = 0, to = int(all.values.size());
    if (paged) {
        const employee_page::PagePlan plan = employee_page::planPage(to, window.PageSize, window.PageEnd);
        from = plan.firstRow();
        to = plan.returned;
    }
    QList<int> ids;
    for (int r = from; r < to; ++r)
        ids << all.values[size_t(r)].at(id).toInt();
    return ids;
}

struct Case {
    QString name;
    QString deptCode; // paged cases
    int status = 5;
    int page = 1;     // 1-based; 0 the last
    platform::SqlStatement search; // search cases (mode 1)
    bool paged() const { return search.text().isEmpty(); }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_EmployeeBrowser(benchmark::State &state)
{
    BrowserWorld world;
    TFrmHuman window;
    window.resize(1280, 800);
    window.FormShow();
    window.PageSize = PageSize;

    const auto count = [&](const QString &code, int status) {
        return employee_page::countOf(*world.dm, employee_page::listSql({status, code}, world.employees + 1));
    };
    const auto lastPage = [&](const QString &code, int status) {
        return std::max(1, (count(code, status) + PageSize - 1) / PageSize);
    };
    const QString largest = QStringLiteral("01");
    const int allPages = lastPage(QString(), 5), largestPages = lastPage(largest, 2);
    const QList<Case> cases{
        {QStringLiteral("全体员工 class 5, first"), {}, 5, 1, {}},
        {QStringLiteral("全体员工 class 5, middle"), {}, 5, (allPages + 1) / 2, {}},
        {QStringLiteral("全体员工 class 5, last"), {}, 5, allPages, {}},
        {QStringLiteral("largest subtree class 2, first"), largest, 2, 1, {}},
        {QStringLiteral("largest subtree class 2, middle"), largest, 2, (largestPages + 1) / 2, {}},
        {QStringLiteral("largest subtree class 2, last"), largest, 2, largestPages, {}},
        {QStringLiteral("quick search, part of a name"), {}, 0, 0, employee_page::quickSearchSql(QStringLiteral("伟芳"), platform::SearchMatch::Contains)},
        {QStringLiteral("quick search, part of a number"), {}, 0, 0, employee_page::quickSearchSql(QStringLiteral("9876"), platform::SearchMatch::Contains)},
    };

    std::vector<std::vector<double>> times(size_t(cases.size()));
    std::vector<int> shown(size_t(cases.size()));
    for (auto _ : state) {
        for (int repeat = 0; repeat < browserRepeatCount(); ++repeat) {
            for (qsizetype c = 0; c < cases.size(); ++c) {
                const Case &k = cases.at(c);
                window.lvEmply->clear();
                window.PageEnd = k.page * PageSize;
                const auto start = Clock::now();
                if (k.paged())
                    window.FillEmployeeList(k.deptCode, window.lvEmply, k.status);
                else
                    window.FillEmployeeList(k.search, window.lvEmply, 1);
                times[size_t(c)].push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                const QList<int> ids = shownIds(window.lvEmply);
                if (ids != topPathIds(*world.dm, window, k.paged()))
                    stop(k.name + QStringLiteral(": the page differs from the first-PageEnd read"));
                if (k.paged() && ids.size() > PageSize)
                    stop(k.name + QStringLiteral(": more rows than a page"));
                shown[size_t(c)] = int(ids.size());
            }
        }
        state.SetIterationTime(median(times.front()) / 1000);
    }
    std::printf("%s, %d employees, %d per page, median of %d:\n",
                DMhrms->ADOConnectionHrms.isServer() ? "PostgreSQL" : "SQLite", world.employees, PageSize,
                browserRepeatCount());
    for (qsizetype c = 0; c < cases.size(); ++c) {
        const Case &k = cases.at(c);
        std::printf("  %8.2f ms %4d rows  %s\n", median(times[size_t(c)]), shown[size_t(c)],
                    (k.name + (k.paged() ? QStringLiteral(", page %1").arg(k.page) : QString())).toUtf8().constData());
        state.counters[QStringLiteral("case%1_ms").arg(c + 1).toStdString()] = median(times[size_t(c)]);
    }
}

BENCHMARK(BM_EmployeeBrowser)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
