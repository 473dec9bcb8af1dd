/*
 * Reads a workbook of salary item values and writes them into one salary month, in separate steps.
 * readItemHeadings checks the key heading in row 1, column 1 and collects the item columns.
 * readItemRows matches each row's key against the employees through ImportEmployees and keeps only
 * the rows that match exactly one employee. markRowsInMonth records which of those employees
 * already have a row in the month. importSalaryItems then resolves the item names, checks every
 * value and writes all rows under one exclusive transaction. Problems found along the way are
 * added to a shared list of memo lines, and optional ImportProgress callbacks report each pass's
 * share done.
 */
#include "wages_reports/salary_import/salary_item_import.h"

#include "payroll/month/salary_items_writer.h"
#include "payroll/month/stored_month_row.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/query.h"
#include "platform/spreadsheet/sheet_content.h"
#include "platform/text/number_format.h"

#include <QSet>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace wages_reports {

namespace {

// Reports a pass's share of work only when it moved by a hundredth.
class PassProgress {
public:
    // Holds the callback by reference, so the caller's ImportProgress must outlive the pass
    // object. A total of zero or less turns done() into a no-op.
    PassProgress(const ImportProgress &report, qsizetype total) : m_report(report), m_total(total) {}
    // Reports 0 when the pass ends, on every exit path including an early return or an exception.
    ~PassProgress()
    {
        if (m_report)
            m_report(0);
    }
    void done(qsizetype count)
    {
        if (!m_report || m_total <= 0)
            return;
        // The share is truncated to a whole percent. For example, with a total of 250 rows, row 3
        // gives 300/250 = 1, and rows 3 and 4 both give 1, so only row 3 is reported.
        const int percent = int(count * 100 / m_total);
        if (percent != m_last) {
            m_last = percent;
            m_report(percent);
        }
    }

private:
    const ImportProgress &m_report;
    qsizetype m_total;
    // Because this starts at 0, the first report comes only once the share reaches 1%.
    int m_last = 0;
};

// The database compares text without regard to the case of Latin letters
// (NOCASE on a file, citext on a server); other characters as they are.
QString foldedKey(const QString &text)
{
    QString folded = text;
    // Only the ASCII letters A to Z are lowered. Any other character, including full-width Latin
    // letters, is kept unchanged, so "ZHANG" and "zhang" fold to the same key and other scripts
    // must match exactly.
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

} // namespace

QString keyHeading(ImportKey key)
{
    return key == ImportKey::ByNumber ? QStringLiteral("员工编号") : QStringLiteral("员工姓名");
}

QString ItemHeadings::acceptedLine() const
{
    return QStringLiteral("符合要求可以导入  共 ") + QString::number(itemCount()) + QStringLiteral(" 工资项目");
}

ItemHeadings readItemHeadings(const platform::SheetContent &sheet, ImportKey key)
{
    ItemHeadings headings;
    // The key heading is trimmed before it is compared, so surrounding spaces in cell A1 are
    // accepted. Any other text in A1 refuses the whole sheet, and columns and captions stay empty.
    const QString found = sheet.text(1, 1).trimmed();
    if (found != keyHeading(key)) {
        headings.refusal = QStringLiteral("第【1】列的") + found + QStringLiteral(" 必须改为[") + keyHeading(key)
                           + QStringLiteral("]");
        return headings;
    }
    headings.passed = true;
    headings.captions.append(found);
    // Empty headings are skipped, so columns keeps the real sheet column of each item. For
    // example, headings in B, C and E with D empty give columns [2,3,5], captions [key, B, C, E]
    // and itemCount 3.
    for (int column = 2; column <= LastHeadingColumn; ++column) {
        const QString heading = sheet.text(1, column).trimmed();
        if (heading.isEmpty())
            continue;
        headings.captions.append(heading);
        headings.columns.append(column);
    }
    return headings;
}

QString ItemRows::countLine() const
{
    return QStringLiteral("共计 ") + QString::number(rows.size()) + QStringLiteral(" 人");
}

ImportEmployees::ImportEmployees(platform::Database &db, ImportKey key)
{
    const QString keyColumn = key == ImportKey::ByNumber ? QStringLiteral("sEmplyNo") : QStringLiteral("sName");
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iEmplyID, sName, sDept, ") + keyColumn
             + QStringLiteral(" AS sKey FROM sthrEmployee WHERE iFlag<>1 ORDER BY iEmplyID"));
    q.open();
    // Rows whose key column is NULL are skipped in forEachRow, so the reserve may be larger than
    // the final size.
    m_employees.reserve(q.recordCount());
    q.forEachRow([&] {
        if (q.isNull(QStringLiteral("sKey")))
            return;
        // The index is taken before the employee is appended, so it equals that employee's future
        // position in m_employees. Employees whose folded keys match share one list, which stays
        // in iEmplyID order because of the ORDER BY.
        m_byKey[foldedKey(q.asString(QStringLiteral("sKey")))].append(m_employees.size());
        m_employees.append({q.asInt(QStringLiteral("iEmplyID")), q.asString(QStringLiteral("sName")),
                            q.asString(QStringLiteral("sDept"))});
    });
}

