#pragma once

#include "platform/db/sql_statement.h"

#include <QList>

namespace platform {

// Several statements that each give one value (a count, a sum, a maximum),
// read as the columns of one row in one round trip:
// "SELECT (first) AS v0, (second) AS v1, ...", column i holding statement
// i's value. Each statement's placeholders are renamed after its place
// (":DeptNo" of the second becomes ":s1_deptno"), so that two statements
// binding one name to different values keep their own. An empty list gives
// an empty statement, which is not to be run.
SqlStatement valuesInOneRow(const QList<SqlStatement> &statements);

// The statement with every placeholder (and its value) renamed `prefix` +
// its name; quoted and bracketed text is left alone.
SqlStatement withPrefixedNames(const SqlStatement &statement, const QString &prefix);

} // namespace platform
