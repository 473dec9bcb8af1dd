#pragma once

#include <QList>
#include <functional>
#include <optional>

namespace platform {

// A row a write stored, and the row the window's list read gives for it:
// none where that read does not list it (a search it no longer matches, a
// date out of the period, an employee of another department).
template <typename Row>
struct ListedWrite {
    int id = 0;
    std::optional<Row> listed;
};

// Asked inside a write's transaction with the keys of the rows it stored:
// those of them the window's list read lists, as it lists them (each keyed
// by its `id`; see ListingRead::prepareKeptTo). Empty where the window lists
// nothing yet.
template <typename Rows>
using ListedRowsOf = std::function<Rows(const QList<int> &ids)>;

// What `ask` answers for `ids`: nothing to ask without a listing.
template <typename Rows>
Rows askListed(const ListedRowsOf<Rows> &ask, const QList<int> &ids)
{
    return ask ? ask(ids) : Rows();
}

// Notes in `writes` the rows keyed `ids` a write stored, each with its row
// among `listed`; a row written again keeps its place and takes what the
// later write left.
template <typename Row, typename Rows>
void noteListedWrites(QList<ListedWrite<Row>> &writes, const QList<int> &ids, const Rows &listed)
{
    for (const int id : ids) {
        ListedWrite<Row> write{id, std::nullopt};
        for (const Row &row : listed)
            if (row.id == id)
                write.listed = row;
        bool noted = false;
        for (ListedWrite<Row> &earlier : writes)
            if (earlier.id == id) {
                earlier = write;
                noted = true;
            }
        if (!noted)
            writes << write;
    }
}

} // namespace platform
