#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A list as a fixed-width text table: the title line (left out when the
// title is blank), the maker line (left out when the date is blank), a rule,
// the captions, a rule, the rows and a closing rule. Every cell is written
// one place wider than the widest text of its column, widths counted in
// code-page 936 bytes (a Chinese character takes two places): a column of
// numbers right-aligned, any other column (names, departments) left-aligned.
// A row shorter than the captions has empty cells.
QStringList textTableLines(const QString &title, const QString &date, const QString &maker,
                           const QStringList &captions, const QList<QStringList> &rows);

// The part of that table below its heading lines: the caption line, the rule
// (one place longer than the caption line) and one line per row, laid out
// as above. For texts that set several tables one after the other.
struct TextTableBody {
    QString header;
    QString rule;
    QStringList rows;
};
TextTableBody textTableBody(const QStringList &captions, const QList<QStringList> &rows);
