/*
 * Prepares the salary sheet and pay slip prints. Each print is laid out once to learn its item
 * fields, then the month's rows for those fields are read. The values are measured so narrow items
 * can be widened, and the print is laid out again with those widths. finish binds the rows to
 * AQMaster, in GBK order for a name order, and sets the head count. Both queries filter by batch,
 * month, set and department subtree, and order by the print's column and then employee id.
 */
#include "wages_reports/report/salary_report_data.h"

#include "core/dept_subtree.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "wages_reports/report/report_order.h"
#include "wages_reports/report/salary_report_parts.h"
#include "wages_reports/report/salary_rep_settings.h"

#include <optional>

namespace wages_reports {

namespace {

const QString kSource = QStringLiteral("AQMaster");

// The column of sthrEmployee as the table spells it, if there is one.
std::optional<QString> employeeColumn(const QStringList &columns, const QString &field)
{
    // Case and the field's surrounding spaces are ignored, and the table's own spelling is
    // returned so loadPaySlipRows can quote it.
    for (const QString &name : columns)
        if (name.compare(field.trimmed(), Qt::CaseInsensitive) == 0)
            return name;
    return std::nullopt;
}

// The order column of the print, also as a tie-break: equal values go by employee id.
QString orderWithTieBreak(const QString &table, const QString &orderField)
{
    // For table b and "sName DESC" this gives " ORDER BY b.sName DESC, b.iEmplyID", with the id
    // always ascending.
    return orderClause(table, orderField) + QStringLiteral(", ") + table + QStringLiteral(".iEmplyID");
}

void bindMonth(platform::Query &q, const SalaryReportSource &source)
{
    // Both SQL texts use the parameter names Batch, Month, Suit and Dept, so these names must
    // match them.
    q.bind(QStringLiteral("Batch"), source.month.BatchNo)
        .bind(QStringLiteral("Month"), source.month.Date)
        .bind(QStringLiteral("Suit"), source.month.SuitNo);
    bindDeptSubtree(q, QStringLiteral("Dept"), source.deptCode);
}

QStringList itemNames(platform::Database &db, const payroll::SalaryMonth &month)
{
    QStringList names;
    for (const payroll::SalaryMonthItem &item : payroll::loadSalaryMonthItems(db, month))
        names << item.ItemsName;
    return names;
}

// The number mask the print uses: the dialog's or the stored one.
template <typename Request>
QString printMask(const Request &request)
{
    return request.layout.dialog ? request.layout.dialog->numberMask : request.numberMask;
}

// The font size the print's values take: the dialog's or the stored one.
template <typename Request>
double printFontSize(const Request &request)
{
    return request.layout.dialog ? request.layout.dialog->fontSize : request.fontSize;
}

PreparedSalaryReport finish(SalaryReportLayout layout, const platform::DataSet &rows, const QString &orderField)
{
    PreparedSalaryReport prepared;
    // The head count comes from the rows as read; re-sorting changes only their order.
    prepared.rows = rows.rowCount();
    setHeadCount(layout, prepared.rows);
    prepared.report = std::move(layout.report);
    // The rows are re-sorted here only for a name order; for any other order the query's order
    // stands.
    prepared.data.bind(kSource, orderedForReport(rows, orderField));
    return prepared;
}

} // namespace

// The notice is a function-local static built on the first call and returned by reference each
// time after.
const platform::Notice &noItemToPrint()
{
    static const platform::Notice notice{QStringLiteral("提示"), QStringLiteral("没有可打印的工资项目！"),
                                         platform::NoticeKind::Plain, false};
    return notice;
}

const platform::Notice &employeeColumnUnknown()
{
    static const platform::Notice notice{QStringLiteral("错误"), QStringLiteral("访问数据库出现错误！"),
                                         platform::NoticeKind::DatabaseError, false};
    return notice;
}

platform::DataSet loadSalarySheetRows(platform::Database &db, const SalaryReportSource &source,
                                      const QStringList &itemFields)
{
    QString fields;
    for (const QString &field : itemFields) {
        // Only item columns are accepted, since each one is pasted into the SQL text.
        if (!isItemField(field))
            throw platform::DbError(QStringLiteral("no such column: ") + field);
        // Item values come from the detail table a, and b.* brings every employee column.
        fields += QStringLiteral(", a.") + field;
    }
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT b.*") + fields
             + QStringLiteral(" FROM stsySalaryDetail AS a, sthrEmployee AS b WHERE a.iBatchNo=:Batch AND "
                              "a.sDate=:Month AND ")
             + deptSubtreeCondition(QStringLiteral("b.sDeptNo"), QStringLiteral("Dept"))
             + QStringLiteral(" AND a.iSuitNo=:Suit AND b.iEmplyID=a.iEmplyID")
             + orderWithTieBreak(QStringLiteral("b"), source.orderField));
    bindMonth(q, source);
    q.open();
    return platform::DataSet::fromQuery(q);
}

