#include "platform/spreadsheet/spreadsheet_viewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace platform {

namespace {

bool openWithSystem(const QString &fileName)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
}

WorkbookOpener &currentOpener()
{
    static WorkbookOpener opener;
    return opener;
}

} // namespace

bool showWorkbook(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    const WorkbookOpener &opener = currentOpener();
    return opener ? opener(fileName) : openWithSystem(fileName);
}

void installWorkbookOpener(WorkbookOpener opener)
{
    currentOpener() = std::move(opener);
}

RecordingWorkbookOpener::RecordingWorkbookOpener()
{
    installWorkbookOpener([this](const QString &fileName) {
        m_opened << fileName;
        return true;
    });
}

RecordingWorkbookOpener::~RecordingWorkbookOpener()
{
    installWorkbookOpener({});
}

} // namespace platform
