#include "every_window_parts.h"

#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <iostream>

using registered_windows::WindowToOpen;

namespace every_window_parts {

namespace {

// The windows, listed once: everyWindow() registers them anew each time.
const std::vector<WindowToOpen> &windows()
{
    static const std::vector<WindowToOpen> every = registered_windows::everyWindow();
    return every;
}

// The run's parts of a check, beside the test programs of the build: a file
// run and a server run find other parts (some checks take the server only).
QString folderOf(const QString &check)
{
    const QString engine = testing_support::TestEnvironment::testServer().isEmpty() ? QStringLiteral("file")
                                                                                     : QStringLiteral("server");
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../every-window-parts/") + engine + u'/' + check);
}

QString fileOf(const QString &check, const QString &window)
{
    return QDir(folderOf(check)).filePath(window + QStringLiteral(".txt"));
}

// A field on a line of its own kind: tabs part the fields.
QString escaped(QString field)
{
    return field.replace(u'\\', QStringLiteral("\\\\")).replace(u'\t', QStringLiteral("\\t")).replace(u'\n', QStringLiteral("\\n"));
}

QString unescaped(const QString &field)
{
    QString out;
    for (qsizetype at = 0; at < field.size(); ++at) {
        if (field[at] != u'\\' || at + 1 == field.size()) {
            out += field[at];
            continue;
        }
        const QChar next = field[++at];
        out += next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next;
    }
    return out;
}

QString idOf(QChar prefix, qsizetype place) { return prefix + QString::number(place).rightJustified(2, u'0'); }

} // namespace

std::ostream &operator<<(std::ostream &out, const Part &part)
{
    return out << registered_windows::nameOf(part.window).toStdString() << ' ' << part.id.toStdString();
}

std::string testNameOf(const ::testing::TestParamInfo<Part> &info)
{
    return (registered_windows::nameOf(info.param.window) + u'_' + info.param.id).toStdString();
}

std::vector<Part> partsOf(const QString &check)
{
    std::vector<Part> out;
    if (!qEnvironmentVariableIsSet("CALVENTO_EVERY_WINDOW_PARTS"))
        return out;
    for (const WindowToOpen &window : windows()) {
        QFile file(fileOf(check, registered_windows::nameOf(window)));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u'\t');
            Part part{window, fields.value(0), {}};
            for (const QString &field : fields.mid(1))
                part.fields << unescaped(field);
            out.push_back(part);
        }
    }
    return out;
}

void record(const QString &check, const WindowToOpen &window, QChar prefix, const QList<QStringList> &found)
{
    ASSERT_TRUE(QDir().mkpath(folderOf(check)));
    QStringList lines;
    for (qsizetype at = 0; at < found.size(); ++at) {
        QStringList line{idOf(prefix, at + 1)};
        for (const QString &field : found[at])
            line << escaped(field);
        lines << line.join(u'\t');
    }
    // Written whole or not at all: a process taking parts never reads half a file.
    QSaveFile file(fileOf(check, registered_windows::nameOf(window)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    file.write(lines.join(u'\n').toUtf8() + (lines.isEmpty() ? "" : "\n"));
    ASSERT_TRUE(file.commit());
    std::cout << qPrintable(registered_windows::nameOf(window)) << ": " << found.size() << " parts for " << qPrintable(check)
              << '\n';
}

} // namespace every_window_parts
