#pragma once

#include <QString>

namespace testing_support {

// Qt warns, and goes on, when a print is set up in the wrong order or an
// item view is handed an editor it does not own; either is a fault of ours.
// Installed once by the test program: such a warning fails the test that
// caused it. Every message still reaches the previous handler.
void installQtWarningWatch();

// Whether `message` is one of the warnings the watch fails a test on.
bool isWatchedQtWarning(const QString &message);

} // namespace testing_support
