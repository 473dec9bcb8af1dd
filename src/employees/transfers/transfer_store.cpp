/*
 * Reads employees and their department-change history for the transfer window, and writes
 * transfers and post changes through the platform database. Every read builds a
 * platform::SqlStatement and runs it through readEmployees or readHistory. Those turn each row
 * into a TransferEmployee or TransferHistoryRow that carries a RowVersion of what was read. Each
 * write checks the RowVersions it is given inside a transaction before it writes anything.
 * StatusClasses and HistorySearchFields are the tables the window's boxes index; indexes are
 * clamped here, so any index picks an entry. New history ids come from nextId, which relies on the
 * lock each write holds.
 */
#include "employees/transfers/transfer_store.h"

#include "core/dept_subtree.h"
#include "employees/headcount/dept_headcount.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/text/gbk.h"
#include "platform/text/search_title.h"

#include <algorithm>

namespace employees {

namespace {

// The employee's name, sex and number, joined onto every history column. The text ends in "where "
// so each caller appends its own conditions. Because the status condition tests b.iflag, a history
// row with no matching employee has a null flag, fails that test and is left out of the department
// listing.
const QString kHistorySelect = QStringLiteral(
    "Select b.sName,b.sSex,b.sEmplyNo,a.* from sthrEmplyPosChange as a left join sthrEmployee as b on "
    "b.iEmplyId=a.iEmplyId where ");

// Returns a status filter padded with a space on both sides, so it can follow "where" and precede
// "AND" directly. For example, statusClass 2 picks the flag 3 and, with prefix "b.", gives "
// b.iflag=3 ". An index out of range is clamped first: 9 becomes 4, whose flag is 0.
QString statusCondition(int statusClass, const QString &prefix)
{
    const auto &classes = TransferStore::StatusClasses();
    const int flag = classes.value(std::clamp(statusClass, 0, int(classes.size()) - 1)).second;
    // The all-classes entry (flag -1) is not a match on a value: it keeps every row except those
    // with iflag 1.
    if (flag < 0)
        return QStringLiteral(" ") + prefix + QStringLiteral("iflag<>1 ");
    return QStringLiteral(" ") + prefix + QStringLiteral("iflag=") + QString::number(flag) + QStringLiteral(" ");
}

// Search statements may select fewer columns than "*". A missing field reads as empty text instead
// of failing.
QString textOf(const platform::Query &q, const QString &field)
{
    return q.hasField(field) ? q.asString(field) : QString();
}

// The employee's row as the list read it: every listed column the query
// holds, the status among them.
platform::RowVersion listedVersion(const platform::Query &q)
{
    // Only the listed columns the statement actually selected go into the version. A search that
    // leaves out a column therefore cannot count that column as changed.
    static const QStringList listed{QStringLiteral("sName"),   QStringLiteral("sEmplyNo"), QStringLiteral("sSex"),
                                    QStringLiteral("sDept"),   QStringLiteral("sTitle"),   QStringLiteral("sServer4"),
                                    QStringLiteral("sPost"),   QStringLiteral("sDeptNo"),  QStringLiteral("iflag")};
    QStringList held;
    for (const QString &column : listed)
        if (q.hasField(column))
            held << column;
    // With none of them selected, the key column itself is versioned so the version never has zero
    // columns.
    if (held.isEmpty())
        held << QStringLiteral("iEmplyID");
    return platform::RowVersion::of(q, QStringLiteral("sthrEmployee"), {QStringLiteral("iEmplyID")}, held);
}

// A history row as its list read it: its own columns, not the employee's.
platform::RowVersion historyVersion(const platform::Query &q)
{
    // The joined employee columns (sName, sSex, sEmplyNo) are left out. An edit to the employee
    // alone does not make the history row count as changed.
    static const QStringList own{QStringLiteral("iEmplyID"),   QStringLiteral("sDeptNo"),    QStringLiteral("sChangeType"),
                                 QStringLiteral("sPriorDept"), QStringLiteral("sPriorTitle"), QStringLiteral("sDept"),
                                 QStringLiteral("sTitle"),     QStringLiteral("sPriorPost"),  QStringLiteral("sPost"),
                                 QStringLiteral("sTime"),      QStringLiteral("sReason"),     QStringLiteral("sHandleMan"),
                                 QStringLiteral("sMemo")};
    return platform::RowVersion::of(q, QStringLiteral("sthrEmplyPosChange"), {QStringLiteral("iPosChangeID")}, own);
}

} // namespace

const QString TransferStore::HeadcountCaption = QStringLiteral("不能调动增加:人数达到编制");

TransferStore::TransferStore(platform::Database &db) : m_db(db) {}

const QList<QPair<QString, int>> &TransferStore::StatusClasses()
{
    // Pairs of a box label and its iflag value; the box index is the statusClass used throughout
    // this file. The value -1 marks the entry that means every class.
    static const QList<QPair<QString, int>> classes{{QStringLiteral("所有在离职类别"), -1},
                                                    {QStringLiteral("在职人员"), 2},
                                                    {QStringLiteral("离职人员"), 3},
                                                    {QStringLiteral("试用人员"), 4},
                                                    {QStringLiteral("未填写在离职类别人员"), 0}};
    return classes;
}

const QList<QPair<QString, QString>> &TransferStore::HistorySearchFields()
{
    // Pairs of a box label and the history column it searches. The first entry's empty column
    // makes SearchHistory match the employee's name (b.sName) instead of a history column.
    static const QList<QPair<QString, QString>> fields{
        {QStringLiteral("按姓名查询"), QString()},
        {QStringLiteral("调动前部门"), QStringLiteral("sPriorDept")},
        {QStringLiteral("调动后部门名"), QStringLiteral("sDept")},
        {QStringLiteral("调动前职务"), QStringLiteral("sPriorTitle")},
        {QStringLiteral("调动后职务"), QStringLiteral("sTitle")},
        {QStringLiteral("职位调动类型"), QStringLiteral("sChangeType")},
        {QStringLiteral("调动前岗位"), QStringLiteral("sPriorPost")},
        {QStringLiteral("调动后岗位"), QStringLiteral("sPost")},
        {QStringLiteral("调动原因"), QStringLiteral("sReason")},
        {QStringLiteral("经办人"), QStringLiteral("sHandleMan")},
        {QStringLiteral("备注说明"), QStringLiteral("sMemo")},
    };
    return fields;
}

// Three cases: the all-employees code adds no department filter; the unassigned code matches sDept
// starting with UnassignedDeptName; any other code matches the subtree of department numbers that
// deptSubtreePattern builds from it. All three results come back sorted by name.
QList<TransferEmployee> TransferStore::EmployeesOfNode(const QString &code, int statusClass)
{
    QString sql = QStringLiteral("Select * from sthrEmployee where") + statusCondition(statusClass, QString());
    platform::SqlStatement statement;
    if (code == TransferAllEmployeesCode) {
        statement = platform::SqlStatement(sql);
    } else if (code == TransferUnassignedCode) {
        statement = platform::SqlStatement(sql + QStringLiteral("AND sDept LIKE :Dept"),
                                           {{QStringLiteral("Dept"), QString(UnassignedDeptName + u'%')}});
    } else {
        statement = platform::SqlStatement(
            sql + QStringLiteral("AND ") + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("Dept")),
            {{QStringLiteral("Dept"), deptSubtreePattern(code)}});
    }
    return readEmployees(statement, true);
}

