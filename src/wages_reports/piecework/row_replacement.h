#pragma once

#include "platform/db/database.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QString>
#include <functional>

// The save of every wage source editor: a row is replaced as one unit.
namespace piecework {

inline const QString SaveFailedText = QStringLiteral("保存数据库出现错误！");
inline const QString AccessFailedText = QStringLiteral("访问数据库出现错误！");
inline const QString OpenFailedText = QStringLiteral("打开数据库出现错误！");

// The database error box of the wage windows: caption "错误", OK only.
platform::Notice databaseNotice(const QString &text, bool beep = true);

// Replaces the row of `table` whose `keyColumn` is `id` by what `insert`
// writes under that id. An id of 0 stands for a new row: its id is drawn by
// `nextId` (a counter; -1 when the counter is missing). Drawing, deleting
// and inserting are one transaction, so a failure keeps the row stored
// before and gives a drawn id back. Gives the id written, or the notice: a
// missing counter or a refused insert "保存数据库出现错误！", a refused delete
// or a table or key column the schema does not hold "访问数据库出现错误！"
// (each with a beep). `version` is the row as the editor read it: a row
// another copy changed or deleted since is refused with RecordChangedError's
// notice and nothing is written; after the save it is the row as written.
// `beforeCommit`, where given, runs inside the transaction with the id once
// the row is written (a throw undoes the save): what the window's list
// lists of it is asked there.
platform::Outcome<int> replaceRow(platform::Database &db, const QString &table, const QString &keyColumn, int id,
                                  platform::RowVersion &version, const std::function<int()> &nextId,
                                  const std::function<void(int)> &insert,
                                  const std::function<void(int)> &beforeCommit = {});

// A number typed into the field `item`: an empty text is 0; a text that is
// no number, or a number beyond a double, stops the operation with the
// conversion error naming it (thrown, for the top-level handler).
double numberFromText(const QString &text, const QString &item);
// The same for a whole number ("12", "-3").
int wholeNumberFromText(const QString &text);

// The fields as the piece-rate windows name them.
inline const QString PriceItem = QStringLiteral("单价");
inline const QString SumItem = QStringLiteral("合计金额");
inline const QString SecondItem = QStringLiteral("次品数");
inline const QString SecondRateItem = QStringLiteral("次品折算率");
inline const QString AmountItem = QStringLiteral("合格数");

} // namespace piecework
