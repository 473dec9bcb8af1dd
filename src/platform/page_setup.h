#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace platform {

// Every position and size of a report is in report units: 1/96 inch (a screen
// pixel at zoom 100), the unit in which the forms give their layouts.
constexpr double kReportUnitsPerInch = 96.0;
constexpr double kReportUnitsPerMm = kReportUnitsPerInch / 25.4;

enum class PaperSize { A4, A3, B4 };
enum class Orientation { Portrait, Landscape };

// How pages are printed, for a report as for a worksheet. Lengths are in
// report units.
struct PageSetup {
    // Nothing: the printer's own paper (only a worksheet leaves it open).
    std::optional<PaperSize> paper = PaperSize::A4;
    Orientation orientation = Orientation::Portrait;
    QMarginsF margins{19, 38, 19, 38}; // left, top, right, bottom
    // A worksheet's rows printed on every page (1-based; 0: none) and its
    // fit to the width of one page.
    int repeatFirstRow = 0, repeatLastRow = 0;
    bool fitToPageWidth = false;

    QSizeF paperSize() const;     // oriented; an open paper counts as A4
    QRectF printableRect() const; // the paper less the margins
};

// The page a new worksheet starts with: the printer's paper, upright, and the
// spreadsheet's usual margins (0.7 inch at the sides, 0.75 at top and bottom).
PageSetup worksheetPageDefaults();

} // namespace platform
