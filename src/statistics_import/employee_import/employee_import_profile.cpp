/*
 * Describes the fixed workbook template of the employee import and the profile that files its rows
 * into sthrEmployee. employeeTemplateColumns lists 45 fixed columns, then 18 text, 4 number and 9
 * date custom columns, numbered 1 to 76 in that order. employeeImportProfile adds the look-ups by
 * name and by number and a fixed flag value. It also adds a per-row step that turns the department
 * name into its code through findDeptNo, using a cache shared by the beginImport and completeRow
 * callbacks.
 */
#include "statistics_import/employee_import/employee_import_profile.h"

#include "platform/db/database.h"
#include "platform/db/held_rows.h"
#include "platform/db/query.h"
#include "statistics_import/excel_import/import_values.h"

#include <QHash>
#include <memory>

namespace employee_import {

namespace {

using statistics_import::ImportColumn;

// One template entry: the heading in UTF-8, the field in Latin-1, and a reference to one of the
// shared kind strings.
struct TemplateColumn {
    const char *heading;
    const char *field;
    const QString &kind;
};

} // namespace

QList<ImportColumn> employeeTemplateColumns()
{
    using namespace statistics_import;
    // The order here is the template's column order. Inserting or removing an entry renumbers
    // every later column and can move the department off DeptColumn.
    static const TemplateColumn fixed[] = {
        {"员工姓名", "sName", TextKind},
        {"员工编号", "sEmplyNo", TextKind},
        {"性别", "sSex", TextKind},
        {"学历", "sEducate", TextKind},
        {"籍贯", "sNative", TextKind},
        {"在职类别", "sEmplyType", TextKind},
        {"婚否", "sMarried", TextKind},
        {"生日", "sBirthDay", DateKind},
        {"在职状况", "sPost", TextKind},
        {"职务", "sTitle", TextKind},
        {"行政级别", "sOfficeRank", TextKind},
        {"部门", "sDept", TextKind},
        {"职称", "sTechTitle", TextKind},
        {"毕业学校", "sCollege", TextKind},
        {"专业", "sProfession", TextKind},
        {"电话", "sPhone", TextKind},
        {"社保号", "sInsuranceNo", TextKind},
        {"民族", "sNation", TextKind},
        {"户口", "sHuKou", TextKind},
        {"政治面貌", "sPolity", TextKind},
        {"外语语种", "sLanguage", TextKind},
        {"外语水平", "sForeignLangLevel", TextKind},
        {"计算机水平", "sComputerLevel", TextKind},
        {"特长", "sSpecialSkill", TextKind},
        {"参加工作时间", "sWorkTime", DateKind},
        {"工龄", "iWorkAge", IntegerKind},
        {"入单位时间", "sInTime", DateKind},
        {"离职时间", "sOutTime", DateKind},
        {"本单位工龄", "iWorkAgeInCorp", IntegerKind},
        {"签合同时间", "sSignTime", DateKind},
        {"合同终止时间", "sNoSignTime", DateKind},
        {"首次合同时间", "sSignTimeFirst", DateKind},
        {"技能等级", "sServer1", TextKind},
        {"岗位技能分数", "fTitleCount", NumberKind},
        {"技能鉴定时间", "sServer2", DateKind},
        {"岗位类别", "sServer3", TextKind},
        {"岗位名称", "sServer4", TextKind},
        {"用工形式", "sHireForm", TextKind},
        {"工资等级", "sSalaryRank", TextKind},
        {"电子邮件", "sEmail", TextKind},
        {"通讯地址", "sPostAddress", TextKind},
        {"邮政编码", "sPostCode", TextKind},
        {"身份证号码", "sIDCard", TextKind},
        {"银行名称", "sBankName", TextKind},
        {"银行卡号", "sBankNo", TextKind},
    };
    QList<ImportColumn> columns;
    const auto add = [&columns](const QString &heading, const QString &field, const QString &kind) {
        ImportColumn column;
        column.number = int(columns.size()) + 1;
        column.heading = heading;
        column.field = field;
        column.kind = kind;
        columns.append(column);
    };
    for (const TemplateColumn &c : fixed)
        add(QString::fromUtf8(c.heading), QString::fromLatin1(c.field), c.kind);
    // The custom columns follow the 45 fixed ones: text columns at 46 to 63, number columns at 64
    // to 67 and date columns at 68 to 76.
    for (int i = 1; i <= 18; ++i)
        add(QStringLiteral("自定义文字型%1").arg(i), QStringLiteral("sCustom%1").arg(i), TextKind);
    for (int i = 1; i <= 4; ++i)
        add(QStringLiteral("自定义数字型%1").arg(i), QStringLiteral("fCustom%1").arg(i), NumberKind);
    for (int i = 1; i <= 9; ++i)
        add(QStringLiteral("自定义日期型%1").arg(i), QStringLiteral("sDCustCom%1").arg(i), DateKind);
    return columns;
}

namespace {
// The number of the 部门 column: sDept is the twelfth fixed entry, counting from 1.
constexpr int DeptColumn = 12;
} // namespace

// An empty name gives nothing without any query. Otherwise the query is ordered by iDeptID, and
// the answer is nothing when no department has that name.
std::optional<QString> findDeptNo(platform::Database &db, const QString &deptName)
{
    if (deptName.isEmpty())
        return std::nullopt;
    platform::Query query(db);
    // Inside the import's transaction the department found stays until the
    // commit: no other copy renames or deletes it under the employees filed.
    query.setSql(QStringLiteral("SELECT sDeptNo FROM sthrDept WHERE sDept=:Name ORDER BY iDeptID")
                 + (db.transactionDepth() > 0 ? platform::heldRows(db, platform::RowHold::Shared) : QString()));
    query.bind(QStringLiteral("Name"), deptName);
    query.open();
    if (query.isEmpty())
        return std::nullopt;
    return query.asString(QStringLiteral("sDeptNo"));
}

statistics_import::ImportProfile employeeImportProfile(platform::Database &db)
{
    statistics_import::ImportProfile p;
    p.columns = employeeTemplateColumns();
    p.table = QStringLiteral("sthrEmployee");
    p.counterType = 1;
    p.fixedColumns = QStringLiteral("iflag,iEmplyID,sName");
    p.fixedParameters = QStringLiteral(":Flag,:EmplyID,:Name");
    p.idParameter = QStringLiteral("EmplyID");
    p.nameParameter = QStringLiteral("Name");
    p.fixedValues = {{QStringLiteral("Flag"), 2}}; // on the job, whatever the status columns say
    // Selects only iEmplyID, and leaves out rows whose iFlag is 1.
    p.existsByName = QStringLiteral("SELECT iEmplyID FROM sthrEmployee WHERE iFlag<>1 AND sName=:Name");
    p.existsByNumber = QStringLiteral("SELECT iEmplyID FROM sthrEmployee WHERE iFlag<>1 AND sEmplyNo=:Name");
    p.updateWhereByName = QStringLiteral(" WHERE sName=:Name");
    p.updateKeyByName = QStringLiteral("Name");
    p.updateWhereByNumber = QStringLiteral(" WHERE sEmplyNo=:asEmplyNo");
    p.updateKeyByNumber = QStringLiteral("asEmplyNo");
    // Column 12 also fills the field sDeptNo from the parameter asDeptNo, which completeRow sets.
    p.extraFields = {{DeptColumn, QStringLiteral("sDeptNo"), QStringLiteral("asDeptNo")}};

    // The import never writes departments, so one look-up per name and import
    // answers every row of that name.
    auto codes = std::make_shared<QHash<QString, std::optional<QString>>>();
    p.beginImport = [codes] { codes->clear(); };
    // The database is captured by reference, so it must outlive every import run with this
    // profile.
    p.completeRow = [codes, &db](statistics_import::RowValues &row) {
        const QString parameter = QStringLiteral("asDept");
        // Rows without an asDept value are left unchanged.
        if (!row.values.contains(parameter))
            return;
        const QString name = row.values.value(parameter).toString();
        auto found = codes->constFind(name);
        // A miss is cached too. For example, 100 rows naming the same unknown department cost one
        // query, and each of them gets the unassigned code and name.
        if (found == codes->constEnd())
            found = codes->insert(name, findDeptNo(db, name));
        if (*found) {
            row.values.insert(QStringLiteral("asDeptNo"), **found);
        } else {
            // Without a match, both the code and the department name are replaced, so the row is
            // filed under the unassigned department.
            row.values.insert(QStringLiteral("asDeptNo"), UnassignedDeptNo);
            row.values.insert(parameter, UnassignedDeptName);
        }
    };
    p.completeRowFailure = DeptLookupFailed;

    p.caption = QStringLiteral("人员档案数据导入");
    p.keyByNameCaption = QStringLiteral("按人员姓名");
    p.keyByNumberCaption = QStringLiteral("按人员编号");
    p.newRecordsCaption = QStringLiteral("新导入人员信息");
    p.appendCaption = QStringLiteral("已有人员追加导入信息");
    p.instructions =
        QStringLiteral("说明：从Excel导入人员档案数据采用固定模板模式，即要求被导入的Excel数据按要求格式排列才能导入，"
                       "如够被导入数据没有此项数据则为空\n")
        + QString(174, u'-')
        + QStringLiteral("\n1、新导入人员信息：如果人员档案中没有将要导入人员的信息，请用[新导入人员信息]\n"
                         "2、已有人员追加导入信息：如果人员档案中已经有要导入人员的信息，您希望追加导入部份信息，"
                         "例如：银行卡号，请选择[已有人员追加导入信息]");
    p.fileTypeNotice = QStringLiteral("人员档案数据导入指定为Excel格式!您选择的文件不符合格式要求");
    // These refusal prefixes and the end line differ from the data import ones by naming the
    // employee records.
    p.refusedNewPrefix = QStringLiteral("***档案中已经有[");
    p.refusedMissingPrefix = QStringLiteral("***档案中没有[");
    p.endOfDataLine = QStringLiteral("###导入结束 >> 特别提示：请您到[人员调动]模块为导入的人员修改所属部门###");
    return p;
}

} // namespace employee_import
