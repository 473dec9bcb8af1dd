#pragma once

#include "platform/chart/stat_chart.h"
#include "wages_reports/chart/month_salary_series.h"

#include <QChartView>
#include <QList>
#include <QString>
#include <QStringList>

class QGraphicsSimpleTextItem;

// A chart of several departments' twelve months: a pie per department side
// by side, grouped vertical or horizontal bars, or a line per department.
// The legend names the departments (the months for pies, whose captions name
// them); the value marks show the amounts.
class MonthSeriesChart : public QChartView {
    Q_OBJECT
public:
    MonthSeriesChart(platform::ChartKind kind, const QString &designTitle, QWidget *parent = nullptr);

    platform::ChartKind kind() const { return m_kind; }

    // Removes every series and draws these under the title.
    void draw(const QString &title, const QList<salary_chart::MonthSeries> &series, bool marksShown);
    const QList<salary_chart::MonthSeries> &drawn() const { return m_series; }

    void setMarksShown(bool shown);
    // The texts of the marks that are visible now, series after series.
    QStringList visibleMarkTexts() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void addPies();
    void addBars();
    void addLines();
    void placePies();
    void placeLineMarks();

    platform::ChartKind m_kind;
    QList<salary_chart::MonthSeries> m_series;
    bool m_marksShown = false;
    QList<QGraphicsSimpleTextItem *> m_pieCaptions;
    QList<QGraphicsSimpleTextItem *> m_lineMarks; // twelve per line, in series order
};
