/*
 * Reads and writes time-wage records, with each save in one transaction. LoadTimeSalary joins a
 * record with its employee and takes a RowVersion of the record's own columns. SaveTimeSalary
 * checks that version before it deletes and re-inserts the row, then hands the caller the version
 * as written. SaveTimeSalaryBatch writes one new row per employee from the same texts. Both saves
 * turn texts into numbers through recordFromTexts before opening the transaction.
 */
#include "wages_reports/timewage/time_salary_store.h"

#include "platform/db/query.h"
#include "platform/text/search_title.h"
#include "wages_reports/timewage/time_wage_values.h"

namespace timewage {

namespace {

// Delete, then insert, under the id the record carries.
void replaceRecord(platform::Database &db, const TimeSalaryRecord &record)
{
    // Any row already under the id goes first; deleting an id with no row changes nothing.
    DeleteOldRecord(db, record.id);
    InsertTimeSalary(db, record);
}

} // namespace

std::optional<LoadedTimeSalary> LoadTimeSalary(platform::Database &db, int id)
{
    platform::Query q(db);
    // The inner join on iEmplyId gives no row when the employee is missing from sthrEmployee, so
    // such a record loads as nothing.
    q.setSql(QStringLiteral(
        "SELECT iTimeSalaryID,sttimesalary.iEmplyId,sNo,sWorkType,sUnit,fTime,fPrice,fTimeSalary,sDate,"
        "sEmplyNo,sName,sSex,sDept FROM sttimesalary,sthrEmployee WHERE "
        "sttimesalary.iEmplyId=sthrEmployee.iEmplyID AND sttimesalary.iTimeSalaryID=:ID"));
    q.bind(QStringLiteral("ID"), id);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    LoadedTimeSalary loaded;
    TimeSalaryRecord &r = loaded.record;
    r.id = q.asInt(QStringLiteral("iTimeSalaryID"));
    // The version covers the sttimesalary columns only, so a change to the employee's number, name
    // or department does not count as the record changing.
    loaded.version = platform::RowVersion::of(
        q, QStringLiteral("sttimesalary"), {QStringLiteral("iTimeSalaryID")},
        {QStringLiteral("iEmplyId"), QStringLiteral("sNo"), QStringLiteral("sWorkType"), QStringLiteral("sUnit"),
         QStringLiteral("fTime"), QStringLiteral("fPrice"), QStringLiteral("fTimeSalary"), QStringLiteral("sDate")});
    r.emplyId = q.asInt(QStringLiteral("iEmplyId"));
    r.no = q.asString(QStringLiteral("sNo"));
    r.workType = q.asString(QStringLiteral("sWorkType"));
    r.unit = q.asString(QStringLiteral("sUnit"));
    r.time = q.asFloat(QStringLiteral("fTime"));
    r.price = q.asFloat(QStringLiteral("fPrice"));
    r.timeSalary = q.asFloat(QStringLiteral("fTimeSalary"));
    r.date = q.asString(QStringLiteral("sDate"));
    loaded.emplyNo = q.asString(QStringLiteral("sEmplyNo"));
    loaded.emplyName = q.asString(QStringLiteral("sName"));
    loaded.dept = q.asString(QStringLiteral("sDept"));
    return loaded;
}

platform::RowVersion goneRecord(int id)
{
    return platform::RowVersion::present(QStringLiteral("sttimesalary"), {{QStringLiteral("iTimeSalaryID"), id}});
}

void InsertTimeSalary(platform::Database &db, const TimeSalaryRecord &record)
{
    db.execute(QStringLiteral("INSERT INTO sttimesalary (iTimeSalaryID,iEmplyId,sNo,sWorkType,sUnit,fTime,fPrice,"
                              "fTimeSalary,sDate) VALUES  (:TimeSalaryID,:EmplyId,:No,:WorkType,:Unit,:Time,:Price,"
                              ":TimeSalary,:Date)"),
               {{QStringLiteral("TimeSalaryID"), record.id},
                {QStringLiteral("EmplyId"), record.emplyId},
                {QStringLiteral("No"), record.no},
                {QStringLiteral("WorkType"), record.workType},
                {QStringLiteral("Unit"), record.unit},
                {QStringLiteral("Time"), record.time},
                {QStringLiteral("Price"), record.price},
                {QStringLiteral("TimeSalary"), record.timeSalary},
                {QStringLiteral("Date"), record.date}});
}

void DeleteOldRecord(platform::Database &db, int id)
{
    db.execute(QStringLiteral("DELETE FROM sttimesalary WHERE iTimeSalaryID=:ID"), {{QStringLiteral("ID"), id}});
}

std::optional<WorkType> LookupWorkType(platform::Database &db, const QString &typed)
{
    // In id order, so that "the first row found" is always the same one.
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM stTimeWorkType WHERE ")
             + platform::likeCondition(QStringLiteral("sWorkType"), QStringLiteral("WorkType"))
             + QStringLiteral(" ORDER BY iD"));
    q.bind(QStringLiteral("WorkType"), platform::likeTypedPattern(typed));
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    WorkType w;
    w.id = q.asInt(QStringLiteral("iD"));
    w.workType = q.asString(QStringLiteral("sWorkType"));
    w.unit = q.asString(QStringLiteral("sUnit"));
    w.price = q.asFloat(QStringLiteral("fPrice"));
    return w;
}

