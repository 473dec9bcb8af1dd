#pragma once

// Printing a text through the text preview to a PDF on A4, the print dialog
// answered by the scripted double, and reading the pages back as pdftotext
// -layout gives them, or the names the print goes by.
#include "core/text_print_preview.h"
#include "support/report_pdf_reading.h"
#include "support/scripted_dialogs.h"
#include "support/test_environment.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

namespace text_print_reading {

// Prints what the preview shows through its "打印" to the PDF file.
inline void printPreview(TFmLVDatePrint &preview, testing_support::ScriptedDialogs &dialogs, const QString &pdf,
                         QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &dialog) {
        auto *box = qobject_cast<QPrintDialog *>(&dialog);
        if (!box) {
            ADD_FAILURE() << "the print asked for another dialog";
            return;
        }
        box->printer()->setOutputFormat(QPrinter::PdfFormat);
        box->printer()->setOutputFileName(pdf);
        box->printer()->setPageSize(QPageSize(QPageSize::A4));
        box->printer()->setPageOrientation(orientation);
    });
    preview.TBtn_Print->trigger();
}

// Prints the text through the preview's "打印" to the PDF file.
inline void printThroughPreview(TFmLVDatePrint &preview, testing_support::ScriptedDialogs &dialogs,
                                const QString &text, const QString &pdf, QPageLayout::Orientation orientation)
{
    preview.REM_Date->setPlainText(text);
    printPreview(preview, dialogs, pdf, orientation);
}

// What a text print is called where the user meets it: the preview's
// caption, the file name its "保存" proposes and the title of the PDF its
// "打印" writes.
struct PrintNames {
    QString caption;
    QString proposedFile;
    QString pdfTitle;
    bool operator==(const PrintNames &) const = default;
};

inline void PrintTo(const PrintNames &names, std::ostream *out)
{
    *out << "{caption \"" << names.caption.toStdString() << "\", 保存 \"" << names.proposedFile.toStdString()
         << "\", PDF \"" << names.pdfTitle.toStdString() << "\"}";
}

// The names of a print named `name` whose 保存 proposes `file`.
inline PrintNames namedAs(const QString &name, const QString &file) { return {name, file, name}; }
inline PrintNames namedAs(const QString &name) { return namedAs(name, name + QStringLiteral(".txt")); }

// The names of the print the preview shows: 保存 is cancelled, 打印 goes to
// the PDF file. Its title reads empty when pdfinfo is not installed.
inline PrintNames printNames(TFmLVDatePrint &preview, testing_support::ScriptedDialogs &dialogs, const QString &pdf)
{
    PrintNames names;
    names.caption = preview.windowTitle();
    dialogs.answerFile(QString());
    preview.TBtn_Save->trigger();
    names.proposedFile = dialogs.last().text;
    printPreview(preview, dialogs, pdf);
    names.pdfTitle = report_pdf_reading::title(pdf);
    return names;
}

// The names of the print the open preview shows, its PDF written into the
// test's folder.
inline PrintNames previewNames(testing_support::ScriptedDialogs &dialogs, const testing_support::TestEnvironment &env)
{
    if (!FmLVDatePrint) {
        ADD_FAILURE() << "no text print preview is open";
        return {};
    }
    static int printed = 0;
    return printNames(*FmLVDatePrint, dialogs, env.filePath(QStringLiteral("named%1.pdf").arg(++printed)));
}

// The pages of the PDF, each as its lines with their blanks simplified and
// the empty ones left out; empty when pdftotext is not installed.
inline QList<QStringList> pages(const QString &pdf)
{
    QString text = report_pdf_reading::text(pdf);
    if (text.isEmpty())
        return {};
    if (text.endsWith(u'\f'))
        text.chop(1);
    QList<QStringList> out;
    for (const QString &page : text.split(u'\f')) {
        QStringList lines;
        for (const QString &line : page.split(u'\n'))
            if (!line.trimmed().isEmpty())
                lines << line.simplified();
        out << lines;
    }
    return out;
}

// A page's number as the text prints write it: "第N页/共M页".
inline QString pageNumber(qsizetype page, qsizetype pages)
{
    return QStringLiteral("第%1页/共%2页").arg(page).arg(pages);
}

inline bool isPageNumber(const QString &word)
{
    static const QRegularExpression number(QStringLiteral("^第\\d+页/共\\d+页$"));
    return number.match(word).hasMatch();
}

} // namespace text_print_reading
