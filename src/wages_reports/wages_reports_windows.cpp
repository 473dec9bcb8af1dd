#include "wages_reports/wages_reports_windows.h"

#include "core/modules/module_registry.h"

void RegisterWagesReportsWindows()
{
}
