#pragma once

#include "payroll/month/salary_month.h"

#include <QString>
#include <QVariantMap>

// What the payroll window hands to a window that writes into the selected
// month, keyed by the names of the receiving windows' hidden labels, and the
// notices of an item the month's set lacks.
namespace payroll::handover {

inline const QString SuitNo = QStringLiteral("Lbl_SuitNo");
inline const QString BatchNo = QStringLiteral("Lbl_BatchNo");
inline const QString Date = QStringLiteral("Lbl_Date");
inline const QString DeptNo = QStringLiteral("Lbl_DeptNo");
// The department label of the two wage transfers.
inline const QString WageDeptNo = QStringLiteral("Lbl_deptNo");
inline const QString Posit = QStringLiteral("Lbl_Posit");
inline const QString Posit2 = QStringLiteral("Lbl_Posit2");
inline const QString TaxMode = QStringLiteral("TaxMode");
inline const QString BonusItemPos = QStringLiteral("BonusItemPos");
inline const QString SalaryMode = QStringLiteral("Pnl_WgCount.Tag");

// Set, batch, month and department as texts, the department under `deptKey`.
QVariantMap monthArgs(const SalaryMonth &month, const QString &deptCode, const QString &deptKey = DeptNo);

// How a missing item is told (caption "提醒").
enum class MissingItemForm {
    Item,        // "此工资套帐没有指定【N】\r请先到[套帐维护]指定【N】工资项！"
    ItemEntry,   // "此工资套帐没有指定【N】项\r请先到[套帐维护]指定【N】！"
};
QString missingItemText(MissingItemForm form, const QString &itemName);
// The work-age import's notice when the set has neither of its two items.
QString missingWorkAgeItemsText();

} // namespace payroll::handover
