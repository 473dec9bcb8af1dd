/*
 * Implements the storage side of the reward and punishment editor: it reads one record joined to
 * its employee, lists the topics of a type, looks up active employees, and inserts or updates a
 * row. Insert and update share `write`, which binds every field by name. Each runs in a
 * transaction, reads the written columns back through `writtenRow`, and sets `record.version` only
 * after the commit, so a failed save leaves the old version for the next attempt. `update` checks
 * that version before writing anything. `checkForSave` runs `firstMissingPart` first and then
 * checks each filled date, stopping at the first problem.
 */
#include "hr_records/rewpun/rew_pun_store.h"

#include "hr_records/employee_on_file.h"
#include "platform/db/query.h"
#include "platform/text/date_text.h"
#include "platform/text/gbk.h"

#include <QDate>
#include <algorithm>

namespace rewpun {

namespace {

// Caption of every refusal `checkForSave` gives back.
const QString ErrorCaption = QStringLiteral("错误！");

// Turns a refusal text into the error notice that `checkForSave` returns.
platform::Notice saveError(const QString &text)
{
    return {ErrorCaption, text, platform::NoticeKind::Error, false};
}

// A blank text or an untouched mask ("    -  -  ") both count as no date. An optional date left
// alone then passes, while a revoked record's cancel time is still reported missing.
bool isEmptyDate(const QString &text) { return text.trimmed().isEmpty() || platform::isUntouchedDateText(text); }

// The columns a save writes: what the row must still hold for an update.
const QStringList &writtenColumns()
{
    // Built once. The order matches the update statement's columns, and the key iRecId is left out
    // because `writtenRow` puts it in front.
    static const QStringList columns = QStringLiteral(
        "iEmplyId,sDept,iFlag,iStateFlag,sName,sContent,sReason,sApprover,sApproveDept,sApproveTime,sEffectTime,"
        "sMemo,sCancelTime,sCancelReason,sOperator,sOperateTime").split(u',');
    return columns;
}

// Reads the row back inside the caller's transaction, so the version holds exactly what this save
// wrote and nothing another copy wrote after the commit.
platform::RowVersion writtenRow(platform::Database &db, int recId)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iRecId,") + writtenColumns().join(u',')
             + QStringLiteral(" FROM sthrRewPun WHERE iRecId=:Id"));
    q.bind(QStringLiteral("Id"), recId);
    q.open();
    // A row that is not there gives an empty version rather than a throw.
    if (q.isEmpty())
        return {};
    q.first();
    return platform::RowVersion::of(q, QStringLiteral("sthrRewPun"), {QStringLiteral("iRecId")});
}

} // namespace

// The inner join also hides a record whose iEmplyID matches no sthrEmployee row: it comes back as
// none, the same as a missing record.
std::optional<RewPunRecord> RewPunStore::load(int recId)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT b.sEmplyNo,b.sName as EmplyName,b.sSex,a.* FROM sthrRewPun as a,sthrEmployee as b "
                            "WHERE (a.iEmplyID=b.iEmplyID) AND iRecId=:Id"));
    q.bind(QStringLiteral("Id"), recId);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    RewPunRecord r;
    r.recId = q.asInt(QStringLiteral("iRecId"));
    r.emplyId = q.asInt(QStringLiteral("iEmplyId"));
    r.emplyNo = q.asString(QStringLiteral("sEmplyNo"));
    r.emplyName = q.asString(QStringLiteral("EmplyName"));
    r.sex = q.asString(QStringLiteral("sSex"));
    r.dept = q.asString(QStringLiteral("sDept"));
    // A null kind or state becomes -1, the same as "none chosen", so `firstMissingPart` makes the
    // user pick one before the record can be saved again.
    r.flag = q.isNull(QStringLiteral("iFlag")) ? -1 : q.asInt(QStringLiteral("iFlag"));
    r.stateFlag = q.isNull(QStringLiteral("iStateFlag")) ? -1 : q.asInt(QStringLiteral("iStateFlag"));
    r.name = q.asString(QStringLiteral("sName"));
    r.content = q.asString(QStringLiteral("sContent"));
    r.reason = q.asString(QStringLiteral("sReason"));
    r.approver = q.asString(QStringLiteral("sApprover"));
    r.approveDept = q.asString(QStringLiteral("sApproveDept"));
    r.approveTime = q.asString(QStringLiteral("sApproveTime"));
    r.effectTime = q.asString(QStringLiteral("sEffectTime"));
    r.memo = q.asString(QStringLiteral("sMemo"));
    r.cancelTime = q.asString(QStringLiteral("sCancelTime"));
    r.cancelReason = q.asString(QStringLiteral("sCancelReason"));
    // The version keeps the written columns, so `update`'s check compares exactly what a save
    // would overwrite.
    r.version = platform::RowVersion::of(q, QStringLiteral("sthrRewPun"), {QStringLiteral("iRecId")}, writtenColumns());
    return r;
}

