#pragma once

#include "core/modules/module_registry.h"
#include "core/yearsalary/salary_report_form.h"
#include "platform/report/report_layout.h"
#include "wages_reports/report/salary_print_choice.h"
#include "wages_reports/report/salary_report_data.h"
#include "wages_reports/report/salary_rep_settings.h"

#include <functional>

// The salary report form: never shown itself, it holds the print settings,
// read anew at each creation, and runs one print at a time. Each print frees
// the form when its preview closes. The salary sheet and the pay slips are
// laid out here; the sign-off sheets and the yearly report live in
// fm_salary_rep_sheets.cpp.
class TFmSalaryRep : public SalaryReportForm {
    Q_OBJECT
public:
    // Reads the stored settings; a stored number that is not one throws
    // wages_reports::SettingConversionError and no form is made.
    explicit TFmSalaryRep(QWidget *parent = nullptr);

    // The settings read at creation ("printsw" .. "pritdesc").
    void ReadPrintSettings();

    int ItemWidth = 55;
    int RowHeight = 23;
    int ItemsPerLine = 16;
    int FontSize = 8;
    int SlipSpacing = 5;
    int PageOrientation = 0;
    QString SignOffText;
    QString FooterText;
    QString OrderField;
    QString ReportKind;

    // The yearly statistics report: its callers set it, preview it modally
    // and release the form afterwards.
    YearReportState yearReportState() const override { return m_yearState; }
    void setYearReport(const YearReportSettings &settings) override;
    void previewYearReport() override;
    // The caption of a row of the yearly report.
    QString QRExpr0Print(const platform::DataSet &rows, int row) const;

    bool ReportBusy() const override { return m_busy; }
    void PrintSalarySheet(const SalaryReportMonth &month) override;
    void PrintPaySlips(const SalaryReportMonth &month) override;
    void PrintPaySignSheet(const SalaryReportMonth &month, int kind) override;
    void ExportSalarySheetToExcel(const SalaryReportMonth &month, const QString &fileName, const QString &folder,
                                  int mode) override;
    void ExportPaySlipsToExcel(const SalaryReportMonth &month, const QString &fileName, const QString &folder,
                               int mode) override;

    // The spreadsheet name of a 1-based column ("A", "Z", "AA", ...).
    static QString ColumnLetters(int n);

protected:
    // Runs one print: busy and the hourglass while `build` lays the report
    // out, then its preview. When the preview closes the busy flag clears,
    // `release` lets go of the data and the form frees itself. A failing
    // build clears the flag, frees the form, restores the cursor and throws on.
    void previewReport(const std::function<platform::LaidOutReport()> &build, bool busy,
                       const std::function<void()> &release = {});

    // The settings decision of a salary sheet or pay slip print: the
    // standard layout, or the values of the confirmed settings dialog
    // (whose mask becomes SalaryNumberMask). `title` presets the dialog's.
    wages_reports::SalaryPrintLayout choosePrintLayout(const SalaryReportMonth &month, const QString &title);

private:
    // The month, department and employee order of a print.
    wages_reports::SalaryReportSource reportSource(const SalaryReportMonth &month) const;
    // Previews the report `prepare` makes ready; a refusal is told once the form has let go.
    void printPrepared(const std::function<platform::Outcome<wages_reports::PreparedSalaryReport>()> &prepare);
    // Writes and saves the pay slips or the salary sheet, tells how it went
    // and closes the form, unless its preview is open.
    void writeSalaryWorkbook(bool paySlips, const SalaryReportMonth &month, const QString &fileName,
                             const QString &folder, int mode);

    bool m_busy = false;
    YearReportSettings m_yearReport;
    YearReportState m_yearState = YearReportState::Idle;
};

// Registers the report form with the data module's and the payroll window's seam.
void RegisterSalaryReportFormWindow();
