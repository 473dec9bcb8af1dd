/*
 * Reads and writes the employee record editor's data. fromRow turns a sthrEmployee row into the
 * column texts the boxes show, and the lookups by id, number, name and card reuse it or read
 * single columns. saveEmployee first validates the texts through recordValues, then, inside one
 * transaction, checks the headcount, checks the row versions and writes the record, the photo and
 * the sthrEmplyDefine pairs. The versions read after writing are returned, so each save must be
 * given the versions from the previous load or save.
 */
#include "employees/editor/employee_record_store.h"

#include "employees/editor/employee_record_rules.h"

#include "core/datamodule/dm_hrms.h"
#include "employees/employee_table.h"
#include "employees/headcount/dept_headcount.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"

#include <QFile>
#include <QFileInfo>

namespace employee_editor {

namespace {

using T = EmployeeColumnType;

// The iflag value that counts against a department's headcount limit.
constexpr int OnTheJob = 2; // iflag

LoadedEmployee fromRow(const platform::Query &q)
{
    LoadedEmployee e;
    e.id = q.asInt(QStringLiteral("iEmplyID"));
    e.flag = q.asInt(QStringLiteral("iflag"));
    e.deptNo = q.asString(QStringLiteral("sDeptNo"));
    e.photoType = q.asString(QStringLiteral("sPhotoType"));
    // Any iImageindex value other than 1 becomes 0.
    e.remindByLunar = q.asInt(QStringLiteral("iImageindex")) == 1 ? 1 : 0;
    for (const EmployeeColumn &c : EmployeeEditorColumns()) {
        switch (c.type) {
        // Number columns are formatted with the "0.00" pattern, the text that recordValues later
        // parses back.
        case T::Number: e.texts[c.name] = platform::formatFloat(QStringLiteral("0.00"), q.asFloat(c.name)); break;
        case T::Integer: e.texts[c.name] = QString::number(q.asInt(c.name)); break;
        default: e.texts[c.name] = q.asString(c.name); break;
        }
    }
    // Keyed on iEmplyID; saveEmployee checks this version before updating the row.
    e.version = platform::RowVersion::of(q, QStringLiteral("sthrEmployee"), {QStringLiteral("iEmplyID")});
    return e;
}

std::optional<LoadedEmployee> firstRow(platform::Query &q)
{
    q.open();
    // first() is called only after the result is known to hold a row; an empty result gives
    // nothing.
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    return fromRow(q);
}

platform::Notice accessError()
{
    return {DbMessages::ErrorCaption, DbMessages::AccessError, platform::NoticeKind::DatabaseError};
}

platform::Notice notANumber(const QString &text)
{
    return {DbMessages::ErrorCaption, QStringLiteral("“%1”不是有效的数字！").arg(text), platform::NoticeKind::Error};
}

// The bound values of the record's columns; a number box that holds no number
// gives its notice instead.
platform::Outcome<QVariantMap> recordValues(const EmployeeSave &save, int id)
{
    QVariantMap values;
    for (const EmployeeColumn &c : EmployeeEditorColumns()) {
        // A column missing from the texts gives an empty text, which fails toInt for an integer
        // column.
        const QString text = save.texts.value(c.name).trimmed();
        QVariant value;
        bool ok = true;
        switch (c.type) {
        case T::Integer: value = text.toInt(&ok); break;
        case T::Number: {
            const std::optional<double> number =
                platform::strToStoredFloat(text, columnItemName(c));
            ok = number.has_value();
            // A failed number is kept as 0.0 only for the exempt columns below; for any other
            // column the save stops first.
            value = number.value_or(0.0);
            break;
        }
        default: value = text; break;
        }
        // iflag, iImageindex and iEmplyID may fail to parse because the inserts after the loop
        // replace their values anyway.
        if (!ok && c.name.compare(QLatin1String("iflag"), Qt::CaseInsensitive) != 0
            && c.name.compare(QLatin1String("iImageindex"), Qt::CaseInsensitive) != 0
            && c.name.compare(QLatin1String("iEmplyID"), Qt::CaseInsensitive) != 0)
            return notANumber(save.texts.value(c.name));
        // Parameters are the column names prefixed with "a", matching the ":a" placeholders built
        // by insertStatement and updateStatement.
        values.insert(QStringLiteral("a") + c.name, value);
    }
    // These come after the loop so that they replace whatever the boxes' texts gave for the same
    // columns.
    values.insert(QStringLiteral("aiEmplyID"), id);
    values.insert(QStringLiteral("asDeptNo"), save.deptNo);
    values.insert(QStringLiteral("asPhotoType"), save.photoType);
    values.insert(QStringLiteral("aiflag"), save.flag);
    values.insert(QStringLiteral("aiImageindex"), save.remindByLunar);
    return values;
}

QString insertStatement()
{
    QStringList names, params;
    for (const EmployeeColumn &c : EmployeeEditorColumns()) {
        names << c.name;
        params << QStringLiteral(":a") + c.name;
    }
    return QStringLiteral("INSERT INTO sthrEmployee (") + names.join(u',') + QStringLiteral(") VALUES (")
           + params.join(u',') + u')';
}

QString updateStatement()
{
    QStringList sets;
    // mid(1) leaves the first editor column out of SET, so an update never rewrites it; the WHERE
    // clause uses aiEmplyID.
    for (const EmployeeColumn &c : EmployeeEditorColumns().mid(1))
        sets << c.name + QStringLiteral("=:a") + c.name;
    return QStringLiteral("UPDATE sthrEmployee SET ") + sets.join(u',') + QStringLiteral(" WHERE iEmplyID=:aiEmplyID");
}

QString pairName(const char *prefix, int n)
{
    // pairName("sField", 3) gives "sField03".
    return QLatin1String(prefix) + QString::number(n).rightJustified(2, u'0');
}

void writePairs(platform::Database &db, const EmployeeSave &save, int id)
{
    QVariantMap values;
    QStringList columns;
    for (int n = 1; n <= PairCount; ++n) {
        columns << pairName("sValue", n);
        // value(n - 1) gives an empty text when the list is shorter than ten.
        values.insert(QStringLiteral("a") + pairName("sValue", n), save.values.value(n - 1));
    }
    for (int n = 1; n <= PairCount; ++n) {
        columns << pairName("sField", n);
        values.insert(QStringLiteral("a") + pairName("sField", n), save.names.value(n - 1));
    }
    // Without a pairs row, one is inserted keyed on the employee id; otherwise the existing row
    // defineRowId is updated through the same aiEmplyID parameter.
    if (save.defineRowId <= 0) {
        QStringList params;
        for (const QString &c : columns)
            params << QStringLiteral(":a") + c;
        values.insert(QStringLiteral("aiEmplyID"), id);
        db.execute(QStringLiteral("INSERT INTO sthrEmplyDefine (iEmplyID,") + columns.join(u',')
                       + QStringLiteral(") VALUES (:aiEmplyID,") + params.join(u',') + u')',
                   values);
    } else {
        QStringList sets;
        for (const QString &c : columns)
            sets << c + QStringLiteral("=:a") + c;
        values.insert(QStringLiteral("aiEmplyID"), save.defineRowId);
        db.execute(QStringLiteral("UPDATE sthrEmplyDefine SET ") + sets.join(u',')
                       + QStringLiteral(" WHERE iEmplyID=:aiEmplyID"),
                   values);
    }
}

// True when the photo was written; a failure undoes the photo alone.
bool writePhoto(platform::Database &db, int id, const QString &file)
{
    QFile photo(file);
    // A file that cannot be opened fails before any database work.
    if (!photo.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = photo.readAll();
    // A DbError is caught here, so it never reaches saveEmployee's catch: the save goes on and
    // reports only photoFailed.
    try {
        platform::Transaction transaction(db);
        db.execute(QStringLiteral("UPDATE sthrEmployee SET gPhoto=:Photo,sPhotoType=:Type WHERE iEmplyID=:Id"),
                   {{QStringLiteral("Photo"), bytes},
                    {QStringLiteral("Type"), QFileInfo(file).suffix()},
                    {QStringLiteral("Id"), id}});
        transaction.commit();
        return true;
    } catch (const platform::DbError &) {
        return false;
    }
}

} // namespace

std::optional<LoadedEmployee> loadEmployee(platform::Database &db, int id)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM sthrEmployee WHERE iEmplyID=:Id"));
    q.bind(QStringLiteral("Id"), id);
    return firstRow(q);
}

platform::Outcome<std::optional<LoadedEmployee>> findEmployee(platform::Database &db, FindBy by, const QString &typed)
{
    // A text with any quote is refused with the access error before any query runs, even though
    // the value would be bound.
    if (typed.contains(u'\''))
        return accessError();
    platform::Query q(db);
    // Rows with iflag 1 are left out; the id order makes the first match the lowest id among
    // duplicates.
    q.setSql(QStringLiteral("SELECT * FROM sthrEmployee WHERE iflag <> 1 AND ")
             + (by == FindBy::Number ? QStringLiteral("sEmplyNo=:Typed") : QStringLiteral("sName=:Typed"))
             + QStringLiteral(" ORDER BY iEmplyID"));
    q.bind(QStringLiteral("Typed"), typed);
    return firstRow(q);
}

DefinePairs loadDefinePairs(platform::Database &db, int id)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM sthrEmplyDefine WHERE iEmplyID=:Id"));
    q.bind(QStringLiteral("Id"), id);
    q.open();
    DefinePairs pairs;
    // With no row, found stays false and both lists stay empty.
    if (q.isEmpty())
        return pairs;
    q.first();
    pairs.found = true;
    // Reads ten names and ten values, sField01..sField10 and sValue01..sValue10.
    for (int n = 1; n <= PairCount; ++n) {
        pairs.names << q.asString(pairName("sField", n));
        pairs.values << q.asString(pairName("sValue", n));
    }
    pairs.version = platform::RowVersion::of(q, QStringLiteral("sthrEmplyDefine"), {QStringLiteral("iEmplyID")});
    return pairs;
}

