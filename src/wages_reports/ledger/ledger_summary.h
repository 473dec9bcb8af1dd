#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The summaries of a personal ledger and the text ledger of many employees.
// A ledger is given as its rows' texts (caption first, then the sub-items),
// a row of item names at each even index and the row of their values below
// it at the odd index after it.
namespace ledger {

struct SummaryTable {
    QStringList Captions;
    QList<QStringList> Rows; // caption first
    bool TotalRow = false;   // the last row is the "合计" row
};

// Way one: per chosen name its sum over the whole ledger (every position of
// that name in every month), in the mask; a sum of exactly zero gives no row.
SummaryTable summaryWayOne(const QList<QStringList> &ledgerRows, const QStringList &chosen, const QString &mask);

// Way two: per month the values of the first 50 chosen names as shown (0 in
// the mask where the month lacks the item), then a "合计" row of the column
// sums.
SummaryTable summaryWayTwo(const QList<QStringList> &ledgerRows, const QStringList &chosen, const QString &mask);

// Appends one employee's block to the lines of the text ledger: an empty
// line, "   " + title (unless blank), the captions, a rule, the rows and a
// closing rule, laid out as the text prints lay out their tables. The rule
// is also written over the third line of the text, and the closing rule is a
// copy of that line.
void appendLedgerText(QStringList &lines, const QString &title, const QStringList &captions,
                      const QList<QStringList> &rows);

} // namespace ledger
