#include "every_window_parts.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QTextStream>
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

QString fileOf(const QString &check)
{
    return QDir(QStringLiteral(CALVENTO_PARTS_FOLDER)).filePath(check + QStringLiteral(".txt"));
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

QString lineOf(const QString &window, const QString &id, const QStringList &fields)
{
    QStringList parts{window, id};
    for (const QString &field : fields)
        parts << escaped(field);
    return parts.join(u'\t');
}

QString idOf(QChar prefix, qsizetype place) { return prefix + QString::number(place).rightJustified(2, u'0'); }

// The file's lines: its comment first, then a line for each part.
QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString windowOfLine(const QString &line) { return line.section(u'\t', 0, 0); }

// Writes the window's lines into the check's file, in the order of the
// windows; the lines of a window no longer registered are left out. Tests
// run side by side: one writes at a time.
void write(const QString &check, const QString &window, const QStringList &lines)
{
    const QString path = fileOf(check);
    QLockFile lock(path + QStringLiteral(".lock"));
    ASSERT_TRUE(lock.lock());
    QStringList comment;
    QHash<QString, QStringList> byWindow;
    for (const QString &line : linesOf(path)) {
        if (line.startsWith(u'#'))
            comment << line;
        else
            byWindow[windowOfLine(line)] << line;
    }
    if (comment.isEmpty())
        comment << QStringLiteral("# The parts of each window the tests take one by one: window, part, fields (tests/app/every_window_parts.h).");
    byWindow[window] = lines;
    QStringList out = comment;
    for (const WindowToOpen &w : windows())
        out += byWindow.value(registered_windows::nameOf(w));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    file.write((out.join(u'\n') + u'\n').toUtf8());
}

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
    QHash<QString, QList<Part>> byWindow;
    for (const QString &line : linesOf(fileOf(check))) {
        if (line.startsWith(u'#') || line.isEmpty())
            continue;
        const QStringList parts = line.split(u'\t');
        Part part;
        part.id = parts.value(1);
        for (const QString &field : parts.mid(2))
            part.fields << unescaped(field);
        byWindow[parts.value(0)] << part;
    }
    std::vector<Part> out;
    for (const WindowToOpen &window : windows())
        for (Part part : byWindow.value(registered_windows::nameOf(window))) {
            part.window = window;
            out.push_back(part);
        }
    return out;
}

void expectListed(const QString &check, const WindowToOpen &window, QChar prefix, const QList<QStringList> &found)
{
    const QString name = registered_windows::nameOf(window);
    QStringList listed;
    for (const QString &line : linesOf(fileOf(check)))
        if (!line.startsWith(u'#') && windowOfLine(line) == name)
            listed << line;
    QStringList lines;
    for (qsizetype at = 0; at < found.size(); ++at)
        lines << lineOf(name, idOf(prefix, at + 1), found[at]);
    if (lines == listed)
        return;
    if (qEnvironmentVariableIsSet("CALVENTO_WRITE_PARTS")) {
        write(check, name, lines);
        std::cout << qPrintable(fileOf(check)) << ": " << lines.size() << " parts of " << qPrintable(name) << " written\n";
        return;
    }
    ADD_FAILURE() << qPrintable(fileOf(check)) << " lists other parts of " << qPrintable(name)
                  << " than the window offers now (bash scripts/write_every_window_parts.sh writes them); it should hold:\n"
                  << qPrintable(lines.join(u'\n'));
}

} // namespace every_window_parts