std::optional<CardHolder> findCardHolder(platform::Database &db, const QString &card, int exceptId)
{
    platform::Query q(db);
    QString sql = QStringLiteral("SELECT sEmplyNo,sName,sDept FROM sthrEmployee  WHERE (iFlag<>1) AND ");
    // The exclusion clause and its binding depend on the same test; changing one without the other
    // would leave a parameter unbound or unused.
    if (exceptId > 0)
        sql += QStringLiteral("(iEmplyId<>:aiEmplyId) AND ");
    q.setSql(sql + QStringLiteral("(sIDCard =:asIDCard) ORDER BY iEmplyId"));
    if (exceptId > 0)
        q.bind(QStringLiteral("aiEmplyId"), exceptId);
    q.bind(QStringLiteral("asIDCard"), card);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    return CardHolder{q.asString(QStringLiteral("sEmplyNo")), q.asString(QStringLiteral("sName")),
                      q.asString(QStringLiteral("sDept"))};
}

std::optional<NumberHolder> findNumberHolder(platform::Database &db, const QString &number)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("Select iEmplyId,sEmplyNo,sDept,sName from sthrEmployee where sEmplyNo=:EmplyNo and "
                            "iFlag<>1 ORDER BY iEmplyId"));
    q.bind(QStringLiteral("EmplyNo"), number);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    return NumberHolder{q.asInt(QStringLiteral("iEmplyId")), q.asString(QStringLiteral("sEmplyNo")),
                        q.asString(QStringLiteral("sDept")), q.asString(QStringLiteral("sName"))};
}

