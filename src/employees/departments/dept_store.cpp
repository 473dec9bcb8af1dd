/*
 * Reads and writes the departments (sthrDept) and their change records (hrDeptMg) through
 * platform::Database and platform::Query. detailOf and changeOf turn query rows into DeptDetail
 * and DeptChange, and `text` turns null strings into empty ones before each bind. Updates and
 * deletes first check, inside their transaction, the row version the caller read. A new department
 * gets its code from NextChildCode under the DeptCodeLock exclusive transaction, while counts and
 * subtree deletes share the condition and pattern helpers of the subtree module. Failures mostly
 * leave as platform::DbError; the add path turns them into NewDeptOutcome values.
 */
#include "employees/departments/dept_store.h"

#include "core/dept_subtree.h"
#include "employees/headcount/dept_headcount.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <algorithm>

namespace employees {

namespace {

// Maps a count kind to its WHERE fragment on iflag. NotDeleted breaks out of the switch to the
// shared default, which excludes only iflag 1, so it also covers any flag value the three named
// kinds do not.
QString statusCondition(EmployeeCount which)
{
    switch (which) {
    case EmployeeCount::OnTheJob: return QStringLiteral("iflag=2");
    case EmployeeCount::OnProbation: return QStringLiteral("iflag=4");
    case EmployeeCount::HasLeft: return QStringLiteral("iflag=3");
    case EmployeeCount::NotDeleted: break;
    }
    return QStringLiteral("iflag<>1");
}

// Reads each column the panel uses by name, so the query must select them all (FindDept uses
// SELECT *). The version is taken from the same row with iDeptID as its key, so a later check
// compares against what was shown.
DeptDetail detailOf(const platform::Query &q)
{
    DeptDetail d;
    d.deptId = q.asInt(QStringLiteral("iDeptID"));
    d.code = q.asString(QStringLiteral("sDeptNo"));
    d.name = q.asString(QStringLiteral("sDept"));
    d.number = q.asString(QStringLiteral("sNo"));
    d.headcountLimit = q.asInt(QStringLiteral("iDeptEmCount"));
    // Any stored value other than 1 leaves the limit off.
    d.limitEnforced = q.asInt(QStringLiteral("iConFirmEC")) == 1;
    d.moneySource = q.asString(QStringLiteral("sMoneySource"));
    d.memo = q.asString(QStringLiteral("sMemo"));
    d.manager = q.asString(QStringLiteral("sMgr"));
    d.managerTitle = q.asString(QStringLiteral("sMgerTitle"));
    d.managerSince = q.asString(QStringLiteral("sDateMgr"));
    d.founded = q.asString(QStringLiteral("sDateBuid"));
    d.dissolved = q.asString(QStringLiteral("sDateabort"));
    d.version = platform::RowVersion::of(q, QStringLiteral("sthrDept"), {QStringLiteral("iDeptID")});
    return d;
}

// Maps a hrDeptMg row the same way, with the version keyed by iID. ChangesOf and FindChange both
// select *, so each column read here is present.
DeptChange changeOf(const platform::Query &q)
{
    DeptChange c;
    c.id = q.asInt(QStringLiteral("iID"));
    c.number = q.asString(QStringLiteral("sNo"));
    c.change = q.asString(QStringLiteral("sChange"));
    c.date = q.asString(QStringLiteral("sDate"));
    c.dept = q.asString(QStringLiteral("sDept"));
    c.manager = q.asString(QStringLiteral("sMger"));
    c.managerTitle = q.asString(QStringLiteral("sMgerTitle"));
    c.confirmDept = q.asString(QStringLiteral("sConfirmDept"));
    c.confirmEmployee = q.asString(QStringLiteral("sConfirmEm"));
    c.memo = q.asString(QStringLiteral("sMemo"));
    c.version = platform::RowVersion::of(q, QStringLiteral("hrDeptMg"), {QStringLiteral("iID")});
    return c;
}

// Empty text is stored as empty text, never as NULL.
QString text(const QString &value) { return value.isNull() ? QStringLiteral("") : value; }

// A refusal carries an empty code and id 0, so callers must look at the outcome rather than at the
// code.
NewDeptResult refused(NewDeptOutcome outcome) { return {outcome, QString(), 0}; }

// The same departments by code, name and number, in the same order.
bool sameDepartments(const QList<DeptName> &a, const QList<DeptName> &b)
{
    // The four-iterator std::equal returns false when the lengths differ. A department added to or
    // removed from the subtree therefore counts as a change, just as a renamed one does.
    // nameRepeats is left out of the comparison.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DeptName &x, const DeptName &y) {
        return x.code == y.code && x.name == y.name && x.number == y.number;
    });
}

} // namespace

