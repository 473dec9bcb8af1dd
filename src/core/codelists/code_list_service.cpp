/*
 * Reads and writes the entries of the simple code lists in sthrmsBaseInfo, turning each database
 * failure into the notice its window shows. Load and Insert run their SQL on the data module's
 * shared ADOQueryOA1 and close it on every exit, so the next user finds it closed. Insert counts
 * as a conflict any text another copy stored after the list was read. Rename and Delete go through
 * writeChecked, which compares the row with the entry as the window read it before writing, all
 * inside one transaction.
 */
#include "core/codelists/code_list_service.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/db/row_version.h"

namespace {

// Counter number passed to NextSerialNo to draw each new iBaseInfoID.
constexpr int kCodeListCounter = 9;

// A write that failed: a beep, then the database error box with the text.
platform::Notice writeFailure(const QString &text)
{
    return {QStringLiteral("错误"), text, platform::NoticeKind::DatabaseError, true};
}

} // namespace

platform::Done CodeListService::Load(int listType, QList<CodeListEntry> &entries)
{
    platform::Query &q = m_dm.ADOQueryOA1;
    q.setSql(QStringLiteral("SELECT iBaseInfoID,sName FROM sthrmsBaseInfo WHERE iType=:Type ORDER BY iBaseInfoID"));
    q.bind(QStringLiteral("Type"), listType);
    // Rows are read into a local list, so the caller's entries stay untouched when the read fails.
    QList<CodeListEntry> read;
    try {
        q.open();
        q.forEachRow([&] {
            read.append({q.asInt(QStringLiteral("iBaseInfoID")), q.asString(QStringLiteral("sName"))});
        });
    } catch (const platform::DbError &) {
        // Closes the shared query before answering, so it is not left open after a failed read.
        q.close();
        return platform::Notice{QStringLiteral("错误"), CodeListMessages::LoadFailed,
                                platform::NoticeKind::DatabaseError, false};
    }
    q.close();
    entries = read;
    return platform::Done::done();
}

platform::Done CodeListService::Insert(int listType, const QString &text)
{
    // A quote used to break the statement the text was pasted into; users
    // know that answer, so it stays even though the text is bound now.
    if (text.contains(u'\'')) {
        // Checked before any transaction is opened. For example "O'Neil" is answered with
        // SaveFailed and nothing is written.
        return writeFailure(CodeListMessages::SaveFailed);
    }
    platform::Query &q = m_dm.ADOQueryOA1;
    try {
        // Inserts of every copy take turns, so that the check below holds
        // until the commit.
        platform::ExclusiveTransaction transaction(m_dm.ADOConnectionHrms, QStringLiteral("code list entries"));
        // The window refuses a text its list shows: one stored now came from
        // another copy since the list was read.
        if (storedTexts(listType).contains(text.trimmed())) {
            q.close();
            return platform::RecordChangedError::notice();
        }
        // A result of -1 from NextSerialNo is answered as a save failure, and the transaction is
        // left without a commit.
        const int id = m_dm.NextSerialNo(kCodeListCounter);
        if (id == -1) {
            q.close();
            return writeFailure(CodeListMessages::SaveFailed);
        }
        // The text is stored as given, untrimmed. The duplicate check above compared trimmed forms
        // only.
        q.setSql(QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID,iType,sName) VALUES (:Id,:Type,:Name)"));
        q.bind(QStringLiteral("Id"), id).bind(QStringLiteral("Type"), listType).bind(QStringLiteral("Name"), text);
        q.execute();
        transaction.commit();
    } catch (const platform::DbError &) {
        q.close();
        return writeFailure(CodeListMessages::SaveFailed);
    }
    q.close();
    return platform::Done::done();
}

// Runs on the same shared query as Insert, inside Insert's exclusive transaction, and closes the
// query itself.
QStringList CodeListService::storedTexts(int listType)
{
    platform::Query &q = m_dm.ADOQueryOA1;
    q.setSql(QStringLiteral("SELECT sName FROM sthrmsBaseInfo WHERE iType=:Type"));
    q.bind(QStringLiteral("Type"), listType);
    q.open();
    QStringList texts;
    q.forEachRow([&] { texts << q.asString(QStringLiteral("sName")).trimmed(); });
    q.close();
    return texts;
}

platform::Done CodeListService::Rename(const CodeListEntry &read, const QString &text)
{
    // The read entry supplies both the id being updated and the old name that writeChecked
    // compares against.
    return writeChecked(read, CodeListMessages::UpdateFailed, QStringLiteral("UPDATE sthrmsBaseInfo SET sName=:Name WHERE iBaseInfoID=:Id"),
                        {{QStringLiteral("Name"), text}, {QStringLiteral("Id"), read.id}});
}

platform::Done CodeListService::Delete(const CodeListEntry &read)
{
    return writeChecked(read, CodeListMessages::DeleteFailed, QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iBaseInfoID=:Id"),
                        {{QStringLiteral("Id"), read.id}});
}

// Runs RowVersion's check on the row's current sName against the name as read before the statement
// runs. The check and the write share one transaction, committed only after both succeed. The
// changed-record case is caught before the general database error, so it answers with its own
// notice rather than the failure text.
platform::Done CodeListService::writeChecked(const CodeListEntry &read, const QString &failure, const QString &sql,
                                             const QVariantMap &params)
{
    platform::Database &db = m_dm.ADOConnectionHrms;
    try {
        platform::Transaction transaction(db);
        platform::RowVersion(QStringLiteral("sthrmsBaseInfo"), {{QStringLiteral("iBaseInfoID"), read.id}},
                             {{QStringLiteral("sName"), read.name}})
            .check(db);
        db.execute(sql, params);
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return writeFailure(failure);
    }
    return platform::Done::done();
}
