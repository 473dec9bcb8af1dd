#include "platform/widgets/list_grid_lines.h"
#include "support/cell_looks.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using testing_support::cellLooks;
using testing_support::showsReadableText;

namespace {

// A window with a list of three rows, the middle one selected.
struct ListWindow {
    QWidget window;
    QTreeWidget *list = new QTreeWidget(&window);
    QTreeWidgetItem *selected = nullptr;

    ListWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        list->setRootIsDecorated(false);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setHeaderLabels({QStringLiteral("姓名"), QStringLiteral("部门"), QStringLiteral("实发工资")});
        for (const char *name : {"张三丰", "欧阳修文", "司马相如"})
            new QTreeWidgetItem(list, {QString::fromUtf8(name), QStringLiteral("总公司财务部门"),
                                       QStringLiteral("1234567890.12")});
        for (int c = 0; c < 3; ++c)
            list->setColumnWidth(c, 140);
        selected = list->topLevelItem(1);
        window.resize(480, 200);
    }

    QModelIndex cell(int row, int column) const { return list->model()->index(row, column); }
};

struct Case {
    const char *what;
    bool gridLines;
    bool focused; // the list has the focus in the active window; else another window is active
};

// The selected row of a list, with or without its cell lines, is drawn in
// the highlight colours of the list's state with its texts readable on them.
TEST(ListGridLines, TheSelectedRowShowsInTheHighlightColoursWithReadableText)
{
    const Case cases[] = {
        {"lines, focused", true, true},
        {"lines, another window active", true, false},
        {"no lines, focused", false, true},
        {"no lines, another window active", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ListWindow w;
        platform::setListGridLines(w.list, c.gridLines);
        EXPECT_EQ(platform::hasListGridLines(w.list), c.gridLines);
        w.list->setCurrentItem(w.selected);
        w.window.show();
        w.window.activateWindow();
        w.list->setFocus();
        QApplication::processEvents();
        std::unique_ptr<QWidget> other;
        if (!c.focused) {
            other = std::make_unique<QWidget>();
            other->resize(100, 100);
            other->show();
            other->activateWindow();
            QApplication::processEvents();
        }
        ASSERT_EQ(w.list->isActiveWindow(), c.focused);
        ASSERT_EQ(w.list->hasFocus(), c.focused);

        const QPalette::ColorGroup group = c.focused ? QPalette::Active : QPalette::Inactive;
        const QPalette palette = w.list->palette();
        const QColor highlight = palette.color(group, QPalette::Highlight);
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(column);
            const testing_support::CellLooks looks = cellLooks(w.list, w.cell(1, column));
            EXPECT_TRUE(testing_support::nearlySameColour(looks.background, highlight))
                << qPrintable(looks.background.name()) << " for " << qPrintable(highlight.name());
            EXPECT_TRUE(showsReadableText(looks, palette.color(group, QPalette::HighlightedText)));
            // The unselected row above keeps the list's own colours.
            const testing_support::CellLooks above = cellLooks(w.list, w.cell(0, column));
            EXPECT_EQ(above.background, palette.color(group, QPalette::Base));
            EXPECT_TRUE(showsReadableText(above, palette.color(group, QPalette::Text)));
        }
    }
}

// The lines take nothing from the rows: their own backgrounds (a total row,
// stripes, also stripes a style sheet colours) show as without lines, and the
// lines go again when turned off.
TEST(ListGridLines, RowBackgroundsShowUnderTheLinesAndTheLinesCanBeTurnedOff)
{
    for (const bool styleSheet : {false, true}) {
        SCOPED_TRACE(styleSheet);
        ListWindow w;
        w.list->setFocusPolicy(Qt::NoFocus); // no focus frame on a current cell
        const QColor tint(0xe0, 0xf0, 0xff);
        const QColor stripe(225, 240, 255);
        for (int c = 0; c < 3; ++c)
            w.list->topLevelItem(2)->setBackground(c, tint);
        platform::setListGridLines(w.list, true);
        platform::setListGridLines(w.list, true); // a second call changes nothing
        if (styleSheet) {
            w.list->setAlternatingRowColors(true);
            w.list->setStyleSheet(QStringLiteral("QTreeView { alternate-background-color: rgb(225, 240, 255); }"));
        }
        w.window.show();
        QApplication::processEvents();
        const auto rectOf = [&](int row, int column) { return w.list->visualRect(w.cell(row, column)); };
        QImage picture = w.list->viewport()->grab().toImage();
        EXPECT_EQ(cellLooks(w.list, w.cell(2, 1)).background, tint);
        if (styleSheet) {
            EXPECT_EQ(cellLooks(w.list, w.cell(1, 1)).background, stripe);
        }
        // The cell line on the right of a cell and the one under it.
        const QColor base = w.list->palette().color(QPalette::Base);
        EXPECT_NE(QColor(picture.pixel(rectOf(0, 0).right(), rectOf(0, 0).center().y())), base);
        EXPECT_NE(QColor(picture.pixel(rectOf(0, 1).center().x(), rectOf(0, 1).bottom())), base);

        platform::setListGridLines(w.list, false);
        EXPECT_FALSE(platform::hasListGridLines(w.list));
        QApplication::processEvents();
        picture = w.list->viewport()->grab().toImage();
        EXPECT_EQ(QColor(picture.pixel(rectOf(0, 0).right(), rectOf(0, 0).center().y())), base);
        EXPECT_EQ(cellLooks(w.list, w.cell(2, 1)).background, tint);
    }
}

} // namespace
