#pragma once

#include <QEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QVariant>
#include <functional>

class QAbstractItemView;
class QComboBox;
class QObject;
class QSpinBox;
class QTabWidget;
class QWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {

// A list or tree that reads what its row shows when a row is clicked, or
// when its current row or its selection changes, reads it as well when a key moves the mark
// to another row (an arrow, a page, the first letters of a row): the key is
// a click on the row it moved to, so the mark and what the window shows
// never part. Not once the key's gesture has lost the server: the mark goes
// back to the row shown instead. Nor, for a read on a click, when the key
// leaves the row marked otherwise than a click would (it moved only to
// another column of the row, extended the selection, or moved the mark
// without selecting the row): a click would undo what the key did.
//
// A key's read waits until the keys queued behind it are delivered, and is
// dropped when one of them moved the view's mark again: keys come faster
// than a slow read, so however many queue up (a key held down, repeated by
// the keyboard, whether or not the window system flags each repeat as one,
// or a key tapped quickly), only the row they stop on is read, and the
// reads stop with the keys. The read is posted as the key's delivery ends
// and, when it comes, posted once more: the event loop delivers the posted
// events of a pass before the window system's input of that pass, so the
// second post comes only after every key that was queued when the first
// came has been delivered (and has dropped it, where it moved the mark).
//
// Repeats that the window system flags as such read nothing until the key
// is released. Under X a held key often comes as a release and a press per
// repeat that are not flagged (the pair is flagged only when both are queued
// together): each such repeat is a tap. Where reads are quicker than the
// repeats (a database file) each one reads, about one read a repeat; where
// they are slower (a server) the repeats queue behind the read and drop it,
// so a few reads are made; either way the last read is of the value the key
// stops on and none comes after it. Whatever input comes before that read (a click, a key other
// than those that move the mark, either way, a shortcut, a wheel turn, a
// modifier alone on a list but not on a box or a tab widget), the list
// losing the focus or its window
// going inactive first reads the row the keys stopped on, unless the window
// already shows it, so that what comes next finds the window showing it.
// From the key that moved the mark to its read is one gesture of the user
// (platform/widgets/shown_choices): a read that loses the server puts the
// mark back on the row shown.
//
// A combo box's item, a spin box's value and a tab widget's page that a
// window reads for (readOnChoice) go the same way: a key that changes them
// (typed digits of a spin box too, the arrows on a tab bar, the keys with
// which a tab widget turns its pages from anywhere on them) is read once,
// for the choice the keys stop on. A read still owed when the window it reads
// for closes is dropped: nobody looks at it any more.
class KeyMoveClick {
public:
    // Before the event's delivery: a read the event comes before is done
    // here, while its gesture is still the one under way; a key delivered
    // to a view notes the row it stands on.
    KeyMoveClick(QObject *receiver, const QEvent *event);
    ~KeyMoveClick();
    KeyMoveClick(const KeyMoveClick &) = delete;
    KeyMoveClick &operator=(const KeyMoveClick &) = delete;

    // After the key's delivery: the read of the row it moved to is posted,
    // or for a repeat of a held key, waits for the release.
    void clickWhereMoved();

    // The view whose mark the keys delivered to `receiver` move and click
    // with, or nullptr (a combo box's or a completer's list chooses for its
    // own widget).
    static QAbstractItemView *rowKeysView(QObject *receiver);
    // The widget whose choice the keys delivered to `receiver` change and
    // read after: such a view, or a combo box, spin box or tab widget a
    // window reads for (the box itself or its text line, the tab widget's
    // bar, or for `key` the keys that turn its pages delivered to any widget
    // on it); nullptr for any other.
    static QWidget *keyedChoice(QObject *receiver, const QEvent *key = nullptr);

    // The key whose read is still to come (posted, or held), or 0.
    static int keyToRead();
    // Whether a key of the event-loop level may have moved a list's mark to a
    // row not read yet: a key is being delivered to a list, or a read is
    // still to come.
    static bool markMovedUnread(int loopLevel);
    // Whether the event is the posted read of a key's move.
    static bool isKeyRead(const QEvent *event);

private:
    const QEvent *m_close = nullptr; // a close of the window that a key's read is owed to
    QPointer<QWidget> m_keyed;
    QAbstractItemView *m_view = nullptr; // m_keyed, where it is a view
    QPersistentModelIndex m_before;
    QVariant m_beforeChoice; // a box's choice before the key
    QWidget *m_outerKeyed = nullptr;
    QPersistentModelIndex m_outerKeyedFrom;
    int m_outerKeyedLevel = 0;
    int m_key = 0;
    bool m_repeat = false;
    bool m_release = false;
};

// What a window reads when the current row of a view changes: `read` gets
// the row now current and the one current before. A change a key makes is
// read as the key's click is (above): once, for the row the queued keys stop
// on, with the row the window showed as the one before; any other change (a
// click, the program's own) is read at once. Each read runs guarded.
void readOnCurrentRow(QAbstractItemView *view, QObject *context,
                      std::function<void(const QModelIndex &current, const QModelIndex &previous)> read);
// The same for a tree's current item, on the tree's own signal (quieted with
// the tree's signals).
void readOnCurrentItem(QTreeWidget *tree, QObject *context,
                       std::function<void(QTreeWidgetItem *current, QTreeWidgetItem *previous)> read);
// What a window reads when the selection of a view changes (a photo or a
// detail pane of the row marked): a key that moves the mark is read as the
// key's click is, once, where the keys stop; a key that only selects or
// unselects the row it stands on, a click and the program's own change are
// read at once.
void readOnSelection(QAbstractItemView *view, QObject *context, std::function<void()> read);
// What a window reads when a combo box's item (currentIndexChanged) or a
// spin box's value (valueChanged) changes: a change a key makes is read
// once, for the choice the keys stop on (arrows held or tapped, the first
// letters of an item); a mouse's choice, the box's list chosen from and the
// program's own change are read at once. Each read runs guarded.
void readOnChoice(QComboBox *box, QObject *context, std::function<void()> read);
void readOnChoice(QSpinBox *box, QObject *context, std::function<void()> read);
// The same for a tab widget's page (currentChanged): a page that keys turn
// (arrows on its bar; Ctrl+Tab and back on any of its pages; Ctrl+PgDown
// and Ctrl+PgUp where the focus widget has no use of its own for them) is
// read once, where they stop; a click on a tab and the program's own change
// are read at once.
void readOnChoice(QTabWidget *tabs, QObject *context, std::function<void()> read);
// The same for a combo box's item the user chose (activated), which the
// program's own change does not read.
void readOnActivated(QComboBox *box, QObject *context, std::function<void()> read);

} // namespace platform
