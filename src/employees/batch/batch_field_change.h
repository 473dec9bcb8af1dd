#pragma once

#include "platform/outcome.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform {
class Database;
}

// Setting one column of the employee file to one value for every employee of
// a department subtree and status class, in one statement.
namespace batch_change {

// A column the batch change may set, with the caption the user picks it by.
struct BatchField {
    QString caption;
    QString column;
};
// The 42 columns offered, in the order of the lists.
const QList<BatchField> &BatchFields();

// A status class of the employee list and its condition on iflag.
struct StatusClass {
    QString caption;
    QString condition;
};
// The five classes, in the order of the list.
const QList<StatusClass> &StatusClasses();

inline const QString RefusedCaption = QStringLiteral("提示");
inline const QString RefusedText = QStringLiteral("可能是将要修改的信息太长，不能更新此数据！");

// The value as it is bound for the column: the text as it stands for a text
// column, a whole number within integer range for an integer column and a
// plain decimal number for a number column; nothing when the value does not
// fit the column's type.
std::optional<QVariant> boundValue(const QString &column, const QString &value);

// Sets `column` to `value` (already trimmed) for every employee whose
// department code lies in the subtree of `deptCode` and whose status matches
// class `statusIndex`; deleted employees are never touched. Returns the
// number of rows changed, or the refusal when the value does not fit the
// column or the statement fails (nothing is then changed).
platform::Outcome<int> applyBatchUpdate(platform::Database &db, const QString &column, const QString &value,
                                        const QString &deptCode, int statusIndex);

} // namespace batch_change
