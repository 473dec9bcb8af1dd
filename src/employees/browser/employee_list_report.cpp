/*
 * Assembles the print request for the employee list. It picks the report file by kind and runs the
 * given statement once into the first data source. It then adds either this month's attendance
 * calendar texts (kinds 0 and 1) or, for pages 0 and 4 of other kinds, a background picture.
 */
#include "employees/browser/employee_list_report.h"

#include "employees/browser/employee_commands.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/program_folder.h"
#include "platform/registry.h"
#include "platform/report/report_data.h"

#include <QFileInfo>

namespace employee_commands {

platform::TemplateRequest listReportRequest(platform::Database &db, const platform::SqlStatement &sql, int page,
                                            int kind, const QDate &today)
{
    platform::TemplateRequest request;
    request.templateFile = platform::ProgramFolder::file(kind == 0 ? QStringLiteral("Hrms.frf") : QStringLiteral("Hrms2.frf"));
    request.pages = {page};
    request.title = QStringLiteral("员工信息");
    request.companyName = platform::Registry::value(QStringLiteral("mycompanyName"));
    request.failureCaption = ReportErrorCaption;
    request.failureText = ReportErrorText;
    platform::Query master(db);
    sql.applyTo(master);
    // The query is opened and closed here, so its rows are already held in the request when it is
    // returned.
    master.open();
    request.sources[0] = platform::DataSet::fromQuery(master);
    master.close();
    if (kind == 0 || kind == 1) {
        request.texts = attendanceCalendar(today.year(), today.month());
    } else if (page == 0 || page == 4) {
        const QString file = platform::Registry::value(page == 0 ? QStringLiteral("sfnpc105") : QStringLiteral("sfnpc205"));
        // An empty registry value, or a path that is not an existing file, adds no picture.
        if (!file.isEmpty() && QFileInfo(file).isFile())
            request.pictures.insert(page == 0 ? QStringLiteral("Pbk_201") : QStringLiteral("Pbk_205"), file);
    }
    return request;
}

} // namespace employee_commands
