/*
 * Sets up and runs the salary sheet and pay slip prints. The constructor reads the stored
 * settings. Each print chooses a layout, either the standard one or the values of the settings
 * dialog, then fills a request from the form's fields and the month. printPrepared passes the
 * prepare step to previewReport, which lays the report out under the hourglass and opens the
 * preview. When the preview closes, the busy flag clears and the form deletes itself. A failed
 * layout also schedules the form's deletion and rethrows, so a refusal notice appears only after
 * that.
 */
#include "wages_reports/report/fm_salary_rep.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/salary_list_globals.h"
#include "platform/clock.h"
#include "platform/report/report_preview.h"
#include "platform/ui/dialogs.h"
#include "wages_reports/report/fm_salary_print_set.h"

#include <QGuiApplication>

namespace {

const QString kCaption = QStringLiteral("报表");

// Restores the override cursor on every exit, including an exception. Copying is deleted so each
// set is undone exactly once.
class HourglassCursor {
public:
    HourglassCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourglassCursor() { QGuiApplication::restoreOverrideCursor(); }
    HourglassCursor(const HourglassCursor &) = delete;
    HourglassCursor &operator=(const HourglassCursor &) = delete;
};

} // namespace

TFmSalaryRep::TFmSalaryRep(QWidget *parent) : SalaryReportForm(parent)
{
    setObjectName(QStringLiteral("FmSalaryRep"));
    setWindowTitle(kCaption);
    // If ReadPrintSettings throws, the destructor still restores the cursor before the exception
    // leaves the constructor.
    const HourglassCursor hourglass;
    ReadPrintSettings();
}

void TFmSalaryRep::ReadPrintSettings()
{
    SalaryNumberMask = QStringLiteral("0.00");
    const wages_reports::SalaryRepSettings s = wages_reports::readSalaryRepSettings();
    ItemWidth = s.ItemWidth;
    RowHeight = s.RowHeight;
    ItemsPerLine = s.ItemsPerLine;
    FontSize = s.FontSize;
    PageOrientation = s.PageOrientation;
    SignOffText = s.SignOffText;
    SlipSpacing = s.SlipSpacing;
    FooterText = s.FooterText;
    OrderField = s.OrderField;
    SalaryNumberMask = ReadSalaryNumberMask();
}

wages_reports::SalaryPrintLayout TFmSalaryRep::choosePrintLayout(const SalaryReportMonth &month,
                                                                const QString &title)
{
    // Batch and suit are held as strings; toInt turns a non-numeric one into 0.
    const payroll::SalaryMonth salaryMonth{month.batch.toInt(), month.suit.toInt(), month.month};
    wages_reports::SalaryPrintLayout layout;
    try {
        // The lambda opens the dialog only if choosePrintLayout calls it. Capturing by reference
        // is sound because the call finishes before this function returns.
        layout = wages_reports::choosePrintLayout(
            ItemWidth, [&salaryMonth, &title] { return TFmSalaryPrintSet::AskForPrint(salaryMonth, title); });
    } catch (...) {
        // The month's items could not be read: no print, and the form goes.
        deleteLater();
        // deleteLater defers the deletion to the event loop, so rethrowing from this member is
        // still valid.
        throw;
    }
    // A confirmed dialog's mask holds for the whole program until a report
    // form is made again.
    if (layout.dialog)
        SalaryNumberMask = layout.dialog->numberMask;
    return layout;
}

