#include "platform/ui/event_delivery.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdlib>

// The database driver is a plugin, which Qt loads only with an application
// object in place; the employee browser's case builds its window offscreen.
// The application object is the program's, so that events cost what they
// cost there.
int main(int argc, char **argv)
{
    // Everything the benchmarks generate (a month of 100,000 employees is
    // some 75 MB) goes into one folder of this run, removed at the end
    // unless CALVENTO_BENCH_KEEP is set; so does the runtime folder the GUI
    // application makes when the environment names none.
    QTemporaryDir workFolder;
    if (!workFolder.isValid()) {
        QTextStream(stderr) << "Cannot make a temporary folder: " << workFolder.errorString() << '\n';
        return 1;
    }
    const bool keep = qEnvironmentVariableIntValue("CALVENTO_BENCH_KEEP") != 0;
    workFolder.setAutoRemove(!keep);
    qputenv("TMPDIR", workFolder.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", workFolder.path().toLocal8Bit()); // private to this user already
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::CountingApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (keep)
        QTextStream(stdout) << "Generated data kept in " << workFolder.path() << '\n';
    return 0;
}
