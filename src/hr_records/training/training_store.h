#pragma once

#include "platform/db/row_version.h"
#include "platform/db/database.h"
#include "platform/db/sql_statement.h"
#include "platform/outcome.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

// Training items (sthrTrains) and the employees' training rows
// (sthrEmplyTrain): the statements of the item editor, the record editor and
// the assignment window, testable without their windows. Readers throw
// platform::DbError; the saves give their notice instead.
namespace training {

inline constexpr int TrainCounter = 4;
inline const QString HintCaption = QStringLiteral("提示");
inline const QString EmptyTextsText = QStringLiteral("标题和培训内容不能为空！");
inline const QString SavedText = QStringLiteral("保存培训记录成功！");
inline const QString SaveFailedText = QStringLiteral("保存培训记录失败！");

// A training item as the editor holds it; the dates are the boxes' edit
// texts ("    -  -  " for an empty box), the cost the text of its box.
struct TrainItem {
    int id = 0; // 0 for an item not yet stored
    QString title;
    QString content;
    QString beginDate;
    QString endDate;
    QString trainer;
    QString money;
    QString result;
    platform::RowVersion version; // the row as read or last saved, for the save's check
};

// One employee's training row.
struct EmplyTrain {
    int trainId = 0;
    int emplyId = 0;
    QString title;
    QString content;
    QString beginDate;
    QString endDate;
    QString trainer;
    QString result;
    QString personMemo;
    platform::RowVersion version; // the row as read or last saved, for the save's check
};

// An employee of the assignment window's list.
struct ListedEmployee {
    int id = 0;
    QString number;
    QString name;
    QString dept;
    QString sex;
    QString title;
    QString techTitle;
};

// The cost as the boxes show it: the stored number in its general text,
// empty when none is stored.
QString moneyText(const QVariant &stored);

// Both editors save only with a subject and a content (blanks count as
// text); otherwise they tell EmptyTextsText.
bool hasTexts(const QString &title, const QString &content);

// The item, or none when no row has the id.
std::optional<TrainItem> loadTrain(platform::Database &db, int trainId);
// Every item in id order.
QList<TrainItem> listTrains(platform::Database &db);

// Writes the item: a new one (id 0) under the id `nextId` draws, an existing
// one over its row. An empty cost is stored as 0. A cost that is no number, a
// missing counter (-1), a failing statement or an update that finds no row
// store nothing and give "保存培训记录失败！"; a cost beyond a double stores
// nothing and throws platform::NumberRangeError. Gives the item's id.
// A stored item another copy changed or deleted since `item.version` was
// read is refused with RecordChangedError's notice; after the save
// `item.version` is the row as written (the same for the row below).
platform::Outcome<int> saveTrain(platform::Database &db, TrainItem &item, const std::function<int()> &nextId);

// The row of the pair, or none.
std::optional<EmplyTrain> loadEmplyTrain(platform::Database &db, int trainId, int emplyId);
// Writes the seven texts of the row; a failing statement or no row of the
// pair give "保存培训记录失败！".
platform::Done saveEmplyTrain(platform::Database &db, EmplyTrain &row);

// Employees not deleted: all of them, or those of the department and its
// sub-departments; by department code, then id.
QList<ListedEmployee> allEmployees(platform::Database &db);
QList<ListedEmployee> deptEmployees(platform::Database &db, const QString &deptCode);
// The rows of a search statement on sthrEmployee, as they come.
QList<ListedEmployee> searchedEmployees(platform::Database &db, const platform::SqlStatement &statement);

// The items the employee already has.
QSet<int> trainIdsOf(platform::Database &db, int emplyId);

// An employee chosen for an assignment, with the department text the list shows.
struct Assignee {
    int id = 0;
    QString dept;
};
// Gives each employee each item afresh (delete and insert of the pair, the
// item's texts copied), in the order given, in one transaction: a failure
// throws platform::DbError and writes nothing. Each item must still be as
// listed (`version`) and each employee on file with the department text
// listed: one another copy of the program changed or deleted since throws
// platform::RecordChangedError, nothing written.
void assign(platform::Database &db, const QList<Assignee> &employees, const QList<TrainItem> &items);

// Deletes the item as the list showed it (`listed`: its row as read) unless an
// employee has it (false then, nothing deleted). The look and the delete run
// in one transaction that holds the item, as an assignment of it does, so
// that neither comes in between the other. An item another copy changed or
// deleted since throws platform::RecordChangedError, nothing deleted.
bool deleteTrainItem(platform::Database &db, const platform::RowVersion &listed);

// The training window's item page: every item in id order, and the
// employees who took an item.
platform::SqlStatement trainItemsStatement();
platform::SqlStatement participantsStatement(int trainId);

} // namespace training
