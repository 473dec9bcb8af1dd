/*
 * Turns a personal ledger, given as alternating rows of item names and values, into one of two
 * summary tables, and appends one employee's block to a plain-text ledger. Both summaries pair row
 * i with row i + 1 and find items by name, so an item may sit in different columns in different
 * months.
 */
#include "wages_reports/ledger/ledger_summary.h"

#include "core/text_table.h"
#include "payroll/month/salary_month.h"
#include "payroll/month/salary_month_view.h"
#include "platform/text/money.h"
#include "platform/text/number_format.h"

namespace ledger {

namespace {

// Index of the third line of the ledger text, which appendLedgerText overwrites with each block's
// rule and then copies as that block's closing rule.
constexpr int ThirdLine = 2;

// The cell of a row's sub-item k (from 1), as the list holds it.
QString subItem(const QStringList &row, int k) { return row.value(k); }

} // namespace

SummaryTable summaryWayOne(const QList<QStringList> &ledgerRows, const QStringList &chosen, const QString &mask)
{
    SummaryTable table;
    table.Captions = {QStringLiteral("工资项目"), QStringLiteral("合计金额")};
    for (const QString &name : chosen) {
        long double sum = 0;
        // Steps over name/value pairs and leaves out a trailing name row that has no value row:
        // five rows give the pairs 0-1 and 2-3.
        for (qsizetype i = 0; i + 1 < ledgerRows.size(); i += 2) {
            const QStringList &names = ledgerRows[i];
            const QStringList &values = ledgerRows[i + 1];
            for (int k = 1; k < names.size(); ++k) {
                // Sub-item 0 is the date caption, so k starts at 1. Empty names are padding, and a
                // name that occurs twice in one month is added twice.
                if (names[k].isEmpty() || names[k] != name)
                    continue;
                // A value that does not parse counts as 0.
                sum += platform::strToFloat(subItem(values, k)).value_or(0.0L);
            }
        }
        // Amounts that cancel out leave a hair, not a cent.
        if (!platform::sameAmount(double(sum), 0))
            table.Rows.append({name, platform::formatFloat(mask, sum)});
    }
    return table;
}

SummaryTable summaryWayTwo(const QList<QStringList> &ledgerRows, const QStringList &chosen, const QString &mask)
{
    const QStringList shown = chosen.mid(0, payroll::MaxSalaryItems);
    const QString zero = platform::formatFloat(mask, 0);
    SummaryTable table;
    table.Captions = QStringList{QStringLiteral("日期")} + shown;
    for (qsizetype i = 0; i < ledgerRows.size(); i += 2) {
        const QStringList &names = ledgerRows[i];
        // A last name row with no value row gets an empty list, so a matching item there yields an
        // empty cell, not the zero.
        const QStringList values = i + 1 < ledgerRows.size() ? ledgerRows[i + 1] : QStringList();
        QStringList row{names.value(0)};
        for (const QString &name : shown) {
            QString cell = zero;
            // There is no break, so a name that occurs more than once in a month takes its cell
            // from its last position.
            for (int k = 1; k < names.size(); ++k)
                if (!names[k].isEmpty() && names[k] == name)
                    cell = subItem(values, k);
            row.append(cell);
        }
        table.Rows.append(row);
    }
    QStringList total{QStringLiteral("合计")};
    // Column c of every month row, counted from 1 because 0 is the date. The total row is appended
    // afterwards, so it is not summed into itself.
    for (int c = 1; c <= shown.size(); ++c) {
        QStringList column;
        for (const QStringList &row : std::as_const(table.Rows))
            column.append(row.value(c));
        total.append(payroll::sumOfTexts(column, mask));
    }
    table.Rows.append(total);
    table.TotalRow = true;
    return table;
}

void appendLedgerText(QStringList &lines, const QString &title, const QStringList &captions,
                      const QList<QStringList> &rows)
{
    lines.append(QString());
    if (!title.trimmed().isEmpty())
        lines.append(QStringLiteral("   ") + title);
    const TextTableBody body = textTableBody(captions, rows);
    lines.append(body.header);
    lines.append(body.rule);
    if (lines.size() > ThirdLine)
        lines[ThirdLine] = body.rule;
    lines.append(body.rows);
    lines.append(lines.value(ThirdLine));
}

} // namespace ledger