QList<TransferEmployee> TransferStore::EmployeesLike(const QString &pattern, int statusClass)
{
    // The same pattern is bound to both the name and the number, so a row matching either one is
    // listed.
    return readEmployees(platform::SqlStatement(QStringLiteral("Select * from sthrEmployee where")
                                                    + statusCondition(statusClass, QString())
                                                    + QStringLiteral("AND (")
                                                    + platform::likeCondition(QStringLiteral("sName"), QStringLiteral("Name"))
                                                    + QStringLiteral(" OR ")
                                                    + platform::likeCondition(QStringLiteral("sEmplyNo"), QStringLiteral("EmplyNo"))
                                                    + u')',
                                                {{QStringLiteral("Name"), pattern}, {QStringLiteral("EmplyNo"), pattern}}),
                         true);
}

// The statement runs as given and is not re-sorted, so whatever order it asks for is kept.
QList<TransferEmployee> TransferStore::EmployeesOf(const platform::SqlStatement &statement)
{
    return readEmployees(statement, false);
}

// byName sorts the result by name in GBK order. The stable sort keeps employees with equal names
// in the order the database returned them.
QList<TransferEmployee> TransferStore::readEmployees(const platform::SqlStatement &statement, bool byName)
{
    platform::Query q(m_db);
    statement.applyTo(q);
    q.open();
    QList<TransferEmployee> list;
    q.forEachRow([&] {
        TransferEmployee e;
        e.id = q.asInt(QStringLiteral("iEmplyID"));
        e.name = textOf(q, QStringLiteral("sName"));
        e.number = textOf(q, QStringLiteral("sEmplyNo"));
        e.sex = textOf(q, QStringLiteral("sSex"));
        e.dept = textOf(q, QStringLiteral("sDept"));
        e.title = textOf(q, QStringLiteral("sTitle"));
        // The post comes from sServer4, and the status text from sPost.
        e.post = textOf(q, QStringLiteral("sServer4"));
        e.status = textOf(q, QStringLiteral("sPost"));
        e.deptNo = textOf(q, QStringLiteral("sDeptNo"));
        // Without an iflag column the flag reads 0.
        e.flag = q.hasField(QStringLiteral("iflag")) ? q.asInt(QStringLiteral("iflag")) : 0;
        e.version = listedVersion(q);
        list.append(e);
    });
    q.close();
    if (byName)
        std::stable_sort(list.begin(), list.end(), [](const TransferEmployee &a, const TransferEmployee &b) {
            return platform::gbkCompare(a.name, b.name) < 0;
        });
    return list;
}

