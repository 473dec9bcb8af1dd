// The salary report form's fixed reports: the pay sign-off sheets and the
// yearly statistics report.
#include "wages_reports/report/fm_salary_rep.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/salary_list_globals.h"
#include "platform/clock.h"
#include "platform/report/report_preview.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"
#include "wages_reports/report/pay_sign_sheet_layout.h"
#include "wages_reports/report/year_report_layout.h"

#include <QDialog>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The preview of a report shown modally: the preview window sits in a
// dialog that ends when the preview is closed.
int runModalPreview(platform::LaidOutReport report)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("YearReportPreview"));
    dialog.setWindowTitle(report.title);
    dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowMinMaxButtonsHint);
    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    // The preview is a child of the dialog and is turned into a plain widget, so it fills the
    // dialog and the dialog destroys it on return.
    auto *preview = new platform::ReportPreviewWindow(std::move(report), {}, &dialog);
    preview->setWindowFlags(Qt::Widget);
    layout->addWidget(preview);
    // Closing the preview accepts the dialog, and that ends the modal run.
    QObject::connect(preview, &platform::ReportPreviewWindow::closed, &dialog, &QDialog::accept);
    dialog.resize(1100, 780);
    return platform::dialogs().runModal(dialog);
}

} // namespace

void TFmSalaryRep::PrintPaySignSheet(const SalaryReportMonth &month, int kind)
{
    // Any kind other than 0 or 1 deletes the form and shows nothing.
    const std::optional<wages_reports::PaySignKind> sheetKind = wages_reports::paySignKindOf(kind);
    if (!sheetKind) {
        deleteLater();
        return;
    }
    wages_reports::PaySignSheetRequest request;
    request.kind = *sheetKind;
    request.month = month.month;
    request.deptName = month.deptName;
    request.userName = month.user;
    request.sheetNo = month.sheetNo;
    request.today = platform::Clock::today();
    request.numberMask = SalaryNumberMask;
    const wages_reports::SalaryReportSource source = reportSource(month);
    // The sheet leaves the busy flag as it is; it clears it when its preview closes.
    previewReport(
        [&request, &source]() {
            // Preparing reads the rows through the HRMS connection and may throw
            // platform::DbError.
            const wages_reports::PreparedSalaryReport prepared =
                wages_reports::preparePaySignSheet(DMhrms->ADOConnectionHrms, request, source);
            return platform::layoutReport(prepared.report, prepared.data);
        },
        m_busy);
}

void TFmSalaryRep::setYearReport(const YearReportSettings &settings)
{
    // ReportKind is copied out of the settings, so QRExpr0Print can caption rows from it.
    m_yearReport = settings;
    ReportKind = settings.ReportKind;
}

QString TFmSalaryRep::QRExpr0Print(const platform::DataSet &rows, int row) const
{
    return wages_reports::yearRowCaption(rows, row, ReportKind);
}

void TFmSalaryRep::previewYearReport()
{
    // The guard returns the state to Idle on every exit, including a throw from preparation or
    // layout.
    const auto idle = qScopeGuard([this]() { m_yearState = YearReportState::Idle; });
    m_yearState = YearReportState::Preparing;
    platform::LaidOutReport report;
    {
        // The busy cursor covers only preparation and layout, so it is gone before the modal
        // preview opens.
        const platform::BusyCursor busy;
        const wages_reports::PreparedSalaryReport prepared = wages_reports::prepareYearReport(
            m_yearReport, platform::DataSet::fromQuery(DMhrms->AQMaster), platform::Clock::today());
        report = platform::layoutReport(prepared.report, prepared.data);
    }
    // The state is Preparing while the rows are read and laid out, Previewing while the modal
    // preview runs, and Idle once the guard fires.
    m_yearState = YearReportState::Previewing;
    runModalPreview(std::move(report));
}
