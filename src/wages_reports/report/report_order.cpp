/*
 * Re-sorts rows read for a report when the order field names a name column. parse splits the field
 * into a column and a direction, and ordersByName tests that column. orderedForReport then sorts
 * row indexes by GBK sort keys and copies the rows into a new data set in that order. Any other
 * order field gives back the rows unchanged.
 */
#include "wages_reports/report/report_order.h"

#include "platform/text/gbk.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace wages_reports {

namespace {

struct OrderField {
    QString column;
    bool descending = false;
};

// Whitespace is collapsed before splitting, so " sPost  desc " gives column "sPost", descending.
// An empty field gives an empty column, which matches no name column.
OrderField parse(const QString &orderField)
{
    const QStringList parts = orderField.simplified().split(u' ');
    OrderField f;
    f.column = parts.value(0);
    f.descending = parts.size() > 1 && parts.at(1).compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0;
    return f;
}

} // namespace

bool ordersByName(const QString &orderField)
{
    const QString column = parse(orderField).column;
    return column.compare(QStringLiteral("sName"), Qt::CaseInsensitive) == 0
           || column.compare(QStringLiteral("sPost"), Qt::CaseInsensitive) == 0;
}

platform::DataSet orderedForReport(const platform::DataSet &rows, const QString &orderField)
{
    const OrderField order = parse(orderField);
    const int nameColumn = rows.fieldIndex(order.column);
    // The rows also come back as read when the data set lacks the order column, even for a name
    // order.
    if (!ordersByName(orderField) || nameColumn < 0)
        return rows;
    const int idColumn = rows.fieldIndex(QStringLiteral("iEmplyID"));
    std::vector<int> index(size_t(rows.rowCount()));
    std::iota(index.begin(), index.end(), 0);
    // Each key is computed once per row rather than inside every comparison.
    std::vector<QByteArray> keys;
    keys.reserve(index.size());
    for (int r = 0; r < rows.rowCount(); ++r)
        keys.push_back(platform::gbkSortKey(rows.value(r, nameColumn).toString(), Qt::CaseInsensitive));
    // Without an iEmplyID column every id is 0, so equal names keep their read order through the
    // stable sort.
    const auto id = [&rows, idColumn](int r) { return idColumn < 0 ? 0LL : rows.value(r, idColumn).toLongLong(); };
    std::stable_sort(index.begin(), index.end(), [&](int a, int b) {
        const int byName = keys[size_t(a)].compare(keys[size_t(b)]);
        if (byName != 0)
            return order.descending ? byName > 0 : byName < 0;
        // Equal names go by ascending id even when the name order is descending.
        return id(a) < id(b);
    });
    std::vector<QVariantList> sorted;
    sorted.reserve(index.size());
    const int columns = int(rows.fields().size());
    for (const int r : index) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << rows.value(r, c);
        sorted.push_back(row);
    }
    return platform::DataSet(rows.fields(), std::move(sorted));
}

} // namespace wages_reports