// Both dates are inclusive and are compared with sTime as text. The bounds therefore work only
// when they are written in the same format as sTime.
QList<TransferHistoryRow> TransferStore::HistoryOfDept(const QString &code, int statusClass, const QString &from,
                                                       const QString &to)
{
    return readHistory(platform::SqlStatement(
        kHistorySelect + statusCondition(statusClass, QStringLiteral("b.")) + QStringLiteral("AND ")
            + deptSubtreeCondition(QStringLiteral("a.sDeptNo"), QStringLiteral("DeptNo"))
            + QStringLiteral(" and  a.sTime>=:BeginTime and a.sTime<=:EndTime "),
        {{QStringLiteral("DeptNo"), deptSubtreePattern(code)},
         {QStringLiteral("BeginTime"), from},
         {QStringLiteral("EndTime"), to}}));
}

QList<TransferHistoryRow> TransferStore::SearchHistory(int field, const QString &pattern)
{
    const auto &fields = HistorySearchFields();
    // The field index is clamped like the status class. The pattern is bound under the name DeptNo
    // whatever column is searched.
    const QString column = fields.value(std::clamp(field, 0, int(fields.size()) - 1)).second;
    if (column.isEmpty())
        return readHistory(platform::SqlStatement(kHistorySelect + platform::likeCondition(QStringLiteral("b.sName"), QStringLiteral("Name")),
                                                  {{QStringLiteral("Name"), pattern}}));
    return readHistory(platform::SqlStatement(kHistorySelect
                                                  + platform::likeCondition(QStringLiteral("a.") + column, QStringLiteral("DeptNo")),
                                              {{QStringLiteral("DeptNo"), pattern}}));
}

// Unlike readEmployees, every history column is read directly, so kHistorySelect's columns must
// all be present.
QList<TransferHistoryRow> TransferStore::readHistory(const platform::SqlStatement &statement)
{
    platform::Query q(m_db);
    statement.applyTo(q);
    q.open();
    QList<TransferHistoryRow> rows;
    q.forEachRow([&] {
        TransferHistoryRow r;
        r.id = q.asInt(QStringLiteral("iPosChangeID"));
        r.employeeId = q.asInt(QStringLiteral("iEmplyID"));
        r.name = q.asString(QStringLiteral("sName"));
        r.sex = q.asString(QStringLiteral("sSex"));
        r.number = q.asString(QStringLiteral("sEmplyNo"));
        r.deptNo = q.asString(QStringLiteral("sDeptNo"));
        r.changeType = q.asString(QStringLiteral("sChangeType"));
        r.priorDept = q.asString(QStringLiteral("sPriorDept"));
        r.priorTitle = q.asString(QStringLiteral("sPriorTitle"));
        r.dept = q.asString(QStringLiteral("sDept"));
        r.title = q.asString(QStringLiteral("sTitle"));
        r.priorPost = q.asString(QStringLiteral("sPriorPost"));
        r.post = q.asString(QStringLiteral("sPost"));
        r.time = q.asString(QStringLiteral("sTime"));
        r.reason = q.asString(QStringLiteral("sReason"));
        r.handleMan = q.asString(QStringLiteral("sHandleMan"));
        r.memo = q.asString(QStringLiteral("sMemo"));
        r.version = historyVersion(q);
        rows.append(r);
    });
    q.close();
    // The employee's name in GBK order, then the date, then the employee.
    std::stable_sort(rows.begin(), rows.end(), [](const TransferHistoryRow &a, const TransferHistoryRow &b) {
        if (const int byName = platform::gbkCompare(a.name, b.name))
            return byName < 0;
        // Ties on name are broken by the time text, then by employee id. This gives each list read
        // of the same rows the same order.
        if (a.time != b.time)
            return a.time < b.time;
        return a.employeeId < b.employeeId;
    });
    return rows;
}

