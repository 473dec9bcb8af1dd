/*
 * Reads and writes the user's tax bracket rows in sthrmsBaseInfo: one row by id for the editor,
 * the distinct table names, and the brackets of one named table. Saving and deleting each run in a
 * transaction that first checks a RowVersion against the stored row, so a row changed elsewhere
 * since it was read raises RecordChangedError before anything is written. Both writers turn
 * exceptions into a Done carrying a notice instead of letting them escape; the readers let DbError
 * pass to the caller.
 */
#include "payroll/tax/cess_store.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"

namespace payroll::tax {

namespace {

// Builds the database-error notice both writers return, always under the caption "错误" with the
// given text.
platform::Notice errorNotice(const QString &text)
{
    return platform::Notice{QStringLiteral("错误"), text, platform::NoticeKind::DatabaseError, true};
}

} // namespace

std::optional<CessRow> loadCessRow(platform::Database &db, int id)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM sthrmsBaseInfo WHERE iBaseInfoID=:Id"));
    q.bind(QStringLiteral("Id"), id);
    q.open();
    // An id with no row gives nothing rather than a default CessRow, so the caller can tell a
    // missing row from one holding zeros.
    if (q.isEmpty())
        return std::nullopt;
    CessRow row;
    row.id = q.asInt(QStringLiteral("iBaseInfoID"));
    row.name = q.asString(QStringLiteral("sName"));
    // fValue is read as a float and qRound turns it into the int level, e.g. 3.0 gives 3 and 2.6
    // gives 3.
    row.level = qRound(q.asFloat(QStringLiteral("fValue")));
    row.rate = q.asFloat(QStringLiteral("fPara1"));
    row.quickDeduction = q.asFloat(QStringLiteral("fPara2"));
    row.start = q.asString(QStringLiteral("sPara1"));
    row.end = q.asString(QStringLiteral("sPara2"));
    // The version keeps the row as read, keyed by iBaseInfoID, for saveCessRow's later check.
    row.version = platform::RowVersion::of(q, QStringLiteral("sthrmsBaseInfo"), {QStringLiteral("iBaseInfoID")});
    return row;
}

platform::Done saveCessRow(platform::Database &db, CessRow &row)
{
    try {
        platform::Transaction transaction(db);
        // Runs inside the transaction before any write, so a row changed or deleted elsewhere
        // throws before the delete and nothing is touched.
        row.version.check(db);
        // Delete then insert replaces the whole row under the same id; for a new row the delete
        // matches nothing and only the insert takes effect.
        db.execute(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iBaseInfoID=:Id"), {{QStringLiteral("Id"), row.id}});
        db.execute(QStringLiteral("INSERT INTO sthrmsBaseInfo(iBaseInfoID,iType,sName,fValue,fPara1,fPara2,sPara1,"
                                  "sPara2) VALUES (:BaseInfoID,202,:Name,:Value,:Pfara1,:Pfara2,:Psara1,:Psara2)"),
                   {{QStringLiteral("BaseInfoID"), row.id},
                    {QStringLiteral("Name"), row.name},
                    {QStringLiteral("Value"), double(row.level)},
                    {QStringLiteral("Pfara1"), double(row.rate)},
                    {QStringLiteral("Pfara2"), double(row.quickDeduction)},
                    {QStringLiteral("Psara1"), row.start},
                    {QStringLiteral("Psara2"), row.end}});
        // Read back inside the same transaction and after the insert, so the new version is the
        // row exactly as written.
        const platform::RowVersion saved = platform::RowVersion::read(
            db, QStringLiteral("sthrmsBaseInfo"), {{QStringLiteral("iBaseInfoID"), row.id}});
        transaction.commit();
        // Assigned only after the commit: if any step throws, row.version stays as read, so a
        // retry is checked against the same original.
        row.version = saved;
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return errorNotice(QStringLiteral("保存数据出现错误！"));
    }
    return platform::Done::done();
}

platform::Done deleteCessRow(platform::Database &db, const TaxBracket &listed)
{
    // The bracket's values as the list read them (the table's name is left
    // to the list's read, which matches it as the database compares).
    const platform::RowVersion asListed(QStringLiteral("sthrmsBaseInfo"), {{QStringLiteral("iBaseInfoID"), listed.id}},
                                        {{QStringLiteral("iType"), CessRowType},
                                         {QStringLiteral("fValue"), double(listed.level)},
                                         {QStringLiteral("fPara1"), double(listed.rate)},
                                         {QStringLiteral("fPara2"), double(listed.quickDeduction)},
                                         {QStringLiteral("sPara1"), listed.start},
                                         {QStringLiteral("sPara2"), listed.end}});
    try {
        platform::Transaction transaction(db);
        // The listed values are compared with the stored row before the delete, so a bracket
        // edited or removed since the list was read is left in place.
        asListed.check(db);
        db.execute(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iBaseInfoID=:Id"),
                   {{QStringLiteral("Id"), listed.id}});
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return errorNotice(QStringLiteral("删除数据出现错误！"));
    }
    return platform::Done::done();
}

QStringList loadCessTableNames(platform::Database &db)
{
    platform::Query q(db);
    // DISTINCT gives each table name once, however many brackets share it, and the names come
    // sorted by sName.
    q.setSql(QStringLiteral("SELECT DISTINCT sName FROM sthrmsBaseInfo WHERE iType=202 ORDER BY sName"));
    q.open();
    QStringList names;
    q.forEachRow([&] { names.append(q.asString(QStringLiteral("sName"))); });
    return names;
}

QList<TaxBracket> loadCessTable(platform::Database &db, const QString &name)
{
    platform::Query q(db);
    // The secondary sort on iBaseInfoID keeps brackets of equal level in the same order on every
    // read.
    q.setSql(QStringLiteral("SELECT * FROM sthrmsBaseInfo WHERE iType=202 AND sName=:sI ORDER BY fValue, iBaseInfoID"));
    q.bind(QStringLiteral("sI"), name);
    q.open();
    QList<TaxBracket> brackets;
    q.forEachRow([&] {
        // TaxBracket is filled positionally as level, start, end, rate, quick deduction, id; the
        // level is rounded from fValue as in loadCessRow.
        brackets.append(TaxBracket{qRound(q.asFloat(QStringLiteral("fValue"))), q.asString(QStringLiteral("sPara1")),
                                   q.asString(QStringLiteral("sPara2")), q.asFloat(QStringLiteral("fPara1")),
                                   q.asFloat(QStringLiteral("fPara2")), q.asInt(QStringLiteral("iBaseInfoID"))});
    });
    return brackets;
}

} // namespace payroll::tax
