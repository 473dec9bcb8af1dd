#include "platform/widgets/list_grid_lines.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTreeView>

namespace platform {

namespace {

const QColor LineColour(0xc0, 0xc0, 0xc0);
// The list holds its style in this property. The style outlives the list a
// moment: a widget may still ask for its style while it is destroyed.
constexpr char StyleProperty[] = "calventoGridLinesStyle";

// The list's own style: every cell drawn as the application's style draws it
// (its background, the selection in the highlight colours, its text), with
// its right and bottom lines. A style sheet rule on the items would take
// their painting over instead and lose the selection colours.
class GridLinesStyle : public QProxyStyle {
public:
    GridLinesStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    // Each cell's background is drawn first, its text over it: the lines go
    // with the background. (The cell itself may be drawn by a style sheet's
    // style over this one; the background still comes here.)
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_PanelItemViewItem)
            return;
        const QRect r = option->rect;
        painter->save();
        painter->setPen(LineColour);
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
    }
};

QObject *gridLinesStyleOf(const QTreeView *list) { return list->property(StyleProperty).value<QObject *>(); }

} // namespace

void setListGridLines(QTreeView *list, bool on)
{
    QObject *style = gridLinesStyleOf(list);
    if (on == (style != nullptr))
        return;
    if (on) {
        auto *lines = new GridLinesStyle;
        QObject::connect(list, &QObject::destroyed, lines, &QObject::deleteLater);
        list->setProperty(StyleProperty, QVariant::fromValue<QObject *>(lines));
        list->setStyle(lines);
    } else {
        list->setProperty(StyleProperty, QVariant());
        list->setStyle(nullptr);
        delete style;
    }
    list->viewport()->update();
}

bool hasListGridLines(const QTreeView *list) { return gridLinesStyleOf(list) != nullptr; }

} // namespace platform
