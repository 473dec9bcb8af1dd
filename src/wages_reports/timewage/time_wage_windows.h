#pragma once

// Registers the time-wage module window "计时工资管理", the work types, their
// editor and the time-wage record card, so that the dispatcher can open them
// by class name. Values: "RecId" the id to edit (the editor and the card; 0
// or none: a new one), "Maintenance" (the work types) true to keep them with
// "选中" disabled.
void RegisterTimeWageWindows();
