#pragma once

#include "core/modules/module_registry.h"
#include "payroll/month/salary_month.h"

#include <functional>

// Writes one item value into an employee's row of a salary month (as
// payroll::updateSalaryItemValue does); returns the rows changed.
using SalaryItemWriter =
    std::function<int(platform::Database &db, const payroll::SalaryMonth &month, int employeeId, int position,
                      double value)>;

// The work-age window in salary mode over the month handed over (set, batch,
// month, department, the positions of "工龄" and "本单位工龄" and
// "Pnl_WgCount.Tag" 1), modal, owned by `owner` and released afterwards; it
// writes the ages through `writer`, all of an import in one transaction
// under the month's lock: a row the writer finds gone (0 rows changed) writes
// nothing of the import, and the window tells it and reads its list again.
// True when it closed with OK (the month is then to be recomputed).
bool runWorkAgeSalaryImport(QWidget *owner, const ModuleArgs &month, const SalaryItemWriter &writer);
