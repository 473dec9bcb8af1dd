#include "platform/report/grid_report.h"

#include "platform/report/report_preview.h"

#include <algorithm>

namespace platform {

namespace {

GridSpreadsheetExporter &exporterSlot()
{
    static GridSpreadsheetExporter exporter;
    return exporter;
}

// A band of three literal texts across the printable width.
void addTextParts(ReportBand &band, const TextParts &parts, double width, const ReportFont &font, bool wrap)
{
    double height = 0;
    const std::pair<const QString *, Qt::Alignment> placed[] = {
        {&parts.left, Qt::AlignLeft}, {&parts.center, Qt::AlignHCenter}, {&parts.right, Qt::AlignRight}};
    for (const auto &[text, align] : placed)
        if (!text->isEmpty())
            height = std::max(height, measureTextHeight(*text, font, width - 4, wrap) + 4);
    band.height = height;
    const char *names[] = {"Left", "Center", "Right"};
    int i = 0;
    for (const auto &[text, align] : placed) {
        const QString name = QString::fromLatin1(names[i++]);
        if (text->isEmpty())
            continue;
        ReportObject o = ReportObject::textObject(name, QRectF(0, 0, width, height), *text, font, align | Qt::AlignVCenter);
        o.literal = true;
        o.wordWrap = wrap;
        band.add(o);
    }
}

} // namespace

Report buildGridReport(const std::vector<GridReportSpec> &grids, ReportData *data)
{
    Report report;
    report.title = grids.empty() ? QString() : grids.front().reportTitle;
    for (size_t g = 0; g < grids.size(); ++g) {
        const GridReportSpec &spec = grids[g];
        const QString source = QStringLiteral("grid%1").arg(g + 1);
        if (data)
            data->bind(source, spec.data);
        ReportPage &page = report.addPage(spec.setup);
        page.caption = spec.reportTitle;
        const double width = spec.setup.printableRect().width();

        // Column widths as the grid shows them, scaled to the page when stretched.
        std::vector<double> widths;
        const bool numbered = !spec.rowNumberCaption.isEmpty();
        if (numbered)
            widths.push_back(spec.rowNumberWidth);
        for (const GridColumn &c : spec.columns)
            widths.push_back(std::max(c.width, 1.0));
        double total = 0;
        for (double w : widths)
            total += w;
        if (spec.stretchColumns && total > 0)
            for (double &w : widths)
                w *= width / total;

        if (!spec.pageHeader.isEmpty()) {
            ReportBand &header = page.addBand(BandKind::PageHeader, 0);
            addTextParts(header, spec.pageHeader, width, spec.headerFont, false);
        }
        if (!spec.title.isEmpty()) {
            ReportBand &title = page.addBand(BandKind::Title, 0);
            addTextParts(title, spec.title, width, spec.titleFont, true);
            title.height += 6; // a little air above the grid
        }
        ReportFont captionFont = spec.cellFont;
        captionFont.bold = true;
        // Adding a band may move the others: take both references after.
        page.addBand(BandKind::ColumnHeader, 0);
        page.addBand(BandKind::Detail, 0);
        ReportBand &columns = page.bands[page.bands.size() - 2];
        ReportBand &detail = page.bands.back();
        detail.source = source;
        detail.stretch = true;
        const double cellHeight = measureTextHeight(QStringLiteral("字"), spec.cellFont, 100, false) + 6;
        double captionHeight = cellHeight;
        double x = 0;
        for (size_t i = 0; i < widths.size(); ++i) {
            const bool isNumber = numbered && i == 0;
            const GridColumn *column = isNumber ? nullptr : &spec.columns[i - (numbered ? 1 : 0)];
            const QString caption = isNumber ? spec.rowNumberCaption : column->caption;
            captionHeight = std::max(captionHeight, measureTextHeight(caption, captionFont, widths[i] - 6, true) + 6);
            ReportObject head = ReportObject::textObject(QStringLiteral("Caption%1").arg(i), QRectF(x, 0, widths[i], 0),
                                                         caption, captionFont, Qt::AlignCenter);
            head.literal = true;
            head.wordWrap = true;
            head.padding = 3;
            head.frame.sides = FrameAll;
            columns.add(head);

            ReportObject cell = ReportObject::textObject(
                QStringLiteral("Cell%1").arg(i), QRectF(x, 0, widths[i], cellHeight),
                isNumber ? QStringLiteral("[_RowNo]")
                         : (column->field.isEmpty() ? QString() : QStringLiteral("[%1]").arg(column->field)),
                spec.cellFont, (isNumber ? Qt::AlignHCenter : column->alignment) | Qt::AlignVCenter);
            cell.mask = isNumber ? QString() : column->mask;
            cell.wordWrap = true;
            cell.padding = 3;
            cell.frame.sides = FrameAll;
            detail.add(cell);
            x += widths[i];
        }
        columns.height = captionHeight;
        for (ReportObject &o : columns.objects)
            o.rect.setHeight(captionHeight);
        detail.height = cellHeight;

        if (!spec.pageFooter.isEmpty()) {
            ReportBand &footer = page.addBand(BandKind::PageFooter, 0);
            addTextParts(footer, spec.pageFooter, width, spec.headerFont, false);
        }
    }
    return report;
}

LaidOutReport layoutGridReport(const GridReportSpec &grid)
{
    ReportData data;
    const Report report = buildGridReport({grid}, &data);
    return layoutReport(report, data);
}

void setGridSpreadsheetExporter(GridSpreadsheetExporter exporter)
{
    exporterSlot() = std::move(exporter);
}

const GridSpreadsheetExporter &gridSpreadsheetExporter()
{
    return exporterSlot();
}

ReportPreviewWindow *previewGridReport(const std::vector<GridReportSpec> &grids, QWidget *parent)
{
    ReportData data;
    const Report report = buildGridReport(grids, &data);
    PreviewOptions options;
    if (const GridSpreadsheetExporter &exporter = gridSpreadsheetExporter())
        options.exportSpreadsheet = [exporter, grids](const QString &fileName, QString *error) {
            return exporter(grids, fileName, error);
        };
    options.greyscale = std::any_of(grids.begin(), grids.end(), [](const GridReportSpec &g) { return !g.colour; });
    return showReportPreview(layoutReport(report, data), std::move(options), parent);
}

} // namespace platform
