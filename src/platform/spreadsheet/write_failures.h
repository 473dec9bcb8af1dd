#pragma once

#include "platform/spreadsheet/spreadsheet_error.h"

#include <QDir>

namespace platform::write_failures {

// A workbook that cannot be written, naming the file and the reason.
inline SpreadsheetError cannotWrite(const QString &file, const QString &why)
{
    return {QStringLiteral("无法写入Excel文件 %1：%2").arg(QDir::toNativeSeparators(file), why), file};
}

} // namespace platform::write_failures