TimeSalaryRecord recordFromTexts(const TimeSalaryTexts &texts, int emplyId)
{
    TimeSalaryRecord r;
    r.emplyId = emplyId;
    r.no = texts.no.trimmed();
    r.workType = texts.workType.trimmed();
    r.unit = texts.unit.trimmed();
    r.time = readNumber(texts.time.trimmed(), TimeItem);
    r.price = readNumber(texts.price.trimmed(), PriceItem);
    r.timeSalary = readNumber(texts.timeSalary.trimmed(), WageItem);
    r.date = texts.date;
    return r;
}

platform::Outcome<int> SaveTimeSalary(platform::Database &db, int id, platform::RowVersion &version, int emplyId,
                                      const TimeSalaryTexts &texts, const std::function<int()> &nextId,
                                      const std::function<void(const QList<int> &)> &beforeCommit)
{
    // The numbers are read before the transaction opens, so a text that is no number throws out of
    // the function with nothing written.
    TimeSalaryRecord record = recordFromTexts(texts, emplyId);
    try {
        platform::Transaction transaction(db);
        // An id above 0 keeps the record's own id; 0 or below draws a new one, and a negative id
        // from nextId ends as saveFailed.
        record.id = id > 0 ? id : nextId();
        if (record.id < 0)
            return saveFailed(false);
        // Only an existing record is checked against the loaded version; a mismatch throws
        // RecordChangedError, which is caught below and returned as its notice.
        if (id > 0)
            version.check(db);
        try {
            DeleteOldRecord(db, record.id);
        } catch (const platform::DbError &) {
            // A failed delete returns before commit and reports the access message, not the save
            // message.
            return accessFailed(false);
        }
        InsertTimeSalary(db, record);
        // The version is read inside the transaction, right after the insert, so it describes the
        // row this save wrote.
        const platform::RowVersion saved = platform::RowVersion::read(
            db, QStringLiteral("sttimesalary"), {{QStringLiteral("iTimeSalaryID"), record.id}});
        if (beforeCommit)
            beforeCommit({record.id});
        transaction.commit();
        // The caller's version changes only once commit succeeds; a commit that throws leaves it
        // as loaded.
        version = saved;
        return record.id;
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return saveFailed(false);
    }
}

platform::Outcome<QList<int>> SaveTimeSalaryBatch(platform::Database &db, const QList<int> &emplyIds,
                                                  const TimeSalaryTexts &texts, const std::function<int()> &nextId,
                                                  const std::function<void(const QList<int> &)> &beforeCommit)
{
    // Numbers are read once before the transaction; only the employee and the id change per row.
    TimeSalaryRecord record = recordFromTexts(texts, 0);
    QList<int> ids;
    try {
        platform::Transaction transaction(db);
        for (const int emplyId : emplyIds) {
            record.emplyId = emplyId;
            record.id = nextId();
            // A negative id stops the loop with saveFailed before commit, so rows already written
            // in it are not committed.
            if (record.id < 0)
                return saveFailed(false);
            replaceRecord(db, record);
            // Example: employees 7 and 9 with nextId giving 31 then 32 write two rows and return
            // [31, 32]; an empty list writes nothing and returns an empty list.
            ids.append(record.id);
        }
        if (beforeCommit)
            beforeCommit(ids);
        transaction.commit();
        return ids;
    } catch (const platform::DbError &) {
        return saveFailed(false);
    }
}

} // namespace timewage
