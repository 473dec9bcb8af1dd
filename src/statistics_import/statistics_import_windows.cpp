#include "statistics_import/statistics_import_windows.h"

#include "core/modules/module_registry.h"
#include "statistics_import/reminders/fm_human_work.h"

void RegisterStatisticsImportWindows()
{
    // The HR reminders, opened at start-up and from the employee browser.
    RegisterModuleWindow(QStringLiteral("TFmHumanWork"), SingleInstanceFactory<TFmHumanWork>(FmHumanWork));
}
