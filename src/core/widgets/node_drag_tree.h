#pragma once

#include <QTreeWidget>
#include <functional>

// A tree whose nodes are dragged as whole nodes onto this or another tree
// of the same kind. Nothing moves by itself: the drop is reported with the
// dragged node (the source tree's current node) and the node under the mouse
// (nullptr outside any node), and the window decides what happens.
class NodeDragTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit NodeDragTree(QWidget *parent = nullptr);

    // Which trees this one takes drops from (itself, another one, or both).
    void acceptDropsFrom(std::function<bool(const NodeDragTree *source)> accepts) { m_accepts = std::move(accepts); }
    // Which nodes may be dragged at all (every node when unset).
    void allowDragOf(std::function<bool(const QTreeWidgetItem *node)> allowed) { m_allowed = std::move(allowed); }

signals:
    // Delivered after the drag has ended, so a handler may show dialogs.
    void nodeDropped(NodeDragTree *source, QTreeWidgetItem *dragged, QTreeWidgetItem *target);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool takesDropFrom(QObject *source) const;

    std::function<bool(const NodeDragTree *)> m_accepts;
    std::function<bool(const QTreeWidgetItem *)> m_allowed;
};
