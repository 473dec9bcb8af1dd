#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The fixed-width text prints of the payroll list: the salary sheet (one
// header, a rule before every row) and the pay slips (rule, header and row
// for every employee). Widths are GBK places; every cell is right-aligned
// one place wider than its column.
namespace payroll {

enum class SalaryTextKind { SalarySheet, PaySlips };

struct SalaryTextPrint {
    QStringList captions;       // the list's column captions
    QList<QStringList> rows;    // each row's texts in column order, the total row last
    QList<int> columns;         // the columns written, in order; empty: all
    QString title;              // "   " + title when not blank
    QString date;               // with the user, when not blank
    QString user;
};

QStringList salaryTextLines(SalaryTextKind kind, const SalaryTextPrint &print);

} // namespace payroll
