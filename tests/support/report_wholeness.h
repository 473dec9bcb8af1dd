#pragma once

// Whether every string a laid-out report draws reaches the reader whole: it
// stands inside its box at its font, its box inside the paper, and the text
// poppler reads at the box's place in the written PDF holds it.
#include "platform/report/report_layout.h"
#include "platform/report/text_fit.h"
#include "support/report_pdf_reading.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace report_wholeness {

// The text without spaces or line breaks, in the compatibility form in which
// the PDF text is read.
inline QString squeezed(const QString &text)
{
    QString s = text.normalized(QString::NormalizationForm_KC);
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// The words read at the object's place, line by line from the top.
inline QString textReadAt(const platform::PlacedObject &o, int page,
                          const std::vector<report_pdf_reading::PdfWord> &words)
{
    // A word belongs to the box when its middle is on the box's line(s) and
    // it reaches into the box's width; the glyphs' line is taller than the box.
    constexpr double lineSlack = 6;
    std::vector<const report_pdf_reading::PdfWord *> found;
    for (const report_pdf_reading::PdfWord &w : words) {
        const double middle = w.box.center().y();
        if (w.page == page && middle >= o.rect.top() - lineSlack && middle <= o.rect.bottom() + lineSlack
            && w.box.right() > o.rect.left() + 0.5 && w.box.left() < o.rect.right() - 0.5)
            found.push_back(&w);
    }
    std::sort(found.begin(), found.end(), [](const auto *a, const auto *b) {
        if (std::abs(a->box.top() - b->box.top()) > 3)
            return a->box.top() < b->box.top();
        return a->box.left() < b->box.left();
    });
    QString text;
    for (const report_pdf_reading::PdfWord *w : found)
        text += w->text;
    return squeezed(text);
}

// A line for each drawn string that is not whole; empty when all are.
// `words` are the words of the report's PDF (report_pdf_reading::words).
inline QStringList brokenStrings(const platform::LaidOutReport &report,
                                 const std::vector<report_pdf_reading::PdfWord> &words)
{
    QStringList broken;
    for (int p = 0; p < report.pageCount(); ++p) {
        const platform::LaidOutPage &page = report.pages[size_t(p)];
        const QRectF paper(QPointF(0, 0), page.setup.paperSize());
        for (const platform::PlacedObject &o : page.objects) {
            if (o.kind != platform::ObjectKind::Text || o.text.trimmed().isEmpty())
                continue;
            const QString where = QStringLiteral("page %1, %2 \"%3\"").arg(p + 1).arg(o.name, o.text);
            if (!o.wordWrap && o.rect.width() > 0 && !platform::textFitsBox(o))
                broken << where + QStringLiteral(": wider than its box");
            if (!paper.contains(o.rect))
                broken << where + QStringLiteral(": outside the paper");
            const QString read = textReadAt(o, p, words);
            if (!read.contains(squeezed(o.text)))
                broken << where + QStringLiteral(": the PDF reads \"") + read + QLatin1Char('"');
        }
    }
    return broken;
}

// Every drawn string of the report, in drawing order.
inline QStringList drawnStrings(const platform::LaidOutReport &report)
{
    QStringList all;
    for (const platform::LaidOutPage &page : report.pages)
        all << page.texts();
    return all;
}

} // namespace report_wholeness
