/*
 * Reads and writes training items and each employee's copy of an item. Every read carries a row
 * version taken from the query. Each save checks that version inside a transaction, writes, reads
 * back the new version and commits, and it turns a changed record into that error's notice and any
 * other database error into the plain save-failed notice. assign copies item texts into
 * per-employee rows, but only after every item and every employee has passed its check. The
 * employee lists share one column list and one order, and differ only in their where clause.
 */
#include "hr_records/training/training_store.h"

#include "core/dept_subtree.h"
#include "hr_records/employee_on_file.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"

namespace training {

namespace {

// Every failed save in this file returns this same notice, whatever the database reported.
platform::Notice saveFailed() { return {HintCaption, SaveFailedText, platform::NoticeKind::Plain, false}; }

// The version is keyed on iTrainID, so saveTrain and deleteTrainItem can detect a change made
// after the row was read.
TrainItem readItem(const platform::Query &q)
{
    const auto text = [&q](const char *field) { return q.asString(QString::fromLatin1(field)); };
    return {q.asInt(QStringLiteral("iTrainID")), text("sTrainTitle"), text("sTrainContent"), text("sBeginDate"),
            text("sEndDate"),                    text("sTrainer"),    moneyText(q.value(QStringLiteral("iMoney"))),
            text("sResult"),
            platform::RowVersion::of(q, QStringLiteral("sthrTrains"), {QStringLiteral("iTrainID")})};
}

// The statement must select the columns EmployeeColumns names, since each row is read by those
// field names; searchedEmployees passes its caller's statement straight through.
QList<ListedEmployee> readEmployees(platform::Database &db, const platform::SqlStatement &statement)
{
    platform::Query q(db);
    statement.applyTo(q);
    q.open();
    QList<ListedEmployee> employees;
    q.forEachRow([&] {
        const auto text = [&q](const char *field) { return q.asString(QString::fromLatin1(field)); };
        employees.append({q.asInt(QStringLiteral("iEmplyID")), text("sEmplyNo"), text("sName"), text("sDept"),
                          text("sSex"), text("sTitle"), text("sTechTitle")});
    });
    return employees;
}

const QString EmployeeColumns = QStringLiteral("select iEmplyID,sEmplyNo,sName,sDept,sSex,sTitle,sTechTitle  FROM sthrEmployee ");
// Employees without a code come first on both engines.
const QString EmployeeOrder = QStringLiteral(" ORDER BY COALESCE(sDeptNo,''), iEmplyID");

} // namespace

QString moneyText(const QVariant &stored)
{
    // A null or invalid fee gives empty text, so a missing fee shows blank rather than 0.
    if (stored.isNull() || !stored.isValid())
        return {};
    return platform::floatToStr(stored.toDouble());
}

// Only emptiness is tested: a title of a single space passes.
bool hasTexts(const QString &title, const QString &content) { return !title.isEmpty() && !content.isEmpty(); }

std::optional<TrainItem> loadTrain(platform::Database &db, int trainId)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("select * from sthrTrains where iTrainID=:TrainID"));
    q.bind(QStringLiteral("TrainID"), trainId);
    q.open();
    // No row gives nullopt, so a caller can tell a vanished item from a found one.
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    return readItem(q);
}

QList<TrainItem> listTrains(platform::Database &db)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("select * from sthrTrains order by iTrainID"));
    q.open();
    QList<TrainItem> items;
    q.forEachRow([&] { items.append(readItem(q)); });
    return items;
}

