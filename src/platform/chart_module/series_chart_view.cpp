/*
 * Draws several series over one shared list of categories, as one pie per series, as grouped bars
 * or as one line per series. draw clears the previous chart, keeps the new data, builds the
 * series, axes and marks for the widget's kind, and then applies whether the marks are shown. The
 * layout is worked out again whenever the plot area changes or the view is resized. placePies sets
 * each pie, its caption and its labels into a grid cell. placeValueMarks hands the current screen
 * sites of bars or points to ValueMarks, which reads them in the same series-after-series order in
 * which addValueMarks made the texts.
 */
#include "platform/chart_module/series_chart_view.h"

#include "platform/chart_module/chart_drawing.h"
#include "platform/chart_module/value_axis.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QHorizontalBarSeries>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

using platform::ChartKind;
using platform::ChartSeries;

namespace chart_module {

namespace {

// The category colours of the pies: every pie colours a category alike, so
// one legend of the categories serves them all.
QColor categoryColour(int index)
{
    static const QList<QColor> colours{
        QColor(0x41, 0x69, 0xE1), QColor(0xDC, 0x14, 0x3C), QColor(0x32, 0xCD, 0x32), QColor(0xFF, 0xA5, 0x00),
        QColor(0x8A, 0x2B, 0xE2), QColor(0x00, 0xCE, 0xD1), QColor(0xFF, 0x69, 0xB4), QColor(0x8B, 0x45, 0x13),
        QColor(0x6B, 0x8E, 0x23), QColor(0x70, 0x80, 0x90), QColor(0xFF, 0xD7, 0x00), QColor(0x00, 0x80, 0x80)};
    // The index wraps around the twelve colours, so category 12 takes the same colour as category
    // 0.
    return colours[index % colours.size()];
}

// From 0 to a round amount with room for the marks beyond the values (below
// 0 too where there are negative ones); whole amounts on the axis unless the
// values are small.
QValueAxis *valueAxisFor(const QList<ChartSeries> &series)
{
    auto *axis = new QValueAxis;
    // All series' values are gathered into one list, so every series shares one axis that covers
    // them all.
    QList<double> values;
    for (const ChartSeries &one : series)
        values << one.values;
    // A room of 0.15 adds 15% of the span beyond each side that has values, leaving space for the
    // marks over the bar ends.
    fitValueAxis(axis, values, 0.15);
    const double largest = std::max(std::abs(axis->min()), std::abs(axis->max()));
    // Whole-number labels are used once either end reaches 100, so an axis of 0 to 250 reads 0, 50
    // and so on. Below that, %g keeps fractions such as 0.5 on an axis of 0 to 2.5.
    axis->setLabelFormat(largest >= 100 ? QStringLiteral("%.0f") : QStringLiteral("%g"));
    return axis;
}

// The same 8-point font serves the pie slice labels and the value marks of bars and lines.
QFont markFont()
{
    QFont font;
    font.setPointSize(8);
    return font;
}

} // namespace

SeriesChartWidget::SeriesChartWidget(ChartKind kind, const QString &designTitle, QWidget *parent)
    : QChartView(parent), m_kind(kind)
{
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::NoFocus);
    QChart *c = chart();
    c->setTitle(designTitle);
    QFont titleFont = c->titleFont();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    c->setTitleFont(titleFont);
    c->legend()->setAlignment(Qt::AlignBottom);
    // The pie grid and the marks are placed in scene coordinates taken from the plot area, so they
    // must be placed again whenever the chart's layout moves that area.
    connect(c, &QChart::plotAreaChanged, this, [this] {
        placePies();
        placeValueMarks();
    });
}

void SeriesChartWidget::draw(const QString &title, const QStringList &categories, const QList<ChartSeries> &series,
                             bool marksShown)
{
    QChart *c = chart();
    // The captions are raw items parented to the chart, so they are deleted here by hand; clearing
    // m_pieLabels and resetting m_valueMarks destroys their own items.
    qDeleteAll(m_pieCaptions);
    m_pieCaptions.clear();
    m_pieLabels.clear();
    m_valueMarks.reset();
    c->removeAllSeries();
    const QList<QAbstractAxis *> axes = c->axes();
    for (QAbstractAxis *axis : axes) {
        // QChart::removeAxis hands ownership back to the caller, so each removed axis is deleted
        // at once.
        c->removeAxis(axis);
        delete axis;
    }
    c->setTitle(title);
    m_categories = categories;
    m_series = series;
    m_marksShown = marksShown;
    // Both bar kinds share addBars, which tells them apart by m_kind.
    switch (m_kind) {
    case ChartKind::Pie:
        addPies();
        break;
    case ChartKind::Bars:
    case ChartKind::HorizontalBars:
        addBars();
        break;
    case ChartKind::Line:
        addLines();
        break;
    }
    // This comes last so that the new pie labels or value marks get the wanted visibility, and the
    // pies are sized for it.
    setMarksShown(marksShown);
}