// Only codes exactly two characters longer than the parent that start with it count as children;
// the last two characters of each are parsed and the greatest is kept. Example: parent "0102" with
// codes 0102, 010201, 010205 and 01020301 gives greatest 5 and the result "010206". Gaps below the
// greatest are not reused.
QString NextChildCode(const QString &parent, const QStringList &codesUnderParent)
{
    int greatest = 0;
    for (const QString &code : codesUnderParent) {
        if (code.size() != parent.size() + 2 || !code.startsWith(parent, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int number = code.right(2).toInt(&ok);
        if (ok && number > greatest)
            greatest = number;
    }
    // Once a child numbered 99 exists the parent is full, even if lower numbers are free. The
    // caller maps the empty result to TooManyChildren.
    if (greatest >= MaxChildrenPerDept)
        return {};
    // Zero-padded to two digits: greatest 8 gives the parent followed by "09".
    return parent + QStringLiteral("%1").arg(greatest + 1, 2, 10, QLatin1Char('0'));
}

// Only the three named kinds get a label; NotDeleted yields the bare number.
QString EmployeeCountText(EmployeeCount which, int count)
{
    switch (which) {
    case EmployeeCount::OnTheJob: return QStringLiteral("在职:%1").arg(count);
    case EmployeeCount::OnProbation: return QStringLiteral(";试用:%1").arg(count);
    case EmployeeCount::HasLeft: return QStringLiteral(";离职:%1").arg(count);
    case EmployeeCount::NotDeleted: break;
    }
    return QString::number(count);
}

// The counter function is kept and called for each new department id and each new change id.
DeptStore::DeptStore(platform::Database &db, Counter nextSerialNo) : m_db(db), m_next(std::move(nextSerialNo)) {}

// The status fragment and the subtree condition over sDeptNo are combined, and the pattern built
// from the code is bound. One query therefore counts the department itself and everything below
// it.
int DeptStore::CountEmployees(const QString &code, EmployeeCount which)
{
    const QString sql = QStringLiteral("SELECT Count(iEmplyID) as iemc FROM sthrEmployee WHERE %1 AND %2")
                            .arg(statusCondition(which), deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("No")));
    return m_db.scalar(sql, {{QStringLiteral("No"), deptSubtreePattern(code)}}).toInt();
}

// Maps the first row found. With no row the result is nullopt, and the panel then shows only the
// counts.
std::optional<DeptDetail> DeptStore::FindDept(const QString &code)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM sthrDept WHERE sDeptNo=:No"));
    q.bind(QStringLiteral("No"), code);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return detailOf(q);
}

// The version check, the update and a read-back of the row run in one transaction. The new version
// therefore describes what this transaction wrote. d.version is replaced only after commit
// returns, so a failure leaves the caller's old version in place.
int DeptStore::UpdateDept(DeptDetail &d)
{
    platform::Transaction transaction(m_db);
    d.version.check(m_db);
    // sDeptNo and iDeptID are not written, so a department keeps its place in the tree and its id.
    const int written = m_db.execute(
        QStringLiteral("UPDATE sthrDept SET sDept=:Dept,sNo=:No,iDeptEmCount=:DeptEmCount,iConFirmEC=:ConFirmEC,"
                       "sMoneySource=:MoneySource,sMemo=:Memo,sMgr=:Mgr,sMgerTitle=:MgerTitle,sDateMgr=:DateMgr,"
                       "sDateBuid=:DateBuid,sDateabort=:Dateabort WHERE iDeptID=:DeptID"),
        {{QStringLiteral("Dept"), text(d.name)},
         {QStringLiteral("No"), text(d.number)},
         {QStringLiteral("DeptEmCount"), d.headcountLimit},
         {QStringLiteral("ConFirmEC"), d.limitEnforced ? 1 : 0},
         {QStringLiteral("MoneySource"), text(d.moneySource)},
         {QStringLiteral("Memo"), text(d.memo)},
         {QStringLiteral("Mgr"), text(d.manager)},
         {QStringLiteral("MgerTitle"), text(d.managerTitle)},
         {QStringLiteral("DateMgr"), text(d.managerSince)},
         {QStringLiteral("DateBuid"), text(d.founded)},
         {QStringLiteral("Dateabort"), text(d.dissolved)},
         {QStringLiteral("DeptID"), d.deptId}});
    const platform::RowVersion saved =
        platform::RowVersion::read(m_db, QStringLiteral("sthrDept"), {{QStringLiteral("iDeptID"), d.deptId}});
    transaction.commit();
    d.version = saved;
    return written;
}

