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
// lost the server: the mark goes back to the row shown instead. Nor when the
// key leaves the row marked otherwise than a click would (it moved only to
// another column of the row, extended the selection, or moved the mark
// without selecting the row): a click would undo what the key did.
//
// A key held down reads no row it passes, so the reads stop with the key
// however long each one takes: its repeats only move the mark, and the row
// it stops on is clicked once, unless the window already shows it, as the
// hold ends: at the key's release, or before whichever comes first of any
// other input, the list losing the focus and its window going inactive.
class KeyMoveClick {
public:
    // Before the event's delivery: a hold the event ends clicks here, while
    // its gesture is still the one under way; a key delivered to a view notes
    // the row it stands on.
    KeyMoveClick(QObject *receiver, const QEvent *event);
    // After the key's delivery: a click on the row it moved to, or for a
    // repeat of a held key, the hold goes on.
    void clickWhereMoved();

    // The view whose mark the keys delivered to `receiver` move and click
    // with, or nullptr (a combo box's or a completer's list chooses for its
    // own widget).
    static QAbstractItemView *rowKeysView(QObject *receiver);

private:
    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_before;
    int m_key = 0;
    bool m_repeat = false;
};

} // namespace platform
