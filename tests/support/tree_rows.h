#pragma once

#include <QStringList>
#include <QTreeWidget>

namespace testing_support {

// Each top-level row of a list as its cells joined by "|", in the list's order.
inline QStringList treeRows(const QTreeWidget *list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace testing_support
