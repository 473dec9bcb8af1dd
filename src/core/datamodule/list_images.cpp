/*
 * Picks the common-list image number for an employee status flag, and gives a tree item an image
 * number and the matching icon from DMhrms's common list.
 */
#include "core/datamodule/list_images.h"

#include "core/datamodule/dm_hrms.h"

#include <QIcon>
#include <QTreeWidgetItem>

int employeeStatusImage(int flag)
{
    switch (flag) {
    case 0: return 46;
    case 3: return 47;
    case 4: return 43;
    default: return -1;
    }
}

void setListImage(QTreeWidgetItem *item, int column, int image)
{
    item->setData(column, TDMhrms::ImageIndexRole, image);
    // The number is stored even when the icon stays empty, which happens for a negative number or
    // before DMhrms exists.
    item->setIcon(column, image >= 0 && DMhrms ? DMhrms->ilCommon.icon(image) : QIcon());
}
