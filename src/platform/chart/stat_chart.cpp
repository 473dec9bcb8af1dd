/*
 * Wraps a view made by the chart module in a plain widget and keeps the points it was last filled
 * with. Filling stores the points and passes them to the view with their mark texts. For pies the
 * mark texts are labels with percentages, and for the other kinds they are the formatted values.
 * Showing or hiding values is recorded here and also forwarded, so markTexts can report what is
 * drawn.
 */
#include "platform/chart/stat_chart.h"

#include "platform/chart/chart_module.h"
#include "platform/text/number_format.h"

#include <QVBoxLayout>

namespace platform {

namespace {

double totalOf(const QList<ChartPoint> &points)
{
    double total = 0;
    for (const ChartPoint &p : points)
        total += p.value;
    return total;
}

} // namespace

QString pieMarkText(const QString &label, double value, double total)
{
    // A total of zero gives 0% instead of dividing by zero; a value of 1 out of a total of 8 gives
    // "label 12.5%".
    const double percent = total == 0 ? 0 : value * 100 / total;
    return label + u' ' + formatFloat(QStringLiteral("0.0"), percent) + u'%';
}

StatChart::StatChart(ChartKind kind, const QString &designTitle, const ChartLook &look, QWidget *parent)
    : QWidget(parent), m_kind(kind)
{
    setFocusPolicy(Qt::NoFocus); // a picture: nothing to type into
    // Throws ChartModuleError when the module cannot be loaded; the view is parented to this
    // widget.
    m_view = chartViews().makeStatChart(kind, designTitle, look, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view->widget());
}

QString StatChart::title() const { return m_view->title(); }

void StatChart::fill(const QList<ChartPoint> &points, const QString &title)
{
    m_points = points;
    m_view->draw(m_points, allMarkTexts(), title);
}

void StatChart::setValuesShown(bool shown)
{
    m_valuesShown = shown;
    m_view->setValuesShown(shown);
}

QStringList StatChart::pieLabels() const
{
    QStringList labels;
    if (m_kind != ChartKind::Pie)
        return labels;
    const double total = totalOf(m_points);
    for (const ChartPoint &p : m_points)
        labels << pieMarkText(p.label, p.value, total);
    return labels;
}

QStringList StatChart::allMarkTexts() const
{
    if (m_kind == ChartKind::Pie)
        return pieLabels();
    QStringList texts;
    for (const ChartPoint &p : m_points)
        texts << floatToStr(p.value);
    return texts;
}

QStringList StatChart::markTexts() const { return m_valuesShown ? allMarkTexts() : QStringList(); }

ChartDrawing StatChart::drawing() const { return m_view->drawing(); }

QImage StatChart::picture() { return grab().toImage(); }

} // namespace platform
