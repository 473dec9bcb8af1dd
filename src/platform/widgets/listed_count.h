#pragma once

#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class QAbstractItemModel;

namespace platform {

// A count a window shows beside a list (a status bar panel, a label) and the
// range of the page it lists: what the last read counted, less the rows the
// list has lost since (a delete taking rows out, a closed query emptying its
// grid), so that no count or range is left counting rows the list no longer
// holds. The window writes the texts, in its own words, whenever the rows
// change; before the first read nothing is written. Nothing is written over
// a window that is going: once the class that made the count (its parent's,
// as it was made) is gone, or the window is being destroyed, its lists are
// emptied one by one as they go and what would show the count may be gone
// already.
class ListedCount : public QObject {
    Q_OBJECT
public:
    struct Numbers {
        std::optional<int> counted; // the rows of every page (none when the read could not count them)
        std::optional<int> first;   // the page's first row, as the window numbers it (none: not paged)
        int last = 0;               // the page's last row
        int rows = 0;               // the rows the list holds
    };
    using Rows = std::function<int()>;
    using Show = std::function<void(const Numbers &)>;

    // The rows of `lists` (the models the window may show its rows in), as
    // `rows` counts those it lists now.
    ListedCount(const QList<const QAbstractItemModel *> &lists, Rows rows, Show show, QObject *parent);
    // The rows of one model, every row counted.
    ListedCount(const QAbstractItemModel *list, Show show, QObject *parent);

    // A read has filled the list: the rows it counted of every page, and the
    // first and last row of its page; shown at once.
    void read(std::optional<int> counted, std::optional<int> first, int last);
    // A read that lists every row it counts.
    void read();
    // The list stands for no read any more (emptied till the next): its
    // rows change nothing written.
    void forget() { m_read.reset(); }

private:
    void follow();
    bool windowStays() const;

    const QMetaObject *m_windowClass = nullptr; // the parent's class as it made the count
    Rows m_rows;
    Show m_show;
    std::optional<Numbers> m_read; // as the read left them
};

} // namespace platform
