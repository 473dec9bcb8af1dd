#pragma once

#include "platform/db/database.h"
#include "platform/db/listed_writes.h"
#include "platform/db/listing_read.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The time-wage work types (stTimeWorkType): a name, the time unit and the
// price per unit. The records of time wages copy them, so changing or
// deleting a work type never touches a stored record.
namespace timewage {

inline constexpr int WorkTypeCounter = 16;

struct WorkType {
    int id = 0;
    QString workType;
    QString unit;
    double price = 0;
    bool operator==(const WorkType &) const = default;
};

// The fields of the list's search, by the index of its drop-down list.
struct WorkTypeSearchField {
    QString caption;
    QString column; // a column of stTimeWorkType, or an expression on one
};
const QList<WorkTypeSearchField> &workTypeSearchFields();

// The read of every work type (condition -1), or of those whose field
// `condition` contains `text` as typed ("%" and "_" too; the price is
// compared by its text), in id order; none for a field outside the list.
std::optional<platform::ListingRead> workTypesRead(int condition = -1, const QString &text = {});
// The work types workTypesRead reads. Throws platform::DbError.
QList<WorkType> ListWorkTypes(platform::Database &db, int condition = -1, const QString &text = {});
// Of the work types keyed `ids`, those the read lists; asked inside a save's
// transaction (see ListingRead::prepareKeptTo). Throws platform::DbError.
QList<WorkType> listedWorkTypes(platform::Database &db, const platform::ListingRead &read, const QList<int> &ids);
// A work type a save stored, as the list's read lists it (none where it does not).
using StoredWorkType = platform::ListedWrite<WorkType>;
using ListedWorkTypes = platform::ListedRowsOf<QList<WorkType>>;
// The rows deleted (none: it was gone already). Throws platform::DbError.
int DeleteWorkType(platform::Database &db, int id);
// The list's delete of a work type it lists: one gone already (another copy
// deleted it since it was listed) gives RecordChangedError's notice, a
// failure "访问数据库出现错误！" with a beep.
platform::Done deleteListedWorkType(platform::Database &db, int id);
// Nothing when no row has the id; `version`, where given, gets the row as
// read, for the save's check. Throws platform::DbError.
std::optional<WorkType> LoadWorkType(platform::Database &db, int id, platform::RowVersion *version = nullptr);
// The version of a work type to be edited that was not found: its save is
// refused while there is none.
platform::RowVersion goneWorkType(int id);
// Inserts the row as given. Throws platform::DbError.
void InsertWorkType(platform::Database &db, const WorkType &workType);

// What the editor's boxes hold at "保存".
struct WorkTypeTexts {
    QString workType;
    QString unit;
    QString price;
};

// The editor's save: the price (an empty one is `mask` itself) is read
// first, so a price that is no number throws the conversion error and
// nothing is written. Then, in one transaction, the row `id` (0: a new id
// from `nextId`) is deleted and inserted again from the trimmed texts, so a
// failed insert leaves the stored row. `version`, where given, is the row as
// the editor read it: one another copy changed or deleted since is refused
// with RecordChangedError's notice and nothing is written; after the save it
// is the row as written. `beforeCommit`, where given, runs inside the
// transaction with the id once the row is written (a throw undoes the save).
// Gives the row as written (its id, the texts trimmed, the price read), or
// the message of the step that failed (a missing counter counts as a failed
// insert).
platform::Outcome<WorkType> SaveWorkType(platform::Database &db, int id, const WorkTypeTexts &texts,
                                         const QString &mask, const std::function<int()> &nextId,
                                         platform::RowVersion *version = nullptr,
                                         const std::function<void(int)> &beforeCommit = {});

} // namespace timewage