// The depth limit is checked before the counter is drawn, so a parent that is too deep spends no
// id. Example: a 48-character parent gives 50 > 48 and is refused, while a 46-character parent
// gives a 48-character child, which fits.
NewDeptResult DeptStore::AddChildDept(const QString &name, const QString &parent)
{
    if (parent.size() + 2 > MaxDeptCodeLength)
        return refused(NewDeptOutcome::TooDeep);
    int deptId = -1;
    // A DbError from the counter and a -1 answer both end as CounterMissing.
    try {
        deptId = m_next(DeptIdCounter);
    } catch (const platform::DbError &) {
        deptId = -1;
    }
    if (deptId < 0)
        return refused(NewDeptOutcome::CounterMissing);
    return insertChildSerialised(name, parent, deptId);
}

// The children are read and the new child inserted in one write transaction,
// so that two copies of the program adding under one parent are served one
// after the other and never compute the same code.
NewDeptResult DeptStore::insertChildSerialised(const QString &name, const QString &parent, int deptId)
{
    try {
        // Every add takes the same named lock. The parent check, the scan and the insert of one
        // add therefore see no other add in between.
        platform::ExclusiveTransaction transaction(m_db, DeptCodeLock);
        QStringList codes;
        try {
            // A parent another copy deleted takes no child: it would hang
            // under no department.
            if (parent != RootDeptCode
                && m_db.scalar(QStringLiteral("SELECT Count(*) FROM sthrDept WHERE sDeptNo=:Parent"),
                               {{QStringLiteral("Parent"), parent}})
                           .toInt()
                       == 0)
                return refused(NewDeptOutcome::ParentGone);
            // The subtree query returns the parent and all its descendants; NextChildCode passes
            // over everything except the direct children.
            platform::Query q(m_db);
            q.setSql(QStringLiteral("SELECT sDeptNo FROM sthrDept WHERE ")
                     + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("Parent"))
                     + QStringLiteral(" ORDER BY sDeptNo"));
            bindDeptSubtree(q, QStringLiteral("Parent"), parent);
            q.open();
            q.forEachRow([&] { codes.append(q.asString(QStringLiteral("sDeptNo"))); });
        } catch (const platform::DbError &) {
            // Read failures are kept apart from the write failure below, so the window can show
            // ReadFailed rather than SaveFailed.
            return refused(NewDeptOutcome::ReadFailed);
        }
        // The code is computed from a list read inside the lock, so a code just taken by another
        // add is already in the list.
        const QString code = NextChildCode(parent, codes);
        if (code.isEmpty())
            return refused(NewDeptOutcome::TooManyChildren);
        // Only the name, code and id are inserted. The other detail columns are left out until the
        // panel saves them.
        m_db.execute(QStringLiteral("INSERT INTO sthrDept (sDept,sDeptNo,iDeptID) VALUES (:Dept,:DeptNo,:DeptID)"),
                     {{QStringLiteral("Dept"), text(name)}, {QStringLiteral("DeptNo"), code},
                      {QStringLiteral("DeptID"), deptId}});
        transaction.commit();
        return {NewDeptOutcome::Added, code, deptId};
    } catch (const platform::DbError &) {
        // This covers a failure to take the lock, the insert or the commit.
        return refused(NewDeptOutcome::WriteFailed);
    }
}

// An empty code returns no names, in line with DeleteSubtree's refusal of it. The Named subquery
// counts same-named departments across the whole table, so nameRepeats is true when any other
// department anywhere has the name.
QList<DeptName> DeptStore::SubtreeNames(const QString &code)
{
    QList<DeptName> names;
    if (code.isEmpty())
        return names;
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT d.sDeptNo, d.sDept, d.sNo, (SELECT COUNT(*) FROM sthrDept o WHERE o.sDept=d.sDept)"
                            " AS Named FROM sthrDept d WHERE ")
             + deptSubtreeCondition(QStringLiteral("d.sDeptNo"), QStringLiteral("Code"))
             + QStringLiteral(" ORDER BY d.sDeptNo"));
    q.bind(QStringLiteral("Code"), deptSubtreePattern(code));
    q.open();
    q.forEachRow([&] {
        // A blank sNo falls back to the code, the same rule ShownNumber applies, so the names
        // compare equal with what the panel shows.
        const QString number = q.asString(QStringLiteral("sNo")).trimmed();
        names.append({q.asString(QStringLiteral("sDeptNo")), q.asString(QStringLiteral("sDept")),
                      number.isEmpty() ? q.asString(QStringLiteral("sDeptNo")) : number,
                      q.asInt(QStringLiteral("Named")) > 1});
    });
    return names;
}

