/*
 * Reports whether any UTF-16 unit lies in the CJK Unified Ideographs block or Extension A,
 * stopping at the first match.
 */
#include "platform/text/chinese_text.h"

namespace platform {

bool containsChinese(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF))
            return true;
    }
    return false;
}

} // namespace platform
