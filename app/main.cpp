#include "core/core_windows.h"
#include "core/datamodule/dm_hrms.h"
#include "core/shell/frm_shell_main.h"
#include "core/shell/program_icon.h"
#include "core/startup/startup.h"
#include "employees/employee_windows.h"
#include "hr_records/hr_records_windows.h"
#include "payroll/payroll_windows.h"
#include "statistics_import/statistics_import_windows.h"
#include "wages_reports/wages_reports_windows.h"
#include "platform/ui/application.h"
#include "platform/ui/translations.h"
#include "startup_probe.h"

int main(int argc, char *argv[])
{
    platform::useChineseLocale();
    platform::Application app(argc, argv);
    installStartupProbe(app);
    QApplication::setOrganizationName(QStringLiteral("plenvora"));
    QApplication::setApplicationName(QStringLiteral("Calvento"));
    platform::installChineseTranslations();
    QApplication::setWindowIcon(programIcon());

    TDMhrms dataModule;
    DMhrms = &dataModule;
    if (!PrepareDatabase(dataModule))
        return 1;

    RegisterCoreWindows();
    RegisterEmployeeWindows();
    RegisterPayrollWindows();
    RegisterWagesReportsWindows();
    RegisterStatisticsImportWindows();
    RegisterHrRecordsWindows();

    // The main window logs the user in when it is first shown; closing it
    // (or a cancelled login) ends the program.
    auto *shell = new TfrmShellMain;
    shell->setAttribute(Qt::WA_DeleteOnClose);
    frmShellMain = shell;
    shell->showMaximized();
    const int result = app.exec();
    DMhrms = nullptr;
    return result;
}
