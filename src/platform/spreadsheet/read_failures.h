/*
 * Builds the SpreadsheetError for each way a workbook can fail to open or read, each message
 * showing the path with the platform's separators and carrying the raw path alongside.
 */
#pragma once

#include "platform/spreadsheet/spreadsheet_error.h"

#include <QDir>

namespace platform::read_failures {

// The messages of a workbook that cannot be read, each naming the file.
inline SpreadsheetError missing(const QString &file)
{
    return {QStringLiteral("找不到文件：%1").arg(QDir::toNativeSeparators(file)), file};
}
inline SpreadsheetError unreadable(const QString &file)
{
    return {QStringLiteral("无法读取文件：%1").arg(QDir::toNativeSeparators(file)), file};
}
inline SpreadsheetError notWorkbook(const QString &file)
{
    return {QStringLiteral("文件 %1 不是Excel工作簿，无法读取").arg(QDir::toNativeSeparators(file)), file};
}
inline SpreadsheetError damaged(const QString &file, const QString &detail = {})
{
    // The detail goes in full-width parentheses only when given, so without it the message ends
    // right after the cannot-read phrase.
    return {QStringLiteral("Excel文件 %1 已损坏，无法读取%2")
                .arg(QDir::toNativeSeparators(file), detail.isEmpty() ? QString() : QStringLiteral("（%1）").arg(detail)),
            file};
}
inline SpreadsheetError protectedByPassword(const QString &file)
{
    return {QStringLiteral("Excel文件 %1 设有密码，无法读取").arg(QDir::toNativeSeparators(file)), file};
}
inline SpreadsheetError cannotRead(const QString &file, const QString &why)
{
    return {QStringLiteral("无法读取Excel文件 %1：%2").arg(QDir::toNativeSeparators(file), why), file};
}
inline SpreadsheetError noSuchSheet(const QString &file, int index)
{
    // The index is 0-based and the message counts from 1, so index 0 reports the first sheet.
    return {QStringLiteral("Excel文件 %1 中没有第%2个工作表").arg(QDir::toNativeSeparators(file)).arg(index + 1), file};
}

} // namespace platform::read_failures
