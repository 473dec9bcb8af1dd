/*
 * Gives a page's oriented paper size and printable area in report units, and the starting page for
 * a new worksheet.
 */
#include "platform/page_setup.h"

namespace platform {

QSizeF PageSetup::paperSize() const
{
    // The ISO sizes in millimetres.
    QSizeF mm(210, 297);
    switch (paper.value_or(PaperSize::A4)) {
    case PaperSize::A4: mm = QSizeF(210, 297); break;
    case PaperSize::A3: mm = QSizeF(297, 420); break;
    case PaperSize::B4: mm = QSizeF(250, 353); break;
    }
    // Converts millimetres to report units: an A4 width of 210 mm becomes 210 × 96 / 25.4 ≈ 793.7
    // units.
    QSizeF units(mm.width() * kReportUnitsPerMm, mm.height() * kReportUnitsPerMm);
    if (orientation == Orientation::Landscape)
        units.transpose();
    return units;
}

QRectF PageSetup::printableRect() const
{
    return QRectF(QPointF(0, 0), paperSize()).marginsRemoved(margins);
}

PageSetup worksheetPageDefaults()
{
    PageSetup page;
    // The paper is left open, so paperSize counts it as A4.
    page.paper.reset();
    // The sides get 0.7 × 96 = 67.2 units and the top and bottom 0.75 × 96 = 72 units.
    const double side = 0.7 * kReportUnitsPerInch;
    const double edge = 0.75 * kReportUnitsPerInch;
    page.margins = QMarginsF(side, edge, side, edge);
    return page;
}

} // namespace platform
