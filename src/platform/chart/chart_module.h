#pragma once

#include "platform/chart/chart_views.h"
#include "platform/told_error.h"

#include <QString>

namespace platform {

// The chart views come from a module of their own beside the program
// (it alone links Qt Charts, which the start of the program need not load).
// It is loaded the first time a chart is made and kept for the life of the
// program. Throws ChartModuleError when it cannot be loaded or lacks its
// factory.
ChartViews &chartViews();

// The chart module could not be loaded. The message is meant for the user
// and names the file; the detail is the loader's own text.
class ChartModuleError : public ToldError {
public:
    using ToldError::ToldError;
};

// For the time of a test: every chart made looks for the module in this
// file instead (loading it again each time).
class ChartModuleFileForTests {
public:
    explicit ChartModuleFileForTests(const QString &fileName);
    ~ChartModuleFileForTests();
    ChartModuleFileForTests(const ChartModuleFileForTests &) = delete;
    ChartModuleFileForTests &operator=(const ChartModuleFileForTests &) = delete;

private:
    QString m_previous;
};

} // namespace platform
