#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace platform {
struct LaidOutReport;
}

namespace testing_support {

// What one command of a window produced when it was pressed: what names its
// subject (the texts of its boxes, the file names its dialogs proposed, the
// captions of the windows it opened, the titles of what it printed or
// exported) and the rows it took (the cells of the printed or exported
// rows, the pictures it saved or printed).
struct CommandOutput {
    QStringList naming;
    QStringList rows;
    bool operator==(const CommandOutput &) const = default;
};

// What a window would produce: each command it offers that prints, exports
// or saves into a file, by name, and the state of every command it shows
// ("可用" or "不可用").
struct WindowCapture {
    QMap<QString, CommandOutput> outputs;
    QMap<QString, QString> states;
    bool operator==(const WindowCapture &) const = default;
};

// What changed from one capture to the other, a line a command: its state,
// its naming, its rows, or the command itself coming or going.
QStringList changesBetween(const WindowCapture &before, const WindowCapture &after);

// Each output of the capture told on the error output, under `when`: its
// naming and its first rows (for a check run with CALVENTO_CAPTURE_LOG).
void tellCapture(const QString &when, const WindowCapture &captured);

// The commands whose naming changed while their rows (some) stayed: they
// would title rows with a subject those rows were not read for.
QStringList namingMovedWithoutRows(const WindowCapture &before, const WindowCapture &after);

// The commands whose rows changed: after a change that read nothing and
// left what the window shows as it was, they would print rows not shown.
QStringList rowsMoved(const WindowCapture &before, const WindowCapture &after);

// Reading what a print produced into `out`. A laid-out report: its title and
// the texts of its title and page header bands on the first page name it;
// each detail row and group header gives its texts (a card's too).
void readReport(const platform::LaidOutReport &report, CommandOutput &out);
// A text print: the lines above its first rule name it; the lines below its
// caption line (between the rules after it) are its rows.
void readTextPrint(const QString &text, CommandOutput &out);
// A file a command wrote: a workbook (a first row of one cell names it, each
// further row gives its cells), a picture (its pixels, as a
// digest), a text (as a text print), a printed document (its title names
// it, each line of its text is a row), anything else (its bytes, as a
// digest).
void readWrittenFile(const QString &path, CommandOutput &out);

} // namespace testing_support
