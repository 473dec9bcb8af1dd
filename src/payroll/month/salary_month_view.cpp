/*
 * Builds and runs the payroll window's queries over stsySalaryDetail joined to sthrEmployee: the
 * months and sets a department subtree has rows in, the user's chosen employee columns, the listed
 * rows with their item values, item sums, and the deletion of one listed row. Department filters
 * come from deptSubtreeCondition with deptSubtreePattern bound under the named parameter. Item
 * columns are named through itemColumnName and positions come from the month's stsyTitle list, so
 * positions read here match those the salary month helpers write. The lookup and sum functions
 * turn platform::DbError into -1 or 0; the others let it through.
 */
#include "payroll/month/salary_month_view.h"

#include "core/dept_subtree.h"
#include "payroll/month/stored_month_row.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/text/number_format.h"

#include <algorithm>

namespace payroll {

namespace {

// Used as a LIKE prefix: "ab" becomes "ab%".
QString prefixPattern(const QString &text)
{
    return text + QLatin1Char('%');
}

// The field as a quoted column name of sthrEmployee, as the table spells it;
// the names come from the user's option rows, so anything else is refused.
QString employeeColumn(platform::Database &db, const QString &field)
{
    // Only a name the table itself reports is spliced into the SQL, in the table's spelling;
    // surrounding blanks or a different letter case in the option row still match.
    for (const QString &name : db.columnNames(QStringLiteral("sthrEmployee"))) {
        if (name.compare(field.trimmed(), Qt::CaseInsensitive) == 0)
            return QStringLiteral("e.\"") + name + QLatin1Char('"');
    }
    throw platform::DbError(QStringLiteral("no such column: ") + field);
}

} // namespace

QStringList loadSalaryMonths(platform::Database &db, const QString &deptCode, const QString &year)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT DISTINCT d.sDate FROM stsySalaryDetail d INNER JOIN sthrEmployee e "
                            "ON d.iEmplyID=e.iEmplyID WHERE ") + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("DeptNo")) + QStringLiteral(" AND d.sDate LIKE :Year "
                            "ORDER BY d.sDate"));
    q.bind(QStringLiteral("DeptNo"), deptSubtreePattern(deptCode)).bind(QStringLiteral("Year"), prefixPattern(year));
    q.open();
    QStringList months;
    q.forEachRow([&] {
        const QString date = q.asString(QStringLiteral("sDate"));
        // LIKE alone is not enough: a year text of three characters also matches longer years, but
        // then the first four characters differ, so such rows are dropped here.
        if (date.left(4) == year)
            months.append(date);
    });
    return months;
}

QList<MonthSuitEntry> loadMonthSuits(platform::Database &db, const QString &month, const QString &deptCode)
{
    platform::Query q(db);
    // DISTINCT runs over batch, set and name, so a set present with two batches yields two
    // entries; a set without a stsysuit row is not listed at all.
    q.setSql(QStringLiteral("SELECT DISTINCT d.iBatchNo, d.iSuitNo, s.sSuitName FROM stsySalaryDetail d "
                            "INNER JOIN sthrEmployee e ON d.iEmplyID=e.iEmplyID "
                            "INNER JOIN stsysuit s ON d.iSuitNo=s.iSuitNo "
                            "WHERE d.sDate=:SalaryDate AND ") + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("DeptNo")) + QStringLiteral(" "
                            "ORDER BY s.sSuitName, d.iBatchNo"));
    q.bind(QStringLiteral("SalaryDate"), month).bind(QStringLiteral("DeptNo"), deptSubtreePattern(deptCode));
    q.open();
    QList<MonthSuitEntry> entries;
    q.forEachRow([&] {
        entries.append(MonthSuitEntry{q.asInt(QStringLiteral("iBatchNo")), q.asInt(QStringLiteral("iSuitNo")),
                                      q.asString(QStringLiteral("sSuitName"))});
    });
    return entries;
}

ListEmColumns loadListOptions(platform::Database &db, const QString &userId, int typeId, int &chosen)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT sparaName, sParaValue, ifFlag FROM stIni WHERE sUserId=:UserId AND "
                            "iTypeID=:TypeId ORDER BY iIniID"));
    q.bind(QStringLiteral("UserId"), userId).bind(QStringLiteral("TypeId"), typeId);
    q.open();
    ListEmColumns columns;
    chosen = 0;
    int k = 0;
    // Stops after six rows or at the end of the result; further option rows are ignored, and
    // unfilled slots keep an empty caption and field.
    for (q.first(); !q.eof() && k < int(columns.size()); q.next(), ++k) {
        const bool on = q.asInt(QStringLiteral("ifFlag")) == 1;
        // An unflagged row still keeps its field; only the caption is cleared, and it is not
        // counted in `chosen`.
        columns[size_t(k)] = ListEmColumn{on ? q.asString(QStringLiteral("sparaName")) : QString(),
                                          q.asString(QStringLiteral("sParaValue"))};
        if (on)
            ++chosen;
    }
    return columns;
}

