#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

// The libraries the program loads at start, as the system's loader lists
// them: none that only later work needs (charts, workbooks, the server's
// client library), since each adds to the wait before the login dialog.
namespace {

// The test programs are built beside the program.
QString programPath() { return QCoreApplication::applicationDirPath() + QStringLiteral("/calvento"); }

// The file names of the libraries loaded with the program, its own and
// theirs alike ("libQt6Core.so.6", ...).
QStringList librariesLoadedWith(const QString &program)
{
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    if (!ldd.waitForFinished(30000) || ldd.exitCode() != 0)
        return {};
    QStringList names;
    for (const QString &line : QString::fromLocal8Bit(ldd.readAllStandardOutput()).split(u'\n')) {
        const QString name = line.trimmed().section(u' ', 0, 0);
        if (!name.isEmpty())
            names << name.section(u'/', -1);
    }
    return names;
}

TEST(ProgramLibraries, TheProgramStartsWithoutTheLibrariesOnlyLaterWorkNeeds)
{
    const QStringList loaded = librariesLoadedWith(programPath());
    ASSERT_TRUE(loaded.contains(QStringLiteral("libQt6Widgets.so.6"))) << loaded.join(u' ').toStdString();
    for (const char *later : {"libQt6Charts.so", "libQt6OpenGL.so", "libQt6OpenGLWidgets.so", "libxlsxwriter.so",
                              "libzip.so", "libfreexl.so", "libcrypto.so", "libpq.so"}) {
        for (const QString &name : loaded)
            EXPECT_FALSE(name.startsWith(QLatin1String(later))) << name.toStdString() << " is loaded at start";
    }
}

} // namespace