void SeriesChartWidget::addPies()
{
    QChart *c = chart();
    QFont captionFont;
    captionFont.setBold(true);
    for (int i = 0; i < m_series.size(); ++i) {
        const ChartSeries &one = m_series[i];
        auto *pie = new QPieSeries;
        pie->setName(one.title);
        for (int k = 0; k < m_categories.size(); ++k) {
            // A series shorter than the categories gets 0 for the missing values and an empty
            // label text.
            const double value = one.values.value(k);
            QPieSlice *slice = pie->append(one.markTexts.value(k), value);
            // Colour goes by category, not by series, so category k has the same colour in every
            // pie.
            slice->setBrush(categoryColour(k));
            slice->setLabelFont(markFont());
        }
        c->addSeries(pie);
        m_pieLabels.push_back(std::make_unique<PieLabels>(c, pie));
        // Each pie gives one legend marker per slice. They are renamed to the categories, and only
        // the first pie's markers stay visible, so the legend lists each category once.
        const QList<QLegendMarker *> markers = c->legend()->markers(pie);
        for (int m = 0; m < markers.size(); ++m) {
            markers[m]->setLabel(m_categories.value(m));
            markers[m]->setVisible(i == 0);
        }
        auto *caption = new QGraphicsSimpleTextItem(one.title, c);
        caption->setFont(captionFont);
        // The captions sit above the pies; the value marks use 11.
        caption->setZValue(10);
        m_pieCaptions << caption;
    }
    // This runs after every pie has been added, because the grid depends on how many pies there
    // are.
    placePies();
}

void SeriesChartWidget::addBars()
{
    QChart *c = chart();
    const bool horizontal = m_kind == ChartKind::HorizontalBars;
    // A single bar series holds one set per data series, so the sets of one category stand side by
    // side as a group.
    QAbstractBarSeries *bars = horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                                          : static_cast<QAbstractBarSeries *>(new QBarSeries);
    for (const ChartSeries &one : std::as_const(m_series)) {
        auto *set = new QBarSet(one.title);
        for (const double value : one.values)
            set->append(value);
        bars->append(set);
    }
    // Bars of a month side by side with little space between them, so that
    // upright marks of close amounts find room each over its own bar.
    bars->setBarWidth(0.8);
    // The series must be in the chart before attachAxis can bind it to axes, which is why the axes
    // are attached only after this.
    c->addSeries(bars);

    auto *categories = new QBarCategoryAxis;
    categories->append(m_categories);
    auto *values = valueAxisFor(m_series);
    // Lying bars swap the axes: categories run down the left side and values run along the bottom.
    if (horizontal) {
        c->addAxis(categories, Qt::AlignLeft);
        c->addAxis(values, Qt::AlignBottom);
    } else {
        c->addAxis(categories, Qt::AlignBottom);
        c->addAxis(values, Qt::AlignLeft);
    }
    bars->attachAxis(categories);
    bars->attachAxis(values);
    // Marks come after the series and axes exist, though they are placed only later, from sites().
    addValueMarks();
}

void SeriesChartWidget::addLines()
{
    QChart *c = chart();
    auto *categories = new QBarCategoryAxis;
    categories->append(m_categories);
    auto *values = valueAxisFor(m_series);
    c->addAxis(categories, Qt::AlignBottom);
    c->addAxis(values, Qt::AlignLeft);
    for (const ChartSeries &one : std::as_const(m_series)) {
        auto *line = new QLineSeries;
        line->setName(one.title);
        for (int k = 0; k < one.values.size(); ++k)
            line->append(k, one.values[k]);
        line->setPointsVisible(true);
        c->addSeries(line);
        line->attachAxis(categories);
        line->attachAxis(values);
    }
    // The texts are created here, but they stay hidden until setMarksShown.
    addValueMarks();
}

void SeriesChartWidget::addValueMarks()
{
    QStringList texts;
    for (const ChartSeries &one : std::as_const(m_series))
        for (int k = 0; k < one.values.size(); ++k)
            texts << one.markTexts.value(k);
    m_valueMarks = std::make_unique<ValueMarks>(chart(), texts, markFont());
}

void SeriesChartWidget::setMarksShown(bool shown)
{
    m_marksShown = shown;
    for (const auto &labels : m_pieLabels)
        labels->setVisible(shown);
    // Pie charts have no value marks, so this can be null.
    if (m_valueMarks)
        m_valueMarks->setVisible(shown);
    placePies(); // outside labels need a smaller pie
    placeValueMarks();
}

QStringList SeriesChartWidget::visibleMarkTexts() const
{
    QStringList texts;
    // Pie labels come first, then value marks, and only those that are currently visible.
    for (const auto &labels : m_pieLabels)
        if (labels->isVisible())
            texts << labels->texts();
    if (m_valueMarks && m_valueMarks->isVisible())
        for (const QGraphicsSimpleTextItem *mark : m_valueMarks->items())
            texts << mark->text();
    return texts;
}