std::vector<SalaryListRow> loadSalaryRows(platform::Database &db, const SalaryMonth &month, int itemCount,
                                          const ListEmColumns &columns, const QString &deptCode, bool bySearch,
                                          const QString &search)
{
    // Clamping keeps the column list within fItem1..fItem50; a negative count lists no items.
    const int n = std::clamp(itemCount, 0, MaxSalaryItems);
    bool sexListed = false;
    // Result layout: 0 id, 1 number, 2 name, then e.sSex at 3 unless a field already selects it,
    // then the named fields, then the items. Fields (sSex, "", sTel): sSex gets 3 and sTel 4, and
    // items start at 5. Fields (sTel) alone: sSex is added at 3, sTel gets 4, and items start at
    // 5.
    QString sql = QStringLiteral("SELECT e.iEmplyID, e.sEmplyNo, e.sName");
    QList<int> fieldColumns; // result column of each employee field, -1 for an unnamed one
    int next = 3;
    QString fieldSql;
    for (const ListEmColumn &column : columns) {
        if (column.Field.trimmed().isEmpty()) {
            fieldColumns.append(-1);
            continue;
        }
        if (column.Field.trimmed().compare(QStringLiteral("sSex"), Qt::CaseInsensitive) == 0)
            sexListed = true;
        fieldSql += QStringLiteral(", ") + employeeColumn(db, column.Field);
        // Zero cannot collide with a real place, since places start at 3.
        fieldColumns.append(0); // numbered below, after sSex
    }
    int sexColumn = 3;
    if (!sexListed) {
        sql += QStringLiteral(", e.sSex");
        next = 4;
    }
    sql += fieldSql;
    for (int &c : fieldColumns)
        if (c == 0)
            c = next++;
    if (sexListed) {
        // When sSex appears more than once, the last occurrence is taken; each holds the same
        // column.
        for (int i = 0; i < int(columns.size()); ++i)
            if (columns[size_t(i)].Field.trimmed().compare(QStringLiteral("sSex"), Qt::CaseInsensitive) == 0)
                sexColumn = fieldColumns[i];
    }
    const int firstItem = next;
    for (int k = 1; k <= n; ++k)
        sql += QStringLiteral(", d.") + itemColumnName(k);
    sql += QStringLiteral(" FROM stsySalaryDetail d INNER JOIN sthrEmployee e ON d.iEmplyID=e.iEmplyID "
                          "WHERE d.iBatchNo=:BatchNo AND d.sDate=:SalaryDate AND d.iSuitNo=:SuitNo");
    // A search drops the department condition, so matches come from every department. The DeptNo1
    // and DeptNo2 parameters carry the search pattern, not a department code.
    if (bySearch)
        sql += QStringLiteral(" AND (") + platform::likeCondition(QStringLiteral("e.sEmplyNo"), QStringLiteral("DeptNo1"))
               + QStringLiteral(" OR ") + platform::likeCondition(QStringLiteral("e.sName"), QStringLiteral("DeptNo2"))
               + u')';
    else
        sql += QStringLiteral(" AND ") + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("DeptNo"));
    sql += QStringLiteral(" ORDER BY e.sEmplyNo");

    platform::Query q(db);
    q.setSql(sql);
    q.bind(QStringLiteral("BatchNo"), month.BatchNo)
        .bind(QStringLiteral("SalaryDate"), month.Date)
        .bind(QStringLiteral("SuitNo"), month.SuitNo);
    if (bySearch) {
        const QString pattern = platform::likePattern(search, SalarySearchMatch);
        q.bind(QStringLiteral("DeptNo1"), pattern).bind(QStringLiteral("DeptNo2"), pattern);
    } else {
        q.bind(QStringLiteral("DeptNo"), deptSubtreePattern(deptCode));
    }
    q.open();

    std::vector<SalaryListRow> rows;
    rows.reserve(size_t(q.recordCount()));
    for (const QVariantList &record : q.rows()) {
        SalaryListRow row;
        row.EmplyId = record.at(0).toInt();
        row.EmplyNo = record.at(1).toString();
        row.Name = record.at(2).toString();
        row.Sex = record.at(sexColumn).toString();
        for (const int c : fieldColumns)
            row.Fields.append(c < 0 ? QString() : record.at(c).toString());
        row.Values.reserve(size_t(n));
        for (int k = 0; k < n; ++k)
            row.Values.push_back(record.at(firstItem + k).toDouble()); // NULL reads as 0
        rows.push_back(std::move(row));
    }
    return rows;
}

