/*
 * Opens a written workbook through a replaceable opener kept in a function-local static;
 * installWorkbookOpener swaps it and hands back the old one, and RecordingWorkbookOpener does this
 * for its own lifetime.
 */
#include "platform/spreadsheet/spreadsheet_viewer.h"

#include "platform/ui/desktop.h"

#include <utility>

#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace platform {

namespace {

bool openWithSystem(const QString &fileName)
{
    return openOrTell(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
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
    // An empty opener, the starting state, falls back to the system's default application.
    return opener ? opener(fileName) : openWithSystem(fileName);
}

WorkbookOpener installWorkbookOpener(WorkbookOpener opener)
{
    return std::exchange(currentOpener(), std::move(opener));
}

RecordingWorkbookOpener::RecordingWorkbookOpener()
{
    m_previous = installWorkbookOpener([this](const QString &fileName) {
        m_opened << fileName;
        return true;
    });
}

RecordingWorkbookOpener::~RecordingWorkbookOpener()
{
    // Putting back the opener it replaced lets recorders nest, as long as they end in the reverse
    // order of their creation.
    installWorkbookOpener(m_previous);
}

} // namespace platform
