#pragma once

#include "core/searches/query_catalogue.h"
#include "core/searches/query_condition.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace platform {
class Database;
}

namespace searches {

struct SavedQueryName {
    QString name;
    int recId = 0;
};

// Saves the grid lines that have a field (cells trimmed, each line keeping
// its grid line number) under a new master row, all in one transaction with
// one moment for master and details. Returns the new id; throws DbError and
// writes nothing when any step fails.
int saveQueryCondition(platform::Database &db, const QString &name, const QString &owner, int subject,
                       const QList<QueryGridLine> &lines, const QueryCatalogue &catalogue, const QDateTime &moment);

// The saved lines in order, each with the catalogue position of its field
// (empty when the field has left the catalogue).
QList<QueryGridLine> loadQueryCondition(platform::Database &db, int masterId, const QueryCatalogue &catalogue);

// The owner's saved conditions of every subject, by name in GBK order.
QList<SavedQueryName> listSavedQueries(platform::Database &db, const QString &owner);

// Deletes the owner's master and its details in one transaction; Failed
// (and nothing deleted) when it fails, Gone (nothing deleted) when another
// copy deleted it since it was listed.
enum class SavedQueryDeletion { Deleted, Gone, Failed };
SavedQueryDeletion deleteSavedQuery(platform::Database &db, int recId, const QString &owner);

} // namespace searches
