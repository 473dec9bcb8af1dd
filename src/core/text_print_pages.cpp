#include "core/text_print_pages.h"

#include "core/text_pages_across.h"
#include "core/text_pages_down.h"
#include "core/text_sheet_parts.h"
#include "platform/report/text_fit.h"
#include "platform/text/gbk.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// Millimetres between the paper's edges and the text, at least.
constexpr double kSmallestMargin = 10;

// What a page says under its lines, as the other prints number their pages.
QString pageNumberText(qsizetype page, qsizetype pages)
{
    return QStringLiteral("第%1页/共%2页").arg(page).arg(pages);
}

int placesAcross(const QList<TextPrintRun> &runs)
{
    int places = 0;
    for (const TextPrintRun &run : runs)
        places += run.to - run.from;
    return places;
}

// Draws one line on a page across. A title line is left blank in the
// repeated columns; a ledger's "编号/姓名" line that fits the page stands
// whole at its left on every page across, naming the rows below it.
void drawLine(QPainter &painter, const QStringList &lines, const TextSheetParts &parts, qsizetype line,
              const QList<TextPrintRun> &runs, double place, double baseline)
{
    const QString &text = lines[line];
    if (parts.isBlockTitle(lines, line) && platform::gbkByteWidth(text) <= placesAcross(runs)) {
        painter.drawText(QPointF(0, baseline), text);
        return;
    }
    const bool title = line < parts.titleLines || parts.isBlockTitle(lines, line);
    double x = 0;
    for (const TextPrintRun &run : runs) {
        if (!(run.repeated && title)) {
            const TextPrintSlice slice = sliceTextRun(text, run);
            if (!slice.text.trimmed().isEmpty())
                painter.drawText(QPointF(x + slice.offset * place, baseline), slice.text);
        }
        x += (run.to - run.from) * place;
    }
}

} // namespace

bool printFixedWidthText(const QStringList &lines, const QFont &font, QPagedPaintDevice *device)
{
    // Unhinted, the widths grow with the size; unshaped, every digit keeps the
    // glyph of its character, so that the text copies out of a PDF.
    QFont printed = font;
    printed.setHintingPreference(QFont::PreferNoHinting);
    printed.setStyleStrategy(QFont::PreferNoShaping);
    // The width of a place, measured large for precision.
    QFont measured = printed;
    measured.setPointSizeF(100);
    const double placePerPoint = QFontMetricsF(measured, device).horizontalAdvance(u'0') / 100;
    const double natural = font.pointSizeF() > 0 ? font.pointSizeF() : 9;
    const double minimumScale = std::min(1.0, platform::kMinimumReadablePointSize / natural);

    // At least the margins of the list prints, clear of what a printer cannot reach.
    QMarginsF margins = device->pageLayout().margins(QPageLayout::Millimeter);
    margins = QMarginsF(std::max(margins.left(), kSmallestMargin), std::max(margins.top(), kSmallestMargin),
                        std::max(margins.right(), kSmallestMargin), std::max(margins.bottom(), kSmallestMargin));
    device->setPageMargins(margins, QPageLayout::Millimeter);

    QPainter painter;
    if (!painter.begin(device))
        return false;
    const double pageWidth = device->width();
    const double pageHeight = device->height();
    const TextSheetParts parts = textSheetParts(lines);
    const TextPagesAcross across = planTextPagesAcross(lines, parts, pageWidth / (placePerPoint * natural),
                                                       minimumScale);
    printed.setPointSizeF(natural * across.scale);
    painter.setFont(printed);
    const QFontMetricsF metrics(printed, device);
    const double place = placePerPoint * printed.pointSizeF();
    const double lineHeight = metrics.lineSpacing();
    // The page number stands on the last line, half a line below the text.
    const qsizetype perPage = std::max<qsizetype>(1, qsizetype(pageHeight / lineHeight - 1.5));
    const QList<QList<qsizetype>> down = textPagesDown(lines, parts, perPage);
    const qsizetype pages = across.pages.size() * down.size();

    qsizetype page = 0;
    for (const QList<TextPrintRun> &runs : across.pages) {
        for (const QList<qsizetype> &pageLines : down) {
            if (page > 0 && !device->newPage())
                return false;
            ++page;
            for (qsizetype row = 0; row < pageLines.size(); ++row)
                drawLine(painter, lines, parts, pageLines[row], runs, place,
                         double(row) * lineHeight + metrics.ascent());
            painter.drawText(QRectF(0, pageHeight - lineHeight, pageWidth, lineHeight), Qt::AlignCenter,
                             pageNumberText(page, pages));
        }
    }
    return painter.end();
}
