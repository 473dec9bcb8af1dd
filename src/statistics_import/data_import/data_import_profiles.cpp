/*
 * Builds the import profile for each of the data import window's three modes. commonProfile fills
 * the captions, instructions and notices they share, and one word names the records. Each mode
 * then adds its template columns through addColumn and sets the table, key columns, parameter
 * names, and the SQL that finds and updates a record by name or by number. importProfileFor picks
 * the builder from the mode and returns nothing for any other value.
 */
#include "statistics_import/data_import/data_import_profiles.h"

#include "employees/employee_table.h"
#include "statistics_import/excel_import/import_values.h"

namespace data_import {

namespace {

using statistics_import::ImportColumn;
using statistics_import::ImportProfile;

// Columns are numbered in the order they are added (the first gets 1, the next 2), so a column's
// number is its place in the template.
void addColumn(QList<ImportColumn> &columns, const QString &heading, const QString &field, const QString &kind)
{
    ImportColumn column;
    column.number = int(columns.size()) + 1;
    column.heading = heading;
    column.field = field;
    column.kind = kind;
    columns.append(column);
}

// What the three profiles share: the texts of the scheme, with `what` (产品,
// 工序 or 人员) naming the records in the mode's captions.
ImportProfile commonProfile(const QString &what)
{
    ImportProfile p;
    // For example, what = "产品" gives the caption "新导入产品信息".
    p.newRecordsCaption = QStringLiteral("新导入") + what + QStringLiteral("信息");
    p.appendCaption = QStringLiteral("已有") + what + QStringLiteral("追加导入信息");
    p.instructions =
        QStringLiteral("说明：从Excel导入数据采用固定模板模式，即要求被导入的Excel数据按要求格式排列才能导入，"
                       "如够被导入数据没有此项数据则为空\n")
        + QString(174, u'-')
        + QStringLiteral("\n1、新导入XX信息：如果没有将要导入的信息，请用[新导入XX信息]\n"
                         "2、已有数据追加导入信息：如果系统中已经有要导入的信息，您希望追加导入部份信息，例如：单价，"
                         "请选择[已有XX追加导入信息]\n"
                         "注：\n"
                         "\"XX\"代表您要导入的产品或工序,人员等.");
    p.fileTypeNotice = QStringLiteral("数据导入指定为Excel格式!您选择的文件不符合格式要求");
    // The refusal lines start with "已经有[" when a record is already there and with "没有[" when it is
    // not.
    p.refusedNewPrefix = QStringLiteral("***已经有[");
    p.refusedMissingPrefix = QStringLiteral("***没有[");
    p.endOfDataLine = QStringLiteral("###导入结束###");
    return p;
}

ImportProfile products()
{
    using namespace statistics_import;
    ImportProfile p = commonProfile(QStringLiteral("产品"));
    addColumn(p.columns, QStringLiteral("产品名称"), QStringLiteral("sName"), TextKind);
    addColumn(p.columns, QStringLiteral("编号"), QStringLiteral("sNo"), TextKind);
    addColumn(p.columns, QStringLiteral("类别"), QStringLiteral("sSort"), TextKind);
    addColumn(p.columns, QStringLiteral("规格型号"), QStringLiteral("sType"), TextKind);
    addColumn(p.columns, QStringLiteral("单价"), QStringLiteral("fPrice"), NumberKind);
    p.table = QStringLiteral("stProduct");
    p.counterType = 13;
    // Columns and parameters pair up in order: iProdID with :aiProdID and sName with :asName.
    // idParameter and nameParameter name the same two parameters without the colon.
    p.fixedColumns = QStringLiteral("iProdID,sName");
    p.fixedParameters = QStringLiteral(":aiProdID,:asName");
    p.idParameter = QStringLiteral("aiProdID");
    p.nameParameter = QStringLiteral("asName");
    // Both existence queries bind the one parameter Name, whether it holds a name or a number.
    p.existsByName = QStringLiteral("SELECT * FROM stProduct WHERE sName=:Name");
    p.existsByNumber = QStringLiteral("SELECT * FROM stProduct WHERE sNo=:Name");
    // Each update condition goes with the key named after it; that key must match the text after
    // the colon.
    p.updateWhereByName = QStringLiteral(" WHERE sName=:asName");
    p.updateKeyByName = QStringLiteral("asName");
    p.updateWhereByNumber = QStringLiteral(" WHERE sNo=:asNo");
    p.updateKeyByNumber = QStringLiteral("asNo");
    p.caption = QStringLiteral("计件工资产品数据导入");
    p.keyByNameCaption = QStringLiteral("按产品名称");
    p.keyByNumberCaption = QStringLiteral("按编号");
    return p;
}

ImportProfile workProcedures()
{
    using namespace statistics_import;
    ImportProfile p = commonProfile(QStringLiteral("工序"));
    addColumn(p.columns, QStringLiteral("工序名称"), QStringLiteral("sName"), TextKind);
    addColumn(p.columns, QStringLiteral("工序号"), QStringLiteral("sWorkProNo"), TextKind);
    addColumn(p.columns, QStringLiteral("类别"), QStringLiteral("sSort"), TextKind);
    addColumn(p.columns, QStringLiteral("单价"), QStringLiteral("fPrice"), NumberKind);
    p.table = QStringLiteral("stWorkProcedure");
    p.counterType = 14;
    p.fixedColumns = QStringLiteral("iWorkProID,sName");
    p.fixedParameters = QStringLiteral(":aiWorkProID,:asName");
    p.idParameter = QStringLiteral("aiWorkProID");
    p.nameParameter = QStringLiteral("asName");
    p.existsByName = QStringLiteral("SELECT * FROM stWorkProcedure WHERE sName=:Name");
    p.existsByNumber = QStringLiteral("SELECT * FROM  stWorkProcedure WHERE sWorkProNo=:Name");
    p.updateWhereByName = QStringLiteral(" WHERE sName=:asName");
    p.updateKeyByName = QStringLiteral("asName");
    p.updateWhereByNumber = QStringLiteral(" WHERE sWorkProNo=:asWorkProNo");
    p.updateKeyByNumber = QStringLiteral("asWorkProNo");
    p.caption = QStringLiteral("计件工资工序数据导入");
    p.keyByNameCaption = QStringLiteral("按工序名称");
    p.keyByNumberCaption = QStringLiteral("按工序号");
    return p;
}

ImportProfile customFields()
{
    using namespace statistics_import;
    ImportProfile p = commonProfile(QStringLiteral("人员"));
    addColumn(p.columns, QStringLiteral("员工姓名"), QStringLiteral("sName"), TextKind);
    addColumn(p.columns, QStringLiteral("员工编号"), QStringLiteral("sEmplyNo"), TextKind);
    // Each kind has its own counter for the headings, while column numbers run on across all
    // columns. For example, custom columns of kinds text, number, text after the two fixed columns
    // become 自定义文字型1, 自定义数字型1 and 自定义文字型2, at numbers 3, 4 and 5. The field is the custom column's
    // own name.
    int texts = 0, numbers = 0, dates = 0;
    for (const CustomColumn &custom : EmployeeCustomColumns()) {
        switch (custom.kind) {
        case CustomColumnKind::Text:
            addColumn(p.columns, QStringLiteral("自定义文字型%1").arg(++texts), custom.name, TextKind);
            break;
        case CustomColumnKind::Number:
            addColumn(p.columns, QStringLiteral("自定义数字型%1").arg(++numbers), custom.name, NumberKind);
            break;
        case CustomColumnKind::Date:
            addColumn(p.columns, QStringLiteral("自定义日期型%1").arg(++dates), custom.name, DateKind);
            break;
        }
    }
    p.table = QStringLiteral("sthrEmployee");
    p.counterType = 1;
    p.fixedColumns = QStringLiteral("iflag,iEmplyID,sName");
    p.fixedParameters = QStringLiteral(":Flag,:EmplyID,:Name");
    p.idParameter = QStringLiteral("EmplyID");
    p.nameParameter = QStringLiteral("Name");
    // New rows get OnTheJob, bound to :Flag through fixedColumns and fixedParameters.
    p.fixedValues = {{QStringLiteral("Flag"), int(OnTheJob)}};
    // Both look-ups leave out rows whose iFlag is 1.
    p.existsByName = QStringLiteral("SELECT * FROM sthrEmployee WHERE iFlag<>1 AND sName=:Name");
    p.existsByNumber = QStringLiteral("SELECT * FROM sthrEmployee WHERE iFlag<>1 AND sEmplyNo=:Name");
    p.updateWhereByName = QStringLiteral(" WHERE sName=:Name");
    p.updateKeyByName = QStringLiteral("Name");
    p.updateWhereByNumber = QStringLiteral(" WHERE sEmplyNo=:asEmplyNo");
    p.updateKeyByNumber = QStringLiteral("asEmplyNo");
    p.caption = QStringLiteral("人员档案自定义信息数据导入");
    p.keyByNameCaption = QStringLiteral("按人员姓名");
    p.keyByNumberCaption = QStringLiteral("按人员编号");
    return p;
}

} // namespace

// The modes are the Mode values; any other value gives nothing.
std::optional<ImportProfile> importProfileFor(int mode)
{
    switch (mode) {
    case Products: return products();
    case WorkProcedures: return workProcedures();
    case CustomFields: return customFields();
    default: return std::nullopt;
    }
}

} // namespace data_import
