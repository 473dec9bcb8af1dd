#pragma once

#include "platform/db/database.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"
#include "wages_reports/wagelist/wage_list_store.h"
#include "wages_reports/timewage/time_work_type_store.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// Time-wage records (sttimesalary): one employee worked a quantity of time
// units of a work type on one day at a price per unit. The employee's
// number, name and department are read from the employee file whenever a
// record is shown; the work type's values are copies.
namespace timewage {

inline constexpr int TimeSalaryCounter = 15;

struct TimeSalaryRecord {
    int id = 0;
    int emplyId = 0;
    QString no; // the document number
    QString workType;
    QString unit;
    double time = 0;
    double price = 0;
    double timeSalary = 0;
    QString date; // "yyyy-mm-dd"
    bool operator==(const TimeSalaryRecord &) const = default;
};

// A record with its employee as the employee file has it now.
struct LoadedTimeSalary {
    TimeSalaryRecord record;
    platform::RowVersion version; // the record's row as loaded
    QString emplyNo;
    QString emplyName;
    QString dept;
};

// Nothing when there is no such record (or its employee is gone from the
// employee file). Throws platform::DbError.
std::optional<LoadedTimeSalary> LoadTimeSalary(platform::Database &db, int id);
// The version of a record to be edited that was not found: its save is
// refused while there is none.
platform::RowVersion goneRecord(int id);
// Throws platform::DbError.
void InsertTimeSalary(platform::Database &db, const TimeSalaryRecord &record);
// Throws platform::DbError.
void DeleteOldRecord(platform::Database &db, int id);

// The first work type (lowest id) whose name is LIKE the text as typed (no
// wildcard added; platform::likeTypedPattern). Throws platform::DbError.
std::optional<WorkType> LookupWorkType(platform::Database &db, const QString &typed);

// What the card's boxes hold at "保存", after the wage was computed.
struct TimeSalaryTexts {
    QString no;
    QString workType;
    QString unit;
    QString time;
    QString price;
    QString timeSalary;
    QString date; // "yyyy-mm-dd"
};

// The record the texts stand for: texts trimmed, numbers read from the
// trimmed texts. Throws NumberConversionError for a number that is none.
TimeSalaryRecord recordFromTexts(const TimeSalaryTexts &texts, int emplyId);

// Replaces the record `id` (0: a new id from `nextId`) in one transaction:
// delete, then insert. Every number is read first, so a text that is no
// number throws the conversion error and nothing is written. Gives the id
// written, or the message of the step that failed (a missing counter counts
// as a failed insert); a failed insert leaves the stored record. `version`
// is the record as the card loaded it: one another copy changed or deleted
// since is refused with RecordChangedError's notice; after the save it is
// the record as written. `beforeCommit`, where given, runs inside the
// transaction with the ids written (a throw undoes the save): what the
// window's list lists of them is asked there.
platform::Outcome<int> SaveTimeSalary(platform::Database &db, int id, platform::RowVersion &version, int emplyId,
                                      const TimeSalaryTexts &texts, const std::function<int()> &nextId,
                                      const std::function<void(const QList<int> &)> &beforeCommit = {});

// One new record for each employee, in the order given, all with the same
// values and consecutive new ids from `nextId`, in one transaction: any
// failure writes none of them ("保存数据库出现错误！"). Gives the ids written;
// `beforeCommit` as SaveTimeSalary runs it.
platform::Outcome<QList<int>> SaveTimeSalaryBatch(platform::Database &db, const QList<int> &emplyIds,
                                                  const TimeSalaryTexts &texts,
                                                  const std::function<int()> &nextId,
                                                  const std::function<void(const QList<int> &)> &beforeCommit = {});

} // namespace timewage
