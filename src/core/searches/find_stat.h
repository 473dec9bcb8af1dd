#pragma once

#include "platform/db/sql_statement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace platform {
class Database;
}

// The simple combined find: up to eight lines of field, comparison, value
// and link over one table of the find catalogue.
namespace searches {

struct FindObject {
    int id = 0;
    QString caption;
    QString table;
};

struct FindField {
    int id = 0;
    QString caption;
    QString name;
    int kind = 2; // 1 number, 2 text, 3 other
};

// The catalogue reads; a failing read gives an empty list.
QList<FindObject> loadFindObjects(platform::Database &db);
QList<FindField> loadFindFields(platform::Database &db, int objectId);
// Rows of the table (deleted employees left out); throws DbError.
int countFindRows(platform::Database &db, const QString &table);

QStringList findComparisons(int kind);
QStringList findLinks(); // "而且", "或者", "无"

constexpr int kFindLines = 8;
constexpr int kFindColumns = 4;

// One grid line: the cells' texts and what the cells' objects keep.
struct FindLine {
    std::array<QString, kFindColumns> cells;
    int field = -1;      // position in the field list
    int comparison = -1; // position in the comparison list of the kind
    int kind = 0;
    int link = 0; // 1 "而且", 2 "或者", 3 "无"
    bool hasField() const { return field >= 0; }
};
using FindGridLines = std::array<FindLine, kFindLines>;

// The notice refusing to enter a cell while the fill order is broken, or
// nothing when the cell may be entered.
std::optional<QString> findCellRefusal(const FindGridLines &lines, int row, int column);
// Whether "确定(&O)" is enabled on entering the cell.
bool findOkEnabled(const FindGridLines &lines, int row, int column);

// The statement over the table. Values are bound; a value that does not fit
// its column (a number kind that does not read as a number, or a quote in a
// text) is left without a value, so running the statement fails as it did
// when the value was part of the text. Throws DbError when the table or a
// field is not a name of the schema.
platform::SqlStatement GetFindSQL(platform::Database &db, const QString &table, const QList<FindField> &fields,
                                  const FindGridLines &lines);

} // namespace searches