NumberProposal proposeEmployeeNo(TDMhrms &dm)
{
    NumberProposal proposal;
    // Any setting other than exactly "1", empty included, proposes the greatest iEmplyID plus one:
    // 41 gives "000042", and seed stays 0.
    if (dm.GetRegValue(QStringLiteral("emautno")) != QLatin1String("1")) {
        const int next = dm.MaxFieldValue(QStringLiteral("sthrEmployee"), QStringLiteral("iEmplyID")) + 1;
        proposal.number = sixDigitNumber(QString::number(next));
        return proposal;
    }
    QString seed = dm.GetRegValue(QStringLiteral("emnobeg")).trimmed();
    // An empty start gives "000000" and seed 0; a non-numeric start also gives seed 0 through
    // toInt.
    if (seed.isEmpty())
        seed = QStringLiteral("0");
    proposal.number = sixDigitNumber(seed);
    proposal.seed = seed.toInt();
    return proposal;
}

platform::Notice headcountRefusal(int limit, int count)
{
    return {HeadcountCaption,
            QStringLiteral("本部门的编制限制为:") + QString::number(limit)
                + QStringLiteral("人;实际人数(仅限在职人员)已经达到:") + QString::number(count)
                + QStringLiteral("人,所以不能再增加人员") + u'\r' + QStringLiteral("如要增加,请先设置部门机构编制信息"),
            platform::NoticeKind::Plain, false};
}

