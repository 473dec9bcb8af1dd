#pragma once

#include "payroll/month/salary_month_view.h"

#include <QString>

// The number format of every amount of the payroll windows, from the setting
// "SSPPoint" ("0.00" when empty).
inline QString SalaryNumberMask = QStringLiteral("0.00");

// The six employee columns of the payroll list, from the user's options.
inline payroll::ListEmColumns SalaryListEmCols;

// The mask as the setting gives it.
QString ReadSalaryNumberMask();
