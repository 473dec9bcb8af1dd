/*
 * Provides the module's one exported entry point: a C-linkage function returning a single
 * function-local ChartViews object whose methods create the concrete chart widgets under the given
 * parent.
 */
#include "platform/chart/chart_views.h"
#include "platform/chart_module/series_chart_view.h"
#include "platform/chart_module/stat_chart_view.h"

#include <QtGlobal>

namespace chart_module {

namespace {

class Views final : public platform::ChartViews {
public:
    platform::StatChartView *makeStatChart(platform::ChartKind kind, const QString &designTitle,
                                           const platform::ChartLook &look, QWidget *parent) override
    {
        return new StatChartWidget(kind, designTitle, look, parent);
    }
    platform::SeriesChartView *makeSeriesChart(platform::ChartKind kind, const QString &designTitle,
                                               QWidget *parent) override
    {
        return new SeriesChartWidget(kind, designTitle, parent);
    }
};

} // namespace

} // namespace chart_module

extern "C" Q_DECL_EXPORT platform::ChartViews *calventoChartViews()
{
    // Being static, the object outlives every call, and the loader keeps the returned pointer for
    // the life of the program.
    static chart_module::Views views;
    return &views;
}
