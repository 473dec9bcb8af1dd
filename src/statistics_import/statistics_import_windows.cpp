#include "statistics_import/statistics_import_windows.h"

#include "core/modules/module_registry.h"

void RegisterStatisticsImportWindows()
{
}
