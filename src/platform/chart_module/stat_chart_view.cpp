/*
 * Draws one series that is filled again on each draw call, as a pie, as single-coloured bars or as
 * a line, over a background gradient from the given look. For the non-pie kinds the constructor
 * makes two axes that last for the widget's lifetime. rebuild removes the old series and marks,
 * refits those axes to the points, adds the new series for the kind and applies whether the values
 * are shown. placeMarks runs on every plot-area change and resize, to size the pie beside its
 * labels or to place the value marks at the current bar and point sites.
 */
#include "platform/chart_module/stat_chart_view.h"

#include "platform/chart_module/chart_drawing.h"
#include "platform/chart_module/value_axis.h"

#include <QBarCategoryAxis>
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
#include <algorithm>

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
    // The index wraps around the sixteen colours, so point 16 is coloured like point 0.
    return colours[index % colours.size()];
}

constexpr double PieSize = 0.6; // of the plot area's shorter side

QImage rectangleMarker(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(colour.darker(160));
    // A 1-pixel outline drawn darker around the edge of the 8×8 square, set off from the line
    // colour that fills it.
    painter.drawRect(0, 0, 7, 7);
    return image;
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
    // In bounding mode, 0 and 1 mean the top and bottom of the background itself, so it fades from
    // white to look.gradientEnd whatever the size.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, look.gradientEnd);
    c->setBackgroundBrush(gradient);
    // Bars give each point its own colour, and their categories already name the points, so only
    // the pie shows a legend.
    c->legend()->setVisible(kind == ChartKind::Pie);
    c->legend()->setAlignment(Qt::AlignRight);
    connect(c, &QChart::plotAreaChanged, this, [this] { placeMarks(); });
    if (kind != ChartKind::Pie) {
        // The axes stay; each fill attaches its new series to them.
        m_categoryAxis = new QBarCategoryAxis;
        m_valueAxis = new QValueAxis;
        m_valueAxis->setLabelFormat(QStringLiteral("%g"));
        const bool horizontal = kind == ChartKind::HorizontalBars;
        c->addAxis(m_categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
        c->addAxis(m_valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    }
    // With no points yet this leaves empty axes, with the design title shown.
    rebuild();
}

QString StatChartWidget::title() const { return chart()->title(); }

void StatChartWidget::draw(const QList<ChartPoint> &points, const QStringList &markTexts, const QString &title)
{
    m_points = points;
    m_markTexts = markTexts;
    // The given title replaces the design title until the next draw.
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
    // The old marks are dropped before their series go, and both are made again below.
    m_sliceLabels.reset();
    m_valueMarks.reset();
    c->removeAllSeries();
    // Only the bar and line kinds have axes. Their categories are refilled from the point labels,
    // and the value axis is fitted with no extra room, spanning 0 and every value.
    if (m_categoryAxis) {
        m_categoryAxis->clear();
        QStringList categories;
        QList<double> values;
        for (const ChartPoint &p : m_points) {
            categories << p.label;
            values << p.value;
        }
        m_categoryAxis->append(categories);
        fitValueAxis(m_valueAxis, values, 0);
        // There is one mark per given text, in the default font; place uses only as many as there
        // are sites.
        m_valueMarks = std::make_unique<ValueMarks>(c, m_markTexts, QFont());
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
        // Slice labels take the mark texts, not the point labels; a missing text gives an empty
        // label.
        QPieSlice *slice = series->append(m_markTexts.value(i), m_points[i].value);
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
    // An invalid look colour keeps the series' default pen colour.
    if (m_look.lineColour.isValid())
        pen.setColor(m_look.lineColour);
    series->setPen(pen);
    if (m_look.pointMarkers) {
        // The marker is drawn after the pen colour is settled, so it matches the line.
        series->setLightMarker(rectangleMarker(pen.color()));
        // The marker size matches the 8×8 marker image.
        series->setMarkerSize(8);
    }
    chart()->addSeries(series);
    series->attachAxis(m_categoryAxis);
    series->attachAxis(m_valueAxis);
}

void StatChartWidget::showMarks()
{
    if (m_sliceLabels)
        m_sliceLabels->setVisible(m_valuesShown);
    if (m_valueMarks)
        m_valueMarks->setVisible(m_valuesShown);
    placeMarks();
}

void StatChartWidget::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    placeMarks();
}

void StatChartWidget::placeMarks()
{
    placePieLabels();
    if (m_valueMarks)
        m_valueMarks->place(sites(), chart()->plotArea(), true);
}

QList<MarkSite> StatChartWidget::sites() const
{
    QList<MarkSite> out;
    const QList<QAbstractSeries *> all = chart()->series();
    // The widget holds at most one series, so only the first is looked at.
    QAbstractSeries *series = all.isEmpty() ? nullptr : all.first();
    if (auto *bars = qobject_cast<QAbstractBarSeries *>(series)) {
        for (int i = 0; i < m_points.size(); ++i)
            out << barSite(chart(), bars, i, 0, 1, m_points[i].value, pointColour(i));
    } else if (qobject_cast<QLineSeries *>(series)) {
        for (int i = 0; i < m_points.size(); ++i)
            out << pointSite(chart(), series, QPointF(i, m_points[i].value));
    }
    return out;
}

platform::ChartDrawing StatChartWidget::drawing() const
{
    QList<QGraphicsSimpleTextItem *> marks;
    if (m_sliceLabels)
        marks << m_sliceLabels->items();
    if (m_valueMarks)
        marks << m_valueMarks->items();
    return drawingOf(*this, sites(), marks);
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
    // The base radius is PieSize of half the shorter side: 90 in a 400×300 area.
    double radius = shorter / 2 * PieSize;
    if (m_valuesShown)
        radius = std::max(8.0, std::min(radius, area.width() / 2 - m_sliceLabels->sideRoom(radius) - 2));
    pie->setPieSize(2 * radius / shorter);
    m_sliceLabels->place(PieLabels::centreOf(pie, area), radius, area);
}

} // namespace chart_module
