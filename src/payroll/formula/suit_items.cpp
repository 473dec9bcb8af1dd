#include "payroll/suit_items.h"

namespace payroll {

TSuitArray SuitItems;

int TSuitArray::indexOfItem(const QString &itemNo) const
{
    for (int k = 1; k <= itemCount(); ++k) {
        if (m_items[size_t(k)].ItemNo == itemNo)
            return k;
    }
    return 0;
}

} // namespace payroll
