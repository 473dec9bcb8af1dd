/*
 * Builds the list of columns an employee layout may offer, built once and held in a static. The
 * list starts with a fixed set of proper employee columns and their default titles. The 31 custom
 * columns follow, grouped text, then date, then number, and numbered within each kind. FieldKind
 * classifies a name by looking it up among the custom columns.
 */
#include "employees/layouts/employee_field_catalog.h"

#include "employees/employee_table.h"

namespace {

QList<CatalogField> buildCatalog()
{
    // sName and sEmplyNo must stay the first two entries: the layout editor takes the first
    // FixedColumns catalog entries as the two columns every layout starts with. An entry's third
    // field is its insert-list title when that differs from its default title.
    const QList<CatalogField> proper = {
        {"sName", "员工姓名", {}, 0},          {"sEmplyNo", "员工编号", {}, 0},
        {"sSex", "性别", {}, 0},               {"sEducate", "学历", {}, 0},
        {"sNative", "籍贯", {}, 0},            {"sMarried", "婚否", {}, 0},
        {"sBirthDay", "生日", {}, 0},          {"sPost", "在职状况", {}, 0},
        {"sTitle", "职务", {}, 0},             {"sOfficeRank", "行政级别", {}, 0},
        {"sDept", "部门", {}, 0},              {"sTechTitle", "职称", {}, 0},
        {"sCollege", "毕业学校", {}, 0},       {"sProfession", "专业", {}, 0},
        {"sPhone", "电话", {}, 0},             {"sInsuranceNo", "社保号", {}, 0},
        {"sNation", "民族", {}, 0},            {"sHuKou", "户口", {}, 0},
        {"sPolity", "政治面貌", {}, 0},        {"sLanguage", "外语语种", {}, 0},
        {"sForeignLangLevel", "外语水平", {}, 0}, {"sComputerLevel", "电脑水平", "计算机水平", 0},
        {"sSpecialSkill", "特长", {}, 0},      {"sWorkTime", "参加工作时间", {}, 0},
        {"iWorkAge", "工龄", {}, 0},           {"sInTime", "入单位时间", {}, 0},
        {"sOutTime", "离职时间", {}, 0},       {"iWorkAgeInCorp", "本单位工龄", {}, 0},
        {"sSignTime", "签合同时间", "本次签合同时间", 0},
        {"sNoSignTime", "合同终止时间", "本次合同终止时间", 0},
        {"sSignTimeFirst", "首次合同时间", {}, 0},
        {"sServer1", "技能等级", "岗位技能等级", 0},
        {"fTitleCount", "岗位技能分数", {}, 0}, {"sServer2", "技能鉴定时间", {}, 0},
        {"sServer3", "岗位类别", {}, 0},       {"sServer4", "岗位名称", {}, 0},
        {"sHireForm", "用工形式", {}, 0},      {"sSalaryRank", "工资等级", {}, 0},
        {"sEmail", "邮箱地址", "电子邮件", 0}, {"sPostAddress", "通讯地址", {}, 0},
        {"sPostCode", "邮政编码", {}, 0},      {"sIDCard", "身份证号码", {}, 0},
        {"sBankName", "开户银行", "银行名称", 0},
        {"sBankNo", "银行帐号", "银行卡号", 0},
    };
    QList<CatalogField> catalog = proper;
    // The custom columns: text, then date, then number, as the default layout lists them.
    const CustomColumnKind order[] = {CustomColumnKind::Text, CustomColumnKind::Date, CustomColumnKind::Number};
    // n restarts at 1 for each kind, so the titles run 1 to 18 for text, 1 to 9 for date and 1 to
    // 4 for number. The stored kind is the enum value, so the date columns carry 3 even though
    // they come before the number columns, which carry 2.
    for (CustomColumnKind kind : order) {
        int n = 0;
        for (const CustomColumn &c : EmployeeCustomColumns()) {
            if (c.kind != kind)
                continue;
            ++n;
            const QString title = kind == CustomColumnKind::Text   ? QStringLiteral("自定文字型%1").arg(n)
                                  : kind == CustomColumnKind::Date ? QStringLiteral("自定日期型%1").arg(n)
                                                                   : QStringLiteral("自定数字型%1").arg(n);
            catalog.append({c.name, title, {}, int(kind)});
        }
    }
    // An entry without an insert title of its own takes its default title. The custom columns
    // never set one, so their insert titles always equal their titles.
    for (CatalogField &f : catalog)
        if (f.insertTitle.isEmpty())
            f.insertTitle = f.title;
    return catalog;
}

} // namespace

const QList<CatalogField> &EmployeeFieldCatalog()
{
    static const QList<CatalogField> catalog = buildCatalog();
    return catalog;
}

int FieldKind(const QString &field)
{
    // The argument is trimmed but the stored names are not, and case is ignored, so " SCUSTOM3 "
    // gives 1. A proper column or an unknown name gives 0.
    for (const CustomColumn &c : EmployeeCustomColumns())
        if (c.name.compare(field.trimmed(), Qt::CaseInsensitive) == 0)
            return int(c.kind);
    return 0;
}
