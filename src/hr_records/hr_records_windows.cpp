#include "hr_records/hr_records_windows.h"

#include "core/modules/module_registry.h"

void RegisterHrRecordsWindows()
{
}
