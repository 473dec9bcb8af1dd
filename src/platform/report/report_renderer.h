#pragma once

#include "platform/report/report_layout.h"

#include <QString>

class QPagedPaintDevice;
class QPrinter;

namespace platform {

// Draws the laid-out pages on a paged device (printer, preview printer, PDF
// writer), each page with its own paper size and orientation. One report
// unit is 1/96 inch on every device.
bool renderReport(const LaidOutReport &report, QPagedPaintDevice *device);

// Prints on a configured printer (after the print dialog).
bool printReport(const LaidOutReport &report, QPrinter *printer);

// Writes a PDF file; on failure `error` names the file.
bool writeReportPdf(const LaidOutReport &report, const QString &fileName, QString *error = nullptr);

} // namespace platform
