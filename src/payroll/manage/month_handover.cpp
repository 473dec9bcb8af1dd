/*
 * Builds what the payroll window passes to a window that writes into the selected month, and the
 * reminder texts shown when the month's set lacks an item. monthArgs turns the set and batch
 * numbers into text and keeps the date as given, so every receiving label reads a string.
 */
#include "payroll/manage/month_handover.h"

namespace payroll::handover {

QVariantMap monthArgs(const SalaryMonth &month, const QString &deptCode, const QString &deptKey)
{
    // The department goes under the caller's key, so a wage transfer can pass WageDeptNo instead
    // of the default DeptNo.
    return {{SuitNo, QString::number(month.SuitNo)},
            {BatchNo, QString::number(month.BatchNo)},
            {Date, month.Date},
            {deptKey, deptCode}};
}

QString missingItemText(MissingItemForm form, const QString &itemName)
{
    if (form == MissingItemForm::Item)
        return QStringLiteral("此工资套帐没有指定【") + itemName + QStringLiteral("】") + QStringLiteral("\r")
               + QStringLiteral("请先到[套帐维护]指定【") + itemName + QStringLiteral("】工资项！");
    return QStringLiteral("此工资套帐没有指定【") + itemName + QStringLiteral("】项") + QStringLiteral("\r")
           + QStringLiteral("请先到[套帐维护]指定【") + itemName + QStringLiteral("】！");
}

QString missingWorkAgeItemsText()
{
    return QStringLiteral("此工资套帐没有指定【") + QStringLiteral("工龄") + QStringLiteral(",或者")
           + QStringLiteral("本单位工龄") + QStringLiteral("】") + QStringLiteral("\r")
           + QStringLiteral("请先到[套帐维护]指定【") + QStringLiteral("工龄") + QStringLiteral(",")
           + QStringLiteral("本单位工龄") + QStringLiteral("】工资项！");
}

} // namespace payroll::handover
