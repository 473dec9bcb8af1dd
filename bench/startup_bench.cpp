// The program's start and login, beside the floor of a minimal Qt Widgets
// program that shows one dialog.
//
//   calvento_bench --benchmark_filter=StartUp
//
// copies the built program and a fresh delivered database into a folder of
// their own (settings in a home folder there as well) and runs, in turn,
// CALVENTO_BENCH_REPEAT times (default 5; the median is printed):
//   - the floor (calvento_startup_floor): from starting the process to the
//     first paint of its dialog;
//   - the program up to the first paint of its login dialog (then the login
//     is cancelled);
//   - the program logging in as "admin": from pressing the login button to
//     the main window done with its login work.
// The program reports those moments itself when CALVENTO_STARTUP_PROBE is
// set (see app/startup_probe.h). One run of each comes first, uncounted, so
// that the system's file and font caches are warm for all. Without a display
// the processes draw offscreen.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

[[noreturn]] void stopStartUp(const QString &what)
{
    std::fprintf(stderr, "start-up: %s\n", what.toUtf8().constData());
    std::exit(1);
}

int startUpRepeatCount()
{
    const int n = qEnvironmentVariableIntValue("CALVENTO_BENCH_REPEAT");
    return n > 0 ? n : 5;
}

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs a program to its end and returns the moments it wrote, in ms after
// its start ("launched" is 0).
std::map<QString, double> runOnce(const QString &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 launched = nowNs();
    process.start(program, {});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        stopStartUp(program + QStringLiteral(" did not end within a minute: ")
                    + QString::fromLocal8Bit(process.readAllStandardError()));
    }
    std::map<QString, double> moments;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            moments[QString::fromLatin1(parts.at(0))] = double(parts.at(1).toLongLong() - launched) / 1e6;
    }
    return moments;
}

double moment(const std::map<QString, double> &moments, const char *name, const QString &program)
{
    const auto it = moments.find(QString::fromLatin1(name));
    if (it == moments.end())
        stopStartUp(program + QStringLiteral(" did not report ") + QString::fromLatin1(name));
    return it->second;
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_StartUp(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString program = QDir(dir.path()).filePath(QStringLiteral("calvento"));
    if (!QFile::copy(QStringLiteral(CALVENTO_PROGRAM), program)
        || !QFile::copy(QStringLiteral(CALVENTO_DELIVERED_DATABASE), QDir(dir.path()).filePath(QStringLiteral("HRMS.mdb"))))
        stopStartUp(QStringLiteral("cannot copy the program and its database into ") + dir.path());
    QFile::setPermissions(QDir(dir.path()).filePath(QStringLiteral("HRMS.mdb")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString home = QDir(dir.path()).filePath(QStringLiteral("home"));
    QDir().mkpath(home);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")) && !environment.contains(QStringLiteral("DISPLAY"))
        && !environment.contains(QStringLiteral("WAYLAND_DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcessEnvironment startOnly = environment, logIn = environment;
    startOnly.insert(QStringLiteral("CALVENTO_STARTUP_PROBE"), QStringLiteral("start"));
    logIn.insert(QStringLiteral("CALVENTO_STARTUP_PROBE"), QStringLiteral("login"));
    const QString floor = QStringLiteral(CALVENTO_STARTUP_FLOOR);

    std::vector<double> floorTimes, startTimes, loginTimes;
    for (auto _ : state) {
        for (int repeat = -1; repeat < startUpRepeatCount(); ++repeat) {
            const double floorShown = moment(runOnce(floor, environment), "login-shown", floor);
            const double programShown = moment(runOnce(program, startOnly), "login-shown", program);
            const auto login = runOnce(program, logIn);
            const double loggedIn = moment(login, "main-ready", program) - moment(login, "login-pressed", program);
            if (repeat < 0)
                continue; // warming the caches
            floorTimes.push_back(floorShown);
            startTimes.push_back(programShown);
            loginTimes.push_back(loggedIn);
        }
        state.SetIterationTime(medianOf(startTimes) / 1000);
    }
    const double floorMs = medianOf(floorTimes), startMs = medianOf(startTimes), loginMs = medianOf(loginTimes);
    std::printf("Start-up, median of %d: floor (a Qt dialog) %.1f ms; start to the login dialog %.1f ms = %.2f x floor;"
                " login to the main window %.1f ms\n",
                startUpRepeatCount(), floorMs, startMs, startMs / floorMs, loginMs);
    state.counters["floor_ms"] = floorMs;
    state.counters["start_ms"] = startMs;
    state.counters["start_ratio"] = startMs / floorMs;
    state.counters["login_ms"] = loginMs;
}

BENCHMARK(BM_StartUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
