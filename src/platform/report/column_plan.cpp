/*
 * Chooses one scale for a row of columns. When that scale would fall below the readable minimum,
 * it instead splits the columns into pages across. Each such page starts with the repeated
 * columns, then takes the following columns in order while their natural widths fit the printable
 * width divided by the minimum scale.
 */
#include "platform/report/column_plan.h"

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

QList<int> allColumns(qsizetype count)
{
    QList<int> columns(count);
    std::iota(columns.begin(), columns.end(), 0);
    return columns;
}

double widthOf(const QList<double> &widths, const QList<int> &columns)
{
    double total = 0;
    for (int column : columns)
        total += widths.at(column);
    return total;
}

} // namespace

ColumnPlan planColumns(const QList<double> &widths, double printableWidth, double minimumScale,
                       const QList<int> &repeated)
{
    ColumnPlan plan;
    const double total = std::accumulate(widths.begin(), widths.end(), 0.0);
    minimumScale = std::clamp(minimumScale, 0.01, 1.0);
    // Columns that already fit, and degenerate input (no total width, no paper width), stay at
    // scale 1 on one page.
    if (total <= printableWidth || total <= 0 || printableWidth <= 0) {
        plan.pages.append(allColumns(widths.size()));
        return plan;
    }
    // Widths totalling 1200 on a width of 600 give 0.5; with a minimum of 0.6 the columns go over
    // pages across instead.
    const double fitting = printableWidth / total;
    if (fitting >= minimumScale) {
        plan.scale = fitting;
        plan.pages.append(allColumns(widths.size()));
        return plan;
    }

    plan.scale = minimumScale;
    // At scale 0.6 on 600 units of paper, each page holds 1000 natural units.
    const double room = printableWidth / minimumScale; // in natural units
    QList<int> kept;
    for (int column : repeated) {
        // Out-of-range and duplicate indices are dropped.
        if (column >= 0 && column < widths.size() && !kept.contains(column))
            kept.append(column);
    }
    // Repeated columns that leave no room for any other would give endless
    // pages: then nothing is repeated.
    double keptWidth = widthOf(widths, kept);
    double widestOther = 0;
    for (int column = 0; column < widths.size(); ++column) {
        if (!kept.contains(column))
            widestOther = std::max(widestOther, widths.at(column));
    }
    if (keptWidth + widestOther > room) {
        kept.clear();
        keptWidth = 0;
    }

    QList<int> page = kept;
    double used = keptWidth;
    bool pageHasOwnColumn = false;
    for (int column = 0; column < widths.size(); ++column) {
        if (kept.contains(column))
            continue;
        const double width = widths.at(column);
        // A page always takes at least one column of its own, so a column wider than the room gets
        // a page to itself rather than leaving an empty page.
        if (pageHasOwnColumn && used + width > room) {
            plan.pages.append(page);
            page = kept;
            used = keptWidth;
        }
        page.append(column);
        used += width;
        pageHasOwnColumn = true;
    }
    // When every column is repeated, the kept columns alone make the only page.
    if (pageHasOwnColumn || plan.pages.isEmpty())
        plan.pages.append(page);
    return plan;
}

} // namespace platform
