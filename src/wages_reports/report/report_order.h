#pragma once

#include "platform/report/report_data.h"

#include <QString>

// Employees ordered by a name column ("sName", "sPost") go in GBK order, which
// the database cannot give: the rows are sorted again after the read.
namespace wages_reports {

// Whether the order field ("sName", "sPost DESC", ...) is one of the name columns.
bool ordersByName(const QString &orderField);

// The rows in the order field's GBK name order (Latin letters without regard
// to case; " DESC" reverses it), equal names by "iEmplyID" ascending. Rows of
// any other order field, or without that column, keep the order they were read in.
platform::DataSet orderedForReport(const platform::DataSet &rows, const QString &orderField);

} // namespace wages_reports
