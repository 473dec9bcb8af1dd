#include "platform/chart_module/pie_labels.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QPainterPath>
#include <QPen>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>
#include <algorithm>

namespace chart_module {

namespace {

constexpr double Gap = 4;     // between the arm's end and the text, and between two labels
constexpr double Spacing = 1; // between two labels of a column

double armLength(double radius) { return std::max(8.0, radius * 0.1); }

// A label waiting for its place: its slice's middle direction and where its
// text would go if it had its column to itself.
struct Pending {
    int index;
    double angle; // degrees from twelve o'clock, clockwise
    double height;
    double wantedTop;
    double top = 0;
};

// Spreads the column's labels (sorted top to bottom) so that none overlaps
// the next, each as near to its wish as it can; between top and bottom when
// the column fits in there.
void spread(QList<Pending> &column, double top, double bottom)
{
    if (column.isEmpty())
        return;
    double next = -1e300;
    for (Pending &p : column) {
        p.top = std::max(p.wantedTop, next);
        next = p.top + p.height + Spacing;
    }
    double total = -Spacing;
    for (const Pending &p : column)
        total += p.height + Spacing;
    // Too low: pushed back up from the bottom, as far as the top allows.
    double limit = std::max(bottom, top + total);
    for (auto it = column.rbegin(); it != column.rend(); ++it) {
        it->top = std::min(it->top, limit - it->height);
        limit = it->top - Spacing;
    }
    // Too high (a column taller than the room): pushed down to the top.
    double first = top;
    for (Pending &p : column) {
        p.top = std::max(p.top, first);
        first = p.top + p.height + Spacing;
    }
}

} // namespace

PieLabels::PieLabels(QChart *chart, QPieSeries *pie) : m_pie(pie)
{
    const QList<QPieSlice *> slices = pie->slices();
    for (QPieSlice *slice : slices) {
        slice->setLabelVisible(false);
        auto *text = new QGraphicsSimpleTextItem(slice->label(), chart);
        text->setFont(slice->labelFont());
        text->setBrush(QColor(Qt::black));
        text->setZValue(11);
        text->setVisible(false);
        auto *leader = new QGraphicsPathItem(chart);
        leader->setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
        leader->setZValue(11);
        leader->setVisible(false);
        m_texts << text;
        m_leaders << leader;
    }
}

PieLabels::~PieLabels()
{
    qDeleteAll(m_texts);
    qDeleteAll(m_leaders);
}

void PieLabels::setVisible(bool visible)
{
    m_visible = visible;
    for (QGraphicsSimpleTextItem *text : std::as_const(m_texts))
        text->setVisible(visible);
    for (QGraphicsPathItem *leader : std::as_const(m_leaders))
        leader->setVisible(visible);
}

QStringList PieLabels::texts() const
{
    QStringList out;
    for (const QGraphicsSimpleTextItem *text : m_texts)
        out << text->text();
    return out;
}

double PieLabels::sideRoom(double radius) const
{
    double widest = 0;
    for (const QGraphicsSimpleTextItem *text : m_texts)
        widest = std::max(widest, text->boundingRect().width());
    return armLength(radius) + Gap + widest + Gap;
}

QPointF PieLabels::centreOf(const QPieSeries *pie, const QRectF &plotArea)
{
    return {plotArea.left() + plotArea.width() * pie->horizontalPosition(),
            plotArea.top() + plotArea.height() * pie->verticalPosition()};
}

double PieLabels::radiusOf(const QPieSeries *pie, const QRectF &plotArea)
{
    return std::min(plotArea.width(), plotArea.height()) / 2 * pie->pieSize();
}

void PieLabels::place(const QPointF &centre, double radius, const QRectF &bounds)
{
    const QList<QPieSlice *> slices = m_pie->slices();
    const double arm = armLength(radius);
    QList<Pending> left;
    QList<Pending> right;
    for (int i = 0; i < m_texts.size() && i < slices.size(); ++i) {
        const double angle = slices[i]->startAngle() + slices[i]->angleSpan() / 2;
        const double height = m_texts[i]->boundingRect().height();
        const double elbowY = centre.y() - (radius + arm) * std::cos(qDegreesToRadians(angle));
        const Pending p{i, angle, height, elbowY - height / 2};
        // Slices from twelve o'clock clockwise to six label on the right.
        const double turn = std::fmod(angle, 360.0);
        (turn < 180 ? right : left) << p;
    }
    // Top to bottom; labels wishing the same height keep the order of their
    // slices round the pie, so that no two leader lines cross.
    std::stable_sort(right.begin(), right.end(), [](const Pending &a, const Pending &b) {
        return a.wantedTop != b.wantedTop ? a.wantedTop < b.wantedTop : a.angle < b.angle;
    });
    std::stable_sort(left.begin(), left.end(), [](const Pending &a, const Pending &b) {
        return a.wantedTop != b.wantedTop ? a.wantedTop < b.wantedTop : a.angle > b.angle;
    });
    spread(right, bounds.top(), bounds.bottom());
    spread(left, bounds.top(), bounds.bottom());

    const auto lay = [&](const QList<Pending> &column, bool onRight) {
        for (const Pending &p : column) {
            QGraphicsSimpleTextItem *text = m_texts[p.index];
            const double radians = qDegreesToRadians(p.angle);
            const QPointF edge(centre.x() + radius * std::sin(radians), centre.y() - radius * std::cos(radians));
            const QPointF elbow(centre.x() + (radius + arm) * std::sin(radians),
                                centre.y() - (radius + arm) * std::cos(radians));
            const double middle = p.top + p.height / 2;
            const double columnX = onRight ? centre.x() + radius + arm : centre.x() - radius - arm;
            const double width = text->boundingRect().width();
            text->setPos(onRight ? columnX + Gap : columnX - Gap - width, p.top);
            QPainterPath path(edge);
            path.lineTo(elbow);
            path.lineTo(columnX + (onRight ? Gap / 2 : -Gap / 2), middle);
            m_leaders[p.index]->setPath(path);
        }
    };
    lay(right, true);
    lay(left, false);
}

} // namespace chart_module
