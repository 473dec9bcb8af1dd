#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace platform {

class Query;

// What a list's read selects, kept as the description of what the list
// holds: its statement (complete with its order), the values bound to it and
// the column that keys its rows. A window reads its list by it, and asks it
// which of the rows a write stored the list holds, so that one description
// answers both, by the engine's own rules.
struct ListingRead {
    QString sql;
    QVariantMap params;
    QString keyColumn;

    // Gives the query the read: its statement and values.
    void prepare(Query &query) const;
    // Gives the query the same read kept to the rows keyed `ids`: those of
    // them the list's read lists, each as it lists it. Asked inside a write's
    // transaction, it answers for what the write is about to commit (the
    // search's pattern and letter case, the period, the department as stored
    // then), so that a window that cannot read its list again once the write
    // is committed still shows only what its read would list.
    void prepareKeptTo(Query &query, const QList<int> &ids) const;
};

} // namespace platform
