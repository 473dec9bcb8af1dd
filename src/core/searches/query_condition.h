#pragma once

#include "core/searches/query_catalogue.h"
#include "platform/db/sql_statement.h"

#include <QList>
#include <QString>
#include <array>

namespace platform {
class Database;
}

namespace searches {

// One line of the condition grid: caption, "Not", opening parentheses,
// field caption, operator, value, closing parentheses, link, and the field's
// position in the catalogue list (empty when none).
using QueryGridLine = std::array<QString, 9>;
enum QueryColumn { QcCaption, QcNot, QcOpen, QcField, QcOperator, QcValue, QcClose, QcLink, QcPosition };

namespace QueryMessages {
inline const QString ErrorCaption = QStringLiteral("错误！");
inline const QString BadCondition = QStringLiteral("您输入的条件不正确，请您检查后重试！");
} // namespace QueryMessages

struct QueryBuildOutcome {
    QString conditionText;            // the condition as composed, values as placeholders
    platform::SqlStatement statement; // empty when refused
    bool refused = false;
};

// The statement of subject 1 from the grid lines. Every value is bound; the
// statement is proved by preparing it. A line whose field, operator, link or
// parentheses are not from the fixed lists, a line without an operator, a
// number kind whose value does not read as a number, and a statement the
// engine refuses are all refused.
QueryBuildOutcome buildQueryStatement(platform::Database &db, const QList<QueryGridLine> &lines,
                                      const QueryCatalogue &catalogue);

} // namespace searches
