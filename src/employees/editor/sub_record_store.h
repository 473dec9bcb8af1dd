#pragma once

#include "platform/db/database.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class TDMhrms;

// An employee's earlier jobs (sthrEmplyWorkExp) and family members
// (sthrEmplyRelationShip): one row per entry, joined to the employee by
// iEmplyID. The two tables are twins; each is described by a SubRecordTable.
namespace sub_records {

// A box that must not be left empty, and what the user is told.
struct RequiredColumn {
    QString column;
    QString message;
};

struct SubRecordTable {
    QString table;
    QString idColumn;
    int counter = 0;              // sthrmsSerial type of the row ids
    QStringList columns;          // the text columns, in the order the statements name them
    QList<RequiredColumn> required; // checked in this order
};

const SubRecordTable &WorkExpTable();
const SubRecordTable &RelationShipTable();

// Column texts by column name (as the table's list spells them).
using SubRecordTexts = QMap<QString, QString>;

struct SubRecord {
    int id = 0;      // 0 or less: a row not written yet
    int emplyId = 0; // iEmplyID
    SubRecordTexts texts;
    platform::RowVersion version; // the row as read (empty for a new row)
};

// The message of the first required column left empty (after trimming);
// nothing when all are filled.
std::optional<RequiredColumn> firstMissing(const SubRecordTable &table, const SubRecordTexts &texts);

// The row of that id; nothing when there is none. Throws platform::DbError.
std::optional<SubRecord> loadSubRecord(platform::Database &db, const SubRecordTable &table, int id);

// Inserts a new row (id 0 or less, its id drawn from the table's counter) or
// updates the row of that id, every text trimmed. Gives the row as saved
// (its id and version); a missing counter writes nothing and gives the
// database error notice, as does a failed write. A row another copy changed
// or deleted since it was read is refused with RecordChangedError's message.
platform::Outcome<SubRecord> saveSubRecord(TDMhrms &dm, const SubRecordTable &table, const SubRecord &record);

// Deletes the row of that id; with `listed`, the row as its list read it,
// another copy's change or delete of it since refuses
// (platform::RecordChangedError). Throws platform::DbError.
void deleteSubRecord(platform::Database &db, const SubRecordTable &table, int id,
                     const platform::RowVersion &listed = {});

} // namespace sub_records
