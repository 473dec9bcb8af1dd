/*
 * Lays out captions and rows as a fixed-width text table. textTableBody measures each column's
 * widest text in GBK byte width, decides for each column whether every filled cell is a number,
 * and pads every cell to that width. textTableLines puts the optional title and maker lines above
 * that body and frames it with rules.
 */
#include "core/text_table.h"

#include "platform/text/gbk.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A column of amounts or counts: every filled cell is a number.
bool isNumberColumn(const QList<QStringList> &rows, int column)
{
    // The pattern takes an optional sign, a digit, then digits and commas, an optional decimal
    // part and an optional percent sign: "1,250.5" and "-3%" match, while ".5" and "12a" do not.
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9][0-9,]*(\\.[0-9]*)?%?$"));
    bool any = false;
    for (const QStringList &row : rows) {
        const QString cell = row.value(column).trimmed();
        if (cell.isEmpty())
            continue;
        if (!number.match(cell).hasMatch())
            return false;
        any = true;
    }
    // A column with no filled cell counts as text, so it stays left-aligned.
    return any;
}

} // namespace

TextTableBody textTableBody(const QStringList &captions, const QList<QStringList> &rows)
{
    QList<int> widths;
    for (const QString &caption : captions)
        widths << platform::gbkByteWidth(caption);
    // Cells past the last caption are never measured, and line never writes them either, because
    // both loops stop at widths.size().
    for (const QStringList &row : rows)
        for (int c = 0; c < widths.size() && c < row.size(); ++c)
            widths[c] = std::max(widths[c], platform::gbkByteWidth(row[c]));

    QList<bool> rightAligned;
    for (int c = 0; c < widths.size(); ++c)
        rightAligned << isNumberColumn(rows, c);

    auto line = [&](const QStringList &cells) {
        QString text;
        for (int c = 0; c < widths.size(); ++c)
            text += rightAligned[c] ? platform::padLeftToWidth(cells.value(c), widths[c] + 1)
                                    : u' ' + platform::padRightToWidth(cells.value(c), widths[c]);
        return text;
    };
    TextTableBody body;
    body.header = line(captions);
    // Measured in bytes like the cells, so a Chinese caption counts double and the rule lines up
    // with the padded text.
    body.rule = QString(platform::gbkByteWidth(body.header) + 1, u'-');
    for (const QStringList &row : rows)
        body.rows << line(row);
    return body;
}

QStringList textTableLines(const QString &title, const QString &date, const QString &maker,
                           const QStringList &captions, const QList<QStringList> &rows)
{
    QStringList lines;
    if (!title.trimmed().isEmpty())
        lines << QStringLiteral("   ") + title;
    if (!date.trimmed().isEmpty())
        lines << QStringLiteral("   制表人：") + maker + QString(23, u' ') + QStringLiteral("制表日期：") + date;
    const TextTableBody body = textTableBody(captions, rows);
    lines << body.rule << body.header << body.rule << body.rows << body.rule;
    return lines;
}
