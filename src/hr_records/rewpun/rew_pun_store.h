#pragma once

#include "platform/db/row_version.h"
#include "platform/db/database.h"
#include "platform/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace rewpun {

// One reward or punishment (a row of sthrRewPun) as the editor holds it.
// Dates are the boxes' edit texts ("    -  -  " for an empty box).
struct RewPunRecord {
    int recId = -1;
    int emplyId = -1;
    QString emplyNo;
    QString emplyName;
    QString sex;
    QString dept;
    int flag = -1;      // 0 reward, 1 punishment, -1 none chosen
    int stateFlag = -1; // 0 valid, 1 revoked, -1 none chosen
    QString name;       // topic
    QString content;
    QString reason;
    QString approver;
    QString approveDept;
    QString approveTime;
    QString effectTime;
    QString memo;
    QString cancelTime;
    QString cancelReason;
    platform::RowVersion version; // the row as loaded or last written, for the next update's check
};

struct FoundEmployee {
    int id = -1;
    QString number;
    QString name;
    QString sex;
    QString dept;
};

// The statements of the reward and punishment editor. Each throws
// platform::DbError when the database fails.
class RewPunStore {
public:
    explicit RewPunStore(platform::Database &db) : m_db(db) {}

    // The record with its employee's number, name and sex; none when it is gone.
    std::optional<RewPunRecord> load(int recId);
    // The topics of the type (index 0 rewards, list 115; any other
    // punishments, list 116), in the order of their Chinese names.
    QStringList topics(int typeIndex);
    // An employee who is not deleted, by number or by name (the first row).
    std::optional<FoundEmployee> findByNumber(const QString &number);
    std::optional<FoundEmployee> findByName(const QString &name);
    // Writes the record (texts trimmed, dates as they stand) with the user
    // and the time of the save.
    // Both set `record.version` to the row as written; an update of a row
    // another copy changed or deleted since `record.version` was read throws
    // platform::RecordChangedError and writes nothing, as does a record given
    // an employee another copy deleted since he was found.
    void insert(RewPunRecord &record, const QString &operatorName, const QString &operateTime);
    void update(RewPunRecord &record, const QString &operatorName, const QString &operateTime);

private:
    std::optional<FoundEmployee> findEmployee(const QString &condition, const QString &param,
                                              const QString &value);
    void write(const QString &sql, const RewPunRecord &record, const QString &operatorName,
               const QString &operateTime);

    platform::Database &m_db;
};

// A date box's text is a real calendar date "yyyy-mm-dd".
bool isCalendarDateText(const QString &text);

// The checks before a save, after the rights: the required fields, then
// each filled date. The notice is what the editor tells.
platform::Done checkForSave(const RewPunRecord &record);

// The required parts of a record, in the order the editor shows their boxes.
enum class RequiredPart { Kind, State, Employee, Topic, Content, CancelTime, CancelReason };
// The first required part left empty, where the cursor goes after the
// refusal; none when the record is complete.
std::optional<RequiredPart> firstMissingPart(const RewPunRecord &record);

} // namespace rewpun
