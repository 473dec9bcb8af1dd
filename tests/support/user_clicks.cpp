#include "support/user_clicks.h"

#include "support/going_on.h"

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

QTreeWidgetItem *itemNamed(const QTreeWidget *tree, const QString &text)
{
    return tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}

bool clickItemNamed(QTreeWidget *tree, const QString &text)
{
    QTreeWidgetItem *item = itemNamed(tree, text);
    if (!item)
        return false;
    clickItem(tree, item);
    settle();
    return true;
}

void pressKey(QWidget *widget, Qt::Key key)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

} // namespace testing_support
