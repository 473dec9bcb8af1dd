#include "wages_reports/report/fm_salary_rep.h"

#include "core/modules/module_registry.h"
#include "payroll/salary_list_globals.h"
#include "platform/report/report_preview.h"

#include <QGuiApplication>
#include <QScopeGuard>

namespace {

const QString kClassName = QStringLiteral("TFmSalaryRep");
const QString kCaption = QStringLiteral("报表");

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

void TFmSalaryRep::previewYearReport()
{
    // The caller releases the form after the preview.
    ShowModuleWindow(kClassName, kCaption, ShowMode::ModalNew, YearReportArgs(m_yearReport));
}

void TFmSalaryRep::showStandIn(const QString &operation, ModuleArgs args, bool release)
{
    args.insert(QStringLiteral("Operation"), operation);
    args.insert(QStringLiteral("OrderField"), OrderField);
    const QPointer<TFmSalaryRep> self(this);
    const auto freeForm = qScopeGuard([self, release]() {
        if (self && release)
            self->deleteLater();
    });
    ShowModuleWindow(kClassName, kCaption, ShowMode::ModalNew, args);
}

void TFmSalaryRep::PrintSalarySheet(const SalaryReportMonth &month)
{
    showStandIn(QStringLiteral("PrintSalarySheet"), SalaryReportMonthArgs(month), true);
}

void TFmSalaryRep::PrintPaySlips(const SalaryReportMonth &month)
{
    showStandIn(QStringLiteral("PrintPaySlips"), SalaryReportMonthArgs(month), true);
}

void TFmSalaryRep::PrintPaySignSheet(const SalaryReportMonth &month, int kind)
{
    ModuleArgs args = SalaryReportMonthArgs(month);
    args.insert(QStringLiteral("Kind"), kind);
    showStandIn(QStringLiteral("PrintPaySignSheet"), args, true);
}

namespace {

ModuleArgs workbookArgs(const SalaryReportMonth &month, const QString &fileName, const QString &folder, int mode)
{
    ModuleArgs args = SalaryReportMonthArgs(month);
    args.insert(QStringLiteral("FileName"), fileName);
    args.insert(QStringLiteral("Folder"), folder);
    args.insert(QStringLiteral("Mode"), mode);
    return args;
}

} // namespace

// An export on a form whose preview is open leaves that form and its preview alone.
void TFmSalaryRep::ExportSalarySheetToExcel(const SalaryReportMonth &month, const QString &fileName,
                                            const QString &folder, int mode)
{
    showStandIn(QStringLiteral("ExportSalarySheetToExcel"), workbookArgs(month, fileName, folder, mode), !m_busy);
}

void TFmSalaryRep::ExportPaySlipsToExcel(const SalaryReportMonth &month, const QString &fileName,
                                         const QString &folder, int mode)
{
    showStandIn(QStringLiteral("ExportPaySlipsToExcel"), workbookArgs(month, fileName, folder, mode), !m_busy);
}

void TFmSalaryRep::previewReport(const std::function<platform::LaidOutReport()> &build, bool busy,
                                 const std::function<void()> &release)
{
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
    RegisterSalaryReportForm([]() -> SalaryReportForm * { return new TFmSalaryRep; });
}
