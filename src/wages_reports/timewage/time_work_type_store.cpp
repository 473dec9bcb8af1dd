/*
 * Reads, lists, deletes and saves the time-wage work types of stTimeWorkType, and maps each row to
 * a WorkType through readWorkType. workTypesRead builds the listing statement, either for every
 * row or for one search field. ListWorkTypes runs that statement at once, and listedWorkTypes runs
 * a kept read again, limited to given ids, during a save. LoadWorkType can hand back a RowVersion
 * that SaveWorkType later checks, so an edit of a row that another copy changed is refused.
 * SaveWorkType replaces a row by delete-then-insert in one transaction, and it and
 * deleteListedWorkType turn database errors into messages.
 */
#include "wages_reports/timewage/time_work_type_store.h"

#include "platform/db/query.h"
#include "platform/text/search_title.h"
#include "wages_reports/timewage/time_wage_values.h"

namespace timewage {

namespace {

// The table name that RowVersion records and compares; the SQL statements spell the name out
// themselves.
const QString WorkTypeTable = QStringLiteral("stTimeWorkType");

// Reads the query's current row, so the caller must have positioned it first, as forEachRow and
// first() do.
WorkType readWorkType(const platform::Query &q)
{
    WorkType w;
    w.id = q.asInt(QStringLiteral("iD"));
    w.workType = q.asString(QStringLiteral("sWorkType"));
    w.unit = q.asString(QStringLiteral("sUnit"));
    w.price = q.asFloat(QStringLiteral("fPrice"));
    return w;
}

} // namespace

// The search condition passed to workTypesRead is an index into this list, so the entries must
// keep the drop-down's order; the list is built on the first call.
const QList<WorkTypeSearchField> &workTypeSearchFields()
{
    // The price is searched by its text as the old engine wrote numbers.
    static const QList<WorkTypeSearchField> fields = {
        {QStringLiteral("按工种"), QStringLiteral("sWorkType")},
        {QStringLiteral("按计时单价"), QStringLiteral("CStr(fPrice)")},
        {QStringLiteral("按计时单位"), QStringLiteral("sUnit")},
    };
    return fields;
}

std::optional<platform::ListingRead> workTypesRead(int condition, const QString &text)
{
    platform::ListingRead read;
    read.keyColumn = QStringLiteral("iD");
    // Any negative condition lists every row and binds no pattern parameter.
    if (condition < 0) {
        read.sql = QStringLiteral("SELECT * FROM stTimeWorkType ORDER BY iD");
        return read;
    }
    // An index past the list gives no read, and ListWorkTypes turns that into a DbError.
    if (condition >= workTypeSearchFields().size())
        return std::nullopt;
    // Only a column of the fixed list is ever named in the statement.
    read.sql = QStringLiteral("SELECT * FROM stTimeWorkType WHERE ")
               + platform::likeCondition(workTypeSearchFields()[condition].column, QStringLiteral("Pattern"))
               + QStringLiteral(" ORDER BY iD");
    // The typed text goes in as a bound parameter rather than into the statement;
    // SearchMatch::Contains selects rows whose field contains it.
    read.params.insert(QStringLiteral("Pattern"), platform::likePattern(text, platform::SearchMatch::Contains));
    return read;
}

QList<WorkType> ListWorkTypes(platform::Database &db, int condition, const QString &text)
{
    const std::optional<platform::ListingRead> read = workTypesRead(condition, text);
    // A bad field index throws the same error type as a failed query, so callers handle only one
    // kind of failure.
    if (!read)
        throw platform::DbError(QStringLiteral("Unknown search field %1").arg(condition));
    platform::Query q(db);
    read->prepare(q);
    q.open();
    QList<WorkType> out;
    q.forEachRow([&] { out.append(readWorkType(q)); });
    return out;
}

QList<WorkType> listedWorkTypes(platform::Database &db, const platform::ListingRead &read, const QList<int> &ids)
{
    platform::Query q(db);
    // prepareKeptTo narrows the same read to the given keys, so a saved row comes back only while
    // the list's condition still selects it.
    read.prepareKeptTo(q, ids);
    q.open();
    QList<WorkType> out;
    q.forEachRow([&] { out.append(readWorkType(q)); });
    return out;
}

int DeleteWorkType(platform::Database &db, int id)
{
    // Gives the affected row count; deleteListedWorkType treats 0 as a row that someone else
    // removed.
    return db.execute(QStringLiteral("DELETE FROM stTimeWorkType WHERE iD=:ID"), {{QStringLiteral("ID"), id}});
}

std::optional<WorkType> LoadWorkType(platform::Database &db, int id, platform::RowVersion *version)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM stTimeWorkType WHERE iD=:ID"));
    q.bind(QStringLiteral("ID"), id);
    q.open();
    // When no row has the id, the result is nullopt and `version` is left untouched.
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    // The version is taken from the same positioned row that readWorkType reads, keyed on iD.
    if (version)
        *version = platform::RowVersion::of(q, WorkTypeTable, {QStringLiteral("iD")});
    return readWorkType(q);
}

