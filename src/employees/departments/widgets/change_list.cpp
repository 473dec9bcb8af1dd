/*
 * Builds and fills the list widget of department and leader changes. makeChangeList creates a
 * one-level, single-selection, read-only list with seven columns. fillChangeList rebuilds all rows
 * from the change records, storing each record's id, version and image index on column 0, then
 * calls tintChangeRows. That function colours rows only by their current position, so it can be
 * run again whenever rows are sorted or removed.
 */
#include "employees/departments/widgets/change_list.h"

#include "core/datamodule/dm_hrms.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

// Index into the common image list, used as every row's icon and also stored under
// TDMhrms::ImageIndexRole.
constexpr int kImageChange = 78;
const QColor kAlternateRow(225, 240, 255);

} // namespace

QTreeWidget *makeChangeList(QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("LV_Main"));
    list->setHeaderLabels({QStringLiteral("变动类型"), QStringLiteral("日期"), QStringLiteral("部门"),
                           QStringLiteral("相关人员"), QStringLiteral("职务"), QStringLiteral("审批部门"),
                           QStringLiteral("审批人")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsClickable(true);
    list->header()->setStretchLastSection(true);
    // Only the first six columns get a fixed width; the seventh, 审批人, is the stretched last
    // section.
    const int widths[] = {100, 85, 80, 65, 75, 75};
    for (int c = 0; c < 6; ++c)
        list->setColumnWidth(c, widths[c]);
    return list;
}

void fillChangeList(QTreeWidget *list, const QList<employees::DeptChange> &changes)
{
    list->clear();
    for (const employees::DeptChange &c : changes) {
        auto *row = new QTreeWidgetItem(
            list, {c.change, c.date, c.dept, c.manager, c.managerTitle, c.confirmDept, c.confirmEmployee});
        row->setData(0, Qt::UserRole, c.id);
        row->setData(0, ChangeVersionRole, QVariant::fromValue(c.version));
        row->setData(0, TDMhrms::ImageIndexRole, kImageChange);
        // The icon is set only while the data module DMhrms exists, but the image index is stored
        // on the row either way.
        if (DMhrms)
            row->setIcon(0, DMhrms->ilCommon.icon(kImageChange));
    }
    tintChangeRows(list);
}

void tintChangeRows(QTreeWidget *list)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = list->topLevelItem(i);
        // Parity is counted from 0, so rows 1, 3, … (the second, fourth) get the tint; the others
        // get an empty brush, which also clears a tint left from a former position.
        const QBrush brush = i % 2 == 1 ? QBrush(kAlternateRow) : QBrush();
        for (int c = 0; c < list->columnCount(); ++c)
            row->setBackground(c, brush);
    }
}
