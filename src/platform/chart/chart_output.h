#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Writes the widget's picture (a chart as it is shown) as a .bmp or .png
// file, chosen by the name's extension (case ignored). False for any other
// extension, or when the file cannot be written.
bool saveChartPicture(QWidget *chart, const QString &fileName);

// Prints the widget's picture on the default printer, without a printer
// dialog, scaled to the page. False when there is no printer or it fails.
bool printChart(QWidget *chart);

// Replaces how printChart prints a picture (tests record instead of
// printing); an empty function puts back the default printer.
using ChartPrinter = std::function<bool(const QImage &picture)>;
ChartPrinter installChartPrinter(ChartPrinter printer); // returns the one it replaced

// For the time of a test: records every picture that would have been printed.
class RecordingChartPrinter {
public:
    RecordingChartPrinter();
    ~RecordingChartPrinter();
    RecordingChartPrinter(const RecordingChartPrinter &) = delete;
    RecordingChartPrinter &operator=(const RecordingChartPrinter &) = delete;

    const QList<QImage> &printed() const { return m_printed; }

private:
    QList<QImage> m_printed;
    ChartPrinter m_previous;
};

} // namespace platform