// A limit of -1 means no limit. Otherwise the move is allowed while the limit still covers count
// plus the movers. For example, a limit of 10, 8 on the job and 3 movers gives 10 < 11, so the
// text is returned and says at most 2 more may join.
std::optional<QString> TransferStore::HeadcountRefusal(const QString &deptName, int quota, int count, int moveCount)
{
    if (quota == -1 || quota >= count + moveCount)
        return std::nullopt;
    return deptName + QStringLiteral("部门的编制限制为:") + QString::number(quota)
           + QStringLiteral("人;实际人数(仅限在职人员)已经达到:") + QString::number(count) + QStringLiteral("人")
           + u'\n' + QStringLiteral("最多增加:") + QString::number(quota - count)
           + QStringLiteral("人,而您调动增加人数为：") + QString::number(moveCount) + QStringLiteral("人") + u'\n'
           + QStringLiteral("不能调动;如要增加,请先设置部门机构编制信息");
}

// Takes the highest stored id plus one, or 1 when the table is empty. The id is read again on
// every call, so each insert in a loop gets the next id. Two writers get distinct ids only because
// each holds PosChangeIdLock.
int TransferStore::nextId()
{
    // A failing read throws: the caller's transaction then writes nothing.
    const QVariant max = m_db.scalar(QStringLiteral("select Max(iPosChangeID) as MaxFieldName from sthrEmplyPosChange"));
    return (max.isNull() ? 0 : max.toInt()) + 1;
}

platform::Outcome<QList<int>> TransferStore::Transfer(const QList<Mover> &movers, const TransferOrder &order)
{
    // Nothing to move writes nothing and takes no lock.
    if (movers.isEmpty())
        return QList<int>{};
    // The headcount lock first, then the history ids' (as every write taking
    // both does).
    platform::ExclusiveTransaction transaction(m_db, HeadcountLock);
    m_db.lockExclusively(PosChangeIdLock);
    // Every mover is checked before anything is written, so a changed employee stops the whole
    // batch.
    for (const Mover &mover : movers)
        mover.version.check(m_db);
    // The limit as stored now: the dialog's count may be older than another
    // copy's move into the department.
    const DeptHeadcount stored = readDeptHeadcount(m_db, order.newDeptNo);
    // A refusal returns before commit, so no history row or employee update from this call is
    // committed.
    if (const auto refusal = HeadcountRefusal(order.newDept, stored.limit, stored.onTheJob, int(movers.size())))
        return platform::Notice{HeadcountCaption, *refusal, platform::NoticeKind::Error, false};
    // Only a single mover takes the dialog's prior department and title, when they are set. With
    // several movers, each history row records that mover's own department and title.
    const bool single = movers.size() == 1;
    QList<int> written;
    QStringList ids;
    for (const Mover &mover : movers) {
        const int id = nextId();
        m_db.execute(
            QStringLiteral("Insert into sthrEmplyPosChange (iPosChangeID,iEmplyID,sDeptNo,sChangeType,sPriorDept,"
                           "sPriorTitle,sDept,sTitle,sTime,sReason,sHandleMan,sMemo) values (:PosChangeID,:EmplyID,"
                           ":DeptNo,:ChangeType,:PriorDept,:PriorTitle,:Dept,:Title,:Time,:Reason,:HandleMan,:Memo)"),
            {{QStringLiteral("PosChangeID"), id},
             {QStringLiteral("EmplyID"), mover.id},
             {QStringLiteral("DeptNo"), order.newDeptNo},
             {QStringLiteral("ChangeType"), TransferChangeType},
             {QStringLiteral("PriorDept"), single && order.priorDept ? *order.priorDept : mover.dept},
             {QStringLiteral("PriorTitle"), single && order.priorTitle ? *order.priorTitle : mover.title},
             {QStringLiteral("Dept"), order.newDept},
             {QStringLiteral("Title"), order.newTitle ? *order.newTitle : mover.title},
             {QStringLiteral("Time"), order.date},
             {QStringLiteral("Reason"), order.reason},
             {QStringLiteral("HandleMan"), order.handleMan},
             {QStringLiteral("Memo"), order.memo}});
        written.append(id);
        ids.append(QString::number(mover.id));
    }
    // The ids are integers of the list's rows, never typed text.
    const QString idList = ids.join(u',');
    QVariantMap values{{QStringLiteral("NewNo"), order.newDeptNo}, {QStringLiteral("Dept"), order.newDept}};
    // With no new title chosen, each employee keeps their title, and the history row repeats it as
    // the new title.
    if (order.newTitle) {
        values.insert(QStringLiteral("asTitle"), *order.newTitle);
        m_db.execute(QStringLiteral("update sthrEmployee set sDeptNo=:NewNo,sDept=:Dept,sTitle=:asTitle where iEmplyID in (")
                         + idList + u')',
                     values);
    } else {
        m_db.execute(QStringLiteral("update sthrEmployee set sDeptNo=:NewNo,sDept=:Dept where iEmplyID in (") + idList
                         + u')',
                     values);
    }
    // Movers leaving the unassigned group are given flag 2, the value StatusClasses pairs with the
    // on-the-job class.
    if (order.leavingUnassigned)
        m_db.execute(QStringLiteral("update sthrEmployee set iflag=:flag where iEmplyID in (") + idList + u')',
                     {{QStringLiteral("flag"), 2}});
    transaction.commit();
    // Returns the new history ids, in the same order as movers.
    return written;
}

