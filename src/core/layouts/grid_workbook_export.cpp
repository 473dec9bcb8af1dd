/*
 * Saves grid reports as a workbook by laying each report out as it would print, collecting the
 * detail rows on each page, and putting every ten pages into one sheet. writeGridWorkbook hands
 * the sheets to writeSheets and turns a spreadsheet error into false with its message.
 * installGridWorkbookExport registers that writer, followed by opening the written file, as the
 * exporter of the grid preview.
 */
#include "core/layouts/grid_workbook_export.h"

#include "core/layouts/grid_workbook_sheets.h"
#include "platform/spreadsheet/spreadsheet_error.h"
#include "platform/spreadsheet/spreadsheet_viewer.h"

#include <QRegularExpression>
#include <algorithm>

namespace grid_print {

namespace {

// The detail rows printed on each page, in page order. Columns that go on
// over pages across print the same rows again: the first page across counts.
std::vector<std::vector<int>> rowsByPage(const platform::GridReportSpec &grid)
{
    const platform::LaidOutReport laidOut = platform::layoutGridReport(grid);
    std::vector<std::vector<int>> pages;
    for (const platform::LaidOutPage &page : laidOut.pages) {
        if (page.sourcePage != 0)
            continue;
        std::vector<int> rows;
        // Detail bands with a negative row are not data rows and are left out.
        for (const platform::PlacedBand *band : page.bandsOf(platform::BandKind::Detail))
            if (band->row >= 0)
                rows.push_back(band->row);
        pages.push_back(rows);
    }
    return pages;
}

// Slots are read left, centre, right; empty ones are skipped and each is split at any line ending,
// so a centre text "A\r\nB" gives two lines.
QStringList titleLines(const platform::TextParts &title)
{
    QStringList lines;
    for (const QString *part : {&title.left, &title.center, &title.right})
        if (!part->isEmpty())
            lines += part->split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    return lines;
}

SheetContent sheetOf(const platform::GridReportSpec &grid, const std::vector<int> &rows)
{
    SheetContent sheet;
    sheet.titleLines = titleLines(grid.title);
    // A row-number column is added only when the caption is set; its value is the data row plus
    // one, so a later sheet goes on counting from the rows of earlier sheets.
    const bool numbered = !grid.rowNumberCaption.isEmpty();
    if (numbered) {
        sheet.captions << grid.rowNumberCaption;
        sheet.widths.push_back(grid.rowNumberWidth);
    }
    for (const platform::GridColumn &c : grid.columns) {
        sheet.captions << c.caption;
        sheet.widths.push_back(c.width);
    }
    for (int row : rows) {
        QVariantList values;
        if (numbered)
            values << row + 1;
        for (const platform::GridColumn &c : grid.columns)
            values << (c.field.isEmpty() ? QVariant() : grid.data.value(row, c.field));
        sheet.rows.push_back(values);
    }
    return sheet;
}

} // namespace

std::vector<SheetContent> gridSheets(const std::vector<platform::GridReportSpec> &grids)
{
    std::vector<SheetContent> sheets;
    for (const platform::GridReportSpec &grid : grids) {
        const std::vector<std::vector<int>> pages = rowsByPage(grid);
        // At least one sheet is made even when the layout gives no pages, holding the title and
        // header only. With 23 pages, first takes 0, 10 and 20, giving three sheets, the last one
        // with pages 20 to 22.
        for (size_t first = 0; first < std::max<size_t>(pages.size(), 1); first += PagesPerSheet) {
            std::vector<int> rows;
            for (size_t p = first; p < std::min(pages.size(), first + PagesPerSheet); ++p)
                rows.insert(rows.end(), pages[p].begin(), pages[p].end());
            sheets.push_back(sheetOf(grid, rows));
        }
    }
    return sheets;
}

bool writeGridWorkbook(const std::vector<platform::GridReportSpec> &grids, const QString &fileName, QString *error)
{
    try {
        // The workbook title is the first report's title, or empty with no reports; only
        // spreadsheet errors are caught here.
        writeSheets(gridSheets(grids), grids.empty() ? QString() : grids.front().reportTitle, fileName);
    } catch (const platform::SpreadsheetError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

void installGridWorkbookExport()
{
    platform::setGridSpreadsheetExporter(
        [](const std::vector<platform::GridReportSpec> &grids, const QString &fileName, QString *error) {
            // The file is shown only after a successful write; on failure the error from
            // writeGridWorkbook is passed back.
            if (!writeGridWorkbook(grids, fileName, error))
                return false;
            platform::showWorkbook(fileName);
            return true;
        });
}

} // namespace grid_print
