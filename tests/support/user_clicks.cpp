#include "support/user_clicks.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTreeWidget>

namespace testing_support {

void pressAndRelease(QWidget *widget, const QPoint &at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

void clickAt(QAbstractItemView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    pressAndRelease(view->viewport(), view->visualRect(index).center());
}

void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    clickAt(tree, tree->indexFromItem(item));
}

} // namespace testing_support
