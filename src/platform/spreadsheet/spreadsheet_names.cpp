/*
 * Turns 1-based column numbers and Excel colour numbers into spreadsheet notation, and reconciles
 * names chosen in file dialogs with the .xlsx suffix the program writes. The name functions share
 * extensionOf, which looks only at the last path element, so a dot in a folder name never counts
 * as an extension.
 */
#include "platform/spreadsheet/spreadsheet_names.h"

#include "platform/text/file_name_text.h"

#include <QFileInfo>

namespace platform {

QString columnLetters(int column)
{
    QString letters;
    // Each pass takes one letter from the low end, shifted by one because the digits run from 1 to
    // 26: 28 gives digit 1 "B" and leaves 1, which gives digit 0 "A", so "AB".
    while (column > 0) {
        const int digit = (column - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        column = (column - 1) / 26;
    }
    return letters;
}

QString cellReference(int row, int column)
{
    return columnLetters(column) + QString::number(row);
}

quint32 rgbFromExcel(quint32 excelColour)
{
    // Swaps the red and blue bytes and drops anything above the low 24 bits: Excel 0x0000FF
    // becomes 0xFF0000.
    const quint32 red = excelColour & 0xFF;
    const quint32 green = (excelColour >> 8) & 0xFF;
    const quint32 blue = (excelColour >> 16) & 0xFF;
    return (red << 16) | (green << 8) | blue;
}

QColor colourFromExcel(quint32 excelColour)
{
    return QColor::fromRgb(rgbFromExcel(excelColour));
}

QString proposedWorkbookName(const QString &title)
{
    return proposedFileName(title, QLatin1String(WorkbookSuffix));
}

namespace {

// The extension of the last path element, with its dot, or empty.
QString extensionOf(const QString &name)
{
    const QString base = QFileInfo(name).fileName();
    const qsizetype dot = base.lastIndexOf(u'.');
    // A dot at position 0 marks a name such as ".part" with no extension, so it yields empty, as
    // does a name with no dot at all.
    return dot <= 0 ? QString() : base.mid(dot);
}

} // namespace

QString workbookFileName(const QString &chosen)
{
    const QString ext = extensionOf(chosen);
    // A trailing bare dot counts as no extension: "report." loses the dot and becomes
    // "report.xlsx", not "report..xlsx".
    if (ext.isEmpty() || ext == QLatin1String("."))
        return (ext.isEmpty() ? chosen : chosen.chopped(1)) + QLatin1String(WorkbookSuffix);
    if (ext.compare(QLatin1String(".xls"), Qt::CaseInsensitive) == 0)
        return chosen.chopped(ext.size()) + QLatin1String(WorkbookSuffix);
    return chosen;
}

QString withoutWorkbookSuffix(const QString &chosen)
{
    const QString ext = extensionOf(chosen);
    if (ext.compare(QLatin1String(".xls"), Qt::CaseInsensitive) == 0
        || ext.compare(QLatin1String(".xlsx"), Qt::CaseInsensitive) == 0)
        return chosen.chopped(ext.size());
    return chosen;
}

bool hasReadableWorkbookSuffix(const QString &fileName)
{
    const QString ext = extensionOf(fileName);
    return ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx");
}

QString workbookOpenFilter()
{
    return QStringLiteral("Excel格式文件|*.xlsx;*.xls|所有文件|*.*");
}

QString workbookSaveFilter()
{
    return QStringLiteral("Excel格式文件|*.xlsx");
}

} // namespace platform
