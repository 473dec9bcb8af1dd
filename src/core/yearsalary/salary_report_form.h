#pragma once

#include "core/yearsalary/year_report_settings.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>

// What a caller hands to the report form as module values: a build without
// the salary reports (no form maker registered) opens the module window
// "TFmSalaryRep" with them, and the registry shows its placeholder window.
QVariantMap YearReportArgs(const YearReportSettings &settings);

// A salary month as the payroll window hands it to the report form: texts,
// trimmed, with an empty sheet number.
struct SalaryReportMonth {
    QString month; // "yyyy-mm"
    QString batch;
    QString suit;
    QString deptName;
    QString deptCode;
    QString user;
    QString sheetNo;
    bool operator==(const SalaryReportMonth &) const = default;
};

// The month as module values, for the same case.
QVariantMap SalaryReportMonthArgs(const SalaryReportMonth &month);

// The salary report form as the data module and the payroll window use it. The form itself lives
// with the salary reports; it registers its maker at start-up.
class SalaryReportForm : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual YearReportState yearReportState() const = 0;
    virtual void setYearReport(const YearReportSettings &settings) = 0;
    // Previews the yearly report over the data module's AQMaster until the
    // user closes the preview.
    virtual void previewYearReport() = 0;

    // --- the payroll window's prints and workbooks; the form builds, shows
    // and closes each report itself, and frees itself when it is done.
    // True while a salary sheet or pay slip report is being built and shown.
    virtual bool ReportBusy() const { return false; }
    virtual void PrintSalarySheet(const SalaryReportMonth &) {}
    virtual void PrintPaySlips(const SalaryReportMonth &) {}
    // Kind 0: with the bank account numbers; 1: with the departments.
    virtual void PrintPaySignSheet(const SalaryReportMonth &, int /*kind*/) {}
    // The workbook `fileName` + ".xlsx" in `folder` (ending in "/"). Mode 0
    // saves it and says so; mode 1 saves it and opens it.
    virtual void ExportSalarySheetToExcel(const SalaryReportMonth &, const QString & /*fileName*/,
                                          const QString & /*folder*/, int /*mode*/)
    {
    }
    virtual void ExportPaySlipsToExcel(const SalaryReportMonth &, const QString & /*fileName*/,
                                       const QString & /*folder*/, int /*mode*/)
    {
    }
};

// The one living salary report form. It empties itself when the form it
// holds is destroyed, and only then: a form dropped earlier that goes later
// leaves a newer one in place.
inline QPointer<SalaryReportForm> FmSalaryRep;

// Makes a new salary report form (owned by the caller).
using SalaryReportFormMaker = std::function<SalaryReportForm *()>;
void RegisterSalaryReportForm(SalaryReportFormMaker maker);
bool IsSalaryReportFormRegistered();
// A new form, or nullptr while no maker is registered.
SalaryReportForm *MakeSalaryReportForm();
