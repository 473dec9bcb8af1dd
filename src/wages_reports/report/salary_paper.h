#pragma once

#include "platform/report/report_model.h"

// The paper of the salary report form's reports and of its two paper models,
// and the page of a print whose settings dialog chose another paper.
namespace wages_reports {

enum class SalaryReportModel {
    PaySlips,       // QuickRep1
    YearStatistics, // QuickRep2
    SalarySheet,    // QuickRep3
    PaySignBank,    // QuickRep_Pay
    PaySignDept,    // QuickRep_Pay2
    PageA3,         // QRep_PageA3, never printed
    PageB4,         // QRep_PageB4, never printed
};

// The designed page: A4 (landscape for the slips, the yearly report and the
// sheet, portrait for the sign-off sheets), A3 landscape and B4 portrait for
// the models; margins 10 mm top and bottom, 5 mm left and right.
platform::PageSetup designedPage(SalaryReportModel model);

// The dialog's paper (index 1 A3, 2 B4, anything else the designed paper) and
// orientation (index 1 portrait, as the B4 model has it, anything else the
// designed one) over a designed page.
platform::PageSetup pageForPrint(const platform::PageSetup &designed, int paperIndex, int orientationIndex);

// The width of the page, oriented, in whole report units.
int pageWidthUnits(const platform::PageSetup &page);

// The page made `scale` times as wide, as a spreadsheet fits a sheet to the
// paper's width: every object's place and width, every text's size and inner
// space. Rows keep their height, so that a text broken over two lines still
// has room for them; rules and frames keep their line width.
void scaleReportPage(platform::ReportPage &page, double scale);

} // namespace wages_reports
