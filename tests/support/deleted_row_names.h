#pragma once

#include <functional>

#include "support/stored_rows.h"

#include <QList>
#include <QStringList>

namespace testing_support {

// Whether a question names the rows a delete took, as a user reads it. A
// row is named when the texts of it the question holds (a name, code,
// number, title or date, a date in any of the forms the windows write it,
// the name of what a column refers to) single it out from the rows of its
// table that stay; a row of an employee names the employee as well (name or
// number). Where many rows of a table go, a few named and how many in all
// ("共12条") name them too.
class DeletedRowNames {
public:
    // `stored`: the database before the delete.
    explicit DeletedRowNames(const StoredRows &stored) : m_stored(stored) {}

    // The rows of `deleted` the question leaves unnamed.
    QList<StoredRow> unnamed(const QList<StoredRow> &deleted, const QString &question) const;
    // The rows of `deleted` that one row a window shows (a line of a list, a
    // row printed or exported), its cells joined by '|' in `shownRow`, still
    // shows: named by two of its values at least, its department counting
    // once, which no row that stays shares.
    QList<StoredRow> shownIn(const QList<StoredRow> &deleted, const QString &shownRow) const;
    // Whether a row a window showed (its cells joined by '|') names one of
    // `deleted` at all, by one of its values, a row of an employee by the
    // employee too, whether or not a row that stays is named so as well: a
    // row that may go with the delete.
    bool namesAny(const QList<StoredRow> &deleted, const QString &shownRow) const;

private:
    // A text of the row a question may name it by: the column it is read
    // from and the forms it is written in.
    struct Text {
        QStringList columns;
        QStringList forms;
    };
    QList<Text> textsOf(const StoredRow &row) const;
    bool names(const StoredRow &row, const QList<StoredRow> &staying, const QString &question) const;
    // The columns the text names the row by, singling it out from `staying`; empty when it does not.
    QStringList namedBy(const StoredRow &row, const QList<StoredRow> &staying, const QString &text) const;
    // The same, the text a shown row's cells: a figure or a short text names
    // only as a whole cell, a longer text also within one.
    QStringList namedByCells(const StoredRow &row, const QList<StoredRow> &staying, const QStringList &cells) const;
    QStringList namedWhere(const StoredRow &row, const QList<StoredRow> &staying,
                           const std::function<bool(const QStringList &)> &holds) const;
    // The rows of the table as stored, but those of `deleted`.
    QList<StoredRow> staying(const QString &table, const QList<StoredRow> &deleted) const;

    const StoredRows &m_stored;
};

} // namespace testing_support
