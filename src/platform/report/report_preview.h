#pragma once

#include "platform/report/report_layout.h"

#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QPrintPreviewWidget;
class QPrinter;

namespace platform {

struct PreviewOptions {
    // Grid reports export their data to a spreadsheet from the preview. Until
    // an exporter is given the button is shown disabled.
    std::function<bool(const QString &fileName, QString *error)> exportSpreadsheet;
    // Prints and previews in shades of grey.
    bool greyscale = false;
};

// The print preview of a laid-out report: zoom, page through, print, save as
// PDF and, for grid reports, export to .xlsx. It is not modal; Esc closes it;
// it deletes itself when closed and says so through `closed`, so that a report form can
// refuse a second print while its preview is open.
class ReportPreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(LaidOutReport report, PreviewOptions options = {}, QWidget *parent = nullptr);
    ~ReportPreviewWindow() override;

    const LaidOutReport &report() const { return m_report; }
    int currentPage() const;
    bool canExport() const;

    // The toolbar's commands, callable from tests without their dialogs.
    bool savePdf(const QString &fileName);
    bool exportSpreadsheet(const QString &fileName);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void paintPages(QPrinter *printer);
    void printWithDialog();
    void askAndSavePdf();
    void askAndExport();
    void updatePageLabel();

    LaidOutReport m_report;
    PreviewOptions m_options;
    QPrinter *m_printer = nullptr;
    QPrintPreviewWidget *m_view = nullptr;
    QLabel *m_pageLabel = nullptr;
    QAction *m_export = nullptr;
};

// Shows the preview of a report without waiting, in front of the window it
// was opened from (the parent, else the active window); the window owns
// itself, and a parent closes it with itself.
ReportPreviewWindow *showReportPreview(LaidOutReport report, PreviewOptions options = {}, QWidget *parent = nullptr);

} // namespace platform
