/*
 * Lists employees of a category in a department subtree from sthrEmployee, and writes each a fresh
 * hrInsManInfo row from his listed data plus common settings. saveBatch first turns the fourteen
 * box texts into parameters shared by every row. It then checks every listed employee against the
 * file in one transaction. Only after that does it delete and insert each employee's row in a
 * transaction of its own, checking him again first.
 */
#include "hr_records/insurance/insured_batch.h"

#include "core/dept_subtree.h"
#include "hr_records/employee_on_file.h"
#include "platform/db/query.h"
#include "platform/db/row_version.h"

namespace insurance {

namespace {

// Title of each plain notice saveBatch returns.
const QString Hint = QStringLiteral("提示");

// The kind is an index into employeeCategories(): kinds 0 to 3 each pick their own filter on
// iflag, and kind 4 or any other value takes the default branch.
QString categoryFilter(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("iflag<>1");
    case 1: return QStringLiteral("iflag=2");
    case 2: return QStringLiteral("iflag=3");
    case 3: return QStringLiteral("iflag=4");
    default: return QStringLiteral("iflag=0 ");
    }
}

// The insert of one employee: the optional parts only for what the settings
// ask for, each value part with its column part.
QString insertStatement(const BatchSettings &settings)
{
    QString columns = QStringLiteral("INSERT INTO hrInsManInfo (iEmplyID,sName,sEmNo,sDeptNo,sSex,sBirthDay,sIDCard,"
                                     "sHuKou,sInsuranceNo");
    QString values = QStringLiteral(") VALUES (:EmplyID,:Name,:EmNo,:DeptNo,:Sex,:BirthDay,:IDCard,:HuKou,"
                                    ":InsuranceNo");
    // Appends a column and its parameter together or not at all, so both lists stay in step. With
    // start unticked, end ticked and no memo, tmStartTime and :mStartTime are both absent, while
    // tmEndTime and :mEndTime follow sState and :State.
    const auto part = [&](bool wanted, const char *column, const char *value) {
        if (!wanted)
            return;
        columns += QString::fromLatin1(column);
        values += QString::fromLatin1(value);
    };
    part(settings.start.checked, ",tmStartTime", ",:mStartTime");
    part(true, ",iBaseMoney,iInsYears,sState", ",:BaseMoney,:InsYears,:State");
    part(settings.end.checked, ",tmEndTime", ",:mEndTime");
    part(true, ",fBasicEndowmentInsRateU,fBasicEndowmentInsRateP", ",:BasicEndowmentInsRateU,:BasicEndowmentInsRateP");
    part(true, ",fBasicHospInsRateU,fBasicHospInsRateP", ",:BasicHospInsRateU,:BasicHospInsRateP");
    part(true, ",fJoblessInsRateU,fJoblessInsRateP", ",:JoblessInsRateU,:JoblessInsRateP");
    part(true, ",fMaternityInsRateU,fMaternityInsRateP", ",:MaternityInsRateU,:MaternityInsRateP");
    part(true, ",fLabourInsRateU,fLabourInsRateP", ",:LabourInsRateU,:LabourInsRateP");
    part(true, ",iHouseBaseMoney,fHouseRateCom", ",:HouseBaseMoney,:HouseRateCom");
    part(true, ",fHouseRatePer", ",:HouseRatePer");
    part(settings.withMemo, ",sMemo", ",:Memo");
    return columns + values + QStringLiteral(")");
}

// The parameter of each of the fourteen numbers, in the order of defaultColumns().
const QStringList &numberParameters()
{
    // saveBatch pairs entry i with defaultColumns().at(i), so reordering one list without the
    // other binds a number to the wrong column.
    static const QStringList names = {
        QStringLiteral("BaseMoney"),          QStringLiteral("BasicEndowmentInsRateU"),
        QStringLiteral("BasicEndowmentInsRateP"), QStringLiteral("BasicHospInsRateU"),
        QStringLiteral("BasicHospInsRateP"),  QStringLiteral("JoblessInsRateU"),
        QStringLiteral("JoblessInsRateP"),    QStringLiteral("MaternityInsRateU"),
        QStringLiteral("MaternityInsRateP"),  QStringLiteral("LabourInsRateU"),
        QStringLiteral("LabourInsRateP"),     QStringLiteral("HouseBaseMoney"),
        QStringLiteral("HouseRateCom"),       QStringLiteral("HouseRatePer"),
    };
    return names;
}

// What the new row copies of the employee, as the list showed him.
QVariantMap listedColumns(const BatchEmployee &e)
{
    // Keys are sthrEmployee's column names (sEmplyNo, not the person row's sEmNo), because they go
    // to checkEmployeeOnFile with the employee's id.
    return {{QStringLiteral("sEmplyNo"), e.emplyNo}, {QStringLiteral("sName"), e.name},
            {QStringLiteral("sSex"), e.sex},         {QStringLiteral("sBirthDay"), e.birthDay},
            {QStringLiteral("sIDCard"), e.idCard},   {QStringLiteral("sInsuranceNo"), e.insuranceNo},
            {QStringLiteral("sHuKou"), e.huKou},     {QStringLiteral("sDeptNo"), e.deptNo}};
}

// Runs twice per employee in saveBatch: once in the up-front pass and once just before his write,
// each time under catches for RecordChangedError and DbError.
void checkListed(platform::Database &db, const BatchEmployee &e)
{
    hr_records::checkEmployeeOnFile(db, e.id, listedColumns(e));
}

} // namespace

