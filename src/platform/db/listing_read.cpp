#include "platform/db/listing_read.h"

#include "platform/db/query.h"

#include <QStringList>

namespace platform {

namespace {

// Named apart from any parameter of a list's own statement.
QString keptKeyParam(qsizetype i) { return QStringLiteral("ListedKey") + QString::number(i); }

} // namespace

void ListingRead::prepare(Query &query) const
{
    query.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        query.bind(it.key(), it.value());
}

void ListingRead::prepareKeptTo(Query &query, const QList<int> &ids) const
{
    QStringList keys;
    for (qsizetype i = 0; i < ids.size(); ++i)
        keys << QLatin1Char(':') + keptKeyParam(i);
    // No id keeps no row: "IN ()" is no statement either engine takes.
    const QString kept = keys.isEmpty() ? QStringLiteral("1=0")
                                        : QStringLiteral("listed.") + keyColumn + QStringLiteral(" IN (")
                                              + keys.join(QLatin1Char(',')) + QLatin1Char(')');
    query.setSql(QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") listed WHERE ") + kept);
    for (auto it = params.begin(); it != params.end(); ++it)
        query.bind(it.key(), it.value());
    for (qsizetype i = 0; i < ids.size(); ++i)
        query.bind(keptKeyParam(i), ids.at(i));
}

} // namespace platform
