#pragma once

// Reading a saved report PDF in tests: its page count and its text.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

namespace report_pdf_reading {

// Page objects of a PDF file ("/Type /Page", not "/Pages").
inline int pageCount(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(f.readAll());
    return int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![s\\w])"))));
}

// The text of a PDF through poppler's pdftotext; empty when it is not installed.
inline QString text(const QString &file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    // Qt's PDF writer maps some glyphs of the CJK font back to Kangxi radicals
    // (⼈ for 人); compatibility normalisation reads them as the ideographs.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

} // namespace report_pdf_reading
