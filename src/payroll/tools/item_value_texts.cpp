#include "payroll/tools/item_value_texts.h"

#include "platform/db/database.h"
#include "platform/text/number_format.h"

namespace payroll {

QList<int> saveItemValueTexts(platform::Database &db, const SalaryMonth &month, int position,
                              const QList<ItemValueText> &values, const QString &itemName)
{
    QList<int> refused;
    platform::Transaction transaction(db);
    for (const ItemValueText &value : values) {
        const std::optional<double> number = platform::strToStoredFloat(value.Text, itemName);
        if (!number) {
            refused.append(value.EmplyId);
            continue;
        }
        updateSalaryItemValue(db, month, value.EmplyId, position, *number);
    }
    transaction.commit();
    return refused;
}

} // namespace payroll
