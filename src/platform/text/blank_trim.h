#pragma once

#include <QString>

namespace platform {

// The text without leading and trailing blanks and control characters (the
// trim the stored numbers and formulas were compared with).
inline QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace platform