platform::ChartDrawing SeriesChartWidget::drawing() const
{
    QList<QGraphicsSimpleTextItem *> marks;
    // Every mark item is collected here, visible or not, along with the current sites.
    for (const auto &labels : m_pieLabels)
        marks << labels->items();
    if (m_valueMarks)
        marks << m_valueMarks->items();
    return drawingOf(*this, sites(), marks);
}

void SeriesChartWidget::resizeEvent(QResizeEvent *event)
{
    // The base class resizes the chart first, so the plot area read while placing is already the
    // new one.
    QChartView::resizeEvent(event);
    placePies();
    placeValueMarks();
}

// Each pie in a cell of a grid over the plot area, with its caption at the
// top of the cell; the grid's columns are chosen for the largest pies.
void SeriesChartWidget::placePies()
{
    // The pies are taken from the chart's series rather than m_series, so this does nothing for
    // bars and lines.
    QList<QPieSeries *> pies;
    const QList<QAbstractSeries *> series = chart()->series();
    for (QAbstractSeries *one : series)
        if (auto *pie = qobject_cast<QPieSeries *>(one))
            pies << pie;
    const int count = int(pies.size());
    const QRectF area = chart()->plotArea();
    // Before the first layout the plot area can be empty; nothing is placed until it has a size.
    if (count == 0 || area.width() <= 0 || area.height() <= 0)
        return;

    int columns = 1;
    double best = 0;
    // Each column count is tried in turn, keeping the one that gives the largest square cell side.
    // For 3 pies in a 600×200 area, 1 column gives 66.7, 2 columns give 100 and 3 columns give
    // 200, so 3 columns win. Because the test is strict, a tie keeps the fewer columns.
    for (int c = 1; c <= count; ++c) {
        const int rows = (count + c - 1) / c;
        const double side = std::min(area.width() / c, area.height() / rows);
        if (side > best) {
            best = side;
            columns = c;
        }
    }
    const int rows = (count + columns - 1) / columns;
    const double cellWidth = area.width() / columns;
    const double cellHeight = area.height() / rows;
    // Every caption shares one font, so the first caption's line height plus 4 pixels is reserved
    // at the top of each cell.
    const double captionHeight = m_pieCaptions.isEmpty() ? 0 : QFontMetricsF(m_pieCaptions.first()->font()).height() + 4;
    const double pieRoom = cellHeight - captionHeight;
    // Without marks the radius is 43% of the smaller of the cell width and the room left under the
    // caption, and never below 0.
    double radius = std::max(0.0, std::min(cellWidth, pieRoom) * 0.43);
    if (m_marksShown) {
        // Room beside the pie for the widest label column on each side.
        radius = std::min(pieRoom * 0.45, cellWidth * 0.43);
        double sideRoom = 0;
        for (const auto &labels : m_pieLabels)
            sideRoom = std::max(sideRoom, labels->sideRoom(radius));
        radius = std::max(8.0, std::min(radius, cellWidth / 2 - sideRoom - 2));
    }
    // The pie size and position are set as shares of the plot area, the size relative to its
    // shorter side.
    const double shorter = std::min(area.width(), area.height());
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        const int column = i % columns;
        const QPointF centre(area.left() + (column + 0.5) * cellWidth,
                             area.top() + row * cellHeight + captionHeight + pieRoom / 2);
        pies[i]->setPieSize(2 * radius / shorter);
        pies[i]->setHorizontalPosition((centre.x() - area.left()) / area.width());
        pies[i]->setVerticalPosition((centre.y() - area.top()) / area.height());
        if (i < int(m_pieLabels.size()))
            m_pieLabels[std::size_t(i)]->place(centre, radius,
                                               QRectF(area.left() + column * cellWidth,
                                                      area.top() + row * cellHeight + captionHeight, cellWidth,
                                                      pieRoom));
        if (i < m_pieCaptions.size()) {
            QGraphicsSimpleTextItem *caption = m_pieCaptions[i];
            const double width = caption->boundingRect().width();
            // The caption is centred over its cell, 2 pixels below the cell's top.
            caption->setPos(area.left() + (column + 0.5) * cellWidth - width / 2, area.top() + row * cellHeight + 2);
        }
    }
}

void SeriesChartWidget::placeValueMarks()
{
    if (m_valueMarks)
        m_valueMarks->place(sites(), chart()->plotArea(), false);
}

QList<MarkSite> SeriesChartWidget::sites() const
{
    QList<MarkSite> out;
    QChart *c = chart();
    const QList<QAbstractSeries *> series = c->series();
    for (QAbstractSeries *one : series) {
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(one)) {
            const QList<QBarSet *> sets = bars->barSets();
            for (int s = 0; s < sets.size(); ++s)
                for (int k = 0; k < sets[s]->count(); ++k)
                    out << barSite(c, bars, k, s, int(sets.size()), sets[s]->at(k), sets[s]->color());
        } else if (auto *line = qobject_cast<QLineSeries *>(one)) {
            const QList<QPointF> points = line->points();
            for (const QPointF &point : points)
                out << pointSite(c, line, point);
        }
    }
    return out;
}

} // namespace chart_module
