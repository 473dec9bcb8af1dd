/*
 * Stores, reloads, lists and deletes named query conditions in a master table plus detail rows
 * keyed by the master's iRecId. Saving writes the master, reads its id back inside the same
 * transaction, then writes one detail row per grid line that has a field. Loading maps each
 * detail's field id back to a position in the catalogue passed in, so the grid resolves fields the
 * same way a fresh choice does. Cells 0 to 7 are stored as sItem00 to sItem07; the position cell
 * is never stored.
 */
#include "core/searches/saved_queries.h"

#include "platform/db/database.h"
#include "platform/db/prepared_statement.h"
#include "platform/db/query.h"
#include "platform/text/gbk.h"

#include <algorithm>

namespace searches {

int saveQueryCondition(platform::Database &db, const QString &name, const QString &owner, int subject,
                       const QList<QueryGridLine> &lines, const QueryCatalogue &catalogue, const QDateTime &moment)
{
    // Millisecond text shared by the master and every detail, and part of the key used to read the
    // id back.
    const QString operateDt = moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    const QVariantMap key{{QStringLiteral("Name"), name.trimmed()},
                          {QStringLiteral("Owner"), owner},
                          {QStringLiteral("QueryId"), subject},
                          {QStringLiteral("OperateDt"), operateDt}};
    platform::Transaction transaction(db);
    // The key stays separate because the read-back query takes no Operator parameter.
    QVariantMap master = key;
    master.insert(QStringLiteral("Operator"), owner);
    db.execute(QStringLiteral("Insert into sthrQueryCustomMaster (sName,sOwner,iQueryId,sOperator,dOperateDt) "
                              "values (:Name,:Owner,:QueryId,:Operator,:OperateDt)"),
               master);
    // Read back inside the transaction, which keeps other writers out; the
    // newest of equal keys is this one.
    const QVariant id = db.scalar(QStringLiteral("Select iRecId from sthrQueryCustomMaster where sName=:Name and "
                                                 "sOwner=:Owner and iQueryId=:QueryId and dOperateDt=:OperateDt "
                                                 "order by iRecId desc LIMIT 1"),
                                  key);
    // A missing row throws before commit, so the transaction is left uncommitted.
    if (!id.isValid())
        throw platform::DbError(QStringLiteral("The saved condition could not be read back."));
    const int masterId = id.toInt();
    // Prepared once and rebound for each line.
    platform::PreparedStatement detail(
        db, QStringLiteral("Insert into sthrQueryCustomDetail (iMasterId,iSortIndex,sOwner,sItem00,sItem01,sItem02,"
                           "sItem03,sItem04,sItem05,sItem06,sItem07,iFieldId,sOperator,dOperateDt) values (:MasterId,"
                           ":SortIndex,:Owner,:Item00,:Item01,:Item02,:Item03,:Item04,:Item05,:Item06,:Item07,"
                           ":FieldId,:Operator,:OperateDt)"));
    for (int n = 0; n < lines.size(); ++n) {
        const QueryGridLine &line = lines.at(n);
        // SortIndex keeps the grid line number n, so the saved indexes can have gaps, for example
        // 0, 2, 5.
        if (line[QcField].trimmed().isEmpty())
            continue;
        bool positioned = false;
        // A position that does not parse or is out of range stores FieldId 0.
        const TFieldInfo *field = catalogue.at(line[QcPosition].trimmed().toInt(&positioned));
        detail.bind(QStringLiteral("MasterId"), masterId)
            .bind(QStringLiteral("SortIndex"), n)
            .bind(QStringLiteral("Owner"), owner)
            .bind(QStringLiteral("FieldId"), positioned && field ? field->iFieldId : 0)
            .bind(QStringLiteral("Operator"), owner)
            .bind(QStringLiteral("OperateDt"), operateDt);
        // c runs from QcCaption to QcLink, that is 0 to 7, so Item00 to Item07 follow the enum
        // order.
        for (int c = 0; c <= QcLink; ++c)
            detail.bind(QStringLiteral("Item%1").arg(c, 2, 10, QLatin1Char('0')), line[size_t(c)].trimmed());
        detail.execute();
    }
    // Commit is reached only after every detail insert has returned.
    transaction.commit();
    return masterId;
}

QList<QueryGridLine> loadQueryCondition(platform::Database &db, int masterId, const QueryCatalogue &catalogue)
{
    platform::Query query(db);
    query.setSql(QStringLiteral("Select * from sthrQueryCustomDetail where iMasterId=:MasterId order by iSortIndex"));
    query.bind(QStringLiteral("MasterId"), masterId);
    query.open();
    QList<QueryGridLine> lines;
    query.forEachRow([&] {
        QueryGridLine line;
        for (int c = 0; c <= QcLink; ++c)
            line[size_t(c)] = query.asString(QStringLiteral("sItem%1").arg(c, 2, 10, QLatin1Char('0')));
        // An id no longer in this catalogue leaves the position cell empty, and
        // buildQueryStatement then refuses that line.
        const int position = catalogue.positionOfField(query.asInt(QStringLiteral("iFieldId")));
        if (position >= 0)
            line[QcPosition] = QString::number(position);
        // Lines come back consecutive; any gaps in iSortIndex are not reproduced in the grid.
        lines << line;
    });
    return lines;
}

QList<SavedQueryName> listSavedQueries(platform::Database &db, const QString &owner)
{
    platform::Query query(db);
    query.setSql(QStringLiteral("Select * from sthrQueryCustomMaster where sOwner=:Owner order by sName"));
    query.bind(QStringLiteral("Owner"), owner);
    query.open();
    QList<SavedQueryName> names;
    query.forEachRow([&] {
        names << SavedQueryName{query.asString(QStringLiteral("sName")), query.asInt(QStringLiteral("iRecId"))};
    });
    // GBK comparison replaces the database's sName order; stable_sort keeps equal names in their
    // query order.
    std::stable_sort(names.begin(), names.end(), [](const SavedQueryName &a, const SavedQueryName &b) {
        return platform::gbkLessThan(a.name, b.name);
    });
    return names;
}

SavedQueryDeletion deleteSavedQuery(platform::Database &db, int recId, const QString &owner)
{
    try {
        platform::Transaction transaction(db);
        // The owner test means that another owner's id, or an already deleted one, deletes nothing
        // and returns Gone before commit.
        if (db.execute(QStringLiteral("Delete from sthrQueryCustomMaster where iRecId=:RecId and sOwner=:Owner"),
                       {{QStringLiteral("RecId"), recId}, {QStringLiteral("Owner"), owner}})
            == 0)
            return SavedQueryDeletion::Gone;
        // Details are removed only after the master matched, inside the same transaction.
        db.execute(QStringLiteral("Delete from sthrQueryCustomDetail where iMasterId=:MasterId"),
                   {{QStringLiteral("MasterId"), recId}});
        transaction.commit();
        return SavedQueryDeletion::Deleted;
    } catch (const platform::DbError &) {
        return SavedQueryDeletion::Failed;
    }
}

} // namespace searches
