#pragma once

class QAbstractItemView;
class QModelIndex;
class QTreeWidget;
class QTreeWidgetItem;

namespace testing_support {

// A user's click on a row of a list or tree: the row scrolled into view, then
// a press and a release of the left button at its centre on the view's
// viewport, as the mouse delivers them (the view must be shown).
void clickAt(QAbstractItemView *view, const QModelIndex &index);
void clickItem(QTreeWidget *tree, QTreeWidgetItem *item);

} // namespace testing_support
