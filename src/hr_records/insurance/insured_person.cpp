/*
 * Supports the insured person editor with fixed lists, day and number conversions, and the reading
 * and copying of an employee into the person record set. saveInsuredPerson ties these together
 * inside one transaction. It writes each picker's day where it differs, turns every number still
 * held as typed text into a number, checks a new person against the file, and then posts.
 */
#include "hr_records/insurance/insured_person.h"

#include "hr_records/employee_on_file.h"
#include "platform/db/query.h"
#include "platform/db/row_version.h"
#include "platform/text/date_text.h"
#include "platform/text/number_format.h"

#include <cmath>
#include <limits>

namespace insurance {

namespace {

// Prefix of the error texts saveInsuredPerson returns.
const QString SaveFailed = QStringLiteral("保存失败:");

struct NumberColumn {
    QString column;
    QString caption;
    bool whole;
};

// Every number column the editor's boxes fill.
QList<NumberColumn> numberColumns()
{
    // iInsYears leads, followed by the fourteen of defaultColumns(): fifteen columns whose typed
    // text saveInsuredPerson reads as numbers.
    QList<NumberColumn> columns{{QStringLiteral("iInsYears"), QStringLiteral("投保年限"), true}};
    for (const DefaultColumn &c : defaultColumns())
        columns.append({c.column, c.caption, c.whole});
    return columns;
}

QString field(const platform::Query &q, const char *name) { return q.asString(QString::fromLatin1(name)); }

// The employee's columns a person's row copies: the row's column, the
// employee's, and the fact read from it.
struct CopiedColumn {
    QString column;
    QString employeeColumn;
    QString EmployeeFacts::*fact;
};
const QList<CopiedColumn> &copiedColumns()
{
    // Only sEmNo differs from its employee column, sEmplyNo. copyEmployee writes by column, and
    // checkNewPerson compares under employeeColumn.
    static const QList<CopiedColumn> columns = {
        {QStringLiteral("sName"), QStringLiteral("sName"), &EmployeeFacts::name},
        {QStringLiteral("sDeptNo"), QStringLiteral("sDeptNo"), &EmployeeFacts::deptNo},
        {QStringLiteral("sSex"), QStringLiteral("sSex"), &EmployeeFacts::sex},
        {QStringLiteral("sBirthDay"), QStringLiteral("sBirthDay"), &EmployeeFacts::birthDay},
        {QStringLiteral("sIDCard"), QStringLiteral("sIDCard"), &EmployeeFacts::idCard},
        {QStringLiteral("sInsuranceNo"), QStringLiteral("sInsuranceNo"), &EmployeeFacts::insuranceNo},
        {QStringLiteral("sHuKou"), QStringLiteral("sHuKou"), &EmployeeFacts::huKou},
        {QStringLiteral("sEmNo"), QStringLiteral("sEmplyNo"), &EmployeeFacts::emplyNo},
    };
    return columns;
}

// A new person's row is written only for an employee still on file as he
// was copied, who has no row yet: another copy may have deleted or changed
// him, or given him a row, since he was chosen.
void checkNewPerson(platform::Database &db, const platform::RecordSet &set)
{
    // Copied values are read back from the set itself, so the comparison is made against what the
    // row is about to store.
    const int emplyId = set.value(QStringLiteral("iEmplyID")).toInt();
    QVariantMap copied;
    for (const CopiedColumn &c : copiedColumns())
        copied.insert(c.employeeColumn, set.value(c.column));
    hr_records::checkEmployeeOnFile(db, emplyId, copied);
    // Also requires that hrInsManInfo holds no row for this id yet.
    platform::RowVersion::absent(QStringLiteral("hrInsManInfo"), {{QStringLiteral("iEmplyID"), emplyId}}).check(db);
}

} // namespace

QString codeListWhere(int listType)
{
    // Starts with a space so it can follow a table name; listType 3 gives " where iType=3 ORDER BY
    // iBaseInfoID".
    return QStringLiteral(" where iType=") + QString::number(listType) + QStringLiteral(" ORDER BY iBaseInfoID");
}

QStringList fallbackBaseEntries()
{
    // 800 to 3600 in steps of 200: fifteen entries.
    QStringList entries;
    for (int base = 800; base <= 3600; base += 200)
        entries.append(QString::number(base));
    return entries;
}

QStringList insuranceStates() { return {QStringLiteral("在保"), QStringLiteral("退保"), QStringLiteral("未保")}; }

const QList<DefaultColumn> &defaultColumns()
{
    // Each entry holds a key, the hrInsManInfo column, the box caption, and whether the value must
    // be whole. Only iBaseMoney and iHouseBaseMoney are whole.
    static const QList<DefaultColumn> columns = {
        {QStringLiteral("hrins_tbjs"), QStringLiteral("iBaseMoney"), QStringLiteral("投保基数"), true},
        {QStringLiteral("hrins_yalc"), QStringLiteral("fBasicEndowmentInsRateU"), QStringLiteral("养老保险(单位%)"), false},
        {QStringLiteral("hrins_yalP"), QStringLiteral("fBasicEndowmentInsRateP"), QStringLiteral("养老保险(个人%)"), false},
        {QStringLiteral("hrins_yilc"), QStringLiteral("fBasicHospInsRateU"), QStringLiteral("医疗保险(单位%)"), false},
        {QStringLiteral("hrins_yilp"), QStringLiteral("fBasicHospInsRateP"), QStringLiteral("医疗保险(个人%)"), false},
        {QStringLiteral("hrins_siyc"), QStringLiteral("fJoblessInsRateU"), QStringLiteral("失业保险(单位%)"), false},
        {QStringLiteral("hrins_siyp"), QStringLiteral("fJoblessInsRateP"), QStringLiteral("失业保险(个人%)"), false},
        {QStringLiteral("hrins_seyc"), QStringLiteral("fMaternityInsRateU"), QStringLiteral("生育保险(单位%)"), false},
        {QStringLiteral("hrins_seyp"), QStringLiteral("fMaternityInsRateP"), QStringLiteral("生育保险(个人%)"), false},
        {QStringLiteral("hrins_gosc"), QStringLiteral("fLabourInsRateU"), QStringLiteral("工伤保险(单位%)"), false},
        {QStringLiteral("hrins_gosp"), QStringLiteral("fLabourInsRateP"), QStringLiteral("工伤保险(个人%)"), false},
        {QStringLiteral("hrins_zfjs"), QStringLiteral("iHouseBaseMoney"), QStringLiteral("住房公积金基数"), true},
        {QStringLiteral("hrins_zufc"), QStringLiteral("fHouseRateCom"), QStringLiteral("住房公积金(单位%)"), false},
        {QStringLiteral("hrins_zufp"), QStringLiteral("fHouseRatePer"), QStringLiteral("住房公积金(个人%)"), false},
    };
    return columns;
}

std::optional<QDate> storedDay(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    // Only the first ten characters are parsed, so a day followed by a time still reads. Text not
    // in yyyy-MM-dd form gives no day.
    const QDate day = QDate::fromString(value.toString().trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        return std::nullopt;
    return day;
}

QString wholeDayText(const QDate &day) { return platform::shortDateText(day) + QStringLiteral(" 00:00:00"); }

bool pickerDiffers(const DayPicker &picker, const QVariant &stored)
{
    const std::optional<QDate> day = storedDay(stored);
    // A ticked picker against a null or unreadable stored value counts as a difference, as does an
    // unticked one against a stored day. Both empty does not.
    if (picker.checked != day.has_value())
        return true;
    return picker.checked && picker.date != *day;
}

BoxNumber readBoxNumber(const QString &caption, const QString &text, bool whole)
{
    const QString trimmed = text.trimmed();
    // A blank box gives an empty BoxNumber with no failure, so it is never refused.
    if (trimmed.isEmpty())
        return {};
    std::optional<double> number;
    try {
        // A range error returns its own message instead of the not-a-number one.
        number = platform::strToStoredFloat(trimmed, caption);
    } catch (const platform::NumberRangeError &e) {
        return {{}, e.message()};
    }
    const QString quoted = caption + QStringLiteral("“") + text + QStringLiteral("”");
    if (!number)
        return {{}, quoted + QStringLiteral("不是数字")};
    if (!whole)
        return {double(*number), {}};
    // Whole columns refuse a fraction or anything outside int: "12.5" floors to 12, differs, and
    // is refused, while "3000" is stored as qlonglong 3000.
    if (*number != std::floor(*number) || *number < std::numeric_limits<int>::min()
        || *number > std::numeric_limits<int>::max())
        return {{}, quoted + QStringLiteral("不是整数")};
    return {qlonglong(*number), {}};
}

bool hasInsuredRow(platform::Database &db, int emplyId)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iEmplyID FROM hrInsManInfo WHERE iEmplyID=:Id"));
    q.bind(QStringLiteral("Id"), emplyId);
    q.open();
    return !q.isEmpty();
}

std::optional<EmployeeFacts> readEmployee(platform::Database &db, int emplyId)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("select sName,sDeptNo,sSex,sBirthDay,sIDCard,sInsuranceNo,sHuKou,sEmplyNo "
                            "from sthrEmployee where iEmplyID=:Id"));
    q.bind(QStringLiteral("Id"), emplyId);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // Values are given in the select's column order. EmployeeFacts must declare its members in
    // that same order for each value to land in its own field.
    return EmployeeFacts{field(q, "sName"),   field(q, "sDeptNo"),      field(q, "sSex"),
                         field(q, "sBirthDay"), field(q, "sIDCard"), field(q, "sInsuranceNo"),
                         field(q, "sHuKou"),  field(q, "sEmplyNo")};
}

