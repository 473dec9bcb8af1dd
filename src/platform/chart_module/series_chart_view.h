#pragma once

#include "platform/chart/chart_views.h"

#include "platform/chart_module/pie_labels.h"
#include "platform/chart_module/value_marks.h"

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
    platform::ChartDrawing drawing() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addPies();
    void addBars();
    void addLines();
    void addValueMarks();
    void placePies();
    void placeValueMarks();
    // Where each value of the bars or lines is drawn now, series after series.
    QList<MarkSite> sites() const;

    platform::ChartKind m_kind;
    QStringList m_categories;
    QList<platform::ChartSeries> m_series;
    bool m_marksShown = false;
    QList<QGraphicsSimpleTextItem *> m_pieCaptions;
    std::vector<std::unique_ptr<PieLabels>> m_pieLabels; // one per pie, in the order of the pies
    std::unique_ptr<ValueMarks> m_valueMarks; // of the bars or lines: one per value, series after series
};

} // namespace chart_module
