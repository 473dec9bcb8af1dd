#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace testing_support {

// The lines of a text print as a reader takes them in: each line's words
// joined by one blank, the rules and the maker's line ("制表人：…") left out.
inline QStringList textPrintLines(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression rule(QStringLiteral("^-+$"));
    QStringList lines;
    for (const QString &line : text.split(u'\n')) {
        const QStringList words = line.split(blanks, Qt::SkipEmptyParts);
        if (!words.isEmpty() && !rule.match(words.first()).hasMatch()
            && !words.first().startsWith(QStringLiteral("制表")))
            lines << words.join(u' ');
    }
    return lines;
}

} // namespace testing_support
