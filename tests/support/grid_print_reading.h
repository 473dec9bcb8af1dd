#pragma once

// Reading a printed grid back: the caption and the value of each cell, as
// poppler reads them from the written PDF, each of them required to stand
// whole inside its cell and inside the printable part of the paper.
#include "platform/report/report_layout.h"
#include "support/report_pdf_reading.h"
#include "support/report_wholeness.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <set>
#include <vector>

namespace grid_print_reading {

// A cell of the printed grid: its column (the number after "Caption"/"Cell"),
// the row of the data it prints (-1: the column header) and its text.
struct ReadCell {
    int page = 0;
    int column = -1;
    int row = -1;
    QString text;
    double pointSize = 0;
};

struct ReadGrid {
    std::vector<ReadCell> cells;
    QStringList faults; // one line for each cell not read whole in its place

    // The captions printed, by column.
    QMap<int, QString> captions() const
    {
        QMap<int, QString> found;
        for (const ReadCell &c : cells)
            if (c.row < 0)
                found.insert(c.column, c.text);
        return found;
    }
    // The value printed in the row and column, once however many pages show it.
    QString value(int row, int column) const
    {
        for (const ReadCell &c : cells)
            if (c.row == row && c.column == column)
                return c.text;
        return QStringLiteral("<not printed>");
    }
    // The point sizes of the values of the sheet.
    std::set<double> valueSizes() const
    {
        std::set<double> sizes;
        for (const ReadCell &c : cells)
            if (c.row >= 0)
                sizes.insert(c.pointSize);
        return sizes;
    }
};

inline bool inside(const QRectF &inner, const QRectF &outer, double slack)
{
    return inner.left() >= outer.left() - slack && inner.right() <= outer.right() + slack
           && inner.top() >= outer.top() - slack && inner.bottom() <= outer.bottom() + slack;
}

// Every caption and detail cell of the laid-out grid, read from the words of
// its PDF (report_pdf_reading::words).
inline ReadGrid read(const platform::LaidOutReport &report, const std::vector<report_pdf_reading::PdfWord> &words)
{
    static const QRegularExpression cellName(QStringLiteral("^(Caption|Cell)(\\d+)$"));
    // The glyph line poppler reports stands a little above and below the text.
    constexpr double edgeSlack = 1;
    ReadGrid grid;
    for (int p = 0; p < report.pageCount(); ++p) {
        const platform::LaidOutPage &page = report.pages[size_t(p)];
        const QRectF printable = page.setup.printableRect();
        for (const platform::PlacedObject &o : page.objects) {
            const QRegularExpressionMatch m = cellName.match(o.name);
            if (o.kind != platform::ObjectKind::Text || !m.hasMatch())
                continue;
            ReadCell cell{p, m.captured(2).toInt(), -1, o.text, o.font.pointSize};
            if (o.band == platform::BandKind::Detail) {
                for (const platform::PlacedBand &b : page.bands)
                    if (b.kind == platform::BandKind::Detail && o.rect.center().y() >= b.top
                        && o.rect.center().y() <= b.top + b.height)
                        cell.row = b.row;
            }
            grid.cells.push_back(cell);
            const QString where = QStringLiteral("page %1, %2 \"%3\"").arg(p + 1).arg(o.name, o.text);
            if (!inside(o.rect, printable, 0.01))
                grid.faults << where + QStringLiteral(": outside the printable part of the paper");
            QString read;
            std::vector<const report_pdf_reading::PdfWord *> mine;
            for (const report_pdf_reading::PdfWord &w : words) {
                if (w.page != p)
                    continue;
                const QRectF overlap = w.box.intersected(o.rect);
                if (o.rect.contains(w.box.center()))
                    mine.push_back(&w);
                else if (overlap.width() > 1 && overlap.height() > w.box.height() / 2)
                    grid.faults << where + QStringLiteral(": \"") + w.text + QStringLiteral("\" of a cell beside runs into it");
            }
            std::sort(mine.begin(), mine.end(), [](const auto *a, const auto *b) {
                if (std::abs(a->box.top() - b->box.top()) > 3)
                    return a->box.top() < b->box.top();
                return a->box.left() < b->box.left();
            });
            for (const report_pdf_reading::PdfWord *w : mine) {
                read += w->text;
                if (!inside(w->box, o.rect, edgeSlack))
                    grid.faults << where + QStringLiteral(": \"") + w->text + QStringLiteral("\" reaches out of its cell");
            }
            if (report_wholeness::squeezed(read) != report_wholeness::squeezed(o.text))
                grid.faults << where + QStringLiteral(": the PDF reads \"") + read + QLatin1Char('"');
        }
    }
    return grid;
}

} // namespace grid_print_reading