platform::DataSet loadPaySlipRows(platform::Database &db, const SalaryReportSource &source, const QStringList &fields)
{
    // The employee table's column names are read once for the whole field list.
    const QStringList employeeColumns = db.columnNames(QStringLiteral("sthrEmployee"));
    QString selected;
    for (const QString &field : fields) {
        if (isItemField(field)) {
            selected += QStringLiteral(", stsySalaryDetail.") + field.trimmed();
            continue;
        }
        const std::optional<QString> column = employeeColumn(employeeColumns, field);
        if (!column)
            throw platform::DbError(QStringLiteral("no such column: ") + field);
        // An employee column is quoted in the table's own spelling.
        selected += QStringLiteral(", sthrEmployee.\"") + *column + QLatin1Char('"');
    }
    // A name order is finished in GBK order after the read, which needs the column.
    if (ordersByName(source.orderField) && !source.orderField.startsWith(QStringLiteral("sName"), Qt::CaseInsensitive))
        selected += QStringLiteral(", sthrEmployee.sPost");
    platform::Query q(db);
    // sName is already among the four fixed columns, so only an sPost order needs a column added.
    q.setSql(QStringLiteral("SELECT sthrEmployee.iEmplyID, sthrEmployee.sEmplyNo, sthrEmployee.sName, "
                            "sthrEmployee.sSex")
             + selected
             + QStringLiteral(" FROM stsySalaryDetail, sthrEmployee WHERE stsySalaryDetail.iBatchNo=:Batch AND "
                              "stsySalaryDetail.sDate=:Month AND stsySalaryDetail.iSuitNo=:Suit AND ")
             + deptSubtreeCondition(QStringLiteral("sthrEmployee.sDeptNo"), QStringLiteral("Dept"))
             + QStringLiteral(" AND sthrEmployee.iEmplyID=stsySalaryDetail.iEmplyID")
             + orderWithTieBreak(QStringLiteral("sthrEmployee"), source.orderField));
    bindMonth(q, source);
    q.open();
    return platform::DataSet::fromQuery(q);
}

platform::Outcome<PreparedSalaryReport> prepareSalarySheet(platform::Database &db, SalarySheetRequest request,
                                                           const SalaryReportSource &source)
{
    // Only the standard layout reads the month's items; a dialog layout brings its own columns.
    if (request.layout.standard())
        request.monthItems = itemNames(db, source.month);
    // This first layout only yields the item fields, because the value widths are not known yet.
    SalaryReportLayout layout = layoutSalarySheet(request);
    if (layout.itemFields.isEmpty())
        return noItemToPrint();
    // Salary list columns are checked only when the layout uses them: in the standard layout or in
    // a dialog without custom widths.
    const bool listColumnsUsed = request.layout.standard() || !request.layout.dialog->customWidths;
    if (listColumnsUsed) {
        const QStringList columns = db.columnNames(QStringLiteral("sthrEmployee"));
        for (const payroll::ListEmColumn &c : chosenEmployeeColumns(request.employeeColumns))
            if (!employeeColumn(columns, c.Field))
                return employeeColumnUnknown();
    }
    const platform::DataSet rows = loadSalarySheetRows(db, source, layout.itemFields);
    // The sheet measures every column the rows hold, employee columns included.
    request.valueWidths = itemValueWidths(rows, rows.fields(), printMask(request), printFontSize(request));
    // The second layout gets the measured widths and widens items narrower than their values.
    return finish(layoutSalarySheet(request), rows, source.orderField);
}

platform::Outcome<PreparedSalaryReport> preparePaySlips(platform::Database &db, PaySlipRequest request,
                                                        const SalaryReportSource &source)
{
    if (request.layout.standard())
        request.monthItems = itemNames(db, source.month);
    SalaryReportLayout layout = layoutPaySlips(request);
    if (layout.itemFields.isEmpty())
        return noItemToPrint();
    const platform::DataSet rows = loadPaySlipRows(db, source, layout.itemFields);
    // The slips measure only the layout's fields, not the four fixed employee columns.
    request.valueWidths = itemValueWidths(rows, layout.itemFields, printMask(request), printFontSize(request));
    return finish(layoutPaySlips(request), rows, source.orderField);
}

} // namespace wages_reports
