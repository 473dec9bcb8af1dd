/*
 * Tests two column-widening helpers on tree and table views. widenColumnsToContent must grow
 * narrow columns past their text, keep wider columns and leave hidden columns hidden.
 * widenValueColumnsToContent must open columns of dates, card numbers and amounts to their widest
 * text, including a far-down total row. Name, address and plain-word columns keep their width. The
 * helpers textRoom and drawnWidth turn a column width and a text into pixel figures the checks can
 * compare.
 */
#include "platform/widgets/column_fit.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(ColumnFitTest, CardNumbersAreNeverCutOffAndWideColumnsKeepTheirWidth)
{
    const QString idCard = QStringLiteral("11010119800101123X");
    const QString bankCard = QStringLiteral("6222020200112233445");
    QTreeWidget list;
    list.setColumnCount(3);
    list.setHeaderLabels({QStringLiteral("姓名"), QStringLiteral("身份证号"), QStringLiteral("银行卡号")});
    new QTreeWidgetItem(&list, QStringList{QStringLiteral("张三"), idCard, bankCard});
    // Column 0 at 300 already exceeds its name and columns 1 and 2 at 60 are narrower than the
    // card numbers, so only the last two may change.
    for (int c = 0; c < 3; ++c)
        list.setColumnWidth(c, c == 0 ? 300 : 60);
    platform::widenColumnsToContent(&list);
    const QFontMetrics metrics(list.font());
    EXPECT_EQ(list.columnWidth(0), 300);
    EXPECT_GT(list.columnWidth(1), metrics.horizontalAdvance(idCard));
    EXPECT_GT(list.columnWidth(2), metrics.horizontalAdvance(bankCard));

    QTableWidget grid(1, 2);
    grid.setItem(0, 0, new QTableWidgetItem(bankCard));
    grid.setItem(0, 1, new QTableWidgetItem(idCard));
    // The hidden column holds the ID card text; widening must not unhide it.
    grid.setColumnHidden(1, true);
    grid.setColumnWidth(0, 50);
    platform::widenColumnsToContent(&grid);
    EXPECT_GT(grid.columnWidth(0), metrics.horizontalAdvance(bankCard));
    EXPECT_TRUE(grid.isColumnHidden(1));
}

// Room the view leaves for a text inside a column: the focus frame's margin on
// each side, and a table's grid line.
int textRoom(const QAbstractItemView &view, int columnWidth)
{
    // The margin is counted on both sides. With a metric of 2, a 100-pixel table column showing
    // its grid leaves 100 - 2*3 - 1 = 93 pixels.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const auto *table = qobject_cast<const QTableView *>(&view);
    return columnWidth - 2 * margin - (table && table->showGrid() ? 1 : 0);
}

// The width a text takes as drawn, to the next whole pixel.
int drawnWidth(const QAbstractItemView &view, const QString &text)
{
    // Rounding up makes an advance of 87.3 count as 88, so a text ending on a fraction of a pixel
    // still needs the whole pixel.
    return int(std::ceil(QFontMetricsF(view.font()).horizontalAdvance(text)));
}

