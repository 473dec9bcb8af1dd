/*
 * Reads and writes salary grades, which are sthrmsBaseInfo rows of type SalaryGradeListType
 * holding a name and an amount in fPara1, and writes a grade's name into employees' sSalaryRank.
 * Each grade carries the RowVersion of the row it was read from. The writers check that version
 * inside their transaction, so a row changed elsewhere after it was listed ends in
 * RecordChangedError's notice rather than a write. The writers return platform::Done and turn
 * database errors into notices instead of letting them escape.
 */
#include "payroll/grades/salary_grade_store.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"

#include <stdexcept>

namespace payroll {

namespace {

platform::Notice saveFailure()
{
    return {GradeMessages::ErrorCaption, GradeMessages::SaveFailed, platform::NoticeKind::DatabaseError, false};
}

SalaryGrade readGrade(const platform::Query &q)
{
    // The version is taken from this same sthrmsBaseInfo row, keyed by iBaseInfoID; update, delete
    // and setEmployeesGrade check it later.
    return {q.asInt(QStringLiteral("iBaseInfoID")), q.asString(QStringLiteral("sName")),
            q.asFloat(QStringLiteral("fPara1")),
            platform::RowVersion::of(q, QStringLiteral("sthrmsBaseInfo"), {QStringLiteral("iBaseInfoID")})};
}

} // namespace

QList<SalaryGrade> loadSalaryGrades(platform::Database &db)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iBaseInfoID, sName, fPara1 FROM sthrmsBaseInfo WHERE iType=:Type "
                            "ORDER BY iBaseInfoID"));
    q.bind(QStringLiteral("Type"), SalaryGradeListType);
    q.open();
    QList<SalaryGrade> grades;
    grades.reserve(q.recordCount());
    q.forEachRow([&] { grades.append(readGrade(q)); });
    return grades;
}

std::optional<SalaryGrade> loadSalaryGrade(platform::Database &db, int id)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iBaseInfoID, sName, fPara1 FROM sthrmsBaseInfo WHERE iBaseInfoID=:Id"));
    q.bind(QStringLiteral("Id"), id);
    q.open();
    // An unknown id yields nullopt rather than throwing.
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    return readGrade(q);
}

double gradeAmountFromText(const QString &text)
{
    // Blank or whitespace-only text counts as 0; any other text goes through readStoredFloat with
    // 金额 as the field's name.
    if (text.trimmed().isEmpty())
        return 0;
    return platform::readStoredFloat(text, QStringLiteral("金额"));
}

platform::Done saveSalaryGrade(platform::Database &db, const std::function<int()> &nextCodeListId, int id,
                               const platform::RowVersion &read, const QString &name, const QString &amountText)
{
    // A blank name is refused with a plain hint before any transaction is opened.
    if (name.trimmed().isEmpty())
        return platform::Notice{GradeMessages::HintCaption, GradeMessages::NameEmpty, platform::NoticeKind::Plain,
                                false};
    const double amount = gradeAmountFromText(amountText);
    try {
        platform::Transaction transaction(db);
        platform::Query q(db);
        // An id of 0 or less means a new grade. Its id comes from nextCodeListId, and -1 returns
        // the save failure from inside the try, so the transaction is never committed.
        if (id <= 0) {
            const int newId = nextCodeListId();
            if (newId == -1)
                return saveFailure();
            q.setSql(QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID,iType,sName,fpara1) "
                                    "VALUES(:BaseInfoID,:Type,:Name,:para1)"));
            q.bind(QStringLiteral("BaseInfoID"), newId).bind(QStringLiteral("Type"), SalaryGradeListType);
        } else {
            // An existing grade's stored version is checked before the update; a mismatch throws
            // RecordChangedError, and nothing is written.
            read.check(db);
            q.setSql(QStringLiteral("UPDATE sthrmsBaseInfo SET sName=:Name,fpara1=:para1 WHERE iBaseInfoID=:BaseInfoID"));
            q.bind(QStringLiteral("BaseInfoID"), id);
        }
        // Both statements use :Name and :para1, so the name and amount are bound once after either
        // branch.
        q.bind(QStringLiteral("Name"), name).bind(QStringLiteral("para1"), amount);
        q.execute();
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return saveFailure();
    }
    return platform::Done::done();
}

platform::Done deleteSalaryGrade(platform::Database &db, const SalaryGrade &listed)
{
    try {
        platform::Transaction transaction(db);
        // The check runs inside the transaction, so the row deleted is the one that was listed.
        listed.Version.check(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iBaseInfoID=:Id"));
        q.bind(QStringLiteral("Id"), listed.BaseInfoId);
        q.execute();
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return platform::Notice{GradeMessages::ErrorCaption, GradeMessages::DeleteFailed,
                                platform::NoticeKind::DatabaseError, false};
    }
    return platform::Done::done();
}

platform::Done setEmployeesGrade(platform::Database &db, const SalaryGrade &grade, const QList<int> &employeeIds,
                                 const std::function<void()> &checkAsStored)
{
    try {
        platform::Transaction transaction(db);
        // The optional caller check runs first in the same transaction; if it throws, no employee
        // is updated.
        if (checkAsStored)
            checkAsStored();
        grade.Version.check(db);
        platform::Query q(db);
        q.setSql(QStringLiteral("UPDATE sthrEmployee SET sSalaryRank=:SalaryRank WHERE iEmplyID=:EMID"));
        for (const int employee : employeeIds) {
            q.bind(QStringLiteral("SalaryRank"), grade.Name).bind(QStringLiteral("EMID"), employee);
            // An update that matches no employee is treated as a change made elsewhere. The throw
            // leaves the transaction uncommitted, so the earlier employees' updates are not
            // committed either.
            if (q.execute() == 0)
                throw platform::RecordChangedError();
        }
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        // Database errors in the batch come back as a plain hint, not a database-error notice.
        return platform::Notice{GradeMessages::HintCaption, GradeMessages::BatchFailed, platform::NoticeKind::Plain,
                                false};
    }
    return platform::Done::done();
}

std::optional<QString> gradeAmountText(const QList<std::pair<QString, QString>> &grades, const QString &gradeName)
{
    // Later pairs overwrite earlier ones, so with duplicate names the last amount wins:
    // {("A","10"),("A","20")} gives "20", and a name with no match gives nullopt.
    std::optional<QString> found;
    for (const auto &[name, amount] : grades)
        if (name == gradeName)
            found = amount;
    return found;
}

} // namespace payroll
