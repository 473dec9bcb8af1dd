#include "core/codelists/code_list_service.h"

#include "core/dm_hrms.h"
#include "platform/dialogs.h"

namespace {

constexpr int kCodeListCounter = 9;

void reportWriteFailure(const QString &text)
{
    platform::dialogs().beep();
    platform::databaseErrorBox(text);
}

} // namespace

bool CodeListService::Load(int listType, QList<CodeListEntry> &entries)
{
    platform::Query &q = m_dm.ADOQueryOA1;
    q.setSql(QStringLiteral("SELECT iBaseInfoID,sName FROM sthrmsBaseInfo WHERE iType=:Type ORDER BY iBaseInfoID"));
    q.bind(QStringLiteral("Type"), listType);
    QList<CodeListEntry> read;
    try {
        q.open();
        for (q.first(); !q.eof(); q.next())
            read.append({q.asInt(QStringLiteral("iBaseInfoID")), q.asString(QStringLiteral("sName"))});
    } catch (const platform::DbError &) {
        q.close();
        platform::databaseErrorBox(CodeListMessages::LoadFailed);
        return false;
    }
    q.close();
    entries = read;
    return true;
}

bool CodeListService::Insert(int listType, const QString &text)
{
    // A quote used to break the statement the text was pasted into; users
    // know that answer, so it stays even though the text is bound now.
    if (text.contains(u'\'')) {
        reportWriteFailure(CodeListMessages::SaveFailed);
        return false;
    }
    platform::Query &q = m_dm.ADOQueryOA1;
    try {
        const int id = m_dm.NextSerialNo(kCodeListCounter);
        if (id == -1) {
            reportWriteFailure(CodeListMessages::SaveFailed);
            return false;
        }
        q.setSql(QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID,iType,sName) VALUES (:Id,:Type,:Name)"));
        q.bind(QStringLiteral("Id"), id).bind(QStringLiteral("Type"), listType).bind(QStringLiteral("Name"), text);
        q.execute();
    } catch (const platform::DbError &) {
        q.close();
        reportWriteFailure(CodeListMessages::SaveFailed);
        return false;
    }
    q.close();
    return true;
}

bool CodeListService::Rename(int id, const QString &text)
{
    platform::Query &q = m_dm.ADOQueryOA1;
    q.setSql(QStringLiteral("UpDate sthrmsBaseInfo SET sName =:Name WHERE iBaseInfoID =:I"));
    q.bind(QStringLiteral("Name"), text).bind(QStringLiteral("I"), id);
    if (!q.tryExecute()) {
        reportWriteFailure(CodeListMessages::UpdateFailed);
        return false;
    }
    q.close();
    return true;
}

bool CodeListService::Delete(int id)
{
    platform::Query &q = m_dm.ADOQueryOA1;
    q.setSql(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iBaseInfoID=:Id"));
    q.bind(QStringLiteral("Id"), id);
    if (!q.tryExecute()) {
        reportWriteFailure(CodeListMessages::DeleteFailed);
        return false;
    }
    q.close();
    return true;
}
