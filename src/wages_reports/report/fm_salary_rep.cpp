#include "wages_reports/report/fm_salary_rep.h"

#include "core/modules/module_registry.h"
#include "payroll/salary_list_globals.h"
#include "platform/report/report_preview.h"
#include "wages_reports/report/fm_salary_print_set.h"
#include "wages_reports/report/salary_paper.h"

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

wages_reports::SalaryPrintLayout TFmSalaryRep::choosePrintLayout(const SalaryReportMonth &month,
                                                                const QString &title)
{
    const payroll::SalaryMonth salaryMonth{month.batch.toInt(), month.suit.toInt(), month.month};
    wages_reports::SalaryPrintLayout layout;
    try {
        layout = wages_reports::choosePrintLayout(
            ItemWidth, [&salaryMonth, &title] { return TFmSalaryPrintSet::AskForPrint(salaryMonth, title); });
    } catch (...) {
        // The month's items could not be read: no print, and the form goes.
        deleteLater();
        throw;
    }
    // A confirmed dialog's mask holds for the whole program until a report
    // form is made again.
    if (layout.dialog)
        SalaryNumberMask = layout.dialog->numberMask;
    return layout;
}

namespace {

// The layout chosen, as the values the stand-in shows.
void addLayoutArgs(ModuleArgs &args, const wages_reports::SalaryPrintLayout &layout,
                   wages_reports::SalaryReportModel model)
{
    using namespace wages_reports;
    args.insert(QStringLiteral("Layout"), layout.standard() ? QStringLiteral("standard") : QStringLiteral("dialog"));
    args.insert(QStringLiteral("ColumnOffset"), layout.columnOffset);
    platform::PageSetup page = designedPage(model);
    if (layout.dialog) {
        const DialogPrintSettings &d = *layout.dialog;
        page = pageForPrint(page, d.paperIndex, d.orientationIndex);
        args.insert(QStringLiteral("ItemWidth"), d.itemWidth);
        args.insert(QStringLiteral("RowHeight"), d.rowHeight);
        args.insert(QStringLiteral("FontSize"), d.fontSize);
        args.insert(QStringLiteral("NumberMask"), d.numberMask);
        QStringList columns;
        for (const PrintColumn &c : d.columns)
            columns << QString(c.caption + QLatin1Char(':') + c.field + QLatin1Char(':') + QString::number(c.width));
        args.insert(QStringLiteral("Columns"), columns);
    }
    static const char16_t *const papers[] = {u"A4", u"A3", u"B4"};
    args.insert(QStringLiteral("Paper"), QString::fromUtf16(papers[int(page.paper)]));
    args.insert(QStringLiteral("Orientation"), page.orientation == platform::Orientation::Portrait
                                                   ? QStringLiteral("portrait")
                                                   : QStringLiteral("landscape"));
    args.insert(QStringLiteral("PageWidth"), pageWidthUnits(page));
}

} // namespace

void TFmSalaryRep::PrintSalarySheet(const SalaryReportMonth &month)
{
    const QString title = month.deptName + month.month.left(4) + QStringLiteral("年") + month.month.mid(5, 2)
                          + QStringLiteral("月 工资单");
    const wages_reports::SalaryPrintLayout layout = choosePrintLayout(month, title);
    ModuleArgs args = SalaryReportMonthArgs(month);
    addLayoutArgs(args, layout, wages_reports::SalaryReportModel::SalarySheet);
    if (layout.dialog)
        args.insert(QStringLiteral("Title"), layout.dialog->title);
    showStandIn(QStringLiteral("PrintSalarySheet"), args, true);
}

void TFmSalaryRep::PrintPaySlips(const SalaryReportMonth &month)
{
    const wages_reports::SalaryPrintLayout layout = choosePrintLayout(month, QString());
    if (layout.dialog) {
        SlipSpacing = layout.dialog->slipSpacing;
        ItemsPerLine = layout.dialog->itemsPerLine;
    }
    ModuleArgs args = SalaryReportMonthArgs(month);
    addLayoutArgs(args, layout, wages_reports::SalaryReportModel::PaySlips);
    args.insert(QStringLiteral("SlipSpacing"), SlipSpacing);
    args.insert(QStringLiteral("ItemsPerLine"), ItemsPerLine);
    showStandIn(QStringLiteral("PrintPaySlips"), args, true);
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
