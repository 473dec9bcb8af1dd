/*
 * Builds, once per process, the fixed column lists of the employee file and the tables of custom
 * columns and statuses declared in the header. Each accessor except EmployeeTableColumns returns a
 * reference to a function-local static, so callers may keep references or pointers into it.
 * EmployeeEditorColumns ends with 18 sCustom, 4 fCustom and 9 sDCustCom columns, and
 * EmployeeCustomColumns builds the same 31 names in the same order with their kinds, so the two
 * loops must change together. FindEmployeeColumn searches the editor list and then the other list.
 * The caption helpers choose their wording from the iflag value alone.
 */
#include "employees/employee_table.h"

namespace {

using T = EmployeeColumnType;

// Each entry is {name, type, caption, code list}. The 52 named entries plus the 18 + 4 + 9 loop
// entries give the 83 columns the header promises, so adding or dropping one changes that count.
QList<EmployeeColumn> editorColumns()
{
    QList<EmployeeColumn> c = {
        {"iEmplyID", T::Integer, {}, 0},
        {"sDeptNo", T::Text, {}, 0},
        {"sEmplyNo", T::Text, "编号：", 0},
        {"sDept", T::Text, "所属部门：", 0},
        {"sName", T::Text, "姓名：", 0},
        {"sSex", T::Text, "性别：", 0},
        {"sEducate", T::Text, "学历：", 104},
        {"sNative", T::Text, "籍贯：", 108},
        {"sMarried", T::Text, "婚姻状况：", 0},
        {"sBirthDay", T::Date, "出生年月：", 0},
        {"sPost", T::Text, {}, 0}, // the list follows the status
        {"sTitle", T::Text, "职务：", 101},
        {"sOfficeRank", T::Text, "行政级别：", 118},
        {"sTechTitle", T::Text, "职称：", 100},
        {"sCollege", T::Text, "毕业院校：", 0},
        {"sProfession", T::Text, "专业：", 102},
        {"sPhone", T::Text, "电话：", 0},
        {"sInsuranceNo", T::Text, "社保号：", 0},
        {"sNation", T::Text, "民族：", 107},
        {"sHuKou", T::Text, "户口：", 121},
        {"sPolity", T::Text, "政治面貌：", 103},
        {"sLanguage", T::Text, "外语语种：", 111},
        {"sForeignLangLevel", T::Text, "外语水平：", 106},
        {"sComputerLevel", T::Text, {}, 105},
        {"sSpecialSkill", T::Text, "特长：", 0},
        {"sMemo", T::Text, "备注：", 0},
        {"sWorkTime", T::Date, {}, 0},
        {"iWorkAge", T::Integer, "工龄(年):", 0},
        {"sInTime", T::Date, "入本单位日期：", 0},
        {"sOutTime", T::Date, "离职日期:", 0},
        {"iWorkAgeInCorp", T::Integer, "本单位工龄：", 0},
        {"sSignTime", T::Date, "本次合同签日：", 0},
        {"sNoSignTime", T::Date, "本次合同终止日期：", 0},
        {"sSalaryRank", T::Text, "工资等级：", 150},
        {"sEmail", T::Text, "电邮：", 0},
        {"sPostAddress", T::Text, "地址：", 0},
        {"sPostCode", T::Text, "邮编：", 0},
        {"sIDCard", T::Text, "身份证号：", 0},
        {"sBankName", T::Text, "开户银行：", 109},
        {"sBankNo", T::Text, "银行账号：", 0},
        {"sResume", T::Text, "个人简历：", 0},
        {"sPhotoType", T::Text, {}, 0},
        {"iflag", T::Integer, {}, 0},
        {"sReserved", T::Date, "员工阴历生日：", 0},
        {"iImageindex", T::Integer, "按阴历生日提醒", 0},
        {"sHireForm", T::Text, "用工形式：", 133},
        {"sSignTimeFirst", T::Date, "首次签合同日期：", 0},
        {"sServer4", T::Text, "名称：", 132},
        {"fTitleCount", T::Number, "岗位技能分数：", 0},
        {"sServer3", T::Text, "岗位类别：", 131},
        {"sServer1", T::Text, "技能等级：", 130},
        {"sServer2", T::Date, "技能鉴定时间：", 0},
    };
    // Names are unpadded: i = 3 gives sCustom3, not sCustom03. The custom columns have no caption
    // and no code list.
    for (int i = 1; i <= 18; ++i)
        c.append({QStringLiteral("sCustom%1").arg(i), T::Text, {}, 0});
    for (int i = 1; i <= 4; ++i)
        c.append({QStringLiteral("fCustom%1").arg(i), T::Number, {}, 0});
    for (int i = 1; i <= 9; ++i)
        c.append({QStringLiteral("sDCustCom%1").arg(i), T::Date, {}, 0});
    return c;
}

} // namespace

