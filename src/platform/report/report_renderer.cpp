/*
 * Draws a laid-out report page by page onto any paged paint device, so one path serves the preview
 * printer, a real printer and a PDF file. renderReport sets each page's paper and orientation and
 * scales the painter so that report units map to device pixels. drawObject then paints text,
 * rectangles, lines and pictures together with their frames. printReport and writeReportPdf set
 * document metadata before rendering, and the PDF path also processes the written file afterwards.
 */
#include "platform/report/report_renderer.h"

#include "platform/report/pdf_text_map.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace platform {

namespace {

QPageLayout pageLayoutOf(const PageSetup &setup)
{
    // A paper left unset falls back to A4.
    QPageSize::PageSizeId id = QPageSize::A4;
    switch (setup.paper.value_or(PaperSize::A4)) {
    case PaperSize::A4: id = QPageSize::A4; break;
    case PaperSize::A3: id = QPageSize::A3; break;
    case PaperSize::B4: id = QPageSize::B4; break;
    }
    // The report draws its own margins; the device's page is the whole paper.
    return QPageLayout(QPageSize(id),
                       setup.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Whether the device, once it prints, takes another layout for the next
// page: a PDF does, and a printer that prints through a PDF (every printer
// on this system); the printer of a preview keeps the paper it began with.
bool takesLayoutBetweenPages(QPagedPaintDevice *device)
{
    auto *printer = dynamic_cast<QPrinter *>(device);
    // Anything that is not a QPrinter, such as a PDF writer, counts as taking a new layout. So
    // does a printer that is not yet active, or one whose paint engine is PDF.
    return !printer || printer->printerState() != QPrinter::Active
        || (printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Pdf);
}

void drawFrame(QPainter &p, const QRectF &r, const Frame &frame)
{
    // Each side is drawn on its own, so a frame with only the left and bottom sides yields two
    // lines.
    if (frame.sides == FrameNone)
        return;
    p.setPen(QPen(frame.color, frame.width));
    if (frame.sides & FrameLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.sides & FrameTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (frame.sides & FrameRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (frame.sides & FrameBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

// Lines broken by the layout, each centred on its own strip of the box.
void drawFittedLines(QPainter &p, const QRectF &inner, const PlacedObject &o)
{
    const QStringList lines = o.text.split(QLatin1Char('\n'));
    const double h = o.fittedLineHeight;
    // Centres the block of lines in the box: three lines of height 12 around a centre at y 50
    // start at 32 and fill 32 to 68.
    double top = inner.center().y() - h * double(lines.size()) / 2;
    // The object's vertical alignment is dropped; each line is centred within its own strip
    // instead.
    const int flags = int(o.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    for (const QString &line : lines) {
        p.drawText(QRectF(inner.left(), top, inner.width(), h), flags, line);
        top += h;
    }
}

void drawObject(QPainter &p, const PlacedObject &o, double dpi)
{
    switch (o.kind) {
    case ObjectKind::Text: {
        if (o.fill.isValid())
            p.fillRect(o.rect, o.fill);
        QFont font = o.font.toQFont();
        // The painter is scaled to report units; the font size must not be
        // scaled a second time by the device's resolution.
        font.setPointSizeF(o.font.pointSize * kReportUnitsPerInch / dpi);
        p.setFont(font);
        p.setPen(Qt::black);
        const QRectF inner = o.rect.adjusted(o.padding, o.padding, -o.padding, -o.padding);
        // A positive fittedLineHeight marks text that the fitter has already broken into lines.
        // Otherwise Qt lays the text out, wrapping only when wordWrap is set.
        if (o.fittedLineHeight > 0)
            drawFittedLines(p, inner, o);
        else
            p.drawText(inner, int(o.alignment) | (o.wordWrap ? Qt::TextWordWrap : 0), o.text);
        // The frame is drawn after the text so that its lines lie on top.
        drawFrame(p, o.rect, o.frame);
        break;
    }
    case ObjectKind::Rectangle:
        if (o.fill.isValid())
            p.fillRect(o.rect, o.fill);
        drawFrame(p, o.rect, o.frame);
        break;
    case ObjectKind::Line:
        p.setPen(QPen(o.lineColor, o.lineWidth));
        // Draws the rect's diagonal: a rect of zero height gives a horizontal rule, and one of
        // zero width a vertical rule.
        p.drawLine(o.rect.topLeft(), o.rect.bottomRight());
        break;
    case ObjectKind::Picture: {
        if (!o.image.isNull()) {
            QRectF target = o.rect;
            if (o.keepAspect) {
                // Scaled to fit and centred: a 200 by 100 image in a 50 by 50 box becomes 50 by
                // 25, with 12.5 left above and below.
                QSizeF size = QSizeF(o.image.size()).scaled(o.rect.size(), Qt::KeepAspectRatio);
                target = QRectF(QPointF(0, 0), size);
                target.moveCenter(o.rect.center());
            }
            p.drawImage(target, o.image);
        }
        drawFrame(p, o.rect, o.frame);
        break;
    }
    }
}

} // namespace

bool renderReport(const LaidOutReport &report, QPagedPaintDevice *device)
{
    // An empty report succeeds without touching the device.
    if (report.pages.empty())
        return true;
    // Set before the painter begins, so that the first page gets this layout.
    device->setPageLayout(pageLayoutOf(report.pages.front().setup));
    QPainter painter;
    if (!painter.begin(device))
        return false;
    for (size_t i = 0; i < report.pages.size(); ++i) {
        const LaidOutPage &page = report.pages[i];
        if (i > 0) {
            const QPageLayout layout = pageLayoutOf(page.setup);
            // A layout is set only when it differs and only on devices that take it between pages.
            // A preview printer therefore keeps its first paper for every page.
            if (!device->pageLayout().isEquivalentTo(layout) && takesLayoutBetweenPages(device))
                device->setPageLayout(layout);
            device->newPage();
        }
        const double dpi = device->logicalDpiY();
        // The transform is reset for each page and rebuilt from the device's DPI, so one report
        // unit stays 1/96 inch on every page.
        painter.resetTransform();
        painter.scale(device->logicalDpiX() / kReportUnitsPerInch, dpi / kReportUnitsPerInch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const PlacedObject &o : page.objects)
            drawObject(painter, o, dpi);
    }
    return painter.end();
}

bool printReport(const LaidOutReport &report, QPrinter *printer)
{
    printer->setFullPage(true);
    // A name already set, for example by the preview window or printWithDialog, is kept.
    if (printer->docName().isEmpty())
        printer->setDocName(report.title);
    return renderReport(report, printer);
}

bool writeReportPdf(const LaidOutReport &report, const QString &fileName, QString *error)
{
    QPdfWriter writer(fileName);
    writer.setCreator(QStringLiteral("Calvento"));
    writer.setTitle(report.title);
    // The text map is repaired only after rendering has succeeded, and either failure yields the
    // same message naming the file.
    if (!renderReport(report, &writer) || !repairPdfTextMap(fileName)) {
        if (error)
            *error = QStringLiteral("无法写入文件：%1").arg(fileName);
        return false;
    }
    return true;
}

} // namespace platform
