#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// Shows a written workbook in the spreadsheet program: the system's default
// application for the file. This takes the place of opening it, or its print
// preview, in Excel. False when the file is missing or nothing could open it
// (the user is told then which file it is, to open it by hand).
bool showWorkbook(const QString &fileName);

// Replaces how showWorkbook opens a file (tests record instead of opening);
// an empty function puts back the system's default application.
using WorkbookOpener = std::function<bool(const QString &fileName)>;
WorkbookOpener installWorkbookOpener(WorkbookOpener opener); // returns the one it replaced

// For the time of a test: records every workbook that would have been opened.
class RecordingWorkbookOpener {
public:
    RecordingWorkbookOpener();
    ~RecordingWorkbookOpener();
    RecordingWorkbookOpener(const RecordingWorkbookOpener &) = delete;
    RecordingWorkbookOpener &operator=(const RecordingWorkbookOpener &) = delete;

    const QStringList &opened() const { return m_opened; }

private:
    QStringList m_opened;
    WorkbookOpener m_previous;
};

} // namespace platform
