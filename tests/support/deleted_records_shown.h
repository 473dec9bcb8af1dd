#pragma once

#include "support/command_output.h"
#include "support/counts_beside_lists.h"
#include "support/deleted_row_names.h"

#include <QStringList>

class QWidget;

namespace testing_support {

// The delete commands a window shows (a menu entry or a button whose
// caption holds 删除), each named once as namedSteps names it.
QStringList deleteCommandsOf(QWidget *window, const QStringList &leftOut);

// Where a window still shows records a delete took (`deleted`, named as
// `names` tells a row apart), a line each: a row of one of its lists or
// trees, a row one of its prints or exports holds (`after`, captured after
// the delete), and a count an output's title gives ("共4条") that counted
// its rows `before` the delete and no longer counts them.
QStringList deletedRecordsShown(const DeletedRowNames &names, const QList<StoredRow> &deleted, const QWidget *window,
                                const WindowCapture &before, const WindowCapture &after);

// What a delete changed in the lists and counts a window shows (`before`
// the delete, `after` it), a line each fault: a row that went though it
// names no record the delete took (the other employees' rows of the same
// training), a count or page range that describes no list after it
// (countsApartFromRows), and a total of every page that did not lose the
// rows its page lost.
QStringList deleteApartFromLists(const DeletedRowNames &names, const QList<StoredRow> &deleted,
                                 const ListsAndCounts &before, const ListsAndCounts &after);

} // namespace testing_support
