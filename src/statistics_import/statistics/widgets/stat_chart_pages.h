#pragma once

#include "platform/chart/stat_chart.h"

#include <QColor>
#include <QList>
#include <QTabWidget>
#include <array>

class QTreeWidget;

namespace statistics_import {

// The four chart pages of the statistics windows ("饼状图", "柱状图",
// "条状图", "线状图"), each with its gradient; a window may add pages of
// its own after them.
class StatChartPages : public QTabWidget {
    Q_OBJECT
public:
    static constexpr int ChartCount = 4;
    StatChartPages(const std::array<QColor, ChartCount> &gradientEnds, const platform::ChartLook &lineLook,
                   QWidget *parent = nullptr);

    platform::StatChart *chart(int page) const;
    // The chart of the page shown, or nullptr on a page of the window's own.
    platform::StatChart *activeChart() const;
    void setValuesShown(bool shown);

private:
    std::array<platform::StatChart *, ChartCount> m_charts{};
};

// The one-row table under the charts (LV_Bottom).
QTreeWidget *makeChartTable(QWidget *parent);

} // namespace statistics_import