int getItemColumnIndex(platform::Database &db, const QString &itemName, const QString &month, int batchNo,
                       int suitNo)
{
    try {
        // A failed read and a missing name both give -1, so callers cannot tell them apart.
        return itemPosition(loadSalaryMonthItems(db, SalaryMonth{batchNo, suitNo, month}), itemName);
    } catch (const platform::DbError &) {
        return -1;
    }
}

double sumItemByName(platform::Database &db, const QString &itemName, const QList<MonthSuitEntry> &entries,
                     const QString &month, const QString &deptCode)
{
    double sum = 0;
    try {
        for (const MonthSuitEntry &entry : entries) {
            const QList<SalaryMonthItem> items =
                loadSalaryMonthItems(db, SalaryMonth{entry.BatchNo, entry.SuitNo, month});
            // No break: unlike itemPosition, the last item of that name wins. With the name at
            // positions 2 and 5, fItem5 is summed.
            int position = -1;
            for (int k = 0; k < int(items.size()); ++k)
                if (items[k].ItemsName == itemName)
                    position = k + 1;
            // An entry whose list lacks the item, or holds it past the row's columns, adds
            // nothing.
            if (position < 1 || position > MaxSalaryItems)
                continue;
            const QVariant part = db.scalar(
                QStringLiteral("SELECT SUM(d.") + itemColumnName(position)
                    + QStringLiteral(") FROM stsySalaryDetail d INNER JOIN sthrEmployee e ON d.iEmplyID=e.iEmplyID "
                                     "WHERE d.iSuitNo=:SuitNo AND d.iBatchNo=:BatchNo AND d.sDate=:SalaryDate "
                                     "AND ") + deptSubtreeCondition(QStringLiteral("e.sDeptNo"), QStringLiteral("DeptNo")),
                {{QStringLiteral("SuitNo"), entry.SuitNo},
                 {QStringLiteral("BatchNo"), entry.BatchNo},
                 {QStringLiteral("SalaryDate"), month},
                 {QStringLiteral("DeptNo"), deptSubtreePattern(deptCode)}});
            sum += part.toDouble(); // an empty sum reads 0
        }
    } catch (const platform::DbError &) {
        return 0;
    }
    return sum;
}

double sumDeptNetPay(platform::Database &db, const QString &deptCode, const QString &month)
{
    try {
        // No set or batch condition, so fTotal is summed over every set of the month. The month
        // text is bound unchanged as the LIKE pattern, so a plain "yyyy-mm" matches only that
        // month.
        return db
            .scalar(QStringLiteral("SELECT SUM(a.fTotal) AS cI1 FROM stsySalaryDetail AS a, sthrEmployee AS b "
                                   "WHERE a.iEmplyID=b.iEmplyID AND ") + deptSubtreeCondition(QStringLiteral("b.sDeptNo"), QStringLiteral("DeptNo")) + QStringLiteral(" AND a.sDate LIKE :SalaryDate"),
                    {{QStringLiteral("DeptNo"), deptSubtreePattern(deptCode)}, {QStringLiteral("SalaryDate"), month}})
            .toDouble();
    } catch (const platform::DbError &) {
        return 0;
    }
}

void deleteSalaryRow(platform::Database &db, int emplyId, const SalaryMonth &month,
                     const QList<double> &listedValues)
{
    QList<ItemAsRead> listed;
    // Listed values are numbered from 1, matching fItem<k>, for the comparison with the stored
    // row.
    for (qsizetype k = 0; k < listedValues.size(); ++k)
        listed.append({int(k) + 1, listedValues[k]});
    // Takes the same lock as the month recomputation, so a delete and a recompute of the month
    // never interleave.
    platform::ExclusiveTransaction transaction(db, SalaryMonthLock);
    // Runs before the DELETE, so a throw here leaves the DELETE unrun and the transaction
    // uncommitted.
    checkStoredMonthRow(db, month, emplyId, listed);
    db.execute(QStringLiteral("DELETE FROM stsySalaryDetail WHERE sDate=:Date AND iBatchNo=:BatchNo "
                              "AND iSuitNo=:SuitNo AND iEmplyID=:EmplyID"),
               {{QStringLiteral("Date"), month.Date},
                {QStringLiteral("BatchNo"), month.BatchNo},
                {QStringLiteral("SuitNo"), month.SuitNo},
                {QStringLiteral("EmplyID"), emplyId}});
    transaction.commit();
}

QString sumOfTexts(const QStringList &texts, const QString &mask)
{
    // Summed in long double and only rounded by the mask when formatted.
    long double sum = 0;
    for (const QString &text : texts)
        sum += platform::strToFloat(text).value_or(0.0L);
    return platform::formatFloat(mask, sum);
}

} // namespace payroll