// Steps run in this order: take the headcount lock, check the shown version, compare the subtree
// with the names the question showed, count the employees, then delete. A mismatch throws
// RecordChangedError before anything is deleted, and the employee refusal returns without a
// commit.
DeleteDeptResult DeptStore::DeleteSubtree(const QString &code, const platform::RowVersion &shown,
                                         const std::optional<QList<DeptName>> &asked)
{
    // An empty code would select every department.
    if (code.isEmpty())
        return {};
    platform::ExclusiveTransaction transaction(m_db, HeadcountLock);
    shown.check(m_db);
    // Without `asked` the subtree is not compared; only the version check runs.
    if (asked && !sameDepartments(SubtreeNames(code), *asked))
        throw platform::RecordChangedError();
    const int living = CountEmployees(code, EmployeeCount::NotDeleted);
    if (living > 0)
        return {DeleteDeptOutcome::StillHasEmployees, living, 0};
    // The delete uses the same subtree condition as the count, so it removes the departments just
    // checked for employees. The result reports the number of rows deleted.
    const int deleted = m_db.execute(QStringLiteral("DELETE FROM sthrDept WHERE ")
                                         + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("Code")),
                                     {{QStringLiteral("Code"), deptSubtreePattern(code)}});
    transaction.commit();
    return {DeleteDeptOutcome::Deleted, 0, deleted};
}

// Rows are sorted by the date text, then by id, both descending. Dates are "yyyy-mm-dd", so text
// order is date order, and empty dates come last.
QList<DeptChange> DeptStore::ChangesOf(const QString &number)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM hrDeptMg WHERE sNo=:No ORDER BY sDate DESC, iID DESC"));
    q.bind(QStringLiteral("No"), number);
    q.open();
    QList<DeptChange> changes;
    q.forEachRow([&] { changes.append(changeOf(q)); });
    return changes;
}

std::optional<DeptChange> DeptStore::FindChange(int id)
{
    platform::Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM hrDeptMg WHERE iID=:ID"));
    q.bind(QStringLiteral("ID"), id);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return changeOf(q);
}

void DeptStore::DeleteChange(int id, const platform::RowVersion &listed)
{
    platform::Transaction transaction(m_db);
    listed.check(m_db);
    m_db.execute(QStringLiteral("DELETE FROM hrDeptMg WHERE iID=:ID"), {{QStringLiteral("ID"), id}});
    transaction.commit();
}

// The counter's own -1 passes through unchanged, so both kinds of failure reach the caller as -1.
int DeptStore::NewChangeId()
{
    try {
        return m_next(DeptChangeIdCounter);
    } catch (const platform::DbError &) {
        return -1;
    }
}

// `step` records which statement was running when a DbError arrived, so ChangeSaveError can say
// whether the delete or the insert failed. It stays Delete for a failure in the version check or
// at the start of the transaction.
void DeptStore::SaveChange(DeptChange &c)
{
    ChangeSaveError::Step step = ChangeSaveError::Delete;
    try {
        platform::Transaction transaction(m_db);
        c.version.check(m_db);
        // Deleting an id that has no row is no error, so the same path both adds a new record and
        // replaces an existing one.
        m_db.execute(QStringLiteral("DELETE FROM hrDeptMg WHERE iID=:ID"), {{QStringLiteral("ID"), c.id}});
        step = ChangeSaveError::Insert;
        m_db.execute(QStringLiteral("INSERT INTO hrDeptMg (iID,sNo,sChange,sDate,sDept,sMger,sMgerTitle,sConfirmDept,"
                                    "sConfirmEm,sMemo) VALUES (:ID,:No,:Change,:Date,:Dept,:Mger,:MgerTitle,"
                                    ":ConfirmDept,:ConfirmEm,:Memo)"),
                     {{QStringLiteral("ID"), c.id},
                      {QStringLiteral("No"), text(c.number)},
                      {QStringLiteral("Change"), text(c.change)},
                      {QStringLiteral("Date"), text(c.date)},
                      {QStringLiteral("Dept"), text(c.dept)},
                      {QStringLiteral("Mger"), text(c.manager)},
                      {QStringLiteral("MgerTitle"), text(c.managerTitle)},
                      {QStringLiteral("ConfirmDept"), text(c.confirmDept)},
                      {QStringLiteral("ConfirmEm"), text(c.confirmEmployee)},
                      {QStringLiteral("Memo"), text(c.memo)}});
        const platform::RowVersion saved =
            platform::RowVersion::read(m_db, QStringLiteral("hrDeptMg"), {{QStringLiteral("iID"), c.id}});
        transaction.commit();
        c.version = saved;
    } catch (const platform::RecordChangedError &) {
        // Caught first and rethrown unchanged, so that the handler below does not wrap it in
        // ChangeSaveError.
        throw;
    } catch (const platform::DbError &e) {
        throw ChangeSaveError(step, e);
    }
}

// When several departments share the name, the first in code order wins.
QString DeptStore::LookupDeptNo(const QString &name)
{
    return m_db
        .scalar(QStringLiteral("SELECT sNo FROM sthrDept WHERE sDept=:No ORDER BY sDeptNo"), {{QStringLiteral("No"), name}})
        .toString();
}

} // namespace employees
