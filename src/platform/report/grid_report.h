#pragma once

#include "platform/report/report_data.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_model.h"

#include <QString>

class QWidget;
#include <functional>
#include <vector>

namespace platform {

class ReportPreviewWindow;

// Left, centre and right part of a title, page header or page footer line.
// The page footer usually ends with "第[_Rm_Page]页/共[_Rm_TotalPages]页";
// every other bracket prints as written.
struct TextParts {
    QString left;
    QString center;
    QString right;
    bool isEmpty() const { return left.isEmpty() && center.isEmpty() && right.isEmpty(); }
};

struct GridColumn {
    QString caption;
    double width = 80; // report units, as the grid shows it
    QString field;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString mask; // for numeric values
};

// A data grid printed as a report: title (one or more lines), page header,
// column header repeated on every page, one row per record with a running
// number column, and page footer. Texts wrap inside their cell, the row as
// high as its tallest cell; figures (amounts, ID card and bank numbers, see
// isFigureText) stay whole on one line, their column as wide as its widest
// value. Columns wider than the paper are scaled down together, or go on over
// pages across, each starting with the running number and the employee's
// number and name (fitGridColumns).
struct GridReportSpec {
    QString reportTitle; // the preview's caption
    TextParts title;
    TextParts pageHeader;
    TextParts pageFooter;
    std::vector<GridColumn> columns;
    DataSet data;
    QString rowNumberCaption = QStringLiteral("序号"); // empty: no number column
    double rowNumberWidth = 40;
    bool stretchColumns = true; // widths scaled to fill the printable width
    bool colour = true;         // false: printed in shades of grey
    PageSetup setup{PaperSize::A4, Orientation::Portrait, QMarginsF(38, 38, 38, 38)};
    ReportFont titleFont{FontFace::Hei, 16, true};
    ReportFont cellFont{FontFace::Song, 9.75};  // 13 pixels
    ReportFont headerFont{FontFace::Song, 8.25}; // 11 pixels: page header and footer
};

// One page of the report per grid (a window may print two grids, each
// starting on a new page); their data are bound as "grid1", "grid2", ...
Report buildGridReport(const std::vector<GridReportSpec> &grids, ReportData *data);
LaidOutReport layoutGridReport(const GridReportSpec &grid);

// The spreadsheet export of grid reports is plugged in here once the .xlsx
// writer exists; until then the preview's export button stays disabled.
using GridSpreadsheetExporter =
    std::function<bool(const std::vector<GridReportSpec> &grids, const QString &fileName, QString *error)>;
void setGridSpreadsheetExporter(GridSpreadsheetExporter exporter);
const GridSpreadsheetExporter &gridSpreadsheetExporter();

// Opens the preview (not modal) of one or more grids; with a parent it is that
// window's child, so that it can be used while a modal parent is open.
ReportPreviewWindow *previewGridReport(const std::vector<GridReportSpec> &grids, QWidget *parent = nullptr);

} // namespace platform
