#pragma once

#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;
class QEvent;
class QObject;

namespace platform {

// A list or tree that reads what its row shows when a row is clicked reads
// it as well when a key moves the mark to another row (an arrow, a page, the
// first letters of a row): the key is a click on the row it moved to, so the
// mark and what the window shows never part. Not once the key's gesture has
// lost the server: the mark goes back to the row shown instead.
class KeyMoveClick {
public:
    // Notes the row a key delivered to a view stands on.
    KeyMoveClick(QObject *receiver, const QEvent *event);
    // After the key's delivery: a click on the row it moved to.
    void clickWhereMoved();

private:
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_before;
};

} // namespace platform
