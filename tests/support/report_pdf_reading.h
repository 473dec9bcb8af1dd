#pragma once

// Reading a saved report PDF in tests: its page count and its text.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QRectF>
#include <QString>
#include <vector>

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

// The document title of a PDF through poppler's pdfinfo; empty when it is
// not installed (or the PDF has no title).
inline QString title(const QString &file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file});
    p.waitForFinished(30000);
    static const QRegularExpression line(QStringLiteral("^Title:[ ]*(.*)$"), QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1);
}

// A word of a PDF page as poppler reads it: its text and where it stands, in
// report units (1/96 inch) from the page's top-left corner.
struct PdfWord {
    int page = 0; // from 0
    QRectF box;
    QString text;
};

// Every word of the PDF with its place, through pdftotext -bbox; empty when
// the tool is not installed.
inline std::vector<PdfWord> words(const QString &file)
{
    std::vector<PdfWord> found;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return found;
    QProcess p;
    p.start(tool, {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    constexpr double unitsPerPoint = 96.0 / 72.0;
    int page = -1;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * unitsPerPoint,
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * unitsPerPoint);
        found.push_back(PdfWord{page, box, text.normalized(QString::NormalizationForm_KC)});
    }
    return found;
}

// The heights of the words of the page whose middle stands in the box. The
// words of one font face stand as high as their size: texts printed in one
// size read back with one height.
inline std::vector<double> wordHeightsIn(const std::vector<PdfWord> &words, int page, const QRectF &box)
{
    std::vector<double> heights;
    for (const PdfWord &w : words)
        if (w.page == page && box.contains(w.box.center()))
            heights.push_back(w.box.height());
    return heights;
}

} // namespace report_pdf_reading
