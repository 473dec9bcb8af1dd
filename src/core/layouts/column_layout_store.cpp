/*
 * Reads, saves, renames and deletes column layouts kept as sthrmsBaseInfo rows with iType 32, one
 * row per column, with fPara2 as the layout number and sPara2 as its name. Every function works
 * through the shared ADOQueryOA1 and closes it before reusing it. Writes run in an exclusive
 * transaction under one lock name. They can first confirm that the layout still matches what the
 * window read, and throw or return a changed-record notice if it does not. saveLayout returns
 * either the rows it wrote, with their new ids and sorted by position, or a notice.
 */
#include "core/layouts/column_layout_store.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/db/db_error.h"
#include "platform/db/row_version.h"

#include <algorithm>
#include <cmath>

namespace column_layouts {

namespace {

constexpr int LayoutIdCounter = 9;

int wholeNumber(double value)
{
    // Rounds to the nearest integer, halves away from zero: 2.5 gives 3 and 2.4 gives 2.
    return int(std::lround(value));
}

platform::Notice failure(const QString &text, bool beep)
{
    // The beep flag chooses whether the notice sounds when shown.
    return platform::Notice{messages::ErrorCaption, text, platform::NoticeKind::DatabaseError, beep};
}

// Writes of layouts hold it from their check to their commit: two copies
// replacing one layout's rows at once would leave both sets.
const QString LayoutsLock = QStringLiteral("column layouts");

// Inside the write's transaction: the layout is stored under the name the
// window listed, else another copy renamed or deleted it.
void checkListedName(TDMhrms &dm, int layout, const QString &listedName)
{
    platform::Query &q = dm.ADOQueryOA1;
    q.close();
    q.setSql(QStringLiteral("SELECT DISTINCT sPara2 FROM sthrmsBaseInfo WHERE iType =32 AND fPara2=:PfPara2"));
    q.bind(QStringLiteral("PfPara2"), double(layout));
    q.open();
    QStringList names;
    q.forEachRow([&] { names << q.asString(QStringLiteral("sPara2")); });
    q.close();
    // There must be exactly one distinct stored name and it must equal listedName; no rows (a
    // deleted layout), two names, or a different name all count as a change.
    if (names != QStringList{listedName})
        throw platform::RecordChangedError();
}

} // namespace

std::vector<Layout> readLayouts(TDMhrms &dm)
{
    platform::Query &q = dm.ADOQueryOA1;
    q.close();
    // Grouping on both columns gives one entry per number and name, so a layout whose rows carry
    // two names is listed twice.
    q.setSql(QStringLiteral(
        "SELECT fPara2,sPara2 FROM sthrmsBaseInfo WHERE iType =32 GROUP BY fPara2,sPara2 ORDER BY fPara2"));
    q.open();
    std::vector<Layout> layouts;
    q.forEachRow([&] {
        layouts.push_back({wholeNumber(q.asFloat(QStringLiteral("fPara2"))), q.asString(QStringLiteral("sPara2"))});
    });
    q.close();
    return layouts;
}

std::vector<LayoutColumn> readLayoutColumns(TDMhrms &dm, int layout)
{
    platform::Query &q = dm.ADOQueryOA1;
    q.close();
    // Rows come in fValue (position) order; saveLayout compares this order against asRead.
    q.setSql(QStringLiteral("SELECT * FROM sthrmsBaseInfo WHERE iType =32 AND fPara2=:PfPara2 ORDER BY fValue"));
    q.bind(QStringLiteral("PfPara2"), double(layout));
    q.open();
    std::vector<LayoutColumn> columns;
    q.forEachRow([&] {
        LayoutColumn c;
        c.id = q.asInt(QStringLiteral("iBaseInfoID"));
        c.title = q.asString(QStringLiteral("sName"));
        c.field = q.asString(QStringLiteral("sPara1"));
        c.position = wholeNumber(q.asFloat(QStringLiteral("fValue")));
        c.width = wholeNumber(q.asFloat(QStringLiteral("fPara1")));
        columns.push_back(c);
    });
    q.close();
    return columns;
}

platform::Outcome<std::vector<LayoutColumn>> saveLayout(TDMhrms &dm, int layout, const QString &name,
                                                        const std::vector<LayoutColumn> &columns,
                                                        const std::optional<std::vector<LayoutColumn>> &asRead)
{
    std::vector<LayoutColumn> written;
    platform::Query &q = dm.ADOQueryOA1;
    q.close();
    // Delete and insert belong together: a failure in between must not leave
    // a layout cut short.
    platform::ExclusiveTransaction transaction(dm.ADOConnectionHrms, LayoutsLock);
    try {
        // A given asRead must equal a fresh read column by column, or the save stops before
        // anything is deleted; an empty asRead means nothing was stored yet, so the name is not
        // checked.
        if (asRead && readLayoutColumns(dm, layout) != *asRead)
            return platform::RecordChangedError::notice();
        // A stored layout keeps the name it is listed under.
        if (asRead && !asRead->empty())
            checkListedName(dm, layout, name);
    } catch (const platform::RecordChangedError &) {
        // A name mismatch thrown by checkListedName ends in the same notice as a changed column
        // set.
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        q.close();
        return failure(messages::AccessError, true);
    }
    try {
        q.setSql(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iType =32 AND fPara2=:PfPara2"));
        q.bind(QStringLiteral("PfPara2"), double(layout));
        q.execute();
    } catch (const platform::DbError &) {
        q.close();
        return failure(messages::AccessError, true);
    }
    try {
        for (const LayoutColumn &c : columns) {
            // Columns with a blank field are not stored, so five columns with one blank give four
            // rows and four entries in the result.
            if (c.field.trimmed().isEmpty())
                continue;
            const int id = dm.NextSerialNo(LayoutIdCounter);
            // -1 means no id could be taken; the function returns without committing, after the
            // delete has already run inside the transaction.
            if (id == -1) {
                q.close();
                return failure(messages::UpdateError, false);
            }
            q.setSql(QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID,sName,fValue,sPara1,fPara1,iType,sPara2,fPara2) "
                                    "VALUES (:BaseInfoID,:Name,:Value,:Para1,:Pfara1,:Type,:Para2,:PfPara2)"));
            q.bind(QStringLiteral("BaseInfoID"), id)
                .bind(QStringLiteral("Name"), c.title)
                .bind(QStringLiteral("Value"), double(c.position))
                .bind(QStringLiteral("Para1"), c.field)
                .bind(QStringLiteral("Pfara1"), double(c.width))
                .bind(QStringLiteral("Type"), LayoutListType)
                .bind(QStringLiteral("Para2"), name)
                .bind(QStringLiteral("PfPara2"), double(layout));
            q.execute();
            LayoutColumn stored = c;
            stored.id = id;
            written.push_back(stored);
        }
        q.close();
        // Commit comes only after every insert has succeeded.
        transaction.commit();
    } catch (const platform::DbError &) {
        q.close();
        return failure(messages::UpdateError, false);
    }
    // Equal positions keep the order they had in columns.
    std::stable_sort(written.begin(), written.end(),
                     [](const LayoutColumn &a, const LayoutColumn &b) { return a.position < b.position; });
    return written;
}

