#include "platform/widgets/rows_taken_out.h"

#include <QTreeWidget>

namespace platform {

int takeOutRows(QTreeWidget *list, const QList<int> &ids, int role)
{
    int taken = 0;
    for (int r = list->topLevelItemCount() - 1; r >= 0; --r)
        if (ids.contains(list->topLevelItem(r)->data(0, role).toInt())) {
            delete list->takeTopLevelItem(r);
            ++taken;
        }
    return taken;
}

} // namespace platform
