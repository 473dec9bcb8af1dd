/*
 * Builds the page setup of each salary report model and derives a print's page from the dialog's
 * paper and orientation indexes. The A3 and B4 models are the source of the paper and portrait
 * values a print takes. scaleReportPage stretches a laid-out page horizontally only.
 */
#include "wages_reports/report/salary_paper.h"

#include <cmath>

namespace wages_reports {

using platform::Orientation;
using platform::PageSetup;
using platform::PaperSize;

PageSetup designedPage(SalaryReportModel model)
{
    const double tenMm = 10 * platform::kReportUnitsPerMm;
    const double fiveMm = 5 * platform::kReportUnitsPerMm;
    PageSetup page;
    // QMarginsF takes left, top, right, bottom, so the sides get 5 mm and the top and bottom 10
    // mm, converted to report units.
    page.margins = QMarginsF(fiveMm, tenMm, fiveMm, tenMm);
    switch (model) {
    // These first five models keep PageSetup's default paper and set only the orientation.
    case SalaryReportModel::PaySlips:
    case SalaryReportModel::YearStatistics:
    case SalaryReportModel::SalarySheet:
        page.orientation = Orientation::Landscape;
        break;
    case SalaryReportModel::PaySignBank:
    case SalaryReportModel::PaySignDept:
        page.orientation = Orientation::Portrait;
        break;
    case SalaryReportModel::PageA3:
        page.paper = PaperSize::A3;
        page.orientation = Orientation::Landscape;
        break;
    case SalaryReportModel::PageB4:
        page.paper = PaperSize::B4;
        page.orientation = Orientation::Portrait;
        break;
    }
    return page;
}

PageSetup pageForPrint(const PageSetup &designed, int paperIndex, int orientationIndex)
{
    PageSetup page = designed;
    // Paper and orientation are read from the two models so a print and the models agree. Index 0,
    // or any index not handled, keeps the designed value.
    if (paperIndex == 1)
        page.paper = designedPage(SalaryReportModel::PageA3).paper;
    else if (paperIndex == 2)
        page.paper = designedPage(SalaryReportModel::PageB4).paper;
    if (orientationIndex == 1)
        page.orientation = designedPage(SalaryReportModel::PageB4).orientation;
    return page;
}

int pageWidthUnits(const PageSetup &page) { return int(std::lround(page.paperSize().width())); }

void scaleReportPage(platform::ReportPage &page, double scale)
{
    // A scale of exactly 1 leaves the page untouched.
    if (scale == 1)
        return;
    for (platform::ReportBand &band : page.bands) {
        for (platform::ReportObject &o : band.objects) {
            // Only left and width are multiplied. With scale 0.8, left 100 and width 55 become 80
            // and 44, while top and height stay.
            o.rect = QRectF(o.rect.left() * scale, o.rect.top(), o.rect.width() * scale, o.rect.height());
            o.font.pointSize *= scale;
            o.padding *= scale;
        }
    }
}

} // namespace wages_reports
