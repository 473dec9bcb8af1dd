/*
 * The shared item array and its lookup by item number.
 */
#include "payroll/formula/suit_items.h"

#include "platform/text/blank_trim.h"

namespace payroll {

TSuitArray SuitItems;

int TSuitArray::indexOfItem(const QString &itemNo) const
{
    const QString wanted = platform::trimBlanks(itemNo);
    // Linear scan from element 1; the first match wins.
    for (int k = 1; k <= itemCount(); ++k) {
        if (platform::trimBlanks(m_items[size_t(k)].ItemNo) == wanted)
            return k;
    }
    return 0;
}

} // namespace payroll