QStringList employeeCategories()
{
    return {QStringLiteral("所有在离职类别"), QStringLiteral("在职人员"), QStringLiteral("离职人员"),
            QStringLiteral("试用人员"), QStringLiteral("未填写在离职类别人员")};
}

platform::SqlStatement categoryStatement(int kind, const QString &deptNo)
{
    // The subtree condition names the parameter Dept2, which is bound just below to the pattern
    // built from deptNo; the two names must agree.
    platform::SqlStatement statement(QStringLiteral("SELECT * FROM sthrEmployee  WHERE (") + categoryFilter(kind)
                                     + QStringLiteral(" AND ")
                                     + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("Dept2"))
                                     + QStringLiteral(") ORDER BY iEmplyId"));
    statement.bind(QStringLiteral("Dept2"), deptSubtreePattern(deptNo));
    return statement;
}

QList<BatchEmployee> readEmployees(platform::Database &db, const platform::SqlStatement &statement)
{
    platform::Query q(db);
    statement.applyTo(q);
    q.open();
    QList<BatchEmployee> employees;
    q.forEachRow([&] {
        const auto text = [&q](const char *field) { return q.asString(QString::fromLatin1(field)); };
        // Values follow BatchEmployee's declared member order: id, emplyNo, name, sex, dept,
        // title, idCard, insuranceNo, birthDay, huKou, deptNo. A member added there must be placed
        // here in the same position.
        employees.append({q.asInt(QStringLiteral("iEmplyID")), text("sEmplyNo"), text("sName"), text("sSex"),
                          text("sDept"), text("sTitle"), text("sIDCard"), text("sInsuranceNo"), text("sBirthDay"),
                          text("sHuKou"), text("sDeptNo")});
    });
    return employees;
}

platform::Outcome<int> saveBatch(platform::Database &db, const QList<BatchEmployee> &employees,
                                 const BatchSettings &settings)
{
    QVariantMap common;
    const QList<DefaultColumn> &columns = defaultColumns();
    for (int i = 0; i < columns.size(); ++i) {
        // value() gives an empty string past the end of numberTexts, so a short list reads as 0,
        // just like a blank box. A text such as "abc" in 投保基数 returns readBoxNumber's failure
        // before any employee is checked.
        QString text = settings.numberTexts.value(i);
        if (text.trimmed().isEmpty())
            text = QStringLiteral("0");
        const BoxNumber number = readBoxNumber(columns.at(i).caption, text, columns.at(i).whole);
        if (!number.failure.isEmpty())
            return platform::Notice{Hint, number.failure, platform::NoticeKind::Plain, false};
        common.insert(numberParameters().at(i), number.value);
    }
    // Ticked dates become whole-day text; unticked ones get no parameter, just as insertStatement
    // leaves out their column.
    if (settings.start.checked)
        common.insert(QStringLiteral("mStartTime"), wholeDayText(settings.start.date));
    if (settings.end.checked)
        common.insert(QStringLiteral("mEndTime"), wholeDayText(settings.end.date));
    common.insert(QStringLiteral("InsYears"), settings.insYears);
    common.insert(QStringLiteral("State"), settings.state);
    if (settings.withMemo)
        common.insert(QStringLiteral("Memo"), settings.memo);

    const QString insert = insertStatement(settings);
    // Every employee as listed before anyone is touched; each again in his
    // own step, where another copy may have come in between.
    try {
        // This pass only reads, so the commit merely ends the transaction. One changed employee
        // stops the batch before any row is deleted.
        platform::Transaction looking(db);
        for (const BatchEmployee &e : employees)
            checkListed(db, e);
        looking.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return platform::Notice{Hint, QStringLiteral("保存数据出错！"), platform::NoticeKind::Plain, false};
    }
    int saved = 0;
    for (const BatchEmployee &e : employees) {
        QVariantMap params = common;
        params.insert(QStringLiteral("EmplyID"), e.id);
        params.insert(QStringLiteral("Name"), e.name);
        params.insert(QStringLiteral("EmNo"), e.emplyNo);
        params.insert(QStringLiteral("DeptNo"), e.deptNo);
        params.insert(QStringLiteral("Sex"), e.sex);
        params.insert(QStringLiteral("BirthDay"), e.birthDay);
        params.insert(QStringLiteral("IDCard"), e.idCard);
        params.insert(QStringLiteral("HuKou"), e.huKou);
        params.insert(QStringLiteral("InsuranceNo"), e.insuranceNo);
        try {
            // Check, delete and insert share one transaction, so the old row survives a failed
            // insert. Employees handled earlier keep their new rows, because their transactions
            // have already committed.
            platform::Transaction transaction(db);
            checkListed(db, e);
            db.execute(QStringLiteral("DELETE FROM hrInsManInfo WHERE iEmplyID=:EmplyID"),
                       {{QStringLiteral("EmplyID"), e.id}});
            db.execute(insert, params);
            transaction.commit();
        } catch (const platform::RecordChangedError &) {
            // An early return drops the count in saved; the caller gets only the notice.
            return platform::RecordChangedError::notice();
        } catch (const platform::DbError &) {
            return platform::Notice{Hint, QStringLiteral("保存数据出错！"), platform::NoticeKind::Plain, false};
        }
        ++saved;
    }
    // On success this equals employees.size(); an empty list writes nothing and gives 0.
    return saved;
}

} // namespace insurance
