/*
 * Builds and runs the workbook import for one profile. ScanHeader checks row 1 against the
 * template headings and sets the ticks. ImportCheckedColumns reads every data row of the first
 * sheet once and converts the ticked cells, and refuses the whole import if any cell fails.
 * Otherwise, inside one transaction under an exclusive lock, it checks each row's key on file and
 * then inserts or updates the row with the statements insertStatement or updateStatement builds.
 * ImportLog copies every line into the result and hands the new ones to the progress callback
 * every 100 rows and at the end.
 */
#include "statistics_import/excel_import/excel_import_scheme.h"

#include "platform/db/database.h"
#include "platform/db/held_rows.h"
#include "platform/db/prepared_statement.h"
#include "platform/spreadsheet/spreadsheet_error.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "statistics_import/excel_import/import_values.h"

#include <memory>

namespace statistics_import {

namespace ImportTexts {

// For example, countLine(250) gives "===== 记录数：250 =====".
QString countLine(int rows) { return QStringLiteral("===== 记录数：") % QString::number(rows) % QStringLiteral(" ====="); }

// Names the column by number, shows what row 1 held there, and gives the heading it must be
// changed to.
QString wrongHeadingLine(int column, const QString &found, const QString &heading)
{
    return QStringLiteral("第") % QString::number(column) % QStringLiteral("列的") % found % QStringLiteral(" 必须改为[") %
           heading % QStringLiteral("]");
}

} // namespace ImportTexts

namespace {

// Rows are told to the window in blocks of this many.
constexpr int ProgressBlock = 100;

// A column with field X binds as :aX. DataRow::values is keyed by the same name, which is how a
// converted cell reaches the write statement.
QString parameterOf(const ImportColumn &column) { return QStringLiteral("a") % column.field; }

// A column written by the statement: by an insert from column 2 on, by an
// update keyed by name from column 2 on, keyed by number from column 3 on.
bool writes(const ImportColumn &column, int firstColumn) { return column.ticked && column.number >= firstColumn; }

// One data row as read, its ticked cells converted.
struct DataRow {
    // The sheet's row number. Data rows start at 2, because row 1 holds the headings.
    int row = 0;
    QString name; // column 1
    // The text of column 2 when keyed by number, otherwise the name again. It is bound to the
    // existence test and to an update's key.
    QString key;
    // This includes column 1 when it is ticked. It feeds the row's log line and the columns' final
    // values.
    QStringList cells; // of the ticked columns, in list order
    // Only columns numbered 2 or more that converted. Column 1 never goes in here, and a new
    // record's name is added later under the profile's name parameter.
    QVariantMap values; // by parameter, of the columns a statement may write
};

// A cell that importValue could not read as its column's kind. It carries enough to write one log
// line and one refused row.
struct UnreadableCell {
    int row = 0;
    QString name;
    QString heading;
    QString text;
    QString kind;
};

// A failure inside the transaction: what to tell, at which row.
struct RowFailure {
    // The phase text that was current when the failure happened, or the missing-counter message.
    QString message;
    int row = 0;
    QString name;
    // This is empty when the failure did not come from the database, such as a missing counter. An
    // empty value selects the plain error notice.
    QString engineText;
};

// Collects log lines and hands them on in blocks.
class ImportLog {
public:
    // Holds references to the result and the callback, so both must outlive the log. Each log is a
    // local next to the result it fills.
    ImportLog(ImportResult &result, const ImportProgress &progress, int total)
        : m_result(result), m_progress(progress), m_total(total)
    {
    }
    // Each line goes both to the full log and to the lines pending for the next flush.
    void add(const QString &line)
    {
        m_result.log.append(line);
        m_pending.append(line);
    }
    // For example, with 250 rows this flushes at 100 and 200. The last 50 rows' lines wait for the
    // closing flush(total).
    void rowDone(int done)
    {
        if (done % ProgressBlock == 0)
            flush(done);
    }
    // The pending lines are cleared even when there is no callback, so they don't pile up.
    void flush(int done)
    {
        if (m_progress)
            m_progress(done, m_total, m_pending);
        m_pending.clear();
    }

private:
    ImportResult &m_result;
    const ImportProgress &m_progress;
    int m_total;
    QStringList m_pending;
};

} // namespace

// nextSerialNo is given the profile's counter type and returns the new id. A negative value means
// there is no counter.
ExcelImportScheme::ExcelImportScheme(platform::Database &db, ImportProfile profile,
                                     std::function<int(int)> nextSerialNo)
    : m_db(db), m_profile(std::move(profile)), m_nextSerialNo(std::move(nextSerialNo))
{
}

// A copy of the profile's columns with ticks set and values cleared, so a fresh list carries
// nothing from an earlier scan or import.
QList<ImportColumn> ExcelImportScheme::FillColumnList() const
{
    QList<ImportColumn> columns = m_profile.columns;
    for (ImportColumn &column : columns) {
        column.ticked = true;
        column.value.clear();
    }
    return columns;
}

// A column whose heading differs is unticked and fails the scan. The loop still goes on, so every
// wrong heading gets its own line.
ScanResult ExcelImportScheme::ScanHeader(const QString &fileName, QList<ImportColumn> &columns) const
{
    const auto workbook = platform::openWorkbook(fileName);
    const platform::SheetContent &sheet = workbook->firstSheet();
    ScanResult result;
    for (ImportColumn &column : columns) {
        // Only the cell text is trimmed. It must then equal the heading exactly.
        const QString found = importCellText(sheet, 1, column.number).trimmed();
        column.ticked = found == column.heading;
        if (!column.ticked) {
            result.passed = false;
            result.lines.append(ImportTexts::wrongHeadingLine(column.number, found, column.heading));
        }
    }
    return result;
}

// Runs on its own, outside any transaction and without a lock. Both keys bind the parameter
// "Name".
bool ExcelImportScheme::ItemExists(const QString &key, ImportKey by)
{
    platform::PreparedStatement query(m_db, by == ImportKey::ByNumber ? m_profile.existsByNumber
                                                                      : m_profile.existsByName);
    query.bind(QStringLiteral("Name"), key);
    query.open();
    // True when at least one row matches.
    return query.next();
}

// Starts from the profile's fixed columns and parameters. It then adds each written column,
// preceded by any extra field anchored to that column's number. An extra field appears only when
// its anchor column is ticked and numbered 2 or more. For example, an extra anchored at column 5
// with ticked column 5 of field F adds ",extra,F" to the names and ",:param,:aF" to the values.
QString ExcelImportScheme::insertStatement(const QList<ImportColumn> &columns) const
{
    QString names = m_profile.fixedColumns;
    QString values = m_profile.fixedParameters;
    for (const ImportColumn &column : columns) {
        if (!writes(column, 2))
            continue;
        for (const ExtraField &extra : m_profile.extraFields) {
            if (extra.beforeColumn == column.number) {
                names += QStringLiteral(",") % extra.field;
                values += QStringLiteral(",:") % extra.parameter;
            }
        }
        names += QStringLiteral(",") % column.field;
        values += QStringLiteral(",:") % parameterOf(column);
    }
    return QStringLiteral("INSERT INTO ") % m_profile.table % QStringLiteral(" (") % names %
           QStringLiteral(") VALUES(") % values % QStringLiteral(")");
}

// By number, writing starts at column 3, so column 2 is left alone because it is the key. By name,
// writing starts at column 2, so column 1 is never set. Extra fields are placed as in the insert.
// The profile's WHERE text is appended as it stands.
QString ExcelImportScheme::updateStatement(const QList<ImportColumn> &columns, ImportKey by) const
{
    const int first = by == ImportKey::ByNumber ? 3 : 2;
    QStringList assignments;
    for (const ImportColumn &column : columns) {
        if (!writes(column, first))
            continue;
        for (const ExtraField &extra : m_profile.extraFields) {
            if (extra.beforeColumn == column.number)
                assignments.append(extra.field % QStringLiteral("=:") % extra.parameter);
        }
        assignments.append(column.field % QStringLiteral("=:") % parameterOf(column));
    }
    if (assignments.isEmpty())
        return {};
    return QStringLiteral("UPDATE ") % m_profile.table % QStringLiteral(" SET ") % assignments.join(u',') %
           (by == ImportKey::ByNumber ? m_profile.updateWhereByNumber : m_profile.updateWhereByName);
}

// Works in three phases. First it reads and converts every row, then it refuses everything if any
// cell is unreadable, and only then does database work in one transaction. The columns must be in
// the same order as when the caller built the list, because cells are matched to ticked columns by
// position.
ImportResult ExcelImportScheme::ImportCheckedColumns(const QString &fileName, QList<ImportColumn> &columns,
                                                      ImportMode mode, ImportKey by, const ImportProgress &progress)
{
    ImportResult result;

    // One read of the sheet: every data row, each ticked cell converted.
    std::vector<DataRow> rows;
    // Collected over all rows, so one report lists every unreadable cell rather than stopping at
    // the first.
    std::vector<UnreadableCell> unreadable;
    try {
        const auto workbook = platform::openWorkbook(fileName);
        const platform::SheetContent &sheet = workbook->firstSheet();
        // Reading stops at the first row whose column 1 trims to empty. Rows after a blank name
        // are never read.
        for (int r = 2; !importCellText(sheet, r, 1).trimmed().isEmpty(); ++r) {
            DataRow row;
            row.row = r;
            row.name = importCellText(sheet, r, 1);
            row.key = by == ImportKey::ByNumber ? importCellText(sheet, r, 2) : row.name;
            for (const ImportColumn &column : columns) {
                if (!column.ticked)
                    continue;
                const QString text = importCellText(sheet, r, column.number);
                row.cells.append(text);
                // Column 1 is kept only as text.
                if (column.number < 2)
                    continue;
                if (const auto value = importValue(text, column.kind))
                    row.values.insert(parameterOf(column), *value);
                else
                    unreadable.push_back({r, row.name, column.heading, text, column.kind});
            }
            rows.push_back(std::move(row));
        }
    } catch (const platform::SpreadsheetError &e) {
        ImportLog log(result, progress, 0);
        log.add(ImportTexts::Undone);
        log.flush(0);
        result.failure = platform::Notice{ImportTexts::ErrorCaption, e.message(), platform::NoticeKind::Error};
        return result;
    }

    const int total = int(rows.size());
    ImportLog log(result, progress, total);

    // Each unreadable cell is its own refused entry, so one row can appear more than once.
    if (!unreadable.empty()) {
        for (const UnreadableCell &cell : unreadable) {
            const QString reason = QStringLiteral("[") % cell.heading % QStringLiteral("]的内容“") % cell.text %
                                   QStringLiteral("”不是") % kindName(cell.kind);
            log.add(QStringLiteral("第") % QString::number(cell.row) % QStringLiteral("行") % reason);
            result.refused.append({cell.row, cell.name, reason});
        }
        log.add(ImportTexts::NothingWritten);
        log.flush(0);
        result.failure = platform::Notice{
            ImportTexts::ErrorCaption,
            QStringLiteral("有") % QString::number(int(unreadable.size())) %
                QStringLiteral("个单元格的内容不能按其列的类型读取（见导入日志），本次没有导入任何数据！"),
            platform::NoticeKind::Error};
        return result;
    }

    // Both statements are built once, before the transaction starts. updateSql may be empty.
    const QString insertSql = insertStatement(columns);
    const QString updateSql = updateStatement(columns, by);
    std::optional<RowFailure> failure;
    const DataRow *current = nullptr;
    // phase holds the text to tell if a DbError is thrown, so the catch reports which step failed.
    QString phase = ImportTexts::ExistsFailed;
    try {
        // Leaving this block by the break or by a throw skips the commit, so none of the rows
        // written stays.
        platform::Transaction transaction(m_db);
        // Imports into one table take turns: what one finds on file, or not,
        // stays so until it commits.
        m_db.lockExclusively(QStringLiteral("Excel import into ") + m_profile.table);
        // An append holds the rows it finds, so that no other copy deletes
        // or changes them before they are written.
        platform::PreparedStatement exists(
            m_db, (by == ImportKey::ByNumber ? m_profile.existsByNumber : m_profile.existsByName)
                      + (mode == ImportMode::Append ? platform::heldRows(m_db) : QString()));
        // Left null when an append has no column to set. Rows are then still checked and logged,
        // but nothing is written.
        std::unique_ptr<platform::PreparedStatement> write;
        const QString writeSql = mode == ImportMode::NewRecords ? insertSql : updateSql;
        if (!writeSql.isEmpty())
            write = std::make_unique<platform::PreparedStatement>(m_db, writeSql);
        // The parameter of the profile's WHERE text, which receives the row's key in an append.
        const QString &keyParameter =
            by == ImportKey::ByNumber ? m_profile.updateKeyByNumber : m_profile.updateKeyByName;

        // Runs once inside the transaction, before the first row, for whatever the profile keeps
        // for one import.
        if (m_profile.beginImport)
            m_profile.beginImport();
        int done = 0;
        for (const DataRow &row : rows) {
            current = &row;
            phase = ImportTexts::ExistsFailed;
            exists.bind(QStringLiteral("Name"), row.key);
            exists.open();
            // Only whether any row matched counts.
            const bool found = exists.next();
            // Nothing else is read from it; let it go before the writes.
            while (found && exists.next()) {
            }

            // Each ticked cell, preceded by a space. For example, cells "A" and "B" give " A B".
            // This is the default log line, and completeRow may change it.
            QString line;
            for (const QString &cell : row.cells)
                line += QStringLiteral(" ") % cell;

            phase = ImportTexts::SaveFailed;
            // Refusals write nothing and do not stop the import. Only the row is skipped.
            if (mode == ImportMode::NewRecords && found) {
                const QString refusal = m_profile.refusedNewLine(row.name);
                log.add(refusal);
                result.refused.append({row.row, row.name, refusal});
            } else if (mode == ImportMode::Append && !found) {
                const QString refusal = m_profile.refusedMissingLine(row.name);
                log.add(refusal);
                result.refused.append({row.row, row.name, refusal});
            } else {
                RowValues values{row.row, mode == ImportMode::Append, row.values, line};
                if (mode == ImportMode::NewRecords) {
                    // One id is taken per new row. A negative id stops the loop with a failure
                    // that has no engine text, so there is no commit.
                    const int id = m_nextSerialNo(m_profile.counterType);
                    if (id < 0) {
                        failure = RowFailure{QStringLiteral("数据库中没有编号计数器（类型") %
                                                 QString::number(m_profile.counterType) %
                                                 QStringLiteral("），不能新增记录！"),
                                             row.row, row.name, {}};
                        break;
                    }
                    // The id, the name and the fixed values go in after the cell values, so they
                    // replace any cell value under the same parameter name.
                    values.values.insert(m_profile.idParameter, id);
                    values.values.insert(m_profile.nameParameter, row.name);
                    for (auto it = m_profile.fixedValues.cbegin(); it != m_profile.fixedValues.cend(); ++it)
                        values.values.insert(it.key(), it.value());
                } else {
                    values.values.insert(keyParameter, row.key);
                }
                // completeRow may change the values and the log line. While it runs, phase is the
                // profile's own failure text when one is given, so a DbError it throws is told
                // with that text.
                if (m_profile.completeRow) {
                    if (!m_profile.completeRowFailure.isEmpty())
                        phase = m_profile.completeRowFailure;
                    m_profile.completeRow(values);
                    phase = ImportTexts::SaveFailed;
                }
                // Only parameters the statement contains are bound. For example, a by-number
                // update skips the value of column 2, which it does not set.
                if (write) {
                    for (auto it = values.values.cbegin(); it != values.values.cend(); ++it) {
                        if (write->position(it.key()) >= 0)
                            write->bind(it.key(), it.value());
                    }
                    write->execute();
                }
                // The line is logged only after the write has returned.
                log.add(values.logLine);
            }
            // Refused rows count as done too, so the progress reaches the total.
            log.rowDone(++done);
        }
        // Cleared so that a commit failure is told without a row.
        current = nullptr;
        // A missing counter has already set failure, so the commit is skipped.
        if (!failure) {
            phase = ImportTexts::SaveFailed;
            transaction.commit();
        }
    } catch (const platform::DbError &e) {
        // The row is 0 when the throw came before the first row or at the commit.
        failure = RowFailure{phase, current ? current->row : 0, current ? current->name : QString(), e.engineText()};
    }

    // For example, a failure at row 7 with engine text E is told as "保存数据出现错误！\n第7行：E". With row
    // 0, only the message and the engine text appear.
    if (failure) {
        QString told = failure->message;
        if (failure->row > 0)
            told += QStringLiteral("\n第") % QString::number(failure->row) % QStringLiteral("行");
        if (!failure->engineText.isEmpty())
            told += QStringLiteral("：") % failure->engineText;
        // In the refused entry, the message and the engine text are joined without a separator.
        if (failure->row > 0)
            result.refused.append({failure->row, failure->name,
                                   failure->engineText.isEmpty()
                                       ? failure->message
                                       : QString(failure->message % failure->engineText)});
        log.add(ImportTexts::Undone);
        log.flush(0);
        // A failure with engine text is shown as a database error, and all others as a plain
        // error.
        result.failure = platform::Notice{ImportTexts::ErrorCaption, told,
                                          failure->engineText.isEmpty() ? platform::NoticeKind::Error
                                                                        : platform::NoticeKind::DatabaseError};
        return result;
    }

    // The values of the columns stay those of the last row, as the window shows them.
    if (!rows.empty()) {
        // cell counts ticked columns only, matching how cells was filled. Unticked columns keep
        // the value they came in with.
        int cell = 0;
        for (ImportColumn &column : columns) {
            if (column.ticked)
                column.value = rows.back().cells.value(cell++);
        }
    }
    // Counts every data row, refused rows included.
    result.rowsRead = total;
    log.add(m_profile.endOfDataLine);
    log.add(ImportTexts::countLine(total));
    // This passes on any lines still pending and reports done equal to the total.
    log.flush(total);
    return result;
}

} // namespace statistics_import
