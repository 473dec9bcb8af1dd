#include "core/text_table.h"

#include "platform/text/gbk.h"

#include <algorithm>

QStringList textTableLines(const QString &title, const QString &date, const QString &maker,
                           const QStringList &captions, const QList<QStringList> &rows)
{
    QStringList lines;
    if (!title.trimmed().isEmpty())
        lines << QStringLiteral("   ") + title;
    if (!date.trimmed().isEmpty())
        lines << QStringLiteral("   制表人：") + maker + QString(23, u' ') + QStringLiteral("制表日期：") + date;
    const qsizetype firstRule = lines.size();
    lines << QString();

    QList<int> widths;
    for (const QString &caption : captions)
        widths << platform::gbkByteWidth(caption);
    for (const QStringList &row : rows)
        for (int c = 0; c < widths.size() && c < row.size(); ++c)
            widths[c] = std::max(widths[c], platform::gbkByteWidth(row[c]));

    auto line = [&](const QStringList &cells) {
        QString text;
        for (int c = 0; c < widths.size(); ++c)
            text += platform::padLeftToWidth(cells.value(c), widths[c] + 1);
        return text;
    };
    const QString header = line(captions);
    const QString rule(platform::gbkByteWidth(header) + 1, u'-');
    lines[firstRule] = rule;
    lines << header << rule;
    for (const QStringList &row : rows)
        lines << line(row);
    lines << rule;
    return lines;
}
