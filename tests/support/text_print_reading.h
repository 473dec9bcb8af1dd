#pragma once

// Printing a text through the text preview "数据打印" to a PDF on A4, the
// print dialog answered by the scripted double, and reading the pages back
// as pdftotext -layout gives them.
#include "core/text_print_preview.h"
#include "support/report_pdf_reading.h"
#include "support/scripted_dialogs.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace text_print_reading {

// Prints the text through the preview's "打印" to the PDF file.
inline void printThroughPreview(TFmLVDatePrint &preview, testing_support::ScriptedDialogs &dialogs,
                                const QString &text, const QString &pdf, QPageLayout::Orientation orientation)
{
    preview.REM_Date->setPlainText(text);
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
