#include "platform/widgets/column_fit.h"

#include <QFontMetrics>
#include <QTableWidget>
#include <QTreeWidget>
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
    grid.setColumnHidden(1, true);
    grid.setColumnWidth(0, 50);
    platform::widenColumnsToContent(&grid);
    EXPECT_GT(grid.columnWidth(0), metrics.horizontalAdvance(bankCard));
    EXPECT_TRUE(grid.isColumnHidden(1));
}

} // namespace