QStringList RewPunStore::topics(int typeIndex)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("Select * from sthrmsBaseInfo where iType=:Type"));
    // Index 0 reads list 115, and every other index reads list 116, including -1 from a combo with
    // nothing chosen.
    q.bind(QStringLiteral("Type"), typeIndex == 0 ? 115 : 116);
    q.open();
    QStringList names;
    // Fills the names in the order the rows come back; only the stable sort below sets the order
    // the editor shows.
    q.forEachRow([&] { names.append(q.asString(QStringLiteral("sName"))); });
    // "order by sName" of the old engine: Chinese names in GBK order.
    std::stable_sort(names.begin(), names.end(), platform::gbkLessThan);
    return names;
}

std::optional<FoundEmployee> RewPunStore::findEmployee(const QString &condition, const QString &param,
                                                       const QString &value)
{
    platform::Query q(m_db);
    // iflag<>1 leaves out deleted employees. Ordering by iEmplyId makes "the first row" the lowest
    // id when two employees share a name or number.
    q.setSql(QStringLiteral("Select sEmplyNo,iEmplyId,sName,sSex,sDept from sthrEmployee where iflag<>1 AND ")
             + condition + QStringLiteral(" ORDER BY iEmplyId"));
    q.bind(param, value);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    return FoundEmployee{q.asInt(QStringLiteral("iEmplyId")), q.asString(QStringLiteral("sEmplyNo")),
                         q.asString(QStringLiteral("sName")), q.asString(QStringLiteral("sSex")),
                         q.asString(QStringLiteral("sDept"))};
}

std::optional<FoundEmployee> RewPunStore::findByNumber(const QString &number)
{
    // Trimmed so that spaces typed around the number do not stop a match.
    return findEmployee(QStringLiteral("sEmplyNo=:EmplyNo"), QStringLiteral("EmplyNo"), number.trimmed());
}

std::optional<FoundEmployee> RewPunStore::findByName(const QString &name)
{
    return findEmployee(QStringLiteral("sName=:asName"), QStringLiteral("asName"), name.trimmed());
}

void RewPunStore::write(const QString &sql, const RewPunRecord &r, const QString &operatorName,
                        const QString &operateTime)
{
    // Both statements use the same names. Insert uses RecId as a value and update uses it in the
    // where clause. Date texts are not trimmed, so the mask text is stored as it stands.
    m_db.execute(sql, {{QStringLiteral("RecId"), r.recId},
                       {QStringLiteral("EmplyId"), r.emplyId},
                       {QStringLiteral("Dept"), r.dept.trimmed()},
                       {QStringLiteral("Flag"), r.flag},
                       {QStringLiteral("StateFlag"), r.stateFlag},
                       {QStringLiteral("Name"), r.name.trimmed()},
                       {QStringLiteral("Content"), r.content.trimmed()},
                       {QStringLiteral("Reason"), r.reason.trimmed()},
                       {QStringLiteral("Approver"), r.approver.trimmed()},
                       {QStringLiteral("ApproveDept"), r.approveDept.trimmed()},
                       {QStringLiteral("ApproveTime"), r.approveTime},
                       {QStringLiteral("EffectTime"), r.effectTime},
                       {QStringLiteral("Memo"), r.memo.trimmed()},
                       {QStringLiteral("CancelTime"), r.cancelTime},
                       {QStringLiteral("CancelReason"), r.cancelReason.trimmed()},
                       {QStringLiteral("Operator"), operatorName},
                       {QStringLiteral("OperateTime"), operateTime}});
}

