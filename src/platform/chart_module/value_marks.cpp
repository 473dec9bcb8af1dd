#include "platform/chart_module/value_marks.h"

#include <QAbstractBarSeries>
#include <QBrush>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <algorithm>
#include <limits>

namespace chart_module {

namespace {

constexpr double Gap = 3;      // between a bar's end and its mark
constexpr double PointGap = 7; // between a point and its mark, clear of the point's square
constexpr double Spacing = 4;  // at least between two marks, as a blank between words
constexpr int MostRows = 200;  // how far out a mark is looked for a place

struct Candidate {
    QRectF box;
    bool inside = false; // within its bar
    bool fits = true;    // an inside box that the bar is too small for does not
};

bool upright(MarkSite::Shape shape) { return shape == MarkSite::UpwardBar || shape == MarkSite::DownwardBar; }

// Black on light bars and on the background, white on dark bars.
QColor textColour(const Candidate &at, const QColor &fill)
{
    if (!at.inside || !fill.isValid())
        return Qt::black;
    const double luminance = 0.299 * fill.red() + 0.587 * fill.green() + 0.114 * fill.blue();
    return luminance < 128 ? Qt::white : Qt::black;
}

// The box moved across its value's direction (sideways for upright bars and
// points, up or down for lying bars) into the bounds, where it fits in them.
QRectF keptAcross(QRectF box, bool lying, const QRectF &bounds)
{
    if (lying) {
        if (box.height() <= bounds.height())
            box.moveTop(std::clamp(box.top(), bounds.top(), bounds.bottom() - box.height()));
    } else if (box.width() <= bounds.width()) {
        box.moveLeft(std::clamp(box.left(), bounds.left(), bounds.right() - box.width()));
    }
    return box;
}

// The boxes of the given size where the site's mark may go, most wanted
// first, as far out as the bounds reach.
QList<Candidate> candidatesFor(const MarkSite &site, QSizeF size, const QRectF &bounds, bool insideFirst)
{
    const QRectF &r = site.rect;
    const double w = size.width();
    const double h = size.height();
    const QPointF c = r.center();
    const double gap = site.shape == MarkSite::Point ? PointGap : Gap;
    const bool lying = site.shape == MarkSite::RightwardBar || site.shape == MarkSite::LeftwardBar;
    QList<Candidate> out;
    const auto add = [&](const QRectF &box, bool inside = false, bool fits = true) {
        out << Candidate{keptAcross(box, lying, bounds), inside, fits};
    };
    // The k-th box beyond the value in its direction.
    const auto beyond = [&](MarkSite::Shape towards, int k) -> QRectF {
        switch (towards) {
        case MarkSite::Point:
        case MarkSite::UpwardBar:
            return {c.x() - w / 2, r.top() - gap - h - k * (h + Spacing), w, h};
        case MarkSite::DownwardBar:
            return {c.x() - w / 2, r.bottom() + gap + k * (h + Spacing), w, h};
        case MarkSite::RightwardBar:
            return {r.right() + gap + k * (w + Spacing), c.y() - h / 2, w, h};
        case MarkSite::LeftwardBar:
            return {r.left() - gap - w - k * (w + Spacing), c.y() - h / 2, w, h};
        }
        return {};
    };
    // Boxes wholly past the bounds are no use, nor are any farther out.
    const auto past = [&](const QRectF &box) {
        return box.bottom() < bounds.top() || box.top() > bounds.bottom() || box.right() < bounds.left()
               || box.left() > bounds.right();
    };

    if (site.shape == MarkSite::Point) {
        // Above, below, then a row farther out on each side in turn.
        for (int k = 0; k < MostRows; ++k) {
            const QRectF above = beyond(MarkSite::UpwardBar, k);
            const QRectF below = beyond(MarkSite::DownwardBar, k);
            if (k > 0 && past(above) && past(below))
                break;
            if (k == 0 || !past(above))
                add(above);
            if (k == 0 || !past(below))
                add(below);
        }
        return out;
    }

    QRectF inside;
    bool fits = false;
    switch (site.shape) {
    case MarkSite::UpwardBar:
        inside = QRectF(c.x() - w / 2, r.top() + Gap, w, h);
        fits = h + 2 * Gap <= r.height() && w <= r.width();
        break;
    case MarkSite::DownwardBar:
        inside = QRectF(c.x() - w / 2, r.bottom() - Gap - h, w, h);
        fits = h + 2 * Gap <= r.height() && w <= r.width();
        break;
    case MarkSite::RightwardBar:
        inside = QRectF(r.right() - Gap - w, c.y() - h / 2, w, h);
        fits = w + 2 * Gap <= r.width() && h <= r.height();
        break;
    case MarkSite::LeftwardBar:
        inside = QRectF(r.left() + Gap, c.y() - h / 2, w, h);
        fits = w + 2 * Gap <= r.width() && h <= r.height();
        break;
    case MarkSite::Point:
        break;
    }
    if (insideFirst)
        add(inside, true, fits);
    for (int k = 0; k < MostRows; ++k) {
        const QRectF box = beyond(site.shape, k);
        if (past(box))
            break;
        add(box);
        if (k == 0 && !insideFirst)
            add(inside, true, fits);
    }
    if (out.isEmpty())
        add(inside, true, fits);
    return out;
}

double overlap(const QRectF &box, const QList<QRectF> &placed)
{
    double area = 0;
    for (const QRectF &other : placed) {
        const QRectF common = box.intersected(other);
        area += common.width() * common.height();
    }
    return area;
}

bool coversAny(const QRectF &box, const QList<QRectF> &placed)
{
    const QRectF spaced = box.adjusted(-Spacing / 2, -Spacing / 2, Spacing / 2, Spacing / 2);
    return std::any_of(placed.cbegin(), placed.cend(), [&](const QRectF &other) { return spaced.intersects(other); });
}

// The first box inside the bounds that covers no mark placed before; when
// there is none, the one covering least once pushed into the bounds.
Candidate choose(const QList<Candidate> &candidates, const QRectF &bounds, const QList<QRectF> &placed)
{
    for (const Candidate &c : candidates)
        if (c.fits && bounds.contains(c.box) && !coversAny(c.box, placed))
            return c;
    Candidate best;
    double least = std::numeric_limits<double>::max();
    for (Candidate c : candidates) {
        if (c.box.width() <= bounds.width() && c.box.height() <= bounds.height()) {
            c.box.moveLeft(std::clamp(c.box.left(), bounds.left(), bounds.right() - c.box.width()));
            c.box.moveTop(std::clamp(c.box.top(), bounds.top(), bounds.bottom() - c.box.height()));
        }
        const double area = overlap(c.box, placed);
        if (area < least) {
            least = area;
            best = c;
        }
    }
    return best;
}

} // namespace

QRectF inkRect(const QGraphicsSimpleTextItem *item)
{
    const QFontMetricsF metrics(item->font());
    // The item writes its line with the baseline at the ascent below its top.
    return metrics.tightBoundingRect(item->text()).translated(0, metrics.ascent()).adjusted(-1, -1, 1, 1);
}

MarkSite barSite(QChart *chart, QAbstractBarSeries *series, int category, int set, int sets, double value,
                 const QColor &fill)
{
    const double width = series->barWidth();
    const double from = category - width / 2 + width * set / sets;
    const double to = from + width / sets;
    const bool lying = series->type() == QAbstractSeries::SeriesTypeHorizontalBar
                       || series->type() == QAbstractSeries::SeriesTypeHorizontalStackedBar
                       || series->type() == QAbstractSeries::SeriesTypeHorizontalPercentBar;
    MarkSite site;
    site.fill = fill;
    if (lying) {
        site.shape = value < 0 ? MarkSite::LeftwardBar : MarkSite::RightwardBar;
        site.rect = QRectF(chart->mapToPosition(QPointF(0, from), series),
                           chart->mapToPosition(QPointF(value, to), series))
                        .normalized();
    } else {
        site.shape = value < 0 ? MarkSite::DownwardBar : MarkSite::UpwardBar;
        site.rect = QRectF(chart->mapToPosition(QPointF(from, 0), series),
                           chart->mapToPosition(QPointF(to, value), series))
                        .normalized();
    }
    return site;
}

MarkSite pointSite(QChart *chart, QAbstractSeries *series, const QPointF &value)
{
    return MarkSite{MarkSite::Point, QRectF(chart->mapToPosition(value, series), QSizeF()), QColor()};
}

ValueMarks::ValueMarks(QChart *chart, const QStringList &texts, const QFont &font)
{
    for (const QString &text : texts) {
        auto *item = new QGraphicsSimpleTextItem(text, chart);
        item->setFont(font);
        item->setBrush(QColor(Qt::black));
        item->setZValue(11);
        item->setVisible(false);
        m_texts << item;
    }
}

ValueMarks::~ValueMarks() { qDeleteAll(m_texts); }

void ValueMarks::setVisible(bool visible)
{
    m_visible = visible;
    for (QGraphicsSimpleTextItem *text : std::as_const(m_texts))
        text->setVisible(visible);
}

void ValueMarks::place(const QList<MarkSite> &sites, const QRectF &bounds, bool insideFirst)
{
    if (!m_visible || bounds.isEmpty())
        return;
    const int count = int(std::min(sites.size(), m_texts.size()));
    // Upright bars narrower than their widest mark have all marks upright,
    // so that each stands over its own bar.
    double widest = 0;
    double narrowest = std::numeric_limits<double>::max();
    for (int i = 0; i < count; ++i) {
        if (!upright(sites[i].shape))
            continue;
        widest = std::max(widest, inkRect(m_texts[i]).width());
        narrowest = std::min(narrowest, sites[i].rect.width());
    }
    const bool turned = widest > narrowest;

    QList<QRectF> placed;
    for (int i = 0; i < count; ++i) {
        QGraphicsSimpleTextItem *text = m_texts[i];
        const bool turn = turned && upright(sites[i].shape);
        const QRectF ink = inkRect(text);
        QSizeF size = ink.size();
        if (turn)
            size.transpose();
        const Candidate at = choose(candidatesFor(sites[i], size, bounds, insideFirst), bounds, placed);
        // Turned a quarter anticlockwise about the item's origin, the ink's
        // right edge comes to the top of its box and its top to the left.
        text->setRotation(turn ? -90 : 0);
        text->setPos(turn ? QPointF(at.box.left() - ink.top(), at.box.top() + ink.right())
                          : at.box.topLeft() - ink.topLeft());
        text->setBrush(textColour(at, sites[i].fill));
        placed << at.box;
    }
}

} // namespace chart_module
