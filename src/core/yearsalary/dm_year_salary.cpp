// The yearly salary summaries of the data module.

#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_registry.h"
#include "core/yearsalary/salary_report_form.h"
#include "core/yearsalary/year_salary_sql.h"
#include "platform/ui/busy_cursor.h"
#include "platform/ui/dialogs.h"

#include <QScopeGuard>

namespace {

void openOn(platform::Query &query, const YearSalarySql::Statement &statement)
{
    // Closing first lets one query run a new statement; each parameter is bound by its name.
    query.close();
    query.setSql(statement.sql);
    for (auto it = statement.params.cbegin(); it != statement.params.cend(); ++it)
        query.bind(it.key(), it.value());
    query.open();
}

} // namespace

void TDMhrms::OpenDeptYearSalary(const QString &DeptNo, const QString &Year)
{
    openOn(AQMaster, YearSalarySql::DeptYear(DeptNo, Year));
}

void TDMhrms::ShowYearSalaryPivot(const QString &EmplyID, const QString &Title, const QString &FromYear,
                                  const QString &ToYear)
{
    // A form whose yearly report is idle is held by another print with its
    // preview open.
    if (FmSalaryRep && FmSalaryRep->yearReportState() == YearReportState::Idle) {
        platform::notice(QStringLiteral("错误！"), QStringLiteral("您一次只能查看一个统计报表"),
                         platform::DialogIcon::Error);
        return;
    }
    bool isNumber = false;
    const int emplyId = EmplyID.trimmed().toInt(&isNumber);
    // An id that is not a whole number shows nothing, without a message.
    if (!isNumber)
        return;

    // Closes AQMaster on every way out. It is declared before the release guard, so it runs after
    // the form is deleted and the data stays open through the preview.
    const auto closeData = qScopeGuard([this]() { AQMaster.close(); });
    YearReportSettings settings;
    {
        platform::BusyCursor busy;
        QStringList months;
        openOn(AQMaster, YearSalarySql::EmployeeMonths(emplyId, FromYear, ToYear));
        // The months holding salary decide which month columns the next statement selects.
        AQMaster.forEachRow([&] { months << AQMaster.asString(QStringLiteral("sMonth")); });
        openOn(AQMaster, YearSalarySql::EmployeeYears(emplyId, FromYear, ToYear, months));
        // Fitted to the columns the second statement actually returned, so absent months show
        // 0.00.
        settings = YearSalarySql::EmployeeYearSettings(Title, AQMaster.fields());
    }

    if (!FmSalaryRep) {
        if (!IsSalaryReportFormRegistered()) {
            // Without a registered maker the settings go only as module values, and AQMaster is
            // closed on return.
            ShowModuleWindow(QStringLiteral("TFmSalaryRep"), QStringLiteral("报表"), ShowMode::ModalNew,
                             YearReportArgs(settings));
            return;
        }
        FmSalaryRep = MakeSalaryReportForm();
    }
    // Released however the preview ends; the holder empties with it.
    const QPointer<SalaryReportForm> form = FmSalaryRep;
    const auto release = qScopeGuard([form]() { delete form.data(); });
    if (!form)
        return;
    form->setYearReport(settings);
    // Returns when the user closes the preview; then the form is deleted and the data closed.
    form->previewYearReport();
}