platform::Outcome<SavedEmployee> saveEmployee(TDMhrms &dm, const EmployeeSave &save)
{
    platform::Database &db = dm.ADOConnectionHrms;
    {
        const platform::Outcome<QVariantMap> checked = recordValues(save, save.id);
        if (!checked)
            return checked.notice();
    }
    SavedEmployee saved;
    const bool isNew = save.id <= 0;
    // A new employee on the job takes a place of his department's limit.
    const bool takesAPlace = isNew && save.flag == OnTheJob;
    try {
        platform::Transaction transaction(db);
        if (takesAPlace) {
            // The lock is taken inside the transaction and before the count is read, so other
            // saves that take the same lock cannot count at the same time.
            db.lockExclusively(employees::HeadcountLock);
            const employees::DeptHeadcount stored = employees::readDeptHeadcount(db, save.deptNo);
            // refuses(1) tests whether one more person passes the limit; this return happens
            // before commit.
            if (stored.refuses(1))
                return headcountRefusal(stored.limit, stored.onTheJob);
        }
        // A new record takes its id from counter 1; an id of 0 or less ends the save with
        // SaveFailed.
        saved.id = isNew ? dm.NextSerialNo(1) : save.id;
        if (saved.id <= 0)
            return platform::Notice{QStringLiteral("提示"), SaveFailed};
        // These are the same texts that passed the check above, now with the final id, so the
        // outcome holds a value.
        const QVariantMap values = *recordValues(save, saved.id);
        // check throws RecordChangedError when the row changed since it was read; this is caught
        // below and nothing is committed.
        if (!isNew)
            save.version.check(db);
        if (save.defineRowId > 0)
            save.defineVersion.check(db);
        db.execute(isNew ? insertStatement() : updateStatement(), values);
        // The photo is written after the record, so its UPDATE finds the new row.
        if (!save.photoFile.isEmpty())
            saved.photoFailed = !writePhoto(db, saved.id, save.photoFile);
        writePairs(db, save, saved.id);
        // A newly inserted pairs row is keyed on the employee id.
        saved.defineRowId = save.defineRowId <= 0 ? saved.id : save.defineRowId;
        // Versions are read again after writing so the next save compares against this state.
        saved.version = platform::RowVersion::read(db, QStringLiteral("sthrEmployee"),
                                                   {{QStringLiteral("iEmplyID"), saved.id}});
        saved.defineVersion = platform::RowVersion::read(db, QStringLiteral("sthrEmplyDefine"),
                                                         {{QStringLiteral("iEmplyID"), saved.defineRowId}});
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return accessError();
    }
    return saved;
}

} // namespace employee_editor