int ImportEmployees::find(const QString &key, QStringList &lines) const
{
    const auto found = m_byKey.constFind(foldedKey(key));
    if (found == m_byKey.cend() || found->isEmpty()) {
        lines.append(QStringLiteral("员工档案中没有【") + key + QStringLiteral("】资料"));
        return -1;
    }
    // A single match gives its id. Several matches give 0 after listing each department/name. The
    // -1 for no match and the 0 for several are both rejected by the caller's id <= 0 test.
    if (found->size() == 1)
        return m_employees[found->first()].id;
    lines.append(QStringLiteral("有") + QString::number(found->size()) + QStringLiteral("个同名员工分别是："));
    for (qsizetype index : *found)
        lines.append(m_employees[index].dept + QLatin1Char('/') + m_employees[index].name);
    lines.append(QStringLiteral("特别提示：建议您检查您的员工中是否有同名（或同编号），以避免导入错乱"));
    return 0;
}

ItemRows readItemRows(platform::Database &db, const platform::SheetContent &sheet, const ItemHeadings &headings,
                      ImportKey key, const ImportProgress &progress)
{
    ItemRows result;
    // If the employees cannot be read, matchFailed is set, but the sheet is still walked. Every
    // key then gets the "not found" line and no row is kept.
    std::optional<ImportEmployees> employees;
    try {
        employees.emplace(db, key);
    } catch (const platform::DbError &) {
        result.matchFailed = true;
    }
    const int lastRow = sheet.lastRow();
    // The total counts data rows from row 2 to lastRow. A break at an empty key ends the pass
    // early, and the destructor still reports 0.
    PassProgress pass(progress, lastRow - 1);
    for (int row = 2; row <= lastRow; ++row) {
        const QString key = sheet.text(row, 1).trimmed();
        if (key.isEmpty())
            break;
        pass.done(row - 1);
        int id = -1;
        if (employees)
            id = employees->find(key, result.lines);
        else
            result.lines.append(QStringLiteral("员工档案中没有【") + key + QStringLiteral("】资料"));
        if (id <= 0)
            continue;
        ItemRow item{key, id, {}};
        item.values.reserve(headings.columns.size());
        for (int column : headings.columns) {
            const QString value = sheet.text(row, column).trimmed();
            // An empty cell becomes "0", so item.values always holds one entry per heading column,
            // in the same order as headings.columns.
            item.values.append(value.isEmpty() ? QStringLiteral("0") : value);
        }
        result.rows.append(std::move(item));
    }
    return result;
}

void markRowsInMonth(platform::Database &db, const payroll::SalaryMonth &month, QList<ItemRow> &rows)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iEmplyID FROM stsySalaryDetail WHERE sDate=:Date AND iBatchNo=:Batch "
                            "AND iSuitNo=:Suit"));
    q.bind(QStringLiteral("Date"), month.Date)
        .bind(QStringLiteral("Batch"), month.BatchNo)
        .bind(QStringLiteral("Suit"), month.SuitNo);
    q.open();
    QSet<int> inMonth;
    // The set is built from one query, so each row's inMonth is a snapshot taken at this moment.
    // importSalaryItems relies on that snapshot later to notice rows that have disappeared.
    q.forEachRow([&] { inMonth.insert(q.asInt(QStringLiteral("iEmplyID"))); });
    for (ItemRow &row : rows)
        row.inMonth = inMonth.contains(row.employeeId);
}

