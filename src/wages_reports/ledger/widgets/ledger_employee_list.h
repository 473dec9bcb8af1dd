#pragma once

#include "platform/db/sql_statement.h"

#include <QColor>
#include <QString>
#include <optional>

class QLabel;
class QTreeWidget;

namespace ledger {

// What the third column of an employee list of the statistics shows, and
// whether its rows carry (ticked) check boxes.
enum class EmployeeListColumn { Title, Department };
enum class EmployeeListChecks { Ticked, None };

// Runs the statement and lists its employees: rows ticked or without a
// check box, image 2 (3 for a
// woman, 46 without department), data the id, caption the number, then the
// name (with the status picture) and the title or department. The count goes
// to `countPanel` as "n 人". A failing statement shows "访问数据库出现错误！",
// keeps the list as it was and gives nothing; otherwise the number of rows.
std::optional<int> fillEmployeeList(QTreeWidget *list, QLabel *countPanel, const platform::SqlStatement &statement,
                     EmployeeListColumn third, EmployeeListChecks checks = EmployeeListChecks::Ticked);

// Rows tinted by their position: odd rows `odd`, even rows `even` (an
// invalid colour keeps the list's own background).
void tintListRows(QTreeWidget *list, const QColor &odd, const QColor &even = QColor());

} // namespace ledger
