#pragma once

#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace platform {
class Database;
}

// Salary grades: named amounts kept as code-list rows of kind 150 in
// sthrmsBaseInfo (the amount in fPara1); employees name their grade in
// sthrEmployee.sSalaryRank. Names are not unique and are matched exactly.
namespace payroll {

constexpr int SalaryGradeListType = 150;

struct SalaryGrade {
    int BaseInfoId = 0;
    QString Name;
    double Amount = 0; // an empty amount reads as 0
    platform::RowVersion Version; // the row as read, for a save's check
    bool operator==(const SalaryGrade &) const = default;
};

namespace GradeMessages {
inline const QString HintCaption = QStringLiteral("提示");
inline const QString ErrorCaption = QStringLiteral("错误");
inline const QString NameEmpty = QStringLiteral("工资等级不能为空！");
inline const QString SaveFailed = QStringLiteral("保存数据库出现错误！");
inline const QString DeleteFailed = QStringLiteral("删除数据库出现错误！");
inline const QString BatchFailed = QStringLiteral("保存数据出错！");
} // namespace GradeMessages

// Every grade in the order it was added. Throws platform::DbError.
QList<SalaryGrade> loadSalaryGrades(platform::Database &db);
// One grade by its id; none when there is no such row. Throws platform::DbError.
std::optional<SalaryGrade> loadSalaryGrade(platform::Database &db, int id);

// The grade editor's amount: an empty text is 0; a text that is no number
// throws platform::NumberTextError, a number beyond a double
// platform::NumberRangeError naming "金额".
double gradeAmountFromText(const QString &text);

// Stores the grade: a new one (id 0 or less) under an id from `nextCodeListId`
// (counter 9; -1 when the counter is missing), type 150; an existing one gets
// the name and the amount. The name is stored as typed; a blank one is
// refused. The amount is read before anything is written (see
// gradeAmountFromText, whose exception leaves everything unchanged). A
// missing counter or an engine failure answers with the save failure; an
// existing grade another copy changed or deleted since `read` was read, with
// RecordChangedError's notice.
platform::Done saveSalaryGrade(platform::Database &db, const std::function<int()> &nextCodeListId, int id,
                               const platform::RowVersion &read, const QString &name, const QString &amountText);

// Removes the grade row as listed; employees keep the name. A grade another
// copy changed or deleted since it was listed is refused with
// RecordChangedError's notice.
platform::Done deleteSalaryGrade(platform::Database &db, const SalaryGrade &listed);

// Gives every employee the grade's name, all in one transaction: after a
// failure no employee keeps a new grade. The grade as listed and, first,
// `checkAsStored` (the window's list as stored; it throws
// platform::RecordChangedError) are checked inside the transaction; a grade
// changed or deleted elsewhere, or an employee gone, is refused with
// RecordChangedError's notice and nothing is written.
platform::Done setEmployeesGrade(platform::Database &db, const SalaryGrade &grade, const QList<int> &employeeIds,
                                 const std::function<void()> &checkAsStored = {});

// The amount text of each grade name, as a list of (name, amount text) gives
// them in order: of two grades of one name the later one counts.
std::optional<QString> gradeAmountText(const QList<std::pair<QString, QString>> &grades, const QString &gradeName);

} // namespace payroll
