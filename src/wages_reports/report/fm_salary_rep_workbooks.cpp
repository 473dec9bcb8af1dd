// The report form's two workbooks: the pay slips and the salary sheet of a
// month written into a new workbook, saved, then reported or opened.
#include "wages_reports/report/fm_salary_rep.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/salary_list_globals.h"
#include "platform/clock.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/spreadsheet/spreadsheet_viewer.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "wages_reports/report/salary_workbook_export.h"

#include <QPointer>
#include <QScopeGuard>

QString TFmSalaryRep::ColumnLetters(int n) { return platform::columnLetters(n); }

void TFmSalaryRep::ExportSalarySheetToExcel(const SalaryReportMonth &month, const QString &fileName,
                                            const QString &folder, int mode)
{
    writeSalaryWorkbook(false, month, fileName, folder, mode);
}

void TFmSalaryRep::ExportPaySlipsToExcel(const SalaryReportMonth &month, const QString &fileName,
                                         const QString &folder, int mode)
{
    writeSalaryWorkbook(true, month, fileName, folder, mode);
}

void TFmSalaryRep::writeSalaryWorkbook(bool paySlips, const SalaryReportMonth &month, const QString &fileName,
                                       const QString &folder, int mode)
{
    // An export on a form whose preview is open reads with its own queries and
    // leaves that form and its preview alone; otherwise the form goes at the
    // end, also after a failure, so that it holds no later report back.
    const bool closeForm = !m_busy;
    const QPointer<TFmSalaryRep> self(this);
    const auto close = qScopeGuard([self, closeForm]() {
        if (self && closeForm)
            self->deleteLater();
    });

    wages_reports::SalaryWorkbookRequest request;
    request.source = {payroll::SalaryMonth{month.batch.toInt(), month.suit.toInt(), month.month}, month.deptCode,
                      OrderField};
    request.fileName = fileName;
    request.userName = month.user;
    request.sheetNo = month.sheetNo;
    request.today = platform::Clock::today();
    request.numberMask = SalaryNumberMask;
    request.employeeColumns = SalaryListEmCols;
    const wages_reports::SalaryWorkbookKind kind =
        paySlips ? wages_reports::SalaryWorkbookKind::PaySlips : wages_reports::SalaryWorkbookKind::SalarySheet;

    wages_reports::SalaryWorkbookExport result;
    {
        const platform::BusyCursor hourglass;
        result = wages_reports::exportSalaryWorkbook(DMhrms->ADOConnectionHrms, kind, request, folder);
    }
    const QString errorCaption = QStringLiteral("错误！");
    if (result.fillFailed)
        platform::notice(errorCaption, wages_reports::workbookFailedText(), platform::DialogIcon::Error);
    if (!result.saveFailure.isEmpty()) {
        platform::notice(errorCaption, wages_reports::workbookFailedText() + u'\n' + result.saveFailure,
                         platform::DialogIcon::Error);
        return;
    }
    if (result.savedFile.isEmpty())
        return;
    if (mode == 0)
        platform::notice(QStringLiteral("提示！"), wages_reports::workbookSavedText(result.savedFile),
                         platform::DialogIcon::Information);
    else if (mode == 1)
        platform::showWorkbook(result.savedFile);
}
