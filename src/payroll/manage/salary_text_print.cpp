/*
 * Lays out the salary sheet or the pay slips as plain text lines: an optional title line and an
 * optional operator and date line, then rules, headers and rows. Each chosen column is as wide, in
 * GBK places, as the widest of its caption and all row cells, and each cell is padded to that
 * width plus one.
 */
#include "payroll/manage/salary_text_print.h"

#include "platform/text/gbk.h"

namespace payroll {

namespace {

// A row shorter than the captions yields empty cells instead of reading past its end.
QString cellText(const QStringList &row, int column) { return column < row.size() ? row[column] : QString(); }

} // namespace

QStringList salaryTextLines(SalaryTextKind kind, const SalaryTextPrint &print)
{
    QStringList lines;
    if (!print.title.trimmed().isEmpty())
        lines << QStringLiteral("   ") + print.title;
    if (!print.date.trimmed().isEmpty())
        lines << QStringLiteral("   操作员:") + print.user + QString(23, u' ') + QStringLiteral("日期:") + print.date;

    QList<int> columns = print.columns;
    if (columns.isEmpty())
        for (int c = 0; c < print.captions.size(); ++c)
            columns << c;

    QList<int> widths;
    for (const int c : std::as_const(columns)) {
        int width = platform::gbkByteWidth(cellText(print.captions, c));
        for (const QStringList &row : print.rows)
            width = qMax(width, platform::gbkByteWidth(cellText(row, c)));
        widths << width;
    }
    const auto line = [&](const QStringList &texts) {
        QString text;
        for (int i = 0; i < columns.size(); ++i)
            text += platform::padLeftToWidth(cellText(texts, columns[i]), widths[i] + 1);
        return text;
    };
    const QString header = line(print.captions);
    // The rule is one place longer than the header: a header 20 places wide gives 21 dashes.
    const QString rule(platform::gbkByteWidth(header) + 1, u'-');

    if (kind == SalaryTextKind::SalarySheet)
        lines << rule << header;
    for (const QStringList &row : print.rows) {
        lines << rule;
        if (kind == SalaryTextKind::PaySlips)
            lines << header;
        lines << line(row);
    }
    return lines;
}

} // namespace payroll