platform::Outcome<int> saveTrain(platform::Database &db, TrainItem &item, const std::function<int()> &nextId)
{
    // A blank or all-space fee is stored as 0. Any other text must yield a value from
    // strToStoredFloat, or the save stops before an id is drawn.
    const QString moneyTyped = item.money.trimmed();
    const std::optional<double> money = moneyTyped.isEmpty()
                                            ? std::optional<double>(0)
                                            : platform::strToStoredFloat(moneyTyped, QStringLiteral("培训费用"));
    if (!money)
        return saveFailed();
    try {
        // A drawn id stays spent when the insert fails.
        const bool isNew = item.id == 0;
        const int id = isNew ? nextId() : item.id;
        // A negative id from nextId counts as a failed draw and ends the save with the plain
        // notice.
        if (id < 0)
            return saveFailed();
        platform::Transaction transaction(db);
        // Only a stored item has a version to compare. If the item changed since it was loaded,
        // RecordChangedError is thrown and is caught below.
        if (!isNew)
            item.version.check(db);
        const QVariantMap values{{QStringLiteral("TrainID"), id},
                                 {QStringLiteral("Title"), item.title},
                                 {QStringLiteral("Content"), item.content},
                                 {QStringLiteral("BeginDate"), item.beginDate},
                                 {QStringLiteral("EndDate"), item.endDate},
                                 {QStringLiteral("Trainer"), item.trainer},
                                 {QStringLiteral("Money"), *money},
                                 {QStringLiteral("Result"), item.result}};
        if (isNew) {
            db.execute(QStringLiteral("insert into sthrTrains (iTrainID,sTrainTitle,sTrainContent,sBeginDate,sEndDate,"
                                      "sTrainer,iMoney,sResult) values (:TrainID,:Title,:Content,:BeginDate,:EndDate,"
                                      ":Trainer,:Money,:Result)"),
                       values);
        } else if (db.execute(QStringLiteral("update sthrTrains set sTrainTitle=:Title,sTrainContent=:Content,"
                                             "sBeginDate=:BeginDate,sEndDate=:EndDate,sTrainer=:Trainer,iMoney=:Money,"
                                             "sResult=:Result where iTrainID=:TrainID"),
                              values)
                   == 0) {
            return saveFailed();
        }
        // The new version is read before the commit, inside the same transaction, so it matches
        // what was written. It is copied into item only after commit returns.
        const platform::RowVersion saved =
            platform::RowVersion::read(db, QStringLiteral("sthrTrains"), {{QStringLiteral("iTrainID"), id}});
        transaction.commit();
        item.version = saved;
        // The caller learns a new item's id from this return, because item.id is left unchanged
        // here.
        return id;
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return saveFailed();
    }
}

std::optional<EmplyTrain> loadEmplyTrain(platform::Database &db, int trainId, int emplyId)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("select * from sthrEmplyTrain where (iTrainID=:TrainID) and (iEmplyID=:EmplyID)"));
    q.bind(QStringLiteral("TrainID"), trainId).bind(QStringLiteral("EmplyID"), emplyId);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    const auto text = [&q](const char *field) { return q.asString(QString::fromLatin1(field)); };
    return EmplyTrain{trainId,          emplyId,          text("sTrainTitle"), text("sTrainContent"),
                      text("sBeginDate"), text("sEndDate"), text("sTrainer"),    text("sResult"),
                      text("sPersonMemo"),
                      platform::RowVersion::of(q, QStringLiteral("sthrEmplyTrain"),
                                               {QStringLiteral("iTrainID"), QStringLiteral("iEmplyID")})};
}

platform::Done saveEmplyTrain(platform::Database &db, EmplyTrain &row)
{
    try {
        platform::Transaction transaction(db);
        // There is no insert path here: the row must already exist, as made by assign.
        row.version.check(db);
        const int changed = db.execute(
            QStringLiteral("update sthrEmplyTrain set sTrainTitle=:Title,sTrainContent=:Content,sBeginDate=:BeginDate,"
                           "sEndDate=:EndDate,sTrainer=:Trainer,sResult=:Result,sPersonMemo=:PersonMemo "
                           "where (iTrainID=:TrainID) and (iEmplyID=:EmplyID)"),
            {{QStringLiteral("Title"), row.title},
             {QStringLiteral("Content"), row.content},
             {QStringLiteral("BeginDate"), row.beginDate},
             {QStringLiteral("EndDate"), row.endDate},
             {QStringLiteral("Trainer"), row.trainer},
             {QStringLiteral("Result"), row.result},
             {QStringLiteral("PersonMemo"), row.personMemo},
             {QStringLiteral("TrainID"), row.trainId},
             {QStringLiteral("EmplyID"), row.emplyId}});
        if (changed == 0)
            return saveFailed();
        const platform::RowVersion saved = platform::RowVersion::read(
            db, QStringLiteral("sthrEmplyTrain"),
            {{QStringLiteral("iTrainID"), row.trainId}, {QStringLiteral("iEmplyID"), row.emplyId}});
        transaction.commit();
        row.version = saved;
        return platform::Done::done();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return saveFailed();
    }
}

QList<ListedEmployee> allEmployees(platform::Database &db)
{
    // Rows with iflag 1 are left out, as in deptEmployees.
    return readEmployees(db, platform::SqlStatement(EmployeeColumns + QStringLiteral("WHERE iflag<>1") + EmployeeOrder));
}