platform::Done deleteListedWorkType(platform::Database &db, int id)
{
    try {
        // Zero rows deleted means the row disappeared after it was listed; that is reported as
        // RecordChangedError's notice, not as success.
        if (DeleteWorkType(db, id) == 0)
            return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return accessFailed(true);
    }
    return platform::Done::done();
}

platform::RowVersion goneWorkType(int id)
{
    // Requires a row with this id to be present, so the save of an editor whose row was not found
    // fails its check.
    return platform::RowVersion::present(WorkTypeTable, {{QStringLiteral("iD"), id}});
}

void InsertWorkType(platform::Database &db, const WorkType &workType)
{
    // The id is written as given; SaveWorkType picks it, taking it from nextId for a new row.
    db.execute(QStringLiteral("INSERT INTO stTimeWorkType (iD,sWorkType,sUnit,fPrice) VALUES  "
                              "(:ID,:WorkType,:Unit,:Price)"),
               {{QStringLiteral("ID"), workType.id},
                {QStringLiteral("WorkType"), workType.workType},
                {QStringLiteral("Unit"), workType.unit},
                {QStringLiteral("Price"), workType.price}});
}

platform::Outcome<WorkType> SaveWorkType(platform::Database &db, int id, const WorkTypeTexts &texts,
                                         const QString &mask, const std::function<int()> &nextId,
                                         platform::RowVersion *version, const std::function<void(int)> &beforeCommit)
{
    // A blank price box stands for the mask text, which is then read as the number.
    const QString priceText = texts.price.trimmed().isEmpty() ? mask : texts.price.trimmed();
    WorkType row;
    row.workType = texts.workType.trimmed();
    row.unit = texts.unit.trimmed();
    // This call sits before the try, so a conversion error escapes SaveWorkType before any
    // transaction starts.
    row.price = readNumber(priceText, PriceItem);
    try {
        platform::Transaction transaction(db);
        // An existing row keeps its id, and a new one draws an id from nextId inside the
        // transaction; a negative answer is reported as a failed save.
        row.id = id > 0 ? id : nextId();
        if (row.id < 0)
            return saveFailed(true);
        // Only an edit of an existing row is checked; check throws RecordChangedError, caught
        // below, when the stored row no longer matches.
        if (id > 0 && version)
            version->check(db);
        try {
            // For a new id this delete removes nothing; an error here is reported as an access
            // failure, not as a save failure.
            DeleteWorkType(db, row.id);
        } catch (const platform::DbError &) {
            return accessFailed(true);
        }
        InsertWorkType(db, row);
        // The version is read back before commit, so it matches this transaction's write and not
        // some later change.
        const platform::RowVersion written = platform::RowVersion::read(db, WorkTypeTable, {{QStringLiteral("iD"), row.id}});
        // A throw from beforeCommit skips the commit below.
        if (beforeCommit)
            beforeCommit(row.id);
        transaction.commit();
        // The caller's version is replaced only after a commit, so a failed save leaves the
        // version that was read, ready for a retry.
        if (version)
            *version = written;
        return row;
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return saveFailed(true);
    }
}

} // namespace timewage
