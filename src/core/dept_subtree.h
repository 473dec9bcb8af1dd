#pragma once

#include <QString>

namespace platform {
class Query;
}

// Department codes grow by prefix: "0102" and "010203" lie under "01". Every
// statement that takes a department "with all its sub-departments" uses this
// one condition, so all of them match the same rows: the code and every code
// that begins with it, letter case ignored (as the lists' LIKE does on both
// engines). Codes are digits, so the code goes into the pattern as it is.

// "<column> LIKE :<param>"
QString deptSubtreeCondition(const QString &column, const QString &param);
// The value bound to the condition's parameter.
QString deptSubtreePattern(const QString &deptCode);
// The condition with the department's pattern written in as a quoted
// literal, for a statement that is kept as text and run again later.
QString deptSubtreeLiteralCondition(const QString &column, const QString &deptCode);
// Binds the pattern of the department to the condition's parameter.
void bindDeptSubtree(platform::Query &query, const QString &param, const QString &deptCode);
