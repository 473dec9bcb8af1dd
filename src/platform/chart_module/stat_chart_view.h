#pragma once

#include "platform/chart/chart_views.h"
#include "platform/chart_module/pie_labels.h"

#include <QChartView>
#include <memory>

class QBarCategoryAxis;
class QValueAxis;

namespace chart_module {

// A chart of one series that a statistic clears and fills again. Until the
// first fill it shows its design title.
class StatChartWidget : public QChartView, public platform::StatChartView {
    Q_OBJECT
public:
    StatChartWidget(platform::ChartKind kind, const QString &designTitle, const platform::ChartLook &look,
                    QWidget *parent);

    QWidget *widget() override { return this; }
    void draw(const QList<platform::ChartPoint> &points, const QStringList &pieLabels, const QString &title) override;
    QString title() const override;
    void setValuesShown(bool shown) override;

private:
    void rebuild();
    void addPie();
    void addBars(bool horizontal);
    void addLine();
    void showMarks();
    void placePieLabels();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:

    platform::ChartKind m_kind;
    platform::ChartLook m_look;
    QList<platform::ChartPoint> m_points;
    QStringList m_pieLabels;
    bool m_valuesShown = true;
    QBarCategoryAxis *m_categoryAxis = nullptr;
    QValueAxis *m_valueAxis = nullptr;
    std::unique_ptr<PieLabels> m_sliceLabels;
};

} // namespace chart_module