QList<ListedEmployee> deptEmployees(platform::Database &db, const QString &deptCode)
{
    platform::SqlStatement statement(EmployeeColumns + QStringLiteral("where (")
                                     + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("DeptNo"))
                                     + QStringLiteral(") AND iflag<>1") + EmployeeOrder);
    // The condition and the bound pattern come from the same subtree helpers and meet through the
    // DeptNo placeholder, so both must change together.
    statement.bind(QStringLiteral("DeptNo"), deptSubtreePattern(deptCode));
    return readEmployees(db, statement);
}

QList<ListedEmployee> searchedEmployees(platform::Database &db, const platform::SqlStatement &statement)
{
    return readEmployees(db, statement);
}

QSet<int> trainIdsOf(platform::Database &db, int emplyId)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("select iTrainID from sthrEmplyTrain where iEmplyID=:EmplyID"));
    q.bind(QStringLiteral("EmplyID"), emplyId);
    q.open();
    QSet<int> ids;
    q.forEachRow([&] { ids.insert(q.asInt(QStringLiteral("iTrainID"))); });
    return ids;
}

void assign(platform::Database &db, const QList<Assignee> &employees, const QList<TrainItem> &items)
{
    // Nothing here catches exceptions: a failed check or write propagates to the caller with the
    // transaction uncommitted.
    platform::Transaction transaction(db);
    // The texts copied are the items' as listed; the rows go to employees
    // still on file in the department listed.
    for (const TrainItem &item : items)
        item.version.check(db);
    for (const Assignee &employee : employees)
        hr_records::checkEmployeeOnFile(db, employee.id, {{QStringLiteral("sDept"), employee.dept}});
    for (const Assignee &employee : employees) {
        for (const TrainItem &item : items) {
            // The delete before the insert replaces any earlier copy, so a reassigned item takes
            // the item's current texts. The old row's sPersonMemo is not carried over.
            db.execute(QStringLiteral("delete from sthrEmplyTrain where (iEmplyID=:EmplyID) AND (iTrainID=:TrainID)"),
                       {{QStringLiteral("EmplyID"), employee.id}, {QStringLiteral("TrainID"), item.id}});
            db.execute(QStringLiteral("Insert into sthrEmplyTrain (iEmplyID,iTrainID,sDept,sTrainTitle,sBeginDate,"
                                      "sEndDate,sTrainContent,sTrainer,sResult) Values (:EmplyID,:TrainID,:Dept,"
                                      ":Title,:BeginDate,:EndDate,:Content,:Trainer,:Result)"),
                       {{QStringLiteral("EmplyID"), employee.id},
                        {QStringLiteral("TrainID"), item.id},
                        {QStringLiteral("Dept"), employee.dept},
                        {QStringLiteral("Title"), item.title},
                        {QStringLiteral("BeginDate"), item.beginDate},
                        {QStringLiteral("EndDate"), item.endDate},
                        {QStringLiteral("Content"), item.content},
                        {QStringLiteral("Trainer"), item.trainer},
                        {QStringLiteral("Result"), item.result}});
        }
    }
    transaction.commit();
}

bool deleteTrainItem(platform::Database &db, const platform::RowVersion &listed)
{
    // The id comes from the listed version's key, so the delete targets exactly the row that was
    // shown.
    const QVariantMap id{{QStringLiteral("Id"), listed.key(QStringLiteral("iTrainID"))}};
    platform::Transaction transaction(db);
    listed.check(db);
    // Any employee row that refers to the item blocks the delete. The function then returns false
    // with the transaction uncommitted.
    if (db.scalar(QStringLiteral("SELECT 1 FROM sthrEmplyTrain WHERE iTrainID=:Id LIMIT 1"), id).isValid())
        return false;
    db.execute(QStringLiteral("DELETE FROM sthrTrains WHERE iTrainID=:Id"), id);
    transaction.commit();
    return true;
}

platform::SqlStatement trainItemsStatement()
{
    return platform::SqlStatement(QStringLiteral("SELECT * FROM sthrTrains ORDER By iTrainID"));
}

platform::SqlStatement participantsStatement(int trainId)
{
    // sDept comes from the employee's training row, which is the department stored at assignment,
    // and the rows are ordered by iEmplyTrainID.
    platform::SqlStatement sql(QStringLiteral(
        "SELECT ET.sDept, EM.sEmplyNo,EM.sSex,EM.sTitle,EM.sTechTitle,EM.sName  FROM sthrEmployee EM, sthrEmplyTrain  ET "
        " WHERE (ET.iTrainID=:TrainId) AND (ET.iEmplyID=EM.iEmplyID) ORDER BY ET.iEmplyTrainID"));
    sql.bind(QStringLiteral("TrainId"), trainId);
    return sql;
}

} // namespace training
