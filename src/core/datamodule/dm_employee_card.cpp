// Employee cards and the other employee prints of the template "Hrms.frf".
#include "core/datamodule/dm_hrms.h"

#include "platform/db/db_error.h"
#include "platform/program_folder.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_template.h"
#include "platform/ui/dialogs.h"

#include <array>

namespace {

// What an unused source runs: an empty result with the employee's columns.
const QString NoRowsStatement = QStringLiteral("SELECT * FROM  sthrEmployee WHERE iEmplyId=-1");

// Given as the title of every print this method requests.
const QString CardPrintTitle = QStringLiteral("人员信息打印");

} // namespace

platform::ReportPreviewWindow *TDMhrms::PrintEmployeeCard(const platform::SqlStatement &SQL1,
                                                          const platform::SqlStatement &SQL2,
                                                          const platform::SqlStatement &SQL3,
                                                          const platform::SqlStatement &SQL4,
                                                          const platform::SqlStatement &SQL5, int Page1, int Page2,
                                                          int Page3, int Page4, int Page5)
{
    // Statement k runs on query k: SQL1 on AQMaster, SQL2 on AQMaster2, and so on. Source k of the
    // request therefore always comes from the query at the same position.
    const std::array<const platform::SqlStatement *, 5> statements = {&SQL1, &SQL2, &SQL3, &SQL4, &SQL5};
    const std::array<platform::Query *, 5> queries = {&AQMaster, &AQMaster2, &AQMaster3, &AQMaster4, &AQMaster5};

    platform::TemplateRequest request;
    request.templateFile = platform::ProgramFolder::file(QStringLiteral("Hrms.frf"));
    // Pages follow the statements' order. A page whose statement is empty is overwritten with -1
    // below; for example, an empty SQL3 with Page3 = 2 leaves pages[2] = -1.
    request.pages = {Page1, Page2, Page3, Page4, Page5};
    request.companyName = GetRegValue(QStringLiteral("mycompanyName"));
    request.title = CardPrintTitle;

    for (size_t k = 0; k < statements.size(); ++k) {
        platform::Query &query = *queries[k];
        // An empty statement still opens its query, with a statement that returns no rows, so its
        // source keeps the employee table's columns.
        const bool unused = statements[k]->isEmpty();
        if (unused)
            request.pages[k] = -1;
        // A failure affects only this statement: it is told, its source is not set, and the loop
        // goes on with the next query.
        try {
            // Closing first lets a query that an earlier print left open take its new statement.
            query.close();
            if (unused)
                query.setSql(NoRowsStatement);
            else
                statements[k]->applyTo(query);
            query.open();
            // The query stays open after this. All five are closed only once the preview has been
            // made.
            request.sources[k] = platform::DataSet::fromQuery(query);
        } catch (const platform::DbError &) {
            // Closed so that the failed query does not stay half open. A message box appears for
            // each statement that fails.
            query.close();
            platform::notice(DbMessages::PrintDataErrorCaption, DbMessages::PrintDataError,
                             platform::DialogIcon::Error);
        }
    }

    platform::ReportPreviewWindow *preview = platform::previewTemplateReport(request);
    // Runs whatever the preview gave, including nullptr, so none of the five queries stays open
    // after a print.
    for (platform::Query *query : queries)
        query->close();
    return preview;
}

// Wraps each text as a statement and forwards it, with the same pages, to the overload above.
platform::ReportPreviewWindow *TDMhrms::PrintEmployeeCard(const QString &SQL1, const QString &SQL2,
                                                          const QString &SQL3, const QString &SQL4,
                                                          const QString &SQL5, int Page1, int Page2, int Page3,
                                                          int Page4, int Page5)
{
    return PrintEmployeeCard(platform::SqlStatement(SQL1), platform::SqlStatement(SQL2),
                             platform::SqlStatement(SQL3), platform::SqlStatement(SQL4),
                             platform::SqlStatement(SQL5), Page1, Page2, Page3, Page4, Page5);
}
