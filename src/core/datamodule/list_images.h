#pragma once

class QTreeWidgetItem;

// The picture of the common image list for an employee's status flag (0 no
// department, 3 left, 4 retired); -1 for none.
int employeeStatusImage(int flag);

// Gives a list or tree item the picture of the common image list: its number
// under TDMhrms::ImageIndexRole and its icon (none for -1).
void setListImage(QTreeWidgetItem *item, int column, int image);