void TFmSalaryRep::PrintSalarySheet(const SalaryReportMonth &month)
{
    const wages_reports::SalaryPrintLayout layout =
        choosePrintLayout(month, wages_reports::salarySheetTitle(month.deptName, month.month));
    wages_reports::SalarySheetRequest request;
    request.month = month.month;
    request.deptName = month.deptName;
    request.userName = month.user;
    request.sheetNo = month.sheetNo;
    request.today = platform::Clock::today();
    request.itemWidth = ItemWidth;
    request.rowHeight = RowHeight;
    request.fontSize = FontSize;
    request.signOffText = SignOffText;
    request.footerText = FooterText;
    request.numberMask = SalaryNumberMask;
    request.layout = layout;
    request.employeeColumns = SalaryListEmCols;
    const wages_reports::SalaryReportSource source = reportSource(month);
    // The closure copies request and source, so it does not depend on this stack frame.
    printPrepared([request, source]() {
        return wages_reports::prepareSalarySheet(DMhrms->ADOConnectionHrms, request, source);
    });
}

void TFmSalaryRep::PrintPaySlips(const SalaryReportMonth &month)
{
    const wages_reports::SalaryPrintLayout layout = choosePrintLayout(month, QString());
    if (layout.dialog) {
        // The confirmed dialog's spacing and items per line replace the form's stored values for
        // this print.
        SlipSpacing = layout.dialog->slipSpacing;
        ItemsPerLine = layout.dialog->itemsPerLine;
    }
    wages_reports::PaySlipRequest request;
    request.month = month.month;
    request.title = month.deptName;
    request.itemWidth = ItemWidth;
    request.rowHeight = RowHeight;
    request.fontSize = FontSize;
    request.slipSpacing = SlipSpacing;
    request.itemsPerLine = ItemsPerLine;
    request.numberMask = SalaryNumberMask;
    request.layout = layout;
    const wages_reports::SalaryReportSource source = reportSource(month);
    printPrepared([request, source]() {
        return wages_reports::preparePaySlips(DMhrms->ADOConnectionHrms, request, source);
    });
}

wages_reports::SalaryReportSource TFmSalaryRep::reportSource(const SalaryReportMonth &month) const
{
    return {payroll::SalaryMonth{month.batch.toInt(), month.suit.toInt(), month.month}, month.deptCode, OrderField};
}

namespace {

// A print refused before its preview; its notice is shown once the form has let go.
struct PrintRefused {
    platform::Notice notice;
};

} // namespace

void TFmSalaryRep::printPrepared(const std::function<platform::Outcome<wages_reports::PreparedSalaryReport>()> &prepare)
{
    try {
        previewReport(
            [&prepare]() {
                const platform::Outcome<wages_reports::PreparedSalaryReport> prepared = prepare();
                // An empty outcome is thrown to leave the layout step. previewReport's catch-all
                // clears busy and schedules deletion, then rethrows to the catch below.
                if (!prepared)
                    throw PrintRefused{prepared.notice()};
                return platform::layoutReport(prepared->report, prepared->data);
            },
            true);
    } catch (const PrintRefused &refused) {
        // Only refusals are caught here; any other exception from the preparation or the preview
        // goes on to the caller.
        platform::tell(refused.notice);
    }
}


void TFmSalaryRep::previewReport(const std::function<platform::LaidOutReport()> &build, bool busy,
                                 const std::function<void()> &release)
{
    // ReportBusy reports true from here through the layout and the whole preview.
    m_busy = busy;
    platform::LaidOutReport report;
    try {
        const HourglassCursor hourglass;
        report = build();
    } catch (...) {
        m_busy = false;
        if (release)
            release();
        deleteLater();
        throw;
    }
    auto *preview = platform::showReportPreview(std::move(report));
    // The QPointer lets the close handler skip a form that is already gone. Using this as the
    // connection context also drops the connection when the form is destroyed.
    const QPointer<TFmSalaryRep> self(this);
    connect(preview, &platform::ReportPreviewWindow::closed, this, [self, release]() {
        if (!self)
            return;
        self->m_busy = false;
        if (release)
            release();
        self->deleteLater();
    });
}

void RegisterSalaryReportFormWindow()
{
    // Each request gets a new form, and its constructor may throw while reading settings.
    RegisterSalaryReportForm([]() -> SalaryReportForm * { return new TFmSalaryRep; });
}
