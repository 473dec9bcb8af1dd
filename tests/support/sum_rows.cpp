/*
 * Checks each "合计" row of the window's own visible lists against the sum of the other rows shown
 * there, column by column, and counts the record rows a user sees. recordLists picks the views,
 * and shownRows (from window_content) supplies their rows; a column is summed only when every
 * non-empty cell parses as a number.
 */
#include "support/sum_rows.h"

#include "support/window_content.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QPersistentModelIndex>
#include <QWidget>
#include <cmath>
#include <optional>

namespace testing_support {

namespace {

const QString SumCaption = QStringLiteral("合计");

// Views whose window() is another window are skipped, as are headers, navigation trees and views
// without a model.
QList<QAbstractItemView *> recordLists(const QWidget *window)
{
    QList<QAbstractItemView *> lists;
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>())
        if (view->window() == window && view->isVisibleTo(window) && !qobject_cast<QHeaderView *>(view)
            && !isNavigationTree(view)
            && view->model())
            lists << view;
    return lists;
}

std::optional<double> number(const QString &text)
{
    bool ok = false;
    // Thousands separators are removed first, so "1,234.50" reads as 1234.5; an empty or
    // non-numeric text gives nullopt.
    const double value = QString(text).remove(u',').trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Decimal places a number is shown with.
int places(const QString &text)
{
    // "12.30" has its point at 2 and five characters, so it has 2 places; text without a point has
    // 0.
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : int(text.trimmed().size() - point - 1);
}

} // namespace

bool isSumRow(const QPersistentModelIndex &row)
{
    // The caption is looked for in column 0 of the row's siblings, after trimming.
    return row.sibling(row.row(), 0).data().toString().trimmed().startsWith(SumCaption);
}

QStringList sumRowsApartFromRows(const QWidget *window)
{
    QStringList faults;
    for (QAbstractItemView *view : recordLists(window)) {
        const QList<QPersistentModelIndex> rows = shownRows(view);
        QList<QPersistentModelIndex> records;
        QList<QPersistentModelIndex> sums;
        for (const QPersistentModelIndex &row : rows)
            (isSumRow(row) ? sums : records) << row;
        // Columns are counted under the rows' parent, so rows in a tree level use that level's
        // count.
        const int columns = view->model()->columnCount(rows.isEmpty() ? QModelIndex() : rows.first().parent());
        for (const QPersistentModelIndex &sum : sums)
            for (int c = 1; c < columns; ++c) {
                const QString shown = sum.sibling(sum.row(), c).data().toString().trimmed();
                const std::optional<double> total = number(shown);
                if (!total)
                    continue;
                double added = 0;
                int roundedPlaces = places(shown);
                bool summable = true;
                for (const QPersistentModelIndex &record : records) {
                    const QString cell = record.sibling(record.row(), c).data().toString().trimmed();
                    // An empty cell adds nothing; the first cell that is not a number makes the
                    // whole column unsummable.
                    if (cell.isEmpty())
                        continue;
                    const std::optional<double> value = number(cell);
                    if (!value) {
                        summable = false;
                        break;
                    }
                    added += *value;
                    // The allowance uses the fewest places shown in either the sum or any row.
                    roundedPlaces = std::min(roundedPlaces, places(cell));
                }
                // With 3 records shown to 2 places, the slack is 0.5 × 0.01 × 4 = 0.02, plus a
                // tiny margin for floating-point error.
                const double slack = 0.5 * std::pow(10.0, -roundedPlaces) * (records.size() + 1) + 1e-9;
                if (summable && std::abs(added - *total) > slack)
                    faults << QStringLiteral("%1 的合计行第 %2 列是 %3，列出的 %4 行加起来是 %5")
                                  .arg(controlName(view))
                                  .arg(c + 1)
                                  .arg(shown)
                                  .arg(records.size())
                                  .arg(added);
            }
    }
    return faults;
}

int listedRecordRows(const QWidget *window)
{
    int count = 0;
    for (QAbstractItemView *view : recordLists(window)) {
        // A table's hidden row is none a user sees (a grid's heading row).
        const auto *table = qobject_cast<const QTableView *>(view);
        for (const QPersistentModelIndex &row : shownRows(view))
            if (!isSumRow(row) && !(table && table->isRowHidden(row.row())))
                ++count;
    }
    return count;
}

} // namespace testing_support
