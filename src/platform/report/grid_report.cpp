/*
 * Builds a printable report from grid specifications. For each grid it lists the printed columns
 * (an optional running number, then the grid's own columns), evaluates every cell's text, fits the
 * columns to the paper with fitGridColumns, and adds one report page for each page across that the
 * plan gives. Each grid's data is bound under its own source name, "grid1", "grid2" and so on,
 * which its detail band reads. The layout and preview functions both build the report this way and
 * pass it to layoutReport; an exporter installed through setGridSpreadsheetExporter is offered by
 * the preview.
 */
#include "platform/report/grid_report.h"

#include "platform/report/grid_columns.h"
#include "platform/report/report_expression.h"
#include "platform/report/report_preview.h"

#include <algorithm>

namespace platform {

namespace {

GridSpreadsheetExporter &exporterSlot()
{
    // Empty until an exporter is installed; the preview then offers no spreadsheet export.
    static GridSpreadsheetExporter exporter;
    return exporter;
}

// A band of three literal texts across the printable width.
void addTextParts(ReportBand &band, const TextParts &parts, double width, const ReportFont &font, bool wrap)
{
    // The band is as tall as its tallest non-empty part; each part is measured 4 units narrower
    // than the band and given 4 units more height.
    double height = 0;
    const std::pair<const QString *, Qt::Alignment> placed[] = {
        {&parts.left, Qt::AlignLeft}, {&parts.center, Qt::AlignHCenter}, {&parts.right, Qt::AlignRight}};
    for (const auto &[text, align] : placed)
        if (!text->isEmpty())
            height = std::max(height, measureTextHeight(*text, font, width - 4, wrap) + 4);
    band.height = height;
    // The name index advances for empty parts too, so each object keeps its part's name.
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

// Space between a cell's frame and its text, at the sheet's natural size.
constexpr double kCellPadding = 3;

struct PrintedColumn {
    QString caption;
    QString text; // what each cell prints: "[field]" or the row number
    QString mask;
    Qt::Alignment alignment = Qt::AlignLeft;
    double width = 0;
    bool repeated = false;
    bool rowNumber = false;
};

// The columns that say whose row it is: printed again on every page across
// when the columns go on over several pages.
bool namesTheEmployee(const GridColumn &column)
{
    static const QStringList fields{QStringLiteral("sEmplyNo"), QStringLiteral("sName")};
    return fields.contains(column.field, Qt::CaseInsensitive) || isEmployeeCaption(column.caption);
}

// The running number first, then the grid's columns. Pages across each start
// with the running number, then the employee's number and name.
std::vector<PrintedColumn> printedColumns(const GridReportSpec &spec)
{
    std::vector<PrintedColumn> columns;
    // The running-number column exists only when it has a caption; it is always repeated, centred,
    // and has no mask.
    if (!spec.rowNumberCaption.isEmpty())
        columns.push_back(PrintedColumn{spec.rowNumberCaption, QStringLiteral("[_RowNo]"), QString(), Qt::AlignHCenter,
                                        spec.rowNumberWidth, true, true});
    for (const GridColumn &c : spec.columns)
        columns.push_back(PrintedColumn{c.caption, c.field.isEmpty() ? QString() : QStringLiteral("[%1]").arg(c.field),
                                        c.mask, c.alignment, c.width, namesTheEmployee(c), false});
    return columns;
}

// Each column's caption and the texts its cells print, row by row.
QList<GridColumnTexts> columnTexts(const GridReportSpec &spec, const std::vector<PrintedColumn> &columns)
{
    QList<GridColumnTexts> texts;
    ExpressionScope scope;
    scope.current = &spec.data;
    // Names the data lacks evaluate as empty text.
    scope.unknownNamesEmpty = true;
    const int rows = spec.data.rowCount();
    for (const PrintedColumn &c : columns) {
        GridColumnTexts t{c.caption, {}, c.width, c.repeated};
        t.values.reserve(rows);
        for (int row = 0; row < rows; ++row) {
            if (c.rowNumber) {
                // The third row prints "3".
                t.values << QString::number(row + 1);
            } else {
                scope.row = row;
                // The texts are evaluated with their masks, so widths are measured on exactly what
                // the paper shows.
                t.values << (c.text.isEmpty() ? QString() : evaluateText(c.text, scope, c.mask));
            }
        }
        texts << t;
    }
    return texts;
}

// One page across of a grid: the columns the plan puts on it, at the sheet's
// scale. The title stands only above the first.
void addColumnPage(Report &report, const GridReportSpec &spec, const QString &source,
                   const std::vector<PrintedColumn> &columns, const GridColumnFit &fit, qsizetype across)
{
    ReportPage &page = report.addPage(spec.setup);
    page.caption = spec.reportTitle;
    const double width = spec.setup.printableRect().width();
    const double scale = fit.plan.scale;
    ReportFont cellFont = spec.cellFont;
    // The fit's widths are at natural size, so fonts, padding and widths are all multiplied by the
    // plan's scale.
    cellFont.pointSize *= scale;
    ReportFont captionFont = cellFont;
    captionFont.bold = true;
    const double padding = kCellPadding * scale;

    if (!spec.pageHeader.isEmpty()) {
        ReportBand &header = page.addBand(BandKind::PageHeader, 0);
        addTextParts(header, spec.pageHeader, width, spec.headerFont, false);
    }
    // The title stands only above the first page across.
    if (!spec.title.isEmpty() && across == 0) {
        ReportBand &title = page.addBand(BandKind::Title, 0);
        addTextParts(title, spec.title, width, spec.titleFont, true);
        title.height += 6; // a little air above the grid
    }
    // Both bands first: adding one may move the others.
    page.addBand(BandKind::ColumnHeader, 0);
    page.addBand(BandKind::Detail, 0);
    // The caption band is the one before last and the detail band is the last.
    ReportBand &captions = page.bands[page.bands.size() - 2];
    ReportBand &detail = page.bands.back();
    // The detail band repeats for each row of the data bound under this source name.
    detail.source = source;
    detail.stretch = true;
    // The height of one unwrapped line at the scaled font, plus padding, is the height of every
    // cell.
    const double cellHeight = measureTextHeight(QStringLiteral("字"), cellFont, 100, false) + 2 * padding;
    double captionHeight = cellHeight;
    double x = 0;
    for (const int i : fit.plan.pages.at(across)) {
        const PrintedColumn &column = columns[size_t(i)];
        const double w = fit.widths.at(i) * scale;
        // Captions wrap within the column less its padding, and the band grows to the tallest of
        // them.
        captionHeight = std::max(captionHeight, measureTextHeight(column.caption, captionFont, w - 2 * padding, true)
                                                    + 2 * padding);
        // Objects are named after the column's index among all printed columns, not after its
        // place on this page.
        ReportObject head = ReportObject::textObject(QStringLiteral("Caption%1").arg(i), QRectF(x, 0, w, 0),
                                                     column.caption, captionFont, Qt::AlignCenter);
        head.literal = true;
        head.wordWrap = true;
        head.padding = padding;
        head.frame.sides = FrameAll;
        captions.add(head);

        ReportObject cell = ReportObject::textObject(QStringLiteral("Cell%1").arg(i), QRectF(x, 0, w, cellHeight),
                                                     column.text, cellFont, column.alignment | Qt::AlignVCenter);
        cell.mask = column.mask;
        cell.wordWrap = !fit.figures.at(i); // a figure stays on one line: its column is wide enough
        cell.padding = padding;
        cell.frame.sides = FrameAll;
        detail.add(cell);
        x += w;
    }
    captions.height = captionHeight;
    // Every caption takes the tallest caption's height, so their frames line up.
    for (ReportObject &o : captions.objects)
        o.rect.setHeight(captionHeight);
    detail.height = cellHeight;

    if (!spec.pageFooter.isEmpty()) {
        ReportBand &footer = page.addBand(BandKind::PageFooter, 0);
        addTextParts(footer, spec.pageFooter, width, spec.headerFont, false);
    }
}

} // namespace

Report buildGridReport(const std::vector<GridReportSpec> &grids, ReportData *data)
{
    Report report;
    // The report takes the first grid's title; an empty list gives none.
    report.title = grids.empty() ? QString() : grids.front().reportTitle;
    for (size_t g = 0; g < grids.size(); ++g) {
        const GridReportSpec &spec = grids[g];
        const QString source = QStringLiteral("grid%1").arg(g + 1);
        // Without a data holder the report is still built, but no source is bound.
        if (data)
            data->bind(source, spec.data);
        const std::vector<PrintedColumn> columns = printedColumns(spec);
        ReportFont captionFont = spec.cellFont;
        captionFont.bold = true;
        // Fitting is done at natural size; each page applies the plan's scale itself.
        const GridColumnFit fit = fitGridColumns(columnTexts(spec, columns), spec.setup.printableRect().width(),
                                                 spec.stretchColumns, spec.cellFont, captionFont, kCellPadding);
        for (qsizetype across = 0; across < fit.plan.pages.size(); ++across)
            addColumnPage(report, spec, source, columns, fit, across);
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
    // The preview is greyscale when any grid is not to be printed in colour.
    options.greyscale = std::any_of(grids.begin(), grids.end(), [](const GridReportSpec &g) { return !g.colour; });
    return showReportPreview(layoutReport(report, data), std::move(options), parent);
}

} // namespace platform
