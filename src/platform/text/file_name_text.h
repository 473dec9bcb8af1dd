#pragma once

#include <QString>

namespace platform {

// A title made into a name a file can have on any of the program's systems,
// to propose in a save dialog: every character a file system refuses in a
// name (\ / : * ? " < > | and control characters) becomes "_", and blanks
// and dots at the ends, which Windows drops or refuses, are left off.
QString fileNameFromTitle(const QString &title);

// The name a save dialog proposes for a file of what is titled `title`: the
// title made a name as above, with `suffix` (".pdf") after it.
QString proposedFileName(const QString &title, const QString &suffix);

} // namespace platform