platform::Done importSalaryItems(platform::Database &db, const payroll::SalaryMonth &month, const QStringList &items,
                                 const QList<ItemRow> &rows, QStringList &lines, const ImportProgress &progress)
{
    try {
        // The month's item list and rows stay as read here until the commit.
        platform::ExclusiveTransaction transaction(db, payroll::SalaryMonthLock);
        // Read once; unreadable, every item counts as missing.
        QList<payroll::SalaryMonthItem> monthItems;
        // If reading the month's items fails, the list is left empty. itemPosition then puts every
        // item out of range, each gets its "not imported" line, and the function returns without
        // writing.
        try {
            monthItems = payroll::loadSalaryMonthItems(db, month);
        } catch (const platform::DbError &) {
            monthItems.clear();
        }
        QList<qsizetype> found; // the indexes of the items the month has
        QList<int> positions;
        for (qsizetype i = 0; i < items.size(); ++i) {
            // found holds indexes into items, and positions holds the matching item positions of
            // the month, kept in parallel. The writer takes positions, and the row values are
            // picked in the same order through found.
            const int position = payroll::itemPosition(monthItems, items[i]);
            if (position < 1 || position > payroll::MaxSalaryItems) {
                lines.append(QStringLiteral("没有导入：因为工资单中没有【") + items[i] + QStringLiteral("】工资项目"));
                continue;
            }
            found.append(i);
            positions.append(position);
        }
        // Returning here leaves the transaction without a commit.
        if (found.isEmpty() || rows.isEmpty())
            return platform::Done::done();

        // Every value is converted before anything is written.
        std::vector<QList<double>> values(size_t(rows.size()));
        bool allNumbers = true;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QList<double> &rowValues = values[size_t(r)];
            rowValues.reserve(found.size());
            for (qsizetype i : found) {
                // value(i) gives an empty string when a row is shorter than items, so a missing
                // value counts as 0, just like an empty cell.
                const QString text = rows[r].values.value(i).trimmed();
                std::optional<double> value = 0;
                try {
                    // A number that is out of range throws, and text that is not a number comes
                    // back as nullopt. Both add a line with the row's key and mark the whole
                    // import as failed, but the loop keeps going so every bad value is reported.
                    if (!text.isEmpty())
                        value = platform::strToStoredFloat(text, items[i]);
                } catch (const platform::NumberRangeError &e) {
                    lines.append(QStringLiteral("【") + rows[r].key + QStringLiteral("】") + e.message()
                                 + QStringLiteral("：") + text);
                    allNumbers = false;
                    continue;
                }
                if (!value) {
                    lines.append(QStringLiteral("【") + rows[r].key + QStringLiteral("】的【") + items[i]
                                 + QStringLiteral("】不是有效的数字：") + text);
                    allNumbers = false;
                    continue;
                }
                rowValues.append(*value);
            }
        }
        if (!allNumbers)
            return platform::Notice{QStringLiteral("错误"), QStringLiteral("有不是数字的数据，没有导入任何数据！"),
                                    platform::NoticeKind::Plain, false};

        PassProgress pass(progress, rows.size());
        payroll::SalaryItemsWriter writer(db, month, positions);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            // A write that changes no row is only an error when the employee had a row of the
            // month at read time. Employees never in the month are passed over quietly. The throw
            // leaves before the commit.
            if (writer.write(rows[r].employeeId, values[size_t(r)]) == 0 && rows[r].inMonth)
                throw platform::RecordChangedError();
            pass.done(r + 1);
        }
        transaction.commit();
    } catch (const platform::RecordChangedError &) {
        return platform::RecordChangedError::notice();
    } catch (const platform::DbError &e) {
        lines.append(e.engineText());
        return platform::Notice{QStringLiteral("错误"), QStringLiteral("保存数据出现错误！"),
                                platform::NoticeKind::DatabaseError, false};
    }
    return platform::Done::done();
}

} // namespace wages_reports
