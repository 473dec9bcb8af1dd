#pragma once

#include "core/text_sheet_parts.h"

#include <QList>
#include <QString>
#include <QStringList>

// Places [from, to) of every line printed side by side on a page across.
struct TextPrintRun {
    int from = 0;
    int to = 0;
    bool repeated = false; // columns printed before, again: the title lines leave it blank
};

struct TextPagesAcross {
    double scale = 1.0;                // of the text's size
    QList<QList<TextPrintRun>> pages; // the runs of each page across, left to right
};

// The text's columns are the runs of places between the blanks that all the
// lines of its table share (its caption lines and rows: the titles, a
// ledger's "编号/姓名" lines and the rules do not decide where columns
// part). They are planned as the list prints plan theirs (planColumns): the
// text keeps its size when it fits the width, is made smaller to fit it,
// and, where it would get smaller than the readable minimum, goes on over
// pages across at that size, a column wider than a page parted between two
// characters. The columns that name a row (namingColumns) are printed again
// at the left of every page across, unless they would take half of it.
// printablePlaces: how many places of the text's natural size the paper's
// width holds; minimumScale: the readable minimum over the natural size.
TextPagesAcross planTextPagesAcross(const QStringList &lines, const TextSheetParts &parts, double printablePlaces,
                                    double minimumScale);

// The first columns of the table that name its rows, given the places each
// column starts at (the last ends at `width`): the columns from the first
// through the last one captioned as the employee's number or name
// (isEmployeeCaption), when such a column stands before the first column of
// amounts; otherwise the first column, unless it holds amounts. A column of
// amounts holds figures only (isFigureText), not a running number 1, 2, 3….
QList<int> namingColumns(const QStringList &lines, const TextSheetParts &parts, const QList<int> &starts, int width);

// The part of a line in the run: the characters that end inside it (a
// Chinese character cut by the run's left edge belongs to the run), and the
// place, counted from the run's left edge, where the first of them starts.
struct TextPrintSlice {
    QString text;
    int offset = 0;
};
TextPrintSlice sliceTextRun(const QString &line, const TextPrintRun &run);
