#pragma once

#include "platform/report/report_model.h"

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {
class DataSet;
}

// The pieces the salary sheet and the pay slips are laid out from: the
// designed labels, frames and data texts of their bands, and the objects
// generated for each printed column. Positions are report units relative to
// the band, as the layouts give them; texts have no inner padding and stand
// in the middle of a box one character cell high.
namespace wages_reports {

// 宋体 at a size.
platform::ReportFont songFont(double pointSize, bool bold = false);

// The height of a label's box in that font: its size in report units, rounded up, and two.
double lineHeight(const platform::ReportFont &font);

// A label printing `text` as it is. A width of 0 fits the box to the text.
platform::ReportObject fixedLabel(const QString &name, double left, double top, double width, const QString &text,
                                  const platform::ReportFont &font, Qt::Alignment alignment = Qt::AlignLeft);

// A label showing a field of the band's row, with the mask for a number.
platform::ReportObject dataText(const QString &name, double left, double top, double width, const QString &field,
                                const platform::ReportFont &font, Qt::Alignment alignment,
                                const QString &mask = QString());

// A framed box, filled when a colour is given.
platform::ReportObject frameShape(const QString &name, double left, double top, double width, double height,
                                  const QColor &fill = QColor());

// A shape one unit wide: the vertical rule between two columns.
platform::ReportObject ruleShape(const QString &name, double left, double top, double height);

// The light grey that stands for the system menu colour, so that every
// computer prints the salary sheet's heading row alike.
QColor menuColour();

// Whether the field is an item column of the salary rows ("fItem1" .. "fItem50").
bool isItemField(const QString &field);

// For each field of the list, the width its widest printed value takes at
// the print's font size: for an item field a row's or the column's total in
// the number mask, on one line; for any other field its text broken over two
// lines. A column narrower than that is widened, so that its values print
// whole at that size.
QHash<QString, double> itemValueWidths(const platform::DataSet &rows, const QStringList &fields, const QString &mask,
                                       double pointSize);

// How much wider than `width` a column of the field must be for its values.
double extraWidthFor(const QHash<QString, double> &valueWidths, const QString &field, double width);

// The fit group of a print's values and totals: they print at one size,
// whatever their headings do.
extern const QString kValueFitGroup;

// The object made one of the print's values: of the value fit group.
platform::ReportObject asValue(platform::ReportObject object);

// The objects generated for each printed column, all in the print's font
// size and number mask: the heading, the value and the total of a column and
// the rules between columns. Every layout makes them here.
class ColumnObjects {
public:
    ColumnObjects(int fontSize, QString numberMask);

    // The column's caption; right-justified unless told otherwise.
    platform::ReportObject heading(const QString &name, double left, double top, double width, const QString &caption,
                                   Qt::Alignment alignment = Qt::AlignRight) const;
    // The field's value in the row; `masked` gives it the number mask.
    // Values and totals are of the value fit group.
    platform::ReportObject value(const QString &name, double left, double top, double width, const QString &field,
                                 bool masked) const;
    // "Sum(" + field + ")" over the rows, in the number mask.
    platform::ReportObject total(const QString &name, double left, double top, double width,
                                 const QString &field) const;
    // A heading, value or total rule.
    platform::ReportObject rule(double left, double top, double height) const;

    const platform::ReportFont &font() const { return m_font; }

private:
    platform::ReportFont m_font;
    QString m_mask;
};

} // namespace wages_reports
