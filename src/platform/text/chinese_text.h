#pragma once

#include <QString>

namespace platform {

// Whether the text holds a Chinese character (CJK unified ideographs), that
// is whether a user of the program can read it.
bool containsChinese(const QString &text);

} // namespace platform
