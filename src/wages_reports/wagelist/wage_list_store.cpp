/*
 * Describes the piece-rate table stCountSalary and the time-wage table sttimesalary as
 * WageTableSpec values, and uses them to list, search, delete and total their records. A spec
 * gives the listing SQL by department subtree and dates, the search head with its fixed fields and
 * order, and the displayed columns with each cell's format. It also gives the registry key of the
 * number mask. departmentRead and searchRead build ListingReads; listRecords runs one into WageRow
 * cell texts, and listedRecords runs a read again limited to ids. deleteRecord removes a row by
 * key, and sumCells totals the summed columns from the list's texts.
 */
#include "wages_reports/wagelist/wage_list_store.h"

#include "core/dept_subtree.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/db/row_version.h"
#include "platform/registry.h"
#include "platform/text/number_format.h"
#include "platform/text/search_title.h"

namespace wagelist {

namespace {

const QString OpenFailedText = QStringLiteral("打开数据库出现错误！");
const QString AccessFailedText = QStringLiteral("访问数据库出现错误！");
// The field that says whether a rate column's rate counts.
const QString SecRateFlag = QStringLiteral("iIFSec");

// Every database notice here has the same title and kind; only the text and the beep flag vary.
platform::Notice databaseNotice(const QString &text, bool beep)
{
    return platform::Notice{QStringLiteral("错误"), text, platform::NoticeKind::DatabaseError, beep};
}

// Defaults give a plain text column that is not summed and is 80 wide.
WageColumn column(const char16_t *title, const char *field, CellKind kind = CellKind::Text, bool summed = false,
                  int width = 80)
{
    return {QString::fromUtf16(title), QString::fromLatin1(field), kind, summed, width};
}

SearchField searchField(const char16_t *caption, const char *column, FieldKind kind = FieldKind::Text)
{
    return {QString::fromUtf16(caption), QString::fromLatin1(column), kind};
}

// The list text of a column from a row read.
QString cellText(const platform::Query &v, const WageColumn &c, const QString &mask)
{
    // Masked cells are formatted with the mask; YesNo shows 1 as 是 and anything else as 否; Text
    // reads the field as a string.
    switch (c.kind) {
    case CellKind::Masked:
        return platform::formatFloat(mask, v.asFloat(c.field));
    case CellKind::YesNo:
        return v.asInt(c.field) == 1 ? QStringLiteral("是") : QStringLiteral("否");
    case CellKind::SecRate:
        // A SecRate cell shows the rate only when iIFSec is 1; otherwise it shows "0" whatever
        // rate is stored.
        return v.asInt(SecRateFlag) == 1 ? platform::floatToStr(v.asFloat(c.field)) : QStringLiteral("0");
    case CellKind::Text:
        break;
    }
    return v.asString(c.field);
}

// Cells follow spec.columns order, so cell c belongs to column c, which sumCells relies on; the
// sex is kept apart from the cells.
QList<WageRow> rowsOf(platform::Query &q, const WageTableSpec &spec, const QString &mask)
{
    QList<WageRow> rows;
    q.forEachRow([&] {
        WageRow row;
        row.id = q.asInt(spec.keyColumn);
        row.sex = q.asString(QStringLiteral("sSex"));
        row.cells.reserve(spec.columns.size());
        for (const WageColumn &c : spec.columns)
            row.cells << cellText(q, c, mask);
        rows << row;
    });
    return rows;
}

// Numeric fields are turned into text, whole numbers through CAST and floats through CStr, so that
// LIKE can compare them with the typed text.
QString conditionColumn(const SearchField &field)
{
    switch (field.kind) {
    case FieldKind::Whole:
        return QStringLiteral("CAST(") + field.column + QStringLiteral(" AS TEXT)");
    case FieldKind::Float:
        return QStringLiteral("CStr(") + field.column + QLatin1Char(')');
    case FieldKind::Text:
        break;
    }
    return field.column;
}

} // namespace

const WageTableSpec &countSalaryTable()
{
    static const WageTableSpec spec = [] {
        WageTableSpec s;
        s.table = QStringLiteral("stCountSalary");
        s.keyColumn = QStringLiteral("iCouSalaryID");
        // The DeptNo, BegDate and EndDate parameters here are the ones departmentRead binds.
        s.listSql = QStringLiteral("SELECT a.*,b.sEmplyNo,b.sName,b.sSex,b.sDept FROM stCountSalary as a,sthrEmployee "
                                   "as b WHERE a.iEmplyId=b.iEmplyID AND ")
                    + deptSubtreeCondition(QStringLiteral("b.sDeptNo"), QStringLiteral("DeptNo"))
                    + QStringLiteral(" AND sDate>=:BegDate AND sDate<=:EndDate Order By a.iCouSalaryID");
        // The head ends with "AND ", which the search's LIKE condition completes.
        s.searchHead = QStringLiteral(
            "SELECT iCouSalaryID,stCountSalary.iEmplyId,sNo,sProductNo,sProductName,sProductType,sWorkProNo,"
            "sWorkName,sWorkSort,fPrice,iAmount,fSum,sDate,iSeqNo,iSecond,iMatrlRub,iWorkRub,iGetmatrl,iIFSec,"
            "fSecRate,sEmplyNo,sName,sSex,sDept FROM stCountSalary,sthrEmployee WHERE "
            "stCountSalary.iEmplyId=sthrEmployee.iEmplyID AND ");
        s.searchOrder = QStringLiteral(" Order by stCountSalary.iCouSalaryID");
        // search.field is an index into this list, so the order must match the search drop-down.
        s.searchFields = {
            searchField(u"员工姓名", "sthrEmployee.sName"),
            searchField(u"员工编号", "sthrEmployee.sEmplyNo"),
            searchField(u"单号（生产单号）", "stCountSalary.sNo"),
            searchField(u"产品编号", "stCountSalary.sProductNo"),
            searchField(u"产品名称", "stCountSalary.sProductName"),
            searchField(u"产品型号", "stCountSalary.sProductType"),
            searchField(u"工序号", "stCountSalary.sWorkProNo"),
            searchField(u"工序名称", "stCountSalary.sWorkName"),
            searchField(u"工序类别", "stCountSalary.sWorkSort"),
            searchField(u"单价", "stCountSalary.fPrice", FieldKind::Float),
            searchField(u"合格数", "stCountSalary.iAmount", FieldKind::Whole),
            searchField(u"合计金额", "stCountSalary.fSum", FieldKind::Float),
            searchField(u"日期", "stCountSalary.sDate"),
            searchField(u"次品数", "stCountSalary.iSecond", FieldKind::Whole),
            searchField(u"领料数", "stCountSalary.iGetmatrl", FieldKind::Whole),
            searchField(u"工废数", "stCountSalary.iWorkRub", FieldKind::Whole),
            searchField(u"料废数", "stCountSalary.iMatrlRub", FieldKind::Whole),
            searchField(u"批次", "stCountSalary.iSeqNo", FieldKind::Whole),
            searchField(u"次品折算率", "stCountSalary.fSecRate", FieldKind::Float),
        };
        // The cell order of each row follows this list, and the summed flags select which columns
        // sumCells totals.
        s.columns = {
            column(u"员工编号", "sEmplyNo", CellKind::Text, false, 90),
            column(u"员工姓名", "sName", CellKind::Text, false, 70),
            column(u"部门", "sDept", CellKind::Text, false, 80),
            column(u"生产单号", "sNo", CellKind::Text, false, 90),
            column(u"批次", "iSeqNo", CellKind::Text, false, 45),
            column(u"日期", "sDate", CellKind::Text, false, 85),
            column(u"产品编号", "sProductNo"),
            column(u"产品名称", "sProductName"),
            column(u"规格型号", "sProductType"),
            column(u"工序号", "sWorkProNo", CellKind::Text, false, 60),
            column(u"工序名称", "sWorkName"),
            column(u"工序类别", "sWorkSort"),
            column(u"合计金额", "fSum", CellKind::Masked, true),
            column(u"单价", "fPrice", CellKind::Masked),
            column(u"合格数", "iAmount", CellKind::Text, true, 60),
            column(u"次品数", "iSecond", CellKind::Text, true, 60),
            column(u"次品是否折算", "iIFSec", CellKind::YesNo, false, 90),
            column(u"次品折算率(%)", "fSecRate", CellKind::SecRate, false, 95),
            column(u"领料数", "iGetmatrl", CellKind::Text, true, 60),
            column(u"工废数", "iWorkRub", CellKind::Text, true, 60),
            column(u"料废数", "iMatrlRub", CellKind::Text, true, 60),
        };
        s.maskKey = QStringLiteral("cSPPoint");
        return s;
    }();
    return spec;
}

const WageTableSpec &timeSalaryTable()
{
    static const WageTableSpec spec = [] {
        WageTableSpec s;
        s.table = QStringLiteral("sttimesalary");
        s.keyColumn = QStringLiteral("iTimeSalaryID");
        // Unlike the piece-rate spec, the listing and the search share one head here, so both
        // return the same columns.
        const QString head = QStringLiteral(
            "SELECT iTimeSalaryID,sttimesalary.iEmplyId,sNo,sWorkType,sUnit,fPrice,fTime,fTimeSalary,sDate,sEmplyNo,"
            "sName,sSex,sDept FROM sttimesalary,sthrEmployee WHERE sttimesalary.iEmplyId=sthrEmployee.iEmplyID AND ");
        // The records in the order they were entered: without an order the
        // engines give no stable one.
        s.searchOrder = QStringLiteral(" ORDER BY sttimesalary.iTimeSalaryID");
        s.listSql = head + deptSubtreeCondition(QStringLiteral("sthrEmployee.sDeptNo"), QStringLiteral("DeptNo"))
                    + QStringLiteral(" AND sDate>=:BegDate AND sDate<=:EndDate") + s.searchOrder;
        s.searchHead = head;
        s.searchFields = {
            searchField(u"员工姓名", "sthrEmployee.sName"),
            searchField(u"员工编号", "sthrEmployee.sEmplyNo"),
            searchField(u"单据编号", "sttimesalary.sNo"),
            searchField(u"日期", "sttimesalary.sDate"),
            searchField(u"工种", "sttimesalary.sWorkType"),
            searchField(u"计时单位", "sttimesalary.sUnit"),
            searchField(u"单价", "sttimesalary.fPrice", FieldKind::Float),
            searchField(u"时间(工时)", "sttimesalary.fTime", FieldKind::Float),
            searchField(u"计时工资", "sttimesalary.fTimeSalary", FieldKind::Float),
        };
        s.columns = {
            column(u"员工编号", "sEmplyNo", CellKind::Text, false, 90),
            column(u"员工姓名", "sName", CellKind::Text, false, 70),
            column(u"部门", "sDept", CellKind::Text, false, 90),
            column(u"单据编号", "sNo", CellKind::Text, false, 100),
            column(u"日期", "sDate", CellKind::Text, false, 85),
            column(u"工种", "sWorkType", CellKind::Text, false, 90),
            column(u"计时单位", "sUnit", CellKind::Text, false, 70),
            column(u"时间", "fTime", CellKind::Masked, false, 80),
            column(u"计时单价", "fPrice", CellKind::Masked, false, 80),
            column(u"计时工资", "fTimeSalary", CellKind::Masked, true, 90),
        };
        s.maskKey = QStringLiteral("tSPPoint");
        return s;
    }();
    return spec;
}

// An empty registry value falls back to the four-decimal mask "0.0000".
QString readMask(const WageTableSpec &spec)
{
    const QString mask = platform::Registry::value(spec.maskKey);
    return mask.isEmpty() ? QStringLiteral("0.0000") : mask;
}

platform::ListingRead departmentRead(const WageTableSpec &spec, const QString &deptCode, const QString &begin,
                                     const QString &end)
{
    // DeptNo gets the subtree pattern that deptSubtreeCondition in listSql expects, and the key
    // column lets the read be narrowed to ids later.
    return {spec.listSql,
            {{QStringLiteral("DeptNo"), deptSubtreePattern(deptCode)},
             {QStringLiteral("BegDate"), begin},
             {QStringLiteral("EndDate"), end}},
            spec.keyColumn};
}

platform::Outcome<QList<WageRow>> listDepartment(platform::Database &db, const WageTableSpec &spec,
                                                 const QString &mask, const QString &deptCode, const QString &begin,
                                                 const QString &end)
{
    return listRecords(db, spec, mask, departmentRead(spec, deptCode, begin, end));
}

std::optional<platform::ListingRead> searchRead(const WageTableSpec &spec, const WageSearch &search)
{
    // The column comes from the fixed list, never from what was typed.
    if (search.field < 0 || search.field >= spec.searchFields.size())
        return std::nullopt;
    platform::ListingRead read;
    read.keyColumn = spec.keyColumn;
    read.sql = spec.searchHead
               + platform::likeCondition(conditionColumn(spec.searchFields.at(search.field)), QStringLiteral("Name"));
    read.params.insert(QStringLiteral("Name"), platform::likeTypedPattern(search.text));
    // The date range is added only on request, after the LIKE condition; the order clause always
    // comes last.
    if (search.withDates) {
        read.sql += QStringLiteral(" AND sDate>=:BegDate AND sDate<=:EndDate");
        read.params.insert(QStringLiteral("BegDate"), search.begin);
        read.params.insert(QStringLiteral("EndDate"), search.end);
    }
    read.sql += spec.searchOrder;
    return read;
}

platform::Outcome<QList<WageRow>> searchRecords(platform::Database &db, const WageTableSpec &spec,
                                                const QString &mask, const WageSearch &search)
{
    return listRecords(db, spec, mask, searchRead(spec, search));
}

platform::Outcome<QList<WageRow>> listRecords(platform::Database &db, const WageTableSpec &spec, const QString &mask,
                                              const std::optional<platform::ListingRead> &read)
{
    // A missing read, meaning a search field out of range, is shown as the same open failure as a
    // query that would not open, without a beep.
    if (!read)
        return databaseNotice(OpenFailedText, false);
    platform::Query q(db);
    read->prepare(q);
    // tryOpen turns a failed open into a notice, whereas listedRecords uses open(), which throws,
    // for its caller's transaction to handle.
    if (!q.tryOpen())
        return databaseNotice(OpenFailedText, false);
    return rowsOf(q, spec, mask);
}

QList<WageRow> listedRecords(platform::Database &db, const WageTableSpec &spec, const QString &mask,
                             const platform::ListingRead &read, const QList<int> &ids)
{
    platform::Query q(db);
    read.prepareKeptTo(q, ids);
    q.open();
    return rowsOf(q, spec, mask);
}

platform::Done deleteRecord(platform::Database &db, const WageTableSpec &spec, int id)
{
    try {
        // The table and key column come from the spec, never from input, and the id is bound; zero
        // rows deleted is reported as a record changed elsewhere.
        if (db.execute(QStringLiteral("DELETE FROM ") + spec.table + QStringLiteral(" WHERE ") + spec.keyColumn
                           + QStringLiteral("=:ID"),
                       {{QStringLiteral("ID"), id}})
            == 0)
            return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return databaseNotice(AccessFailedText, true);
    }
    return platform::Done::done();
}

QStringList sumCells(const WageTableSpec &spec, const QList<QStringList> &rows)
{
    QStringList cells;
    for (int c = 0; c < spec.columns.size(); ++c) {
        // Column 0 and columns that are not summed get an empty cell.
        if (c == 0 || !spec.columns.at(c).summed) {
            cells << QString();
            continue;
        }
        long double sum = 0;
        // Cells that cannot be parsed, or that are missing, count as 0; for example, "1.5", "2"
        // and "" sum to 3.5, added up in long double before being turned into text.
        for (const QStringList &row : rows)
            sum += platform::strToFloat(row.value(c).trimmed()).value_or(0);
        cells << platform::floatToStr(sum);
    }
    return cells;
}

} // namespace wagelist
