#pragma once

#include "statistics_import/excel_import/import_profile.h"

#include <optional>

// The three flavours of the data import window, chosen by its mode: the
// piece-rate products, the work procedures and the employees' 31 custom
// fields, each from a workbook of its fixed template.
namespace data_import {

enum Mode { CustomFields = 100001, Products = 120001, WorkProcedures = 120002 };

// The profile of the mode; nothing for any other mode.
std::optional<statistics_import::ImportProfile> importProfileFor(int mode);

} // namespace data_import
