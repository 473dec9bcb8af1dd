#include "support/user_clicks.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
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

void pressKey(QWidget *widget, Qt::Key key)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

} // namespace testing_support
