#pragma once

#include "platform/chart/chart_views.h"

#include "platform/chart_module/pie_labels.h"

#include <QChartView>
#include <QList>
#include <memory>
#include <vector>

class QGraphicsSimpleTextItem;

namespace chart_module {

// A chart of several series over the same categories: a pie per series side
// by side, grouped vertical or horizontal bars, or a line per series. The
// legend names the series (the categories for pies, whose captions name the
// series); the value marks show the texts the caller gave.
class SeriesChartWidget : public QChartView, public platform::SeriesChartView {
    Q_OBJECT
public:
    SeriesChartWidget(platform::ChartKind kind, const QString &designTitle, QWidget *parent);

    QWidget *widget() override { return this; }
    void draw(const QString &title, const QStringList &categories, const QList<platform::ChartSeries> &series,
              bool marksShown) override;
    void setMarksShown(bool shown) override;
    QStringList visibleMarkTexts() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addPies();
    void addBars();
    void addLines();
    void placePies();
    void placeLineMarks();

    platform::ChartKind m_kind;
    QStringList m_categories;
    QList<platform::ChartSeries> m_series;
    bool m_marksShown = false;
    QList<QGraphicsSimpleTextItem *> m_pieCaptions;
    std::vector<std::unique_ptr<PieLabels>> m_pieLabels; // one per pie, in the order of the pies
    QList<QGraphicsSimpleTextItem *> m_lineMarks; // one per category on each line, in series order
};

} // namespace chart_module
