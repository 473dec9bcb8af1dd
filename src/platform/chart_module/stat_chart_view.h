#pragma once

#include "platform/chart/chart_views.h"
#include "platform/chart_module/pie_labels.h"
#include "platform/chart_module/value_marks.h"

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
    void draw(const QList<platform::ChartPoint> &points, const QStringList &markTexts, const QString &title) override;
    QString title() const override;
    void setValuesShown(bool shown) override;
    platform::ChartDrawing drawing() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void addPie();
    void addBars(bool horizontal);
    void addLine();
    void showMarks();
    void placeMarks();
    void placePieLabels();
    // Where each point is drawn now (none for a pie).
    QList<MarkSite> sites() const;

    platform::ChartKind m_kind;
    platform::ChartLook m_look;
    QList<platform::ChartPoint> m_points;
    QStringList m_markTexts;
    bool m_valuesShown = true;
    QBarCategoryAxis *m_categoryAxis = nullptr;
    QValueAxis *m_valueAxis = nullptr;
    std::unique_ptr<PieLabels> m_sliceLabels;
    std::unique_ptr<ValueMarks> m_valueMarks; // the marks of bars and points
};

} // namespace chart_module
