#pragma once

#include "platform/outcome.h"
#include "statistics_import/excel_import/import_profile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {
class Database;
}

namespace statistics_import {

enum class ImportMode { NewRecords, Append };
enum class ImportKey { ByName, ByNumber };

struct ScanResult {
    bool passed = true;
    QStringList lines; // one per wrong heading
};

// A workbook row the last import did not write, with the sheet's row number
// (data start at 2), its column 1 and why.
struct RefusedRow {
    int row = 0;
    QString name;
    QString reason;
    bool operator==(const RefusedRow &) const = default;
};

struct ImportResult {
    QStringList log; // every line the import logged, in order
    int rowsRead = 0;
    QList<RefusedRow> refused;
    // Set when nothing of the import stays: the notice to show.
    std::optional<platform::Notice> failure;
};

// Told in blocks while an import runs: rows done of all, and the log lines
// since the last call.
using ImportProgress = std::function<void(int done, int total, const QStringList &lines)>;

// The texts of the scheme itself.
namespace ImportTexts {
inline const QString ScanPassed = QStringLiteral("====扫描结束，数据符合导入格式要求，可以导入====");
inline const QString ExistsFailed = QStringLiteral("访问数据出现错误！");
inline const QString SaveFailed = QStringLiteral("保存数据出现错误！");
inline const QString Undone = QStringLiteral("====导入出错，本次导入已全部撤销，没有写入任何数据====");
inline const QString NothingWritten = QStringLiteral("====有无法读取的单元格，本次没有导入任何数据====");
inline const QString ErrorCaption = QStringLiteral("错误");
QString countLine(int rows);
QString wrongHeadingLine(int column, const QString &found, const QString &heading);
} // namespace ImportTexts

// The import scheme: template columns, heading scan, existence test and the
// row import, driven by a profile. Reads the first worksheet once per scan
// and per import. An import checks every ticked cell first and writes
// nothing when one cannot be read; then it writes all rows in one
// transaction, and any failure undoes all of it. Inside it each row is
// checked on file as stored: imports into one table take turns, and an
// append holds the rows it finds until the commit.
class ExcelImportScheme {
public:
    ExcelImportScheme(platform::Database &db, ImportProfile profile, std::function<int(int)> nextSerialNo);

    const ImportProfile &profile() const { return m_profile; }

    // The template's columns, all ticked, with empty values.
    QList<ImportColumn> FillColumnList() const;

    // Compares row 1, columns 1 to N (trimmed), with the headings and sets
    // each column's tick from it. Throws platform::SpreadsheetError.
    ScanResult ScanHeader(const QString &fileName, QList<ImportColumn> &columns) const;

    // The profile's existence test. Throws platform::DbError.
    bool ItemExists(const QString &key, ImportKey by);

    // Imports the data rows (from row 2 to the first blank column 1). The
    // columns' values end as the last row's.
    ImportResult ImportCheckedColumns(const QString &fileName, QList<ImportColumn> &columns, ImportMode mode,
                                      ImportKey by, const ImportProgress &progress = {});

    // The statements an import runs for the ticked columns; empty when an
    // update has nothing to set.
    QString insertStatement(const QList<ImportColumn> &columns) const;
    QString updateStatement(const QList<ImportColumn> &columns, ImportKey by) const;

private:
    platform::Database &m_db;
    ImportProfile m_profile;
    std::function<int(int)> m_nextSerialNo;
};

} // namespace statistics_import
