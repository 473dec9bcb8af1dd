#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace payroll {

// One employee's net pay of a salary month, as a bank transfer line needs it.
struct BankTransferRow {
    QString EmplyNo;
    QString Name;
    QString BankNo;
    double Total = 0;
};

// The fixed bank transfer layouts, by the code the payroll window's menu passes.
namespace BankLayout {
inline constexpr int HongkouIcbc = 1;   // bank number, blank, amount of at least 7 digits
inline constexpr int PudongBoc = 2;     // bank number, amount right-aligned in 10 places
inline constexpr int ZhuzhouIcbc = 4;   // number, name and amount in columns, closing count and sum
inline constexpr int ShanghaiCcb = 5;   // header block with count and sum, amount of 9 digits + "0000000003"
} // namespace BankLayout

// Net pay in fen: the amount written with two decimals (halves away from
// zero) without its point, so a value like 0.29 that binary cannot hold
// exactly is never cut down to 28 fen.
qint64 netPayInFen(double total);

// The lines of the transfer text for the rows, in their order. Widths are
// places of the code-page 936 text (a Chinese character takes two); a value
// wider than its field is written whole. An unknown layout code gives no lines.
QStringList bankTransferLines(int layout, const QList<BankTransferRow> &rows);

} // namespace payroll