// The caller sets `record.recId`, because the statement inserts it as given. The employee check
// comes before the insert, so a missing employee throws before anything is written and the
// transaction is never committed.
void RewPunStore::insert(RewPunRecord &record, const QString &operatorName, const QString &operateTime)
{
    platform::Transaction transaction(m_db);
    hr_records::checkEmployeeOnFile(m_db, record.emplyId);
    write(QStringLiteral("Insert into sthrRewPun (iRecId,iEmplyId,sDept,iFlag,iStateFlag,sName,sContent,sReason,"
                         "sApprover,sApproveDept,sApproveTime,sEffectTime,sMemo,sCancelTime,sCancelReason,sOperator,"
                         "sOperateTime) values (:RecId,:EmplyId,:Dept,:Flag,:StateFlag,:Name,:Content,:Reason,"
                         ":Approver,:ApproveDept,:ApproveTime,:EffectTime,:Memo,:CancelTime,:CancelReason,:Operator,"
                         ":OperateTime)"),
          record, operatorName, operateTime);
    const platform::RowVersion written = writtenRow(m_db, record.recId);
    transaction.commit();
    // Set after the commit, so a throw on the way leaves `record.version` as it was.
    record.version = written;
}

void RewPunStore::update(RewPunRecord &record, const QString &operatorName, const QString &operateTime)
{
    platform::Transaction transaction(m_db);
    // Runs before the write, so a row changed or deleted elsewhere stops the save with nothing
    // written.
    record.version.check(m_db);
    // The record keeps its employee, deleted since or not; another one
    // chosen for it must still be on file.
    if (!platform::sameStoredValue(record.version.value(QStringLiteral("iEmplyId")), record.emplyId))
        hr_records::checkEmployeeOnFile(m_db, record.emplyId);
    write(QStringLiteral("update sthrRewPun set iEmplyId=:EmplyId,sDept=:Dept,iFlag=:Flag,iStateFlag=:StateFlag,"
                         "sName=:Name,sContent=:Content,sReason=:Reason,sApprover=:Approver,"
                         "sApproveDept=:ApproveDept,sApproveTime=:ApproveTime,sEffectTime=:EffectTime,sMemo=:Memo,"
                         "sCancelTime=:CancelTime,sCancelReason=:CancelReason,sOperator=:Operator,"
                         "sOperateTime=:OperateTime where iRecId=:RecId"),
          record, operatorName, operateTime);
    const platform::RowVersion written = writtenRow(m_db, record.recId);
    transaction.commit();
    record.version = written;
}

bool isCalendarDateText(const QString &text)
{
    // The length check refuses texts that Qt might still parse, such as one with a one-digit day,
    // so only zero-padded "yyyy-mm-dd" passes.
    return text.size() == 10 && QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

std::optional<RequiredPart> firstMissingPart(const RewPunRecord &r)
{
    // Cancel time and cancel reason are required only when the state is 1 (revoked).
    const bool revoked = r.stateFlag == 1;
    // Listed in the editor's box order; the first true entry wins. For example, with no employee
    // and no content the result is Employee, and the cursor goes to the employee box.
    const std::pair<RequiredPart, bool> parts[] = {
        {RequiredPart::Kind, r.flag < 0},
        {RequiredPart::State, r.stateFlag < 0},
        {RequiredPart::Employee, r.emplyId <= 0},
        {RequiredPart::Topic, r.name.trimmed().isEmpty()},
        {RequiredPart::Content, r.content.trimmed().isEmpty()},
        {RequiredPart::CancelTime, revoked && isEmptyDate(r.cancelTime)},
        {RequiredPart::CancelReason, revoked && r.cancelReason.trimmed().isEmpty()},
    };
    for (const auto &[part, missing] : parts)
        if (missing)
            return part;
    return std::nullopt;
}

platform::Done checkForSave(const RewPunRecord &r)
{
    // Every missing part gives the same message; which part is missing matters only for the
    // editor's cursor.
    if (firstMissingPart(r))
        return saveError(QStringLiteral("基础的资料没有填写完成！"));
    const std::pair<const QString *, QString> dates[] = {
        {&r.approveTime, QStringLiteral("批准日期填写错误！")},
        {&r.effectTime, QStringLiteral("生效日期填写错误！")},
        {&r.cancelTime, QStringLiteral("取消日期填写错误！")},
    };
    // Dates are checked in the order approve, effect, cancel, and only the first bad one is
    // reported. A filled cancel date is checked even when the record is not revoked.
    for (const auto &[text, message] : dates)
        if (!isEmptyDate(*text) && !isCalendarDateText(*text))
            return saveError(message);
    return platform::Done::done();
}

} // namespace rewpun
