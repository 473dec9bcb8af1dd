#pragma once

#include "platform/db/sql_statement.h"
#include "platform/report/report_template.h"

#include <QDate>

namespace platform {
class Database;
}

namespace employee_commands {

// What PrintListReport prints: kind 0 attendance card of "Hrms.frf", kind 1
// of "Hrms2.frf", kind 2 a work card of "Hrms2.frf" (page 0 landscape, 4
// portrait, with the background picture of "sfnpc105"/"sfnpc205" when that
// file exists). Runs the statement (throws platform::DbError).
platform::TemplateRequest listReportRequest(platform::Database &db, const platform::SqlStatement &sql, int page,
                                            int kind, const QDate &today);
inline const QString ReportErrorCaption = QStringLiteral("错误！");
inline const QString ReportErrorText = QStringLiteral("生成报表错误！");

} // namespace employee_commands
