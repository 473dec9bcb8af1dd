/*
 * Writes imported item values into a month's salary rows inside one exclusive transaction under
 * the month's lock. The optional check runs before any write. Each text is parsed to a stored
 * number, and texts that do not parse are returned as refused employee ids. Each parsed value goes
 * either into the stored row, guarded by what was read, or through a plain item update.
 */
#include "payroll/tools/item_value_texts.h"

#include "payroll/month/stored_month_row.h"
#include "platform/db/database.h"
#include "platform/text/number_format.h"

namespace payroll {

QList<int> saveItemValueTexts(platform::Database &db, const SalaryMonth &month, int position,
                              const QList<ItemValueText> &values, const QString &itemName,
                              const ItemImportBasis &basis)
{
    QList<int> refused;
    platform::ExclusiveTransaction transaction(db, SalaryMonthLock);
    if (basis.checkAsStored)
        basis.checkAsStored();
    for (const ItemValueText &value : values) {
        const std::optional<double> number = platform::strToStoredFloat(value.Text, itemName);
        if (!number) {
            refused.append(value.EmplyId);
            continue;
        }
        if (basis.intoStoredRows)
            writeStoredMonthItems(db, month, value.EmplyId, {{position, *number}}, value.AsRead);
        else
            updateSalaryItemValue(db, month, value.EmplyId, position, *number);
    }
    // A throw before this point never reaches the commit, so no row of the batch is kept.
    transaction.commit();
    return refused;
}

} // namespace payroll
