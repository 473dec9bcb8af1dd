#pragma once

#include "platform/report/column_plan.h"
#include "platform/report/report_model.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// Whether a printed value is a figure, which is never broken over lines nor
// cut: an amount or count (digits with a sign, thousands separators, a decimal
// point or a percent sign) or an identifying number of digits alone, or 17
// digits and a check letter X (an ID card; bank account numbers are digits).
// A column is a figure column when it prints at least one value and every
// value it prints is a figure; every other column holds texts, which wrap
// inside their cell.
bool isFigureText(const QString &text);

// Whether a column's caption names the employee a row belongs to (his number
// or his name): such columns are printed again on every page across.
bool isEmployeeCaption(const QString &caption);

// A column of a grid as it is printed.
struct GridColumnTexts {
    QString caption;
    QStringList values; // the text of each cell, as printed
    double width = 0;   // as the grid shows it
    bool repeated = false; // printed again on every page across
};

struct GridColumnFit {
    QList<double> widths; // of each column at the sheet's natural size
    QList<bool> figures;
    ColumnPlan plan;      // scale of the sheet and the columns of each page across
};

// How a grid's columns go across the paper. Each column starts as wide as the
// grid shows it, a figure column as wide as its widest value, a text column as
// wide as its widest value up to four characters (a name of four characters
// stands on one line), no column narrower than its widest unbreakable word.
// Columns narrower than the paper are stretched to fill it when asked; wider
// ones take room from the text columns down to what these hold on one line,
// or down to three characters where holding it alone would send the columns
// over pages across. When the columns are still wider than the paper, the
// whole sheet is scaled down by one factor; below the smallest readable size
// the columns go on over pages across, the repeated ones on each, the texts at
// their starting widths (see planColumns).
// `padding` is the space on either side of a cell's text.
GridColumnFit fitGridColumns(const QList<GridColumnTexts> &columns, double printableWidth, bool stretch,
                             const ReportFont &cellFont, const ReportFont &captionFont, double padding);

} // namespace platform
