#pragma once

#include "platform/report/report_data.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_model.h"

#include <QMap>
#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

class ReportPreviewWindow;

// A report template file of the program's own format ("Hrms.frf",
// "Hrms2.frf" in the program's folder): UTF-8 JSON holding the pages in
// order (the page number is the position), their bands and named objects.
// See templates/README.md for the format.
struct TemplateLoadResult {
    bool ok = false;
    QString error; // names the file
    Report report;
};
TemplateLoadResult loadReportTemplate(const QString &fileName);
TemplateLoadResult parseReportTemplate(const QByteArray &json, const QString &fileName);

// The names by which template bands use the five report sources.
QString templateSourceName(int k); // 1..5 -> "frDBDataSet1".."frDBDataSet5"

// Everything one template print needs; one call loads the template, shows
// only the asked pages, fills the named objects and binds the sources.
struct TemplateRequest {
    QString templateFile;            // full path, e.g. ProgramFolder::file("Hrms.frf")
    std::vector<int> pages;          // pages to show; -1 entries mean no page
    std::array<DataSet, 5> sources;  // bound as frDBDataSet1 .. frDBDataSet5; an unused one has no rows
    std::optional<QString> companyName; // into "MM_companyName" + page number of every shown page
    QMap<QString, QString> texts;    // object name -> text, printed as given; absent objects are skipped
    QMap<QString, QString> pictures; // picture object name -> image file (ignored when missing)
    QString title;                   // the preview's caption
    // The calling window's own message for a missing or unreadable template;
    // when empty, a message naming the file.
    QString failureCaption;
    QString failureText;
};

struct PreparedReport {
    bool ok = false;
    QString error;
    Report report;
    ReportData data;
    LaidOutReport layout() const { return layoutReport(report, data); }
};

PreparedReport prepareTemplateReport(const TemplateRequest &request);

// Prepares the report and opens its preview (not modal). When the template
// cannot be read, shows the failure message and returns nullptr: nothing is
// printed.
ReportPreviewWindow *previewTemplateReport(const TemplateRequest &request);

} // namespace platform
