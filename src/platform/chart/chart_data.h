#pragma once

#include "platform/text/gbk.h"

#include <QString>

namespace platform {

// One counted group of a chart: its label and its value.
struct ChartPoint {
    QString label;
    double value = 0;
    bool operator==(const ChartPoint &) const = default;
};

// One column of the one-row table under a chart: caption, cell and width.
struct ChartTableColumn {
    QString caption;
    QString value;
    int width = 0;
    bool operator==(const ChartTableColumn &) const = default;
};

// The width of a table column captioned with the text: 9 pixels per byte of
// its code-page 936 form (18 per Chinese character; 0 for an empty caption).
inline int chartColumnWidth(const QString &caption) { return 9 * gbkByteWidth(caption); }

} // namespace platform
