#pragma once

#include "platform/db/database.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

class TDMhrms;

// Reading and writing one employee's record for the record editor: the row
// of sthrEmployee, its photo and its ten name/value pairs of sthrEmplyDefine.
namespace employee_editor {

// Column texts as the editor's boxes show them, by the column names of
// EmployeeEditorColumns(): numbers of f columns with "0.00", integers in
// decimal, texts and dates as stored.
using ColumnTexts = QMap<QString, QString>;

struct LoadedEmployee {
    int id = 0;
    int flag = 0;       // iflag
    QString deptNo;     // sDeptNo
    QString photoType;  // sPhotoType
    int remindByLunar = 0; // 1 when iImageindex is 1
    ColumnTexts texts;  // every editor column
    platform::RowVersion version; // the row as read, for the save's check
};

// The row of that id; nothing when there is none. Throws DbError.
std::optional<LoadedEmployee> loadEmployee(platform::Database &db, int id);

enum class FindBy { Number, Name };
// The first employee other than the deleted ones with exactly that number or
// name. A quote in the text is refused with the database error box, as the
// statement built from it used to fail. Throws DbError.
platform::Outcome<std::optional<LoadedEmployee>> findEmployee(platform::Database &db, FindBy by,
                                                              const QString &typed);

inline constexpr int PairCount = 10;
struct DefinePairs {
    bool found = false;
    QStringList names;  // sField01 .. sField10
    QStringList values; // sValue01 .. sValue10
    platform::RowVersion version; // the row as read, for the save's check
};
// Throws DbError.
DefinePairs loadDefinePairs(platform::Database &db, int id);

// Another non-deleted employee holding the card number (letter case ignored);
// `exceptId` leaves the record itself out (0 or less: a new record).
struct CardHolder {
    QString number, name, dept;
};
std::optional<CardHolder> findCardHolder(platform::Database &db, const QString &card, int exceptId);

// The first non-deleted employee with that number.
struct NumberHolder {
    int id = 0;
    QString number, dept, name;
};
std::optional<NumberHolder> findNumberHolder(platform::Database &db, const QString &number);

// The number to propose for a new employee: from "emnobeg" when "emautno"
// is "1" (its value becomes the seed), else one above the greatest id.
struct NumberProposal {
    QString number;
    int seed = 0;
};
NumberProposal proposeEmployeeNo(TDMhrms &dm);

// Everything one save writes.
struct EmployeeSave {
    int id = 0;            // 0 or less: a new record, which takes an id from counter 1
    ColumnTexts texts;     // the boxes' texts, by column; missing columns are empty
    QString deptNo;        // sDeptNo as it stands
    int flag = 0;          // iflag
    int remindByLunar = 0; // iImageindex
    QString photoType;     // sPhotoType of the record as loaded
    QString photoFile;     // a chosen photo to store, empty for none
    int defineRowId = 0;   // the pairs' row; 0 or less: insert it
    QStringList names;     // the ten pair names, untrimmed
    QStringList values;    // the ten pair values, untrimmed
    platform::RowVersion version;       // the record as the window read it (empty: a new record)
    platform::RowVersion defineVersion; // the pairs' row as read
};

struct SavedEmployee {
    int id = 0;
    int defineRowId = 0;
    platform::RowVersion version;       // the record and the pairs as saved, for the next save
    platform::RowVersion defineVersion;
    bool photoFailed = false; // the photo alone was not written (and its write undone)
};

// A new employee on the job past his department's headcount limit.
inline const QString HeadcountCaption = QStringLiteral("提示：人数达到编制");
platform::Notice headcountRefusal(int limit, int count);

inline const QString SaveFailed = QStringLiteral("信息保存失败！");
inline const QString SavePhotoFailed = QStringLiteral("保存照片出错！");

// Writes record, photo and pairs in one transaction: nothing stays of a
// failed record or pairs write, while a failed photo write undoes only the
// photo. A number box that holds no number ends the save before anything is
// written. A record or pairs row that another copy changed or deleted since
// the window read it is refused with RecordChangedError's message and
// nothing is written. A new employee on the job is counted into his
// department as stored, under the headcount lock, and refused with
// headcountRefusal past its limit. The failure's notice is the first thing
// the user is told; the window then says SaveFailed.
platform::Outcome<SavedEmployee> saveEmployee(TDMhrms &dm, const EmployeeSave &save);

} // namespace employee_editor
