/*
 * Reads and writes the stSalaryFormat rows through platform::Query and Database::execute. Adding
 * and renaming take the FormatsLock exclusive transaction and recheck inside it that no other row
 * holds the name. Renames, deletes and text saves then go through writeIfAsRead, which compares
 * the row's columns with the values the caller read before writing, so a row that another copy
 * changed refuses the write with platform::RecordChangedError. Reads open a plain query and give
 * an empty optional when no row matches.
 */
#include "payroll/formats/salary_format_store.h"

#include "platform/db/query.h"
#include "platform/db/row_version.h"

#include <QVariant>

namespace payroll {

// Ordered by iFormatExportID, so ids handed out in rising order come back in the order they were
// added; refuseNameStored also reads through this.
QList<SalaryFormat> loadSalaryFormats(platform::Database &db)
{
    platform::Query query(db);
    query.setSql(QStringLiteral("SELECT iFormatExportID,sModelName FROM stSalaryFormat ORDER BY iFormatExportID"));
    query.open();
    QList<SalaryFormat> formats;
    query.forEachRow([&] {
        formats.append({query.asInt(QStringLiteral("iFormatExportID")), query.asString(QStringLiteral("sModelName"))});
    });
    return formats;
}

QStringList salaryFormatNames(platform::Database &db)
{
    platform::Query query(db);
    // Sorted by name, unlike loadSalaryFormats, which sorts by id.
    query.setSql(QStringLiteral("SELECT sModelName FROM stSalaryFormat ORDER BY sModelName"));
    query.open();
    QStringList names;
    query.forEachRow([&] { names.append(query.asString(QStringLiteral("sModelName"))); });
    return names;
}

namespace {

// Taken by the writes that test the names again inside their transactions.
const QString FormatsLock = QStringLiteral("salary formats");

// Inside the write's transaction: no other template is stored under the name
// (names compared trimmed, as the window compares them); one that another
// copy added or renamed meanwhile refuses the write.
void refuseNameStored(platform::Database &db, int id, const QString &name)
{
    for (const SalaryFormat &format : loadSalaryFormats(db))
        if (format.id != id && format.name.trimmed() == name.trimmed())
            throw platform::RecordChangedError();
}

} // namespace

bool addSalaryFormat(platform::Database &db, const QString &name, const std::function<int()> &nextId)
{
    // Held across the name check, the id and the insert, so no other write taking FormatsLock can
    // store a name between the check and the insert.
    platform::ExclusiveTransaction transaction(db, FormatsLock);
    // Passes 0 as the id to skip, so any stored row whose trimmed name matches refuses the add.
    refuseNameStored(db, 0, name);
    const int id = nextId();
    // A negative id means the counter is missing; returning here skips the commit, so nothing is
    // inserted.
    if (id < 0)
        return false;
    // The text starts as an empty QString; saveSalaryFormatContent fills it later.
    db.execute(QStringLiteral("INSERT INTO stSalaryFormat (iFormatExportID,sModelName,sModelContent) "
                              "VALUES(:ID,:Name,:Content)"),
               {{"ID", id}, {"Name", name}, {"Content", QString()}});
    transaction.commit();
    return true;
}

namespace {

// Runs the write when the template still holds the columns as read.
void writeIfAsRead(platform::Database &db, int id, const QVariantMap &asRead, const QString &sql,
                   const QVariantMap &params)
{
    platform::Transaction transaction(db);
    // An empty map skips the RowVersion check and writes without comparing. Rename and delete
    // always pass at least the name, so only a text save without contentAsRead gets here.
    if (!asRead.isEmpty())
        platform::RowVersion(QStringLiteral("stSalaryFormat"), {{QStringLiteral("iFormatExportID"), id}}, asRead)
            .check(db);
    db.execute(sql, params);
    transaction.commit();
}

QVariantMap columnAsRead(const QString &column, const std::optional<QString> &asRead)
{
    // When no value was read, the map is empty, and writeIfAsRead treats that as nothing to
    // compare.
    return asRead ? QVariantMap{{column, *asRead}} : QVariantMap{};
}

} // namespace

void renameSalaryFormat(platform::Database &db, int id, const QString &nameAsRead, const QString &name)
{
    platform::ExclusiveTransaction transaction(db, FormatsLock);
    // The template's own id is skipped, so renaming a template to its own name, or only changing
    // blanks around it, passes.
    refuseNameStored(db, id, name);
    // nameAsRead converts to a set optional, so the rename always compares the stored name with
    // what the window read.
    writeIfAsRead(db, id, columnAsRead(QStringLiteral("sModelName"), nameAsRead),
                  QStringLiteral("UPDATE stSalaryFormat SET sModelName=:Name WHERE iFormatExportID=:Id"),
                  {{"Name", name}, {"Id", id}});
    transaction.commit();
}

void deleteSalaryFormat(platform::Database &db, int id, const QString &nameAsRead,
                        const std::optional<QString> &contentAsRead)
{
    // With contentAsRead, for example name "A" and text "X" as read, the delete goes through only
    // when the row still holds both. Without it, only the name is compared.
    QVariantMap shown = columnAsRead(QStringLiteral("sModelContent"), contentAsRead);
    shown.insert(QStringLiteral("sModelName"), nameAsRead);
    writeIfAsRead(db, id, shown, QStringLiteral("DELETE FROM stSalaryFormat WHERE iFormatExportID=:Id"), {{"Id", id}});
}

std::optional<QString> loadSalaryFormatContent(platform::Database &db, int id)
{
    platform::Query query(db);
    query.setSql(QStringLiteral("SELECT sModelContent FROM stSalaryFormat WHERE iFormatExportID=:Id"));
    query.bind(QStringLiteral("Id"), id);
    query.open();
    // An id with no row gives nullopt rather than a text.
    if (query.isEmpty())
        return std::nullopt;
    return query.asString(QStringLiteral("sModelContent"));
}

std::optional<QString> findSalaryFormatContent(platform::Database &db, const QString &name)
{
    platform::Query query(db);
    // Matches sModelName by SQL equality on the name as passed, not trimmed as refuseNameStored
    // compares it.
    query.setSql(QStringLiteral("SELECT sModelContent FROM stSalaryFormat WHERE sModelName=:ModelName"));
    query.bind(QStringLiteral("ModelName"), name);
    query.open();
    if (query.isEmpty())
        return std::nullopt;
    return query.asString(QStringLiteral("sModelContent"));
}

void saveSalaryFormatContent(platform::Database &db, int id, const std::optional<QString> &contentAsRead,
                             const QString &content)
{
    // A contentAsRead of nullopt writes the new text without comparing.
    writeIfAsRead(db, id, columnAsRead(QStringLiteral("sModelContent"), contentAsRead),
                  QStringLiteral("UPDATE stSalaryFormat SET sModelContent=:Content WHERE iFormatExportID=:Id"),
                  {{"Content", content}, {"Id", id}});
}

} // namespace payroll