const QList<EmployeeColumn> &EmployeeEditorColumns()
{
    // The list is built on the first call and kept for the program's life, which is what lets
    // FindEmployeeColumn hand out addresses into it.
    static const QList<EmployeeColumn> columns = editorColumns();
    return columns;
}

const QList<EmployeeColumn> &EmployeeOtherColumns()
{
    static const QList<EmployeeColumn> columns = {
        {"gPhoto", T::Binary, {}, 0},
        {"sServer5", T::Text, {}, 0},
        {"sEmplyType", T::Text, {}, 0},
    };
    return columns;
}

// Returns a new list built by concatenation, so unlike the other accessors it gives no lasting
// references into its elements.
QList<EmployeeColumn> EmployeeTableColumns() { return EmployeeEditorColumns() + EmployeeOtherColumns(); }

const QList<EmployeeColumn> &EmplyDefineColumns()
{
    static const QList<EmployeeColumn> columns = [] {
        QList<EmployeeColumn> c = {{"iEmplyID", T::Integer, {}, 0}};
        // arg(i, 2, 10, '0') pads to two digits: i = 3 gives sField03 and i = 10 gives sField10.
        // Every sField column offers code list 119, and the sValue columns offer none.
        for (int i = 1; i <= 10; ++i)
            c.append({QStringLiteral("sField%1").arg(i, 2, 10, QLatin1Char('0')), T::Text, {}, 119});
        for (int i = 1; i <= 10; ++i)
            c.append({QStringLiteral("sValue%1").arg(i, 2, 10, QLatin1Char('0')), T::Text, {}, 0});
        return c;
    }();
    return columns;
}

const EmployeeColumn *FindEmployeeColumn(const QString &name)
{
    // The editor columns are searched first, so a name found in both lists resolves to the
    // editor's entry. The returned pointer points into the static lists and stays valid; no match,
    // including an empty name, gives nullptr.
    for (const QList<EmployeeColumn> *list : {&EmployeeEditorColumns(), &EmployeeOtherColumns()})
        for (const EmployeeColumn &column : *list)
            if (column.name.compare(name, Qt::CaseInsensitive) == 0)
                return &column;
    return nullptr;
}

const QList<CustomColumn> &EmployeeCustomColumns()
{
    // The same three loops in the same order as the tail of editorColumns. FieldKind and the
    // layout catalog read the kinds from here.
    static const QList<CustomColumn> columns = [] {
        QList<CustomColumn> c;
        for (int i = 1; i <= 18; ++i)
            c.append({QStringLiteral("sCustom%1").arg(i), CustomColumnKind::Text});
        for (int i = 1; i <= 4; ++i)
            c.append({QStringLiteral("fCustom%1").arg(i), CustomColumnKind::Number});
        for (int i = 1; i <= 9; ++i)
            c.append({QStringLiteral("sDCustCom%1").arg(i), CustomColumnKind::Date});
        return c;
    }();
    return columns;
}

const QList<EmployeeStatus> &EmployeeStatuses()
{
    // The order here is the order of the status box. Deleted (1) has no entry, so
    // FindEmployeeStatus(1) gives nullptr. NotFilled has no category code list and offers its
    // fixed categories instead.
    static const QList<EmployeeStatus> statuses = {
        {OnTheJob, "在职类别", 50, {}},
        {HasLeft, "离职类别", 51, {}},
        {OnProbation, "试用期员工", 52, {}},
        {NotFilled, "未填在离职", 0, {QString(), "未填写在离职"}},
    };
    return statuses;
}

// A linear search over the four entries. Flag 1, or any unknown flag, gives nullptr.
const EmployeeStatus *FindEmployeeStatus(int flag)
{
    for (const EmployeeStatus &status : EmployeeStatuses())
        if (status.flag == flag)
            return &status;
    return nullptr;
}

QString InTimeCaption(int flag)
{
    // Only flag 4 changes the wording. Every other value, including an unknown one, gets the
    // joining caption, and OutTimeCaption below follows the same rule.
    return flag == OnProbation ? QStringLiteral("试用开始日期") : QStringLiteral("入本单位日期：");
}

QString OutTimeCaption(int flag)
{
    return flag == OnProbation ? QStringLiteral("试用到期日期") : QStringLiteral("离职日期:");
}

// The caption is trimmed once, then every trailing full-width or ASCII colon is chopped, so a
// caption ending in two colons loses both. A caption that is empty, or made only of colons, falls
// back to the column name; sPost, for example, has no caption and is named sPost.
QString columnItemName(const EmployeeColumn &column)
{
    QString caption = column.caption.trimmed();
    while (caption.endsWith(u'：') || caption.endsWith(u':'))
        caption.chop(1);
    return caption.isEmpty() ? column.name : caption;
}
