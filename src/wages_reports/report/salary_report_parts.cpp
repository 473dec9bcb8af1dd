/*
 * Builds the report objects the salary layouts share. These are 宋体 labels, bracketed data fields
 * and totals with a fixed line height, plus frames and one-line rules. It also measures the value
 * widths that tell a layout how far to widen each item. ColumnObjects holds one font and one
 * number mask, so a layout's headings, values and totals agree, and it tags values and totals with
 * the "values" fit group.
 */
#include "wages_reports/report/salary_report_parts.h"

#include "payroll/month/salary_month.h"
#include "platform/report/grid_columns.h"
#include "platform/report/report_data.h"
#include "platform/report/report_expression.h"
#include "platform/report/text_fit.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace wages_reports {

namespace {

double textWidth(const QString &text, const platform::ReportFont &font)
{
    const QFontMetricsF fm = font.metrics();
    // The advance is rounded up and one unit is added, so 40.2 gives 42.
    return std::ceil(fm.horizontalAdvance(text)) + 1;
}

platform::ReportObject textBox(const QString &name, double left, double top, double width, const QString &text,
                               const platform::ReportFont &font, Qt::Alignment alignment)
{
    platform::ReportObject o = platform::ReportObject::textObject(
        name, QRectF(left, top, width, lineHeight(font)), text, font, alignment | Qt::AlignVCenter);
    // Padding is zero, so the box width equals the measured text width.
    o.padding = 0;
    return o;
}

} // namespace

platform::ReportFont songFont(double pointSize, bool bold)
{
    return platform::ReportFont{platform::FontFace::Song, pointSize, bold};
}

// The height depends only on point size and report units per inch, so every box of one font is
// equally tall.
double lineHeight(const platform::ReportFont &font)
{
    // The character cell of the designed 宋体 labels; the installed CJK
    // font's line is taller, so texts are centred on their box to keep their
    // glyphs where the designed ones stand.
    return std::ceil(font.pointSize * platform::kReportUnitsPerInch / 72) + 2;
}

platform::ReportObject fixedLabel(const QString &name, double left, double top, double width, const QString &text,
                                  const platform::ReportFont &font, Qt::Alignment alignment)
{
    // A width of 0 or less sizes the label to its own text.
    platform::ReportObject o = textBox(name, left, top, width > 0 ? width : textWidth(text, font), text, font,
                                       alignment);
    // Labels are marked literal, unlike dataText, whose text is a bracketed field expression.
    o.literal = true;
    return o;
}

platform::ReportObject dataText(const QString &name, double left, double top, double width, const QString &field,
                                const platform::ReportFont &font, Qt::Alignment alignment, const QString &mask)
{
    platform::ReportObject o =
        textBox(name, left, top, width, QLatin1Char('[') + field + QLatin1Char(']'), font, alignment);
    o.mask = mask;
    return o;
}

platform::ReportObject frameShape(const QString &name, double left, double top, double width, double height,
                                  const QColor &fill)
{
    return platform::ReportObject::rectObject(name, QRectF(left, top, width, height), fill);
}

platform::ReportObject ruleShape(const QString &name, double left, double top, double height)
{
    platform::ReportObject o = platform::ReportObject::rectObject(name, QRectF(left, top, 1, height));
    o.frame.sides = platform::FrameLeft; // one line, not the two sides of a box one unit wide
    return o;
}

QColor menuColour() { return QColor(0xF0, 0xF0, 0xF0); }

bool isItemField(const QString &field)
{
    // Every item column from 1 to MaxSalaryItems is compared, ignoring case.
    for (int k = 1; k <= payroll::MaxSalaryItems; ++k)
        if (field.compare(payroll::itemColumnName(k), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QHash<QString, double> itemValueWidths(const platform::DataSet &rows, const QStringList &fields, const QString &mask,
                                       double pointSize)
{
    const platform::ReportFont font = songFont(pointSize);
    // A text broken in two keeps at most one character more on its first line;
    // a figure (a bank account or ID card number) is never broken.
    const double widestCharacter = platform::measureTextWidth(QStringLiteral("国"), font);
    QHash<QString, double> widths;
    for (const QString &field : fields) {
        // A field the rows lack gets no entry, and extraWidthFor then gives it 0.
        if (!rows.fields().contains(field, Qt::CaseInsensitive))
            continue;
        const bool item = isItemField(field);
        double total = 0;
        double widest = 0;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QVariant value = rows.value(r, field);
            if (!item) {
                const QString text = value.toString().trimmed();
                const double width = platform::measureTextWidth(text, font);
                // Suppose 国 measures 10 and a ten-character name measures 100. That name can
                // break, so it needs 100/2+10=60. A figure of the same width needs the full 100.
                const bool breakable = width > widestCharacter && !platform::isFigureText(text);
                widest = std::max(widest, breakable ? width / 2 + widestCharacter : width);
                continue;
            }
            double number = 0;
            if (platform::toReportNumber(value, &number))
                total += number;
            // Item values are measured as the mask displays them, and only values that convert to
            // numbers add to the total.
            widest = std::max(widest, platform::measureTextWidth(platform::displayText(value, mask), font));
        }
        if (item)
            widest = std::max(widest, platform::measureTextWidth(platform::displayText(total, mask), font));
        // Keys are lower case, and one unit is added after rounding up.
        widths.insert(field.toLower(), std::ceil(widest) + 1);
    }
    return widths;
}

double extraWidthFor(const QHash<QString, double> &valueWidths, const QString &field, double width)
{
    // If the values need 70 and the column is 55, the item grows by 15; a column already wide
    // enough gets 0.
    return std::max(valueWidths.value(field.trimmed().toLower(), 0) - width, 0.0);
}

const QString kValueFitGroup = QStringLiteral("values");

platform::ReportObject asValue(platform::ReportObject object)
{
    // Values and totals are tagged with the shared fit group; headings made by fixedLabel are not.
    object.fitGroup = kValueFitGroup;
    return object;
}

ColumnObjects::ColumnObjects(int fontSize, QString numberMask)
    : m_font(songFont(fontSize)), m_mask(std::move(numberMask))
{
}

platform::ReportObject ColumnObjects::heading(const QString &name, double left, double top, double width,
                                              const QString &caption, Qt::Alignment alignment) const
{
    return fixedLabel(name, left, top, width, caption, m_font, alignment);
}

platform::ReportObject ColumnObjects::value(const QString &name, double left, double top, double width,
                                            const QString &field, bool masked) const
{
    // An unmasked value, such as an employee column, gets an empty mask.
    return asValue(dataText(name, left, top, width, field, m_font, Qt::AlignRight, masked ? m_mask : QString()));
}

platform::ReportObject ColumnObjects::total(const QString &name, double left, double top, double width,
                                            const QString &field) const
{
    // A total is always right aligned and always takes the number mask.
    return asValue(dataText(name, left, top, width, QStringLiteral("Sum(") + field + QLatin1Char(')'), m_font,
                            Qt::AlignRight, m_mask));
}

platform::ReportObject ColumnObjects::rule(double left, double top, double height) const
{
    // Rules are left without a name.
    return ruleShape(QString(), left, top, height);
}

} // namespace wages_reports
