#pragma once

#include "platform/db/database.h"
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

// Every work type (condition -1), or those whose field `condition` contains
// `text` as typed ("%" and "_" too; the price is compared by its text). In id order. Throws platform::DbError.
QList<WorkType> ListWorkTypes(platform::Database &db, int condition = -1, const QString &text = {});
// Throws platform::DbError.
void DeleteWorkType(platform::Database &db, int id);
// Nothing when no row has the id. Throws platform::DbError.
std::optional<WorkType> LoadWorkType(platform::Database &db, int id);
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
// failed insert leaves the stored row. Gives the row as written (its id, the
// texts trimmed, the price read), or the message of the step that failed (a
// missing counter counts as a failed insert).
platform::Outcome<WorkType> SaveWorkType(platform::Database &db, int id, const WorkTypeTexts &texts,
                                         const QString &mask, const std::function<int()> &nextId);

} // namespace timewage
