/*
 * Turns item drag and drop into a report. startDrag sends an empty payload of its own format. The
 * enter, move and drop handlers take only that format, and only from a tree the acceptDropsFrom
 * callback approves. dropEvent passes the nodes through the event loop before emitting
 * nodeDropped, and the view itself never inserts or removes a node.
 */
#include "core/widgets/node_drag_tree.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>

namespace {
const QString kMimeType = QStringLiteral("application/x-calvento-tree-node");
}

NodeDragTree::NodeDragTree(QWidget *parent) : QTreeWidget(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
}

void NodeDragTree::startDrag(Qt::DropActions)
{
    QTreeWidgetItem *node = currentItem();
    // A null current node, or one the allowDragOf callback refuses, starts no drag.
    if (!node || (m_allowed && !m_allowed(node)))
        return;
    auto *drag = new QDrag(this);
    auto *mime = new QMimeData;
    // The format alone marks the drag; the receiver finds the node again as the source tree's
    // current item.
    mime->setData(kMimeType, QByteArray());
    drag->setMimeData(mime);
    // A copy action, so that no view removes anything once the drag ends.
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

bool NodeDragTree::takesDropFrom(QObject *source) const
{
    auto *tree = qobject_cast<NodeDragTree *>(source);
    // A source that is not a NodeDragTree, or a tree with no acceptDropsFrom callback, gives no
    // drop.
    return tree && m_accepts && m_accepts(tree);
}

void NodeDragTree::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(kMimeType) && takesDropFrom(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void NodeDragTree::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(kMimeType) && takesDropFrom(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void NodeDragTree::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(kMimeType) || !takesDropFrom(event->source())) {
        event->ignore();
        return;
    }
    auto *source = static_cast<NodeDragTree *>(event->source());
    event->acceptProposedAction();
    // Nodes are carried as model positions until the drag is over: the
    // handler may ask questions, and the trees may be rebuilt meanwhile.
    const QPersistentModelIndex dragged(source->indexFromItem(source->currentItem()));
    const QPersistentModelIndex target(indexFromItem(itemAt(event->position().toPoint())));
    const bool outside = !target.isValid();
    QPointer<NodeDragTree> self(this);
    QPointer<NodeDragTree> from(source);
    // Runs once the drag is over. If either tree was destroyed or a node removed meanwhile,
    // nothing is reported; a drop outside every node reports a null target.
    QTimer::singleShot(0, this, [self, from, dragged, target, outside]() {
        if (!self || !from || !dragged.isValid() || (!outside && !target.isValid()))
            return;
        emit self->nodeDropped(from, from->itemFromIndex(dragged), outside ? nullptr : self->itemFromIndex(target));
    });
}
