#include "platform/chart_module/stat_chart_view.h"

#include <QBarCategoryAxis>
#include <algorithm>
#include <QBarSet>
#include <QChart>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QLinearGradient>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>

using platform::ChartKind;
using platform::ChartPoint;

namespace chart_module {

namespace {

// The automatic colours of the points, one per bar or slice, repeated when
// there are more points.
QColor pointColour(int index)
{
    static const QList<QColor> colours{
        QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x80, 0x00), QColor(0xFF, 0xFF, 0x00), QColor(0x00, 0x00, 0xFF),
        QColor(0xFF, 0xFF, 0xFF), QColor(0x80, 0x80, 0x80), QColor(0xFF, 0x00, 0xFF), QColor(0x00, 0x80, 0x80),
        QColor(0x00, 0x00, 0x80), QColor(0x80, 0x00, 0x00), QColor(0x00, 0xFF, 0x00), QColor(0x80, 0x80, 0x00),
        QColor(0x80, 0x00, 0x80), QColor(0xC0, 0xC0, 0xC0), QColor(0xFF, 0x80, 0x40), QColor(0x40, 0x80, 0xFF)};
    return colours[index % colours.size()];
}

constexpr double PieSize = 0.6; // of the plot area's shorter side

QImage rectangleMarker(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(colour.darker(160));
    painter.drawRect(0, 0, 7, 7);
    return image;
}

// The value axis from 0 to a round number above the largest value.
void fitValueAxis(QValueAxis *axis, const QList<ChartPoint> &points)
{
    double top = 1;
    for (const ChartPoint &p : points)
        top = std::max(top, p.value);
    axis->setRange(0, top);
    axis->applyNiceNumbers();
}

} // namespace

StatChartWidget::StatChartWidget(ChartKind kind, const QString &designTitle, const platform::ChartLook &look,
                                 QWidget *parent)
    : QChartView(parent), m_kind(kind), m_look(look)
{
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::NoFocus); // a picture: nothing to type into
    QChart *c = chart();
    c->setTitle(designTitle);
    QFont titleFont = c->titleFont();
    titleFont.setPointSize(11);
    titleFont.setBold(true);
    c->setTitleFont(titleFont);
    c->setBackgroundRoundness(0);
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, look.gradientEnd);
    c->setBackgroundBrush(gradient);
    c->legend()->setVisible(kind == ChartKind::Pie);
    c->legend()->setAlignment(Qt::AlignRight);
    connect(c, &QChart::plotAreaChanged, this, [this] { placePieLabels(); });
    if (kind != ChartKind::Pie) {
        // The axes stay; each fill attaches its new series to them.
        m_categoryAxis = new QBarCategoryAxis;
        m_valueAxis = new QValueAxis;
        m_valueAxis->setLabelFormat(QStringLiteral("%g"));
        const bool horizontal = kind == ChartKind::HorizontalBars;
        c->addAxis(m_categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        c->addAxis(m_valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    }
    rebuild();
}

QString StatChartWidget::title() const { return chart()->title(); }

void StatChartWidget::draw(const QList<ChartPoint> &points, const QStringList &pieLabels, const QString &title)
{
    m_points = points;
    m_pieLabels = pieLabels;
    chart()->setTitle(title);
    rebuild();
}

void StatChartWidget::setValuesShown(bool shown)
{
    m_valuesShown = shown;
    showMarks();
}

void StatChartWidget::rebuild()
{
    QChart *c = chart();
    m_sliceLabels.reset();
    c->removeAllSeries();
    if (m_categoryAxis) {
        m_categoryAxis->clear();
        QStringList categories;
        for (const ChartPoint &p : m_points)
            categories << p.label;
        m_categoryAxis->append(categories);
        fitValueAxis(m_valueAxis, m_points);
    }
    switch (m_kind) {
    case ChartKind::Pie:
        addPie();
        break;
    case ChartKind::Bars:
        addBars(false);
        break;
    case ChartKind::HorizontalBars:
        addBars(true);
        break;
    case ChartKind::Line:
        addLine();
        break;
    }
    showMarks();
}

void StatChartWidget::addPie()
{
    auto *series = new QPieSeries;
    for (int i = 0; i < m_points.size(); ++i) {
        QPieSlice *slice = series->append(m_pieLabels.value(i), m_points[i].value);
        slice->setBrush(pointColour(i));
    }
    series->setPieSize(PieSize);
    chart()->addSeries(series);
    m_sliceLabels = std::make_unique<PieLabels>(chart(), series);
}

void StatChartWidget::addBars(bool horizontal)
{
    // One set per point, holding its value at its own category only, so that
    // every bar has a colour of its own and the full width of its category.
    QAbstractBarSeries *series = horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalStackedBarSeries)
                                            : static_cast<QAbstractBarSeries *>(new QStackedBarSeries);
    for (int i = 0; i < m_points.size(); ++i) {
        auto *set = new QBarSet(m_points[i].label);
        for (int k = 0; k < m_points.size(); ++k)
            set->append(k == i ? m_points[i].value : 0);
        set->setColor(pointColour(i));
        set->setLabelColor(Qt::black);
        series->append(set);
    }
    series->setBarWidth(0.7);
    chart()->addSeries(series);
    series->attachAxis(m_categoryAxis);
    series->attachAxis(m_valueAxis);
}

void StatChartWidget::addLine()
{
    auto *series = new QLineSeries;
    for (int i = 0; i < m_points.size(); ++i)
        series->append(i, m_points[i].value);
    QPen pen = series->pen();
    pen.setWidth(2);
    if (m_look.lineColour.isValid())
        pen.setColor(m_look.lineColour);
    series->setPen(pen);
    if (m_look.pointMarkers) {
        series->setLightMarker(rectangleMarker(pen.color()));
        series->setMarkerSize(8);
    }
    chart()->addSeries(series);
    series->attachAxis(m_categoryAxis);
    series->attachAxis(m_valueAxis);
}

void StatChartWidget::showMarks()
{
    const QList<QAbstractSeries *> all = chart()->series();
    for (QAbstractSeries *series : all) {
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
            bars->setLabelsVisible(m_valuesShown);
            bars->setLabelsFormat(QStringLiteral("@value"));
            bars->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
        } else if (auto *line = qobject_cast<QLineSeries *>(series)) {
            line->setPointLabelsVisible(m_valuesShown);
            line->setPointLabelsFormat(QStringLiteral("@yPoint"));
            line->setPointLabelsClipping(false);
        }
    }
    if (m_sliceLabels)
        m_sliceLabels->setVisible(m_valuesShown);
    placePieLabels();
}

void StatChartWidget::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    placePieLabels();
}

// The pie in the middle of the plot area, made smaller when its labels need
// the room beside it.
void StatChartWidget::placePieLabels()
{
    if (!m_sliceLabels)
        return;
    const QList<QAbstractSeries *> all = chart()->series();
    auto *pie = all.isEmpty() ? nullptr : qobject_cast<QPieSeries *>(all.first());
    const QRectF area = chart()->plotArea();
    if (!pie || area.width() <= 0 || area.height() <= 0)
        return;
    const double shorter = std::min(area.width(), area.height());
    double radius = shorter / 2 * PieSize;
    if (m_valuesShown)
        radius = std::max(8.0, std::min(radius, area.width() / 2 - m_sliceLabels->sideRoom(radius) - 2));
    pie->setPieSize(2 * radius / shorter);
    m_sliceLabels->place(PieLabels::centreOf(pie, area), radius, area);
}

} // namespace chart_module