int TransferStore::ChangePost(const PostChange &change)
{
    // Only the id lock is taken: a post change keeps the employee's department, so the headcount
    // is not involved.
    platform::ExclusiveTransaction transaction(m_db, PosChangeIdLock);
    // The version is checked before the employee row is updated.
    change.version.check(m_db);
    m_db.execute(QStringLiteral("update sthrEmployee set sTitle=:NewTitle,sServer4=:asServer4 where iEmplyId=:Id"),
                 {{QStringLiteral("NewTitle"), change.newTitle},
                  {QStringLiteral("asServer4"), change.newPost},
                  {QStringLiteral("Id"), change.employeeId}});
    const int id = nextId();
    // The history row records the same department as both prior and new. Only the title and post
    // change.
    m_db.execute(QStringLiteral("Insert into sthrEmplyPosChange (iPosChangeID,iEmplyID,sDeptNo,sChangeType,sPriorDept,"
                                "sDept,sPriorTitle,sTitle,sTime,sReason,sHandleMan,sMemo,sPriorPost,sPost) values "
                                "(:PosChangeID,:EmplyID,:DeptNo,:ChangeType,:PriorDept,:Dept,:PriorTitle,:Title,:Time,"
                                ":Reason,:HandleMan,:Memo,:PriorPost,:Post)"),
                 {{QStringLiteral("PosChangeID"), id},
                  {QStringLiteral("EmplyID"), change.employeeId},
                  {QStringLiteral("DeptNo"), change.deptNo},
                  {QStringLiteral("ChangeType"), change.changeType},
                  {QStringLiteral("PriorDept"), change.dept},
                  {QStringLiteral("Dept"), change.dept},
                  {QStringLiteral("PriorTitle"), change.priorTitle},
                  {QStringLiteral("Title"), change.newTitle},
                  {QStringLiteral("Time"), change.date},
                  {QStringLiteral("Reason"), change.reason},
                  {QStringLiteral("HandleMan"), change.handleMan},
                  {QStringLiteral("Memo"), change.memo},
                  {QStringLiteral("PriorPost"), change.priorPost},
                  {QStringLiteral("Post"), change.newPost.trimmed()}});
    transaction.commit();
    return id;
}

// Every row is checked before any is deleted. A row that fails its check therefore leaves all of
// them in place, and the whole call ends in a notice instead of an exception.
platform::Done TransferStore::DeleteHistory(const QList<platform::RowVersion> &listed)
{
    try {
        platform::Transaction transaction(m_db);
        for (const platform::RowVersion &row : listed)
            row.check(m_db);
        for (const platform::RowVersion &row : listed)
            m_db.execute(QStringLiteral("DELETE FROM sthrEmplyPosChange WHERE iPosChangeID=:PosChangeID"),
                         {{QStringLiteral("PosChangeID"), row.key(QStringLiteral("iPosChangeID"))}});
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return platform::Notice{QStringLiteral("提示"), QStringLiteral("删除[调动记录]时出错！"), platform::NoticeKind::Plain, false};
    }
    return platform::Done::done();
}

} // namespace employees