void copyEmployee(platform::RecordSet &set, int emplyId, const EmployeeFacts &facts)
{
    // Puts the set into editing before writing the id and the eight copied columns; the employee
    // number goes into sEmNo.
    set.edit();
    set.setValue(QStringLiteral("iEmplyID"), emplyId);
    for (const CopiedColumn &c : copiedColumns())
        set.setValue(c.column, facts.*c.fact);
}

platform::Done saveInsuredPerson(platform::Database &db, platform::RecordSet &set, const DayPicker &start,
                                 const DayPicker &end, bool pickerChanged)
{
    const QString startColumn = QStringLiteral("tmStartTime");
    const QString endColumn = QStringLiteral("tmEndTime");
    try {
        platform::Transaction transaction(db);
        const bool startDiffers = pickerDiffers(start, set.value(startColumn));
        const bool endDiffers = pickerDiffers(end, set.value(endColumn));
        // Writes only when the set is already being edited, the caller reports a picker change, or
        // a stored day differs from its picker. Otherwise the transaction commits with nothing
        // posted.
        if (set.isEditing() || pickerChanged || startDiffers || endDiffers) {
            set.edit();
            if (startDiffers)
                set.setValue(startColumn, start.checked ? QVariant(wholeDayText(start.date)) : QVariant());
            if (endDiffers)
                set.setValue(endColumn, end.checked ? QVariant(wholeDayText(end.date)) : QVariant());
            for (const NumberColumn &c : numberColumns()) {
                const QVariant typed = set.value(c.column);
                // Only values still held as text, as typed in a box, are read; values that are
                // already numeric are left alone.
                if (typed.typeId() != QMetaType::QString)
                    continue;
                const BoxNumber number = readBoxNumber(c.caption, typed.toString(), c.whole);
                // Returns before the post and the commit, naming the box's caption.
                if (!number.failure.isEmpty())
                    return platform::Notice{QStringLiteral("错误"), SaveFailed + number.failure,
                                            platform::NoticeKind::Error, false};
                set.setValue(c.column, number.value);
            }
            // Only a new row gets the employee and no-existing-row checks, inside the same
            // transaction as its post.
            if (set.state() == platform::RecordSet::State::Insert)
                checkNewPerson(db, set);
            if (!set.post())
                throw platform::DbError(QStringLiteral("记录没有保存。"));
        }
        transaction.commit();
        return platform::Done::done();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &e) {
        return platform::Notice{QStringLiteral("错误"), SaveFailed + e.engineText(), platform::NoticeKind::Error,
                                false};
    }
}

} // namespace insurance