TEST(ColumnFitTest, ValueColumnsOpenToTheirWidestTextWordColumnsKeepTheirWidth)
{
    struct Column {
        QStringList texts;
        bool widened;
    };
    // Each entry gives a column's texts for the first two rows and whether it must grow. The date
    // column's empty second cell must not stop it from widening.
    const QList<Column> columns = {
        {{QStringLiteral("张三"), QStringLiteral("欧阳修文")}, false},
        {{QStringLiteral("1985-01-02"), QString()}, true},
        {{QStringLiteral("11010119850101123X"), QStringLiteral("X001")}, true},
        {{QStringLiteral("3000.00"), QStringLiteral("2501500.00")}, true},
        {{QStringLiteral("北京市 12 号"), QStringLiteral("1")}, false},
        {{QStringLiteral("abc"), QStringLiteral("def")}, false},
    };
    QTreeWidget list;
    list.setRootIsDecorated(false);
    list.setColumnCount(int(columns.size()));
    for (int r = 0; r < 2; ++r) {
        auto *item = new QTreeWidgetItem(&list);
        for (int c = 0; c < columns.size(); ++c)
            item->setText(c, columns[c].texts[r]);
    }
    // The total row of a long list, far below what a view samples.
    for (int r = 0; r < 1500; ++r)
        new QTreeWidgetItem(&list, QStringList{QStringLiteral("李四"), {}, {}, QStringLiteral("1.00")});
    // This total row comes after 1501 others, and its amount is far wider than any other in column
    // 3. The check after widening requires column 3 to fit it as well.
    auto *total = new QTreeWidgetItem(&list, QStringList{QStringLiteral("合计"), {}, {}, QStringLiteral("25015000000.00")});
    // Every column starts at 30, narrower than any text, so a column checked as unwidened proves
    // the helper left it alone.
    for (int c = 0; c < columns.size(); ++c)
        list.setColumnWidth(c, 30);

    platform::widenValueColumnsToContent(&list);

    const QFontMetrics metrics(list.font());
    for (int c = 0; c < columns.size(); ++c) {
        if (!columns[c].widened) {
            EXPECT_EQ(list.columnWidth(c), 30) << c;
            continue;
        }
        // A widened column must leave room for each text after the margins, not merely exceed the
        // text's width.
        for (const QString &text : columns[c].texts)
            EXPECT_GE(textRoom(list, list.columnWidth(c)), metrics.horizontalAdvance(text)) << c;
    }
    EXPECT_GE(textRoom(list, list.columnWidth(3)), metrics.horizontalAdvance(total->text(3)));

    // A column already wide enough keeps its width.
    list.setColumnWidth(1, 400);
    platform::widenValueColumnsToContent(&list);
    EXPECT_EQ(list.columnWidth(1), 400);
}

TEST(ColumnFitTest, ValueColumnsOfATableAndAKeyColumnWithCheckBoxes)
{
    const QString key = QStringLiteral("000123456789");
    // Numbers of every width, so that one of them ends on a fraction of a pixel.
    const QStringList values{QStringLiteral("11010119850101123X"), QStringLiteral("1988-05-01"),
                             QStringLiteral("2020-01-01 00:00:00"), QStringLiteral("0123456789012345"),
                             QStringLiteral("110101198805011234"), QStringLiteral("44030519901212001X"),
                             QStringLiteral("3000"), QStringLiteral("12.345678")};
    // Both passes are needed because textRoom takes off a pixel only when the grid is shown.
    for (const bool gridLines : {true, false}) {
        QTableWidget grid(1, int(values.size()) + 1);
        grid.setShowGrid(gridLines);
        for (int c = 0; c < values.size(); ++c) {
            grid.setItem(0, c, new QTableWidgetItem(values[c]));
            grid.setColumnWidth(c, 40);
        }
        grid.setItem(0, int(values.size()), new QTableWidgetItem(QStringLiteral("张三")));
        grid.setColumnWidth(int(values.size()), 40);
        platform::widenValueColumnsToContent(&grid);
        for (int c = 0; c < values.size(); ++c)
            EXPECT_GE(textRoom(grid, grid.columnWidth(c)), drawnWidth(grid, values[c]))
                << values[c].toStdString() << " grid lines " << gridLines;
        // The last column holds a name and must stay at 40.
        EXPECT_EQ(grid.columnWidth(int(values.size())), 40);
    }

    QTreeWidget list;
    list.setColumnCount(2);
    auto *item = new QTreeWidgetItem(&list, QStringList{key, QStringLiteral("3000.00")});
    item->setCheckState(0, Qt::Checked);
    list.setColumnWidth(0, 40);
    platform::widenValueColumnsToContent(&list);
    const int box = list.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list);
    // The check box's indicator and the tree's indentation are subtracted too, so the key column
    // must open past both as well as its text.
    EXPECT_GE(textRoom(list, list.columnWidth(0)) - box - list.indentation(), QFontMetrics(list.font()).horizontalAdvance(key));
}

} // namespace
