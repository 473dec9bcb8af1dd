#include "wages_reports/timewage/time_work_type_store.h"

#include "platform/db/query.h"
#include "platform/text/search_title.h"
#include "wages_reports/timewage/time_wage_values.h"

namespace timewage {

namespace {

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

QList<WorkType> ListWorkTypes(platform::Database &db, int condition, const QString &text)
{
    platform::Query q(db);
    if (condition < 0) {
        q.setSql(QStringLiteral("SELECT * FROM stTimeWorkType ORDER BY iD"));
    } else {
        if (condition >= workTypeSearchFields().size())
            throw platform::DbError(QStringLiteral("Unknown search field %1").arg(condition));
        // Only a column of the fixed list is ever named in the statement.
        q.setSql(QStringLiteral("SELECT * FROM stTimeWorkType WHERE ")
                 + platform::likeCondition(workTypeSearchFields()[condition].column, QStringLiteral("Pattern"))
                 + QStringLiteral(" ORDER BY iD"));
        q.bind(QStringLiteral("Pattern"), platform::likePattern(text, platform::SearchMatch::Contains));
    }
    q.open();
    QList<WorkType> out;
    q.forEachRow([&] { out.append(readWorkType(q)); });
    return out;
}

void DeleteWorkType(platform::Database &db, int id)
{
    db.execute(QStringLiteral("DELETE FROM stTimeWorkType WHERE iD=:ID"), {{QStringLiteral("ID"), id}});
}

std::optional<WorkType> LoadWorkType(platform::Database &db, int id)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM stTimeWorkType WHERE iD=:ID"));
    q.bind(QStringLiteral("ID"), id);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    return readWorkType(q);
}

void InsertWorkType(platform::Database &db, const WorkType &workType)
{
    db.execute(QStringLiteral("INSERT INTO stTimeWorkType (iD,sWorkType,sUnit,fPrice) VALUES  "
                              "(:ID,:WorkType,:Unit,:Price)"),
               {{QStringLiteral("ID"), workType.id},
                {QStringLiteral("WorkType"), workType.workType},
                {QStringLiteral("Unit"), workType.unit},
                {QStringLiteral("Price"), workType.price}});
}

platform::Outcome<WorkType> SaveWorkType(platform::Database &db, int id, const WorkTypeTexts &texts,
                                         const QString &mask, const std::function<int()> &nextId)
{
    const QString priceText = texts.price.trimmed().isEmpty() ? mask : texts.price.trimmed();
    WorkType row;
    row.workType = texts.workType.trimmed();
    row.unit = texts.unit.trimmed();
    row.price = readNumber(priceText, PriceItem);
    try {
        platform::Transaction transaction(db);
        row.id = id > 0 ? id : nextId();
        if (row.id < 0)
            return saveFailed(true);
        try {
            DeleteWorkType(db, row.id);
        } catch (const platform::DbError &) {
            return accessFailed(true);
        }
        InsertWorkType(db, row);
        transaction.commit();
        return row;
    } catch (const platform::DbError &) {
        return saveFailed(true);
    }
}

} // namespace timewage
