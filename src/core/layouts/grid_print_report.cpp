/*
 * Turns the print page's settings into a grid report spec: title, header and footer each put into
 * one of three slots, A4 landscape, a row-number column, and the columns in the given order and
 * widths. Each column's alignment is decided by the data itself.
 */
#include "core/layouts/grid_print_report.h"

namespace grid_print {

namespace {

// Only the chosen slot gets the text; the other two stay empty.
platform::TextParts placed(const QString &text, PartPosition position)
{
    platform::TextParts parts;
    switch (position) {
    case PartPosition::Left:
        parts.left = text;
        break;
    case PartPosition::Center:
        parts.center = text;
        break;
    case PartPosition::Right:
        parts.right = text;
        break;
    }
    return parts;
}

bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Numbers stand to the right, as the grid shows them; a column without a
// field of the query, or without values, to the left.
Qt::Alignment alignmentOf(const platform::DataSet &data, const QString &field)
{
    const int column = data.fieldIndex(field);
    if (column < 0)
        return Qt::AlignLeft;
    // The first non-null value decides: a column of nulls followed by 12.5 aligns right, while
    // digits held as text stay left because their type is a string.
    for (int row = 0; row < data.rowCount(); ++row) {
        const QVariant v = data.value(row, column);
        if (!v.isNull())
            return isNumberType(v) ? Qt::AlignRight : Qt::AlignLeft;
    }
    return Qt::AlignLeft;
}

// Five characters of the cell font, with the cell's padding.
double rowNumberWidth(const platform::ReportFont &font)
{
    // Points to pixels at 96 per 72, then half a pixel size per character: a 9-point font gives 12
    // pixels and 5 × 12 / 2 + 6 = 36.
    const double pixelSize = font.pointSize * 96.0 / 72.0;
    return 5 * pixelSize / 2 + 6;
}

} // namespace

platform::GridReportSpec reportSpec(const Settings &settings)
{
    platform::GridReportSpec spec;
    spec.reportTitle = settings.windowCaption + QStringLiteral("-[打印]");
    spec.title = placed(settings.title, settings.titlePosition);
    spec.pageHeader = placed(settings.pageHeader, settings.headerPosition);
    // The page fields are appended even to an empty footer, so the footer always shows the page
    // numbers.
    spec.pageFooter = placed(settings.pageFooter + PageFields, settings.footerPosition);
    spec.setup = platform::PageSetup{platform::PaperSize::A4, platform::Orientation::Landscape,
                                     QMarginsF(16, 22, 57, 22)};
    spec.colour = false;
    spec.stretchColumns = true;
    spec.rowNumberCaption = QStringLiteral("序号");
    // Uses the spec's cell font as it stands, since nothing here sets it.
    spec.rowNumberWidth = rowNumberWidth(spec.cellFont);
    spec.data = settings.data;
    for (const Column &c : settings.columns) {
        platform::GridColumn column;
        column.caption = c.caption;
        column.width = c.width;
        column.field = c.field;
        column.alignment = alignmentOf(settings.data, c.field);
        spec.columns.push_back(column);
    }
    return spec;
}

} // namespace grid_print
