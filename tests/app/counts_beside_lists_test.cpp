// The every-window check's reading of lists and the counts beside them: a
// count or range left as before a delete is found, one that follows the rows
// is not, nor a count of something else; a row numbered anew is the same row.
// Every count and range is compared with what is listed, whatever it said
// before: a count wrong from the start, a range of another page, a total
// short of its page or not losing what its page lost are found.
#include "support/counts_beside_lists.h"

#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

struct Window {
    QWidget window;
    QTreeWidget *list = new QTreeWidget(&window);
    QLabel *count = new QLabel(&window);
    QLabel *range = new QLabel(&window);
    QLabel *quota = new QLabel(QStringLiteral("编制 3 人"), &window);
    QToolButton *next = new QToolButton(&window); // the list turns pages

    Window()
    {
        next->setText(QStringLiteral("下页"));
        list->setObjectName(QStringLiteral("LV_Main"));
        count->setObjectName(QStringLiteral("Count"));
        range->setObjectName(QStringLiteral("Range"));
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : {static_cast<QWidget *>(list), static_cast<QWidget *>(count),
                           static_cast<QWidget *>(range), static_cast<QWidget *>(quota), static_cast<QWidget *>(next)})
            layout->addWidget(w);
        list->setColumnCount(2);
        for (const char *name : {"张三", "李四", "王五"})
            new QTreeWidgetItem(list, {QString(), QString::fromUtf8(name)});
        number();
    }
    // The first column numbers the rows, as the record lists do.
    void number()
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setText(0, QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    }
};

TEST(CountsBesideLists, ACountOrRangeLeftAsBeforeADeleteIsFoundOneThatFollowsIsNot)
{
    struct Case {
        const char *count, *range;       // as read, over three rows
        const char *countAfter, *rangeAfter; // after the second row went
        QStringList faultsAbout;         // the controls named
    };
    const Case cases[] = {
        {"3 人", "第 1-3 人", "2 人", "第 1-2 人", {}},
        {"共3条", "第0-3条", "共2条", "第0-2条", {}},
        {"投保人记录数：3", "", "投保人记录数：2", "", {}},
        {"3 人", "第 1-3 人", "3 人", "第 1-2 人", {"Count"}},
        {"3 条记录", "第0-3条", "2 条记录", "第0-3条", {"Range"}},
        {"投保人记录数：3", "", "投保人记录数：3", "", {"Count"}},
    };
    for (const Case &c : cases) {
        Window w;
        w.window.show();
        w.count->setText(QString::fromUtf8(c.count));
        w.range->setText(QString::fromUtf8(c.range));
        const ListsAndCounts before = ListsAndCounts::of(&w.window);
        delete w.list->topLevelItem(1);
        w.number();
        w.count->setText(QString::fromUtf8(c.countAfter));
        w.range->setText(QString::fromUtf8(c.rangeAfter));
        const ListsAndCounts after = ListsAndCounts::of(&w.window);

        const QStringList faults = countsApartFromRows(before, after);
        QStringList about;
        for (const QString &fault : faults)
            about << fault.section(u'「', 0, 0);
        EXPECT_EQ(about, c.faultsAbout) << c.count << " " << faults.join(u'\n').toStdString();
        // The row that went is the one row gone, though the others were numbered anew.
        const QList<std::pair<QString, QString>> gone = rowsGone(before, after);
        ASSERT_EQ(gone.size(), 1);
        EXPECT_EQ(gone.first(), std::make_pair(QStringLiteral("LV_Main"), QStringLiteral("02|李四")));
    }
}

// A status bar as the windows write it: a caption panel, a count, a range,
// beside a list of three rows and a row of sums.
struct StatusPanels {
    QWidget window;
    QTreeWidget *list = new QTreeWidget(&window);
    QLabel *caption = new QLabel(&window);
    QLabel *count = new QLabel(&window);
    QLabel *range = new QLabel(&window);
    QToolButton *next = new QToolButton(&window);

    StatusPanels()
    {
        next->setText(QStringLiteral("下页"));
        count->setObjectName(QStringLiteral("Count"));
        range->setObjectName(QStringLiteral("Range"));
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        auto *panels = new QHBoxLayout;
        layout->addLayout(panels);
        for (QLabel *panel : {caption, count, range})
            panels->addWidget(panel);
        panels->addWidget(next);
        for (const char *name : {"张三", "李四", "王五", "合计"})
            new QTreeWidgetItem(list, {QString::fromUtf8(name)});
    }
};

TEST(CountsBesideLists, EveryCountAndRangeIsComparedWithWhatIsListedWhateverItSaidBefore)
{
    struct Case {
        const char *title, *caption, *count, *range;
        const char *countAfter, *rangeAfter; // after 王五 went; none: no delete
        QStringList faultsAbout;
        bool paged = true;
    };
    const Case cases[] = {
        {"投保人管理", "", "投保人记录数：3", "", nullptr, nullptr, {}},
        {"投保人管理", "", "投保人记录数：4", "", nullptr, nullptr, {"Count"}},
        {"奖惩管理", "", "80条", "第38-41条", nullptr, nullptr, {}},
        {"奖惩管理", "", "80条", "第38-76条", nullptr, nullptr, {"Range"}},
        // A view in no pages (下页 out of sight) shows no range, and counts its rows.
        {"奖惩管理", "", "3条", "第0-3条", nullptr, nullptr, {"Range"}, false},
        {"奖惩管理", "", "80条", "第0-3条", nullptr, nullptr, {"Count", "Range"}, false},
        {"奖惩管理", "", "2条", "第0-3条", nullptr, nullptr, {"Count"}},
        {"人员档案管理", "部门编制人数(在职)", "7 人", "", nullptr, nullptr, {}},
        // 全体员工 is counted by its definition, not by what is listed.
        {"人员档案管理", "全体员工人数", "2 人", "第 1-3 人", nullptr, nullptr, {}},
        {"人员档案管理", "财务部人数", "2 人", "第 1-3 人", nullptr, nullptr, {"Count"}},
        {"奖惩管理", "", "80条", "第38-41条", "79条", "第38-40条", {}},
        {"奖惩管理", "", "80条", "第38-41条", "80条", "第38-40条", {"Count"}},
        {"奖惩管理", "", "80条", "第38-41条", "80条", "第38-41条", {"Range", "Count"}},
    };
    for (const Case &c : cases) {
        StatusPanels w;
        w.window.setWindowTitle(QString::fromUtf8(c.title));
        w.next->setVisible(c.paged);
        w.window.show();
        w.caption->setText(QString::fromUtf8(c.caption));
        w.count->setText(QString::fromUtf8(c.count));
        w.range->setText(QString::fromUtf8(c.range));
        const ListsAndCounts before = ListsAndCounts::of(&w.window);
        QStringList faults = countsApartFromLists(before);
        if (c.countAfter) {
            delete w.list->topLevelItem(2);
            w.count->setText(QString::fromUtf8(c.countAfter));
            w.range->setText(QString::fromUtf8(c.rangeAfter));
            const ListsAndCounts after = ListsAndCounts::of(&w.window);
            faults = countsApartFromRows(before, after) + totalsApartFromDelete(before, after);
        }
        QStringList about;
        for (const QString &fault : faults)
            about << fault.section(u'「', 0, 0);
        about.removeDuplicates();
        EXPECT_EQ(about, c.faultsAbout) << c.title << " " << c.count << " " << c.range << " "
                                        << faults.join(u'\n').toStdString();
    }
}

} // namespace
