/*
 * Turns a chart widget into an image and either saves it to a file or prints it. Printing goes
 * through a replaceable ChartPrinter held in a function-local static. When that printer is empty,
 * the image is scaled onto the default printer's page. A recording printer installs itself on
 * construction and puts the previous printer back on destruction.
 */
#include "platform/chart/chart_output.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QWidget>
#include <utility>

namespace platform {

namespace {

bool printOnDefaultPrinter(const QImage &picture)
{
    if (QPrinterInfo::defaultPrinter().isNull())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    QSize size = picture.size();
    // Fits the picture in the page keeping its proportions: an 800x400 picture on a 6000x4000 page
    // becomes 6000x3000, and setting the window to the picture's rect maps its pixels onto that
    // area.
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(picture.rect());
    painter.drawImage(0, 0, picture);
    return painter.end();
}

ChartPrinter &currentPrinter()
{
    static ChartPrinter printer;
    return printer;
}

} // namespace

bool saveChartPicture(QWidget *chart, const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const char *format = suffix == QStringLiteral("bmp") ? "BMP" : suffix == QStringLiteral("png") ? "PNG" : nullptr;
    if (!format || !chart)
        return false;
    const QImage picture = chart->grab().toImage();
    // QSaveFile writes to a temporary and replaces the target only at commit, so a failed save
    // leaves an existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!picture.save(&file, format))
        return false;
    return file.commit();
}

bool printChart(QWidget *chart)
{
    if (!chart)
        return false;
    const QImage picture = chart->grab().toImage();
    const ChartPrinter &printer = currentPrinter();
    return printer ? printer(picture) : printOnDefaultPrinter(picture);
}

// Returns the printer it replaced, so a caller can put it back later.
ChartPrinter installChartPrinter(ChartPrinter printer) { return std::exchange(currentPrinter(), std::move(printer)); }

RecordingChartPrinter::RecordingChartPrinter()
{
    m_previous = installChartPrinter([this](const QImage &picture) {
        m_printed << picture;
        return true;
    });
}

RecordingChartPrinter::~RecordingChartPrinter() { installChartPrinter(m_previous); }

} // namespace platform
