/*
 * Sets one employee column to one value across a department subtree and status class. BatchFields
 * and StatusClasses are fixed tables that both fill the dialog's lists and validate its choices.
 * applyBatchUpdate looks the column up in BatchFields, so only listed names reach the statement
 * text, converts the typed value with boundValue according to the column's described type, and
 * joins the subtree condition with the chosen class's iflag condition. Every rejection, whether of
 * the column, the class index, the value or the database, comes back as the same refusal notice.
 */
#include "employees/batch/batch_field_change.h"

#include "core/dept_subtree.h"
#include "employees/employee_table.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/text/number_format.h"

#include <QRegularExpression>

namespace batch_change {

const QList<BatchField> &BatchFields()
{
    // Built once on first call as a function-local static, so the returned reference and pointers
    // into it from findBatchField stay valid for the rest of the program. The order here is the
    // order of the dialog's two field combo boxes, and their indexes line up with it.
    static const QList<BatchField> fields = {
        {QStringLiteral("员工姓名"), QStringLiteral("sName")},
        {QStringLiteral("员工编号"), QStringLiteral("sEmplyNo")},
        {QStringLiteral("性别"), QStringLiteral("sSex")},
        {QStringLiteral("学历"), QStringLiteral("sEducate")},
        {QStringLiteral("籍贯"), QStringLiteral("sNative")},
        {QStringLiteral("婚否"), QStringLiteral("sMarried")},
        {QStringLiteral("生日"), QStringLiteral("sBirthDay")},
        {QStringLiteral("在职状况"), QStringLiteral("sPost")},
        {QStringLiteral("行政级别"), QStringLiteral("sOfficeRank")},
        {QStringLiteral("职称"), QStringLiteral("sTechTitle")},
        {QStringLiteral("毕业学校"), QStringLiteral("sCollege")},
        {QStringLiteral("专业"), QStringLiteral("sProfession")},
        {QStringLiteral("电话"), QStringLiteral("sPhone")},
        {QStringLiteral("社保号"), QStringLiteral("sInsuranceNo")},
        {QStringLiteral("民族"), QStringLiteral("sNation")},
        {QStringLiteral("户口"), QStringLiteral("sHuKou")},
        {QStringLiteral("政治面貌"), QStringLiteral("sPolity")},
        {QStringLiteral("外语语种"), QStringLiteral("sLanguage")},
        {QStringLiteral("外语水平"), QStringLiteral("sForeignLangLevel")},
        {QStringLiteral("计算机水平"), QStringLiteral("sComputerLevel")},
        {QStringLiteral("特长"), QStringLiteral("sSpecialSkill")},
        {QStringLiteral("参加工作时间"), QStringLiteral("sWorkTime")},
        {QStringLiteral("工龄"), QStringLiteral("iWorkAge")},
        {QStringLiteral("入单位时间"), QStringLiteral("sInTime")},
        {QStringLiteral("离职时间"), QStringLiteral("sOutTime")},
        {QStringLiteral("本单位工龄"), QStringLiteral("iWorkAgeInCorp")},
        {QStringLiteral("签合同时间"), QStringLiteral("sSignTime")},
        {QStringLiteral("合同终止时间"), QStringLiteral("sNoSignTime")},
        {QStringLiteral("工资等级"), QStringLiteral("sSalaryRank")},
        {QStringLiteral("电子邮件"), QStringLiteral("sEmail")},
        {QStringLiteral("通讯地址"), QStringLiteral("sPostAddress")},
        {QStringLiteral("邮政编码"), QStringLiteral("sPostCode")},
        {QStringLiteral("身份证号码"), QStringLiteral("sIDCard")},
        {QStringLiteral("银行名称"), QStringLiteral("sBankName")},
        {QStringLiteral("银行卡号"), QStringLiteral("sBankNo")},
        {QStringLiteral("首次合同时间"), QStringLiteral("sSignTimeFirst")},
        {QStringLiteral("岗位技能等级"), QStringLiteral("sServer1")},
        {QStringLiteral("技能分数"), QStringLiteral("fTitleCount")},
        {QStringLiteral("技能鉴定时间"), QStringLiteral("sServer2")},
        {QStringLiteral("岗位类别"), QStringLiteral("sServer3")},
        {QStringLiteral("岗位名称"), QStringLiteral("sServer4")},
        {QStringLiteral("用工形式"), QStringLiteral("sHireForm")},
    };
    return fields;
}

const QList<StatusClass> &StatusClasses()
{
    // Each condition carries its own surrounding spaces because applyBatchUpdate appends it
    // directly after " AND". Index 0 excludes only iflag 1, the deleted employees; each other
    // entry picks a single iflag value.
    static const QList<StatusClass> classes = {
        {QStringLiteral("所有在离职类别"), QStringLiteral(" iflag<>1 ")},
        {QStringLiteral("在职人员"), QStringLiteral(" iflag=2 ")},
        {QStringLiteral("离职人员"), QStringLiteral(" iflag=3 ")},
        {QStringLiteral("试用人员"), QStringLiteral(" iflag=4 ")},
        {QStringLiteral("未填写在离职类别人员"), QStringLiteral(" iflag=0 ")},
    };
    return classes;
}

namespace {

// Matches the column name without regard to case and returns a pointer into the static list, or
// null when the name is not offered.
const BatchField *findBatchField(const QString &column)
{
    for (const BatchField &field : BatchFields())
        if (field.column.compare(column, Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

platform::Notice refusal()
{
    return platform::Notice{RefusedCaption, RefusedText, platform::NoticeKind::Plain, false};
}

// The column as the user picked it.
QString batchCaption(const QString &column)
{
    // Falls back to the column name itself when it is not in the list.
    for (const BatchField &field : BatchFields())
        if (field.column.compare(column, Qt::CaseInsensitive) == 0)
            return field.caption;
    return column;
}

} // namespace

// Looks the column's type up with FindEmployeeColumn; a name it does not describe yields nothing.
std::optional<QVariant> boundValue(const QString &column, const QString &value)
{
    const EmployeeColumn *described = FindEmployeeColumn(column);
    if (!described)
        return std::nullopt;
    switch (described->type) {
    case EmployeeColumnType::Integer: {
        // The pattern admits only an optional sign and digits, so "12.0", " 12" and "" fail.
        // toInt's ok flag then fails numbers past int range, such as "99999999999", which the
        // pattern alone lets through.
        static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
        bool ok = false;
        const int number = value.toInt(&ok);
        if (!whole.match(value).hasMatch() || !ok)
            return std::nullopt;
        return QVariant(number);
    }
    case EmployeeColumnType::Number: {
        // Accepts forms such as "12", "-3.25", "12." and ".5"; exponents, thousands separators and
        // a lone "." fail. strToStoredFloat, given the field's caption, then does the conversion
        // itself.
        static const QRegularExpression decimal(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
        if (!decimal.match(value).hasMatch())
            return std::nullopt;
        const std::optional<double> number = platform::strToStoredFloat(value, batchCaption(column));
        if (!number)
            return std::nullopt;
        return QVariant(*number);
    }
    // Text and date values are bound as typed; no date format is checked here.
    case EmployeeColumnType::Text:
    case EmployeeColumnType::Date:
        return QVariant(value);
    // Binary columns cannot be set by a batch change.
    case EmployeeColumnType::Binary:
        return std::nullopt;
    }
    return std::nullopt;
}

platform::Outcome<int> applyBatchUpdate(platform::Database &db, const QString &column, const QString &value,
                                        const QString &deptCode, int statusIndex)
{
    // The column name goes into the statement, so it must be one of the
    // offered columns, never text from elsewhere.
    const BatchField *field = findBatchField(column);
    // The index is checked before StatusClasses().at() is reached, so a negative or past-end index
    // gives the refusal.
    if (!field || statusIndex < 0 || statusIndex >= StatusClasses().size())
        return refusal();
    const std::optional<QVariant> bound = boundValue(field->column, value);
    if (!bound)
        return refusal();
    // Only field->column, taken from the fixed list, is spliced into the text; the value and the
    // department pattern are bound. With class index 1 the tail reads "... AND iflag=2 ".
    const QString sql = QStringLiteral("UPDATE sthrEmployee SET ") + field->column + QStringLiteral("=:Name WHERE ")
                        + deptSubtreeCondition(QStringLiteral("sDeptNo"), QStringLiteral("DeptNo"))
                        + QStringLiteral(" AND") + StatusClasses().at(statusIndex).condition;
    try {
        return db.execute(sql, {{QStringLiteral("Name"), *bound},
                                {QStringLiteral("DeptNo"), deptSubtreePattern(deptCode)}});
    } catch (const platform::DbError &) {
        return refusal();
    }
}

} // namespace batch_change