// Nothing is caught here, so database errors and RecordChangedError reach the caller without a
// commit; with no listedName the name is not checked.
void renameLayout(TDMhrms &dm, int layout, const QString &name, const std::optional<QString> &listedName)
{
    platform::ExclusiveTransaction transaction(dm.ADOConnectionHrms, LayoutsLock);
    if (listedName)
        checkListedName(dm, layout, *listedName);
    platform::Query &q = dm.ADOQueryOA1;
    q.close();
    q.setSql(QStringLiteral("UPDATE sthrmsBaseInfo SET sPara2=:Para2 WHERE iType =32 AND fPara2=:PfPara2"));
    q.bind(QStringLiteral("Para2"), name).bind(QStringLiteral("PfPara2"), double(layout));
    q.execute();
    q.close();
    transaction.commit();
}

void deleteLayout(TDMhrms &dm, int layout, const std::optional<QString> &listedName)
{
    // As in renameLayout, errors reach the caller, and the delete is committed only after the name
    // check passes.
    platform::ExclusiveTransaction transaction(dm.ADOConnectionHrms, LayoutsLock);
    if (listedName)
        checkListedName(dm, layout, *listedName);
    platform::Query &q = dm.ADOQueryOA1;
    q.close();
    q.setSql(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iType =32 AND fPara2=:PfPara2"));
    q.bind(QStringLiteral("PfPara2"), double(layout));
    q.execute();
    q.close();
    transaction.commit();
}

} // namespace column_layouts
