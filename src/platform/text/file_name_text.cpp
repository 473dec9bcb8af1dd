/*
 * Replaces characters that file names refuse with "_" in place, then trims blanks from the front
 * and blanks and dots from the end; the suffix is appended after the trim, so it is never trimmed
 * itself.
 */
#include "platform/text/file_name_text.h"

namespace platform {

QString fileNameFromTitle(const QString &title)
{
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    QString name = title;
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || refused.contains(c))
            c = u'_';
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && name[begin].isSpace())
        ++begin;
    // Dots are dropped only at the end: "  a.b. " gives "a.b".
    while (end > begin && (name[end - 1].isSpace() || name[end - 1] == u'.'))
        --end;
    return name.mid(begin, end - begin);
}

QString proposedFileName(const QString &title, const QString &suffix)
{
    return fileNameFromTitle(title) + suffix;
}

} // namespace platform
