/*
 * Shows a laid-out report in a non-modal window that deletes itself when closed. The window holds
 * a print preview, zoom and page navigation, and print, PDF and spreadsheet commands; each command
 * asks for a target and then hands off to the renderer or to the caller's exporter. The preview
 * widget draws onto a high-resolution printer that the window owns. Whenever the widget needs
 * pages it calls paintPages, which runs the same printReport used for real printing, so the
 * preview and the paper come from one drawing path. The page label is refreshed on previewChanged
 * and after each navigation button.
 */
#include "platform/report/report_preview.h"

#include "platform/ui/dialogs.h"
#include "platform/report/report_renderer.h"
#include "platform/spreadsheet/spreadsheet_names.h"
#include "platform/text/file_name_text.h"
#include "platform/ui/guarded_slot.h"
#include "platform/ui/window_front.h"
#include "platform/widgets/escape_closes.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace platform {

ReportPreviewWindow::ReportPreviewWindow(LaidOutReport report, PreviewOptions options, QWidget *parent)
    : QWidget(parent, Qt::Window), m_report(std::move(report)), m_options(std::move(options))
{
    // Qt frees the window when it closes, so a pointer to it is good only until the closed signal.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_report.title);
    closeOnEscape(this);
    resize(1000, 760);

    // Full page because renderReport draws its own margins across the whole paper. Greyscale here
    // affects only what the preview shows; printWithDialog applies the option again to its own
    // printer.
    m_printer = new QPrinter(QPrinter::HighResolution);
    m_printer->setFullPage(true);
    m_printer->setDocName(m_report.title);
    if (m_options.greyscale)
        m_printer->setColorMode(QPrinter::GrayScale);
    m_view = new QPrintPreviewWidget(m_printer, this);
    // The preview calls this each time it lays out again, for instance after a zoom or when first
    // shown, and every page is redrawn onto the printer it passes.
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, GuardedSlot(this, &ReportPreviewWindow::paintPages));
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, GuardedSlot(this, &ReportPreviewWindow::updatePageLabel));

    auto *bar = new QToolBar(this);
    bar->addAction(QStringLiteral("放大"), m_view, [this] { m_view->zoomIn(); });
    bar->addAction(QStringLiteral("缩小"), m_view, [this] { m_view->zoomOut(); });
    bar->addAction(QStringLiteral("整页"), m_view, [this] { m_view->fitInView(); });
    bar->addAction(QStringLiteral("页宽"), m_view, [this] { m_view->fitToWidth(); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("首页"), this, [this] { m_view->setCurrentPage(1); updatePageLabel(); });
    bar->addAction(QStringLiteral("上页"), this, [this] {
        // Clamped to the first page: on page 1 this stays on 1.
        m_view->setCurrentPage(std::max(1, m_view->currentPage() - 1));
        updatePageLabel();
    });
    bar->addAction(QStringLiteral("下页"), this, [this] {
        // Clamped to pageCount: on the last of 4 pages this stays on 4.
        m_view->setCurrentPage(std::min(m_view->pageCount(), m_view->currentPage() + 1));
        updatePageLabel();
    });
    bar->addAction(QStringLiteral("末页"), this, [this] { m_view->setCurrentPage(m_view->pageCount()); updatePageLabel(); });
    m_pageLabel = new QLabel(this);
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    bar->addAction(QStringLiteral("打印"), this, GuardedSlot(this, &ReportPreviewWindow::printWithDialog));
    bar->addAction(QStringLiteral("保存为PDF"), this, GuardedSlot(this, &ReportPreviewWindow::askAndSavePdf));
    m_export = bar->addAction(QStringLiteral("导出Excel"), this, GuardedSlot(this, &ReportPreviewWindow::askAndExport));
    // Without an exporter in the options the button stays disabled, and exportSpreadsheet also
    // returns false.
    m_export->setEnabled(canExport());
    bar->addSeparator();
    bar->addAction(QStringLiteral("关闭"), this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    connect(m_view, &QPrintPreviewWidget::previewChanged, this, GuardedSlot(this, [this] { updatePageLabel(); }));
}

ReportPreviewWindow::~ReportPreviewWindow()
{
    delete m_view; // before the printer it draws on
    m_view = nullptr;
    delete m_printer;
}

int ReportPreviewWindow::currentPage() const
{
    return m_view->currentPage();
}

bool ReportPreviewWindow::canExport() const
{
    return bool(m_options.exportSpreadsheet);
}

void ReportPreviewWindow::paintPages(QPrinter *printer)
{
    printReport(m_report, printer);
}

void ReportPreviewWindow::updatePageLabel()
{
    // Checks both pointers because the destructor sets m_view to null after deleting it.
    if (m_pageLabel && m_view)
        m_pageLabel->setText(QStringLiteral(" 第%1页/共%2页 ").arg(m_view->currentPage()).arg(m_view->pageCount()));
}

void ReportPreviewWindow::printWithDialog()
{
    // A fresh printer, not the preview's, so the dialog's choices leave the preview untouched. The
    // document name and greyscale are copied over so the job matches the preview.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_report.title);
    if (m_options.greyscale)
        printer.setColorMode(QPrinter::GrayScale);
    QPrintDialog dialog(&printer, this);
    // Cancelling the dialog prints nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printReport(m_report, &printer))
        notice(QStringLiteral("错误"), QStringLiteral("打印失败。"), DialogIcon::Error);
}

bool ReportPreviewWindow::savePdf(const QString &fileName)
{
    QString error;
    // The renderer's message names the file; it is shown to the user, and false is still returned.
    if (writeReportPdf(m_report, fileName, &error))
        return true;
    notice(QStringLiteral("错误"), error, DialogIcon::Error);
    return false;
}

bool ReportPreviewWindow::exportSpreadsheet(const QString &fileName)
{
    // With no exporter this fails quietly, without a message.
    if (!canExport())
        return false;
    QString error;
    if (m_options.exportSpreadsheet(fileName, &error))
        return true;
    // The exporter's own message is preferred; an empty one falls back to a message naming the
    // file.
    notice(QStringLiteral("错误"), error.isEmpty() ? QStringLiteral("无法写入文件：%1").arg(fileName) : error,
           DialogIcon::Error);
    return false;
}

void ReportPreviewWindow::askAndSavePdf()
{
    FileRequest request;
    request.kind = FileRequest::Save;
    request.caption = QStringLiteral("保存为PDF");
    // The name proposed from the report title, with a .pdf suffix, is the dialog's starting point.
    request.directory = proposedFileName(m_report.title, QStringLiteral(".pdf"));
    request.filter = QStringLiteral("PDF 文件 (*.pdf)|*.pdf");
    request.defaultSuffix = QStringLiteral("pdf");
    QString name = dialogs().chooseFile(request);
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    // The suffix check ignores case: "Pay" becomes "Pay.pdf", while "Pay.PDF" is kept as it is.
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    savePdf(name);
}

void ReportPreviewWindow::askAndExport()
{
    FileRequest request;
    request.kind = FileRequest::Save;
    request.caption = QStringLiteral("导出为Excel");
    request.directory = proposedWorkbookName(m_report.title);
    request.filter = QStringLiteral("Excel 文件 (*.xlsx)|*.xlsx");
    request.defaultSuffix = QStringLiteral("xlsx");
    QString name = dialogs().chooseFile(request);
    if (name.isEmpty())
        return;
    if (!name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        name += QStringLiteral(".xlsx");
    exportSpreadsheet(name);
}

void ReportPreviewWindow::closeEvent(QCloseEvent *event)
{
    // Emitted before the base handler, so listeners hear of the close while the window still
    // exists; deletion then follows from WA_DeleteOnClose.
    emit closed();
    QWidget::closeEvent(event);
}

ReportPreviewWindow *showReportPreview(LaidOutReport report, PreviewOptions options, QWidget *parent)
{
    // Not modal: the window is returned at once and deletes itself when closed.
    auto *window = new ReportPreviewWindow(std::move(report), std::move(options), parent);
    showInFront(window, parent);
    return window;
}

} // namespace platform
