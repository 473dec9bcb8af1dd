#pragma once

#include <QList>

namespace platform {

// How a row of columns goes onto paper: every width and every text is
// multiplied by one scale so that the columns fill no more than the printable
// width, as a spreadsheet's "fit to page width" does. When that would take
// the text below the smallest readable size, the columns keep that smallest
// size and go on over several pages across; each such page starts with the
// repeated columns (an employee's number and name) and then takes the
// following columns while they fit.
struct ColumnPlan {
    double scale = 1.0;
    QList<QList<int>> pages; // column indices, left to right, of each page across
};

// widths: the natural width of each column, in the unit of printableWidth.
// minimumScale: the smallest scale at which every text stays readable
// (the smallest readable point size over the sheet's font size), at most 1.
// repeated: indices of the columns printed again on each page across.
ColumnPlan planColumns(const QList<double> &widths, double printableWidth, double minimumScale,
                       const QList<int> &repeated = {});

} // namespace platform
