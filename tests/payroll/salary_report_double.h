#pragma once

#include "core/yearsalary/salary_report_form.h"
#include "core/yearsalary/year_report_settings.h"
#include "payroll/manage/frm_salary_manage.h"

#include <QString>
#include <vector>

// What the report form double was asked to do.
struct PrintCall {
    QString operation;
    SalaryReportMonth month;
    // -1 marks kind and mode as not given. The same applies to the default arguments of call.
    int kind = -1;
    QString fileName;
    QString folder;
    int mode = -1;
    bool childOfPayroll = false;
    QString title; // a yearly report's
};

// Leaves childOfPayroll and title unset. record and previewYearReport fill those in.
inline PrintCall call(const char *operation, const SalaryReportMonth &m, int kind = -1, const QString &file = {},
                      const QString &folder = {}, int mode = -1)
{
    PrintCall c;
    c.operation = QString::fromUtf8(operation);
    c.month = m;
    c.kind = kind;
    c.fileName = file;
    c.folder = folder;
    c.mode = mode;
    return c;
}

// The salary report form, keeping every request in `calls`.
class PrintDouble : public SalaryReportForm {
public:
    explicit PrintDouble(std::vector<PrintCall> &calls) : calls(calls) {}
    // A reference, so the vector must outlive the double.
    std::vector<PrintCall> &calls;
    bool busy = false;

    // Always Idle, so year report requests are never held back by its state.
    YearReportState yearReportState() const override { return YearReportState::Idle; }
    void setYearReport(const YearReportSettings &settings) override { m_yearTitle = settings.reportTitle; }
    void previewYearReport() override
    {
        // The preview carries an empty month, plus the title saved by setYearReport.
        PrintCall seen = call("PreviewYearReport", {});
        seen.title = m_yearTitle;
        record(seen);
    }
    bool ReportBusy() const override { return busy; }
    void PrintSalarySheet(const SalaryReportMonth &m) override { record(call("PrintSalarySheet", m)); }
    void PrintPaySlips(const SalaryReportMonth &m) override { record(call("PrintPaySlips", m)); }
    void PrintPaySignSheet(const SalaryReportMonth &m, int kind) override
    {
        record(call("PrintPaySignSheet", m, kind));
    }
    void ExportSalarySheetToExcel(const SalaryReportMonth &m, const QString &file, const QString &folder,
                                  int mode) override
    {
        record(call("ExportSalarySheetToExcel", m, -1, file, folder, mode));
    }
    void ExportPaySlipsToExcel(const SalaryReportMonth &m, const QString &file, const QString &folder,
                               int mode) override
    {
        record(call("ExportPaySlipsToExcel", m, -1, file, folder, mode));
    }

private:
    void record(PrintCall seen)
    {
        // The parent is checked when each call is recorded, so it reflects the form's parent at
        // that moment.
        seen.childOfPayroll = parentWidget() == FrmSalaryManage.data();
        calls.push_back(seen);
    }
    QString m_yearTitle;
};
