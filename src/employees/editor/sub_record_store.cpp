/*
 * Describes the two sub-record tables and reads, checks, writes and deletes their rows. Each
 * SubRecordTable names its table, key column, counter for new ids, edited columns and required
 * columns with their messages; the SQL is assembled from these, with every value bound as a
 * parameter named ":a" plus its column. Saves of existing rows and all deletes run in a
 * Transaction after checking the RowVersion taken at read time; saveSubRecord turns
 * RecordChangedError and DbError into notices, while deleteSubRecord lets them propagate.
 */
#include "employees/editor/sub_record_store.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"

namespace sub_records {

namespace {

constexpr int WorkExpCounter = 17;
constexpr int RelationShipCounter = 18;

platform::Notice accessError()
{
    return {DbMessages::ErrorCaption, DbMessages::AccessError, platform::NoticeKind::DatabaseError};
}

// For example, "sMemo" gives ":asMemo"; saveSubRecord binds the same name without the colon, so
// both spellings must stay in step.
QString parameter(const QString &column) { return QStringLiteral(":a") + column; }

// "INSERT INTO t (id,iEmplyID,c1,...) VALUES (:aid,:aiEmplyID,:ac1,...)"
QString insertStatement(const SubRecordTable &table)
{
    // The key and iEmplyID come first, then the table's columns in their listed order.
    const QStringList columns = QStringList{table.idColumn, QStringLiteral("iEmplyID")} + table.columns;
    QStringList parameters;
    for (const QString &column : columns)
        parameters << parameter(column);
    return QStringLiteral("INSERT INTO ") + table.table + QStringLiteral(" (") + columns.join(u',')
           + QStringLiteral(") VALUES (") + parameters.join(u',') + u')';
}

// "UPDATE t SET iEmplyID=:aiEmplyID,c1=:ac1,... WHERE id=:aid"
QString updateStatement(const SubRecordTable &table)
{
    QStringList assignments;
    // The key column is not assigned; it appears only in the WHERE clause.
    for (const QString &column : QStringList{QStringLiteral("iEmplyID")} + table.columns)
        assignments << column + u'=' + parameter(column);
    return QStringLiteral("UPDATE ") + table.table + QStringLiteral(" SET ") + assignments.join(u',')
           + QStringLiteral(" WHERE ") + table.idColumn + u'=' + parameter(table.idColumn);
}

} // namespace

const SubRecordTable &WorkExpTable()
{
    static const SubRecordTable table{
        QStringLiteral("sthrEmplyWorkExp"),
        QStringLiteral("iWorkExpID"),
        WorkExpCounter,
        {QStringLiteral("sBeginDate"), QStringLiteral("sEndDate"), QStringLiteral("sWorkCorp"), QStringLiteral("sTitle"),
         QStringLiteral("sDept"), QStringLiteral("sRank"), QStringLiteral("sMemo")},
        {{QStringLiteral("sBeginDate"), QStringLiteral("开始时间不能为空！")},
         {QStringLiteral("sWorkCorp"), QStringLiteral("工作单位不能为空！")}}};
    return table;
}

const SubRecordTable &RelationShipTable()
{
    static const SubRecordTable table{
        QStringLiteral("sthrEmplyRelationShip"),
        QStringLiteral("iRelationShipID"),
        RelationShipCounter,
        {QStringLiteral("sRName"), QStringLiteral("sRelationShip"), QStringLiteral("sRWorkCorp"),
         QStringLiteral("sRTitle"), QStringLiteral("sRDept"), QStringLiteral("sRPhone"), QStringLiteral("sRPolity"),
         QStringLiteral("sRMemo")},
        {{QStringLiteral("sRName"), QStringLiteral("姓名不能为空！")},
         {QStringLiteral("sRelationShip"), QStringLiteral("与本人关系不能为空！")}}};
    return table;
}

std::optional<RequiredColumn> firstMissing(const SubRecordTable &table, const SubRecordTexts &texts)
{
    for (const RequiredColumn &required : table.required)
        if (texts.value(required.column).trimmed().isEmpty())
            return required;
    return std::nullopt;
}

std::optional<SubRecord> loadSubRecord(platform::Database &db, const SubRecordTable &table, int id)
{
    platform::Query q(db);
    // Table and key come from the fixed descriptions above.
    q.setSql(QStringLiteral("SELECT * FROM ") + table.table + QStringLiteral(" WHERE ") + table.idColumn
             + QStringLiteral("=:Id"));
    q.bind(QStringLiteral("Id"), id);
    q.open();
    // A missing row gives nullopt; a database error from open propagates to the caller.
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    SubRecord record;
    record.id = q.asInt(table.idColumn);
    record.emplyId = q.asInt(QStringLiteral("iEmplyID"));
    for (const QString &column : table.columns)
        record.texts.insert(column, q.asString(column));
    // The version comes from the same query result as the texts, so it matches what the dialog
    // shows.
    record.version = platform::RowVersion::of(q, table.table, {table.idColumn});
    return record;
}

platform::Outcome<SubRecord> saveSubRecord(TDMhrms &dm, const SubRecordTable &table, const SubRecord &record)
{
    // An id of 0 or less means insert, with a fresh id from the table's counter.
    const bool isNew = record.id <= 0;
    try {
        platform::Database &db = dm.ADOConnectionHrms;
        platform::Transaction transaction(db);
        const int id = isNew ? dm.NextSerialNo(table.counter) : record.id;
        // A negative serial number is reported as an access error before anything is written.
        if (id < 0)
            return accessError();
        // Only an existing row has a version to check; a changed row throws RecordChangedError,
        // caught below.
        if (!isNew)
            record.version.check(db);
        platform::Query q(db);
        q.setSql(isNew ? insertStatement(table) : updateStatement(table));
        q.bind(QStringLiteral("a") + table.idColumn, id);
        q.bind(QStringLiteral("aiEmplyID"), record.emplyId);
        for (const QString &column : table.columns)
            q.bind(QStringLiteral("a") + column, record.texts.value(column).trimmed());
        q.execute();
        SubRecord saved = record;
        saved.id = id;
        // The version is read again after the write so the dialog's next save is checked against
        // this write.
        saved.version = platform::RowVersion::read(db, table.table, {{table.idColumn, id}});
        transaction.commit();
        return saved;
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return accessError();
    }
}

void deleteSubRecord(platform::Database &db, const SubRecordTable &table, int id, const platform::RowVersion &listed)
{
    platform::Transaction transaction(db);
    // The row must still match the version from when the list was read; otherwise the check throws
    // and nothing is deleted.
    listed.check(db);
    db.execute(QStringLiteral("DELETE FROM ") + table.table + QStringLiteral(" WHERE ") + table.idColumn
                   + QStringLiteral("=:Id"),
               {{QStringLiteral("Id"), id}});
    transaction.commit();
}

} // namespace sub_records
