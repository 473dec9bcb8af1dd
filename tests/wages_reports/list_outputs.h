#pragma once

// What a window's text print and workbook export of a list give the user:
// the printed text, the names the print goes by, its first page on paper,
// the file name the export proposes and the sheet it saves. Taken before
// and after a step, they show whether a title moved without its rows.
#include "core/text_print_preview.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "report/saved_workbook_reading.h"
#include "support/scripted_dialogs.h"
#include "support/test_environment.h"
#include "support/text_print_reading.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QStringList>
#include <functional>
#include <ostream>

namespace list_outputs {

struct ListOutputs {
    QStringList printed; // the preview's lines
    text_print_reading::PrintNames printNames;
    QStringList paper; // the lines of the printed first page, blanks simplified (none without pdftotext)
    QString proposedWorkbook;
    QList<QStringList> workbook; // the saved sheet's rows
    bool operator==(const ListOutputs &) const = default;

    // The print's title: its first line, as the preview and the paper show it.
    QString printTitle() const { return printed.value(0).trimmed(); }
    QString workbookTitle() const { return workbook.value(0).value(0); }
    // Whether the text print and the workbook both hold a row with this text.
    bool bothList(const QString &text) const
    {
        bool inSheet = false;
        for (const QStringList &row : workbook)
            inSheet = inSheet || row.contains(text);
        return inSheet && printed.filter(text).size() > 0;
    }
};

inline void PrintTo(const ListOutputs &o, std::ostream *out)
{
    *out << "\n  printed: " << o.printed.join(QStringLiteral("\n           ")).toStdString() << "\n  names: ";
    text_print_reading::PrintTo(o.printNames, out);
    *out << "\n  paper: " << o.paper.join(QStringLiteral(" / ")).toStdString()
         << "\n  proposed workbook: " << o.proposedWorkbook.toStdString() << "\n  workbook:";
    for (const QStringList &row : o.workbook)
        *out << "\n    " << row.join(u'|').toStdString();
}

// Runs the window's text print and its workbook export, the save dialog
// answered with a file of the test's folder; the preview is closed after.
inline ListOutputs capture(const std::function<void()> &print, const std::function<void()> &exportList,
                           testing_support::ScriptedDialogs &dialogs, const testing_support::TestEnvironment &env)
{
    static int taken = 0;
    ++taken;
    ListOutputs out;
    print();
    if (FmLVDatePrint) {
        out.printed = FmLVDatePrint->REM_Date->toPlainText().split(u'\n');
        const QString pdf = env.filePath(QStringLiteral("outputs%1.pdf").arg(taken));
        out.printNames = text_print_reading::printNames(*FmLVDatePrint, dialogs, pdf);
        out.paper = text_print_reading::pages(pdf).value(0);
        delete FmLVDatePrint;
    }
    const QString chosen = env.filePath(QStringLiteral("outputs%1").arg(taken));
    dialogs.answerFile(chosen);
    exportList();
    out.proposedWorkbook = dialogs.last().text;
    if (const QString file = platform::workbookFileName(chosen); QFile::exists(file))
        out.workbook = saved_workbook::rowTexts(file);
    return out;
}

} // namespace list_outputs
