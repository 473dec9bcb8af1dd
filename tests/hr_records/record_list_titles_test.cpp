// The record lists of the three kinds name what their rows were read for:
// the text export's title and name and the print caption follow the read
// that filled the list (a department, a topic, a month or a search, which is
// no department's), and a choice that reads nothing moves none of them.
#include "record_list_fixture.h"

#include "core/text_print_preview.h"
#include "hr_records/record_list/fm_my_form_modal_f.h"
#include "hr_records/training/fm_trains_f.h"
#include "platform/registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include "hr_records/widgets/fixed_column_grid.h"
#include <QTableWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <tuple>
#include <vector>

namespace {

// A kind's list over 张三 (财务部, under 总部) and 李四 (销售部): the
// topic list that holds 李四's record and that topic, the month of 张三's
// record (none where the kind has no month view), the search column's
// position, and the view style shown.
struct TitledRecordKind {
    const char *name;
    std::function<std::unique_ptr<TFmMyFormModal_f>()> open;
    const char *listTitle;
    void (TFmMyFormModal_f::*pressTopics)();
    const char *topic;
    const char *month;
    int nameColumn;
    const char *style;
};

void PrintTo(const TitledRecordKind &kind, std::ostream *out) { *out << kind.name; }

const TitledRecordKind TitledKinds[] = {
    {"Rewards",
     [] {
         auto w = std::make_unique<TFmMyFormModal_f>();
         w->RecKind = 5;
         return w;
     },
     "奖惩管理", &TFmMyFormModal_f::Pnl_LeftTop3MouseDown, "罚款", "2026-03", 2, "1"},
    {"Evaluations",
     [] {
         auto w = std::make_unique<TFmMyFormModal_f>();
         w->RecKind = 10;
         return w;
     },
     "考评管理", &TFmMyFormModal_f::Pnl_LeftTop2MouseDown, "年度考核", "2026-03", 1, "2"},
    {"Training", [] { return std::unique_ptr<TFmMyFormModal_f>(std::make_unique<TFmTrains_f>()); }, "培训管理",
     &TFmMyFormModal_f::Pnl_LeftTop2MouseDown, "财务培训", nullptr, 1, "1"},
};

class RecordListTitles : public RecordListTest, public ::testing::WithParamInterface<TitledRecordKind> {
protected:
    void SetUp() override
    {
        RecordListTest::SetUp();
        CurrentUser = QStringLiteral("admin");
        reward(1, 1, 0, "嘉奖", "2026-03-05 00:00:00");
        reward(2, 2, 0, "罚款", "2026-04-01 00:00:00");
        evaluation(1, 1, "季度考核", "2026-03-10 00:00:00", "好");
        evaluation(2, 2, "年度考核", "2026-12-01 00:00:00", "好");
        for (const auto &[id, emplyId, title] : {std::tuple{10, 1, "安全培训"}, {11, 2, "财务培训"}}) {
            run("INSERT INTO sthrTrains (iTrainID,sTrainTitle,sTrainContent) VALUES (:i,:t,'内容')",
                {{"i", id}, {"t", title}});
            run("INSERT INTO sthrEmplyTrain (iTrainID,iEmplyID,sDept,sTrainTitle,sTrainContent,sResult) "
                "VALUES (:i,:e,'部门',:t,'内容','合格')",
                {{"i", id}, {"e", emplyId}, {"t", title}});
        }
    }
    void TearDown() override { delete FmLVDatePrint; }

    // The export's title line and name, the print caption's first line, then
    // whose records the export lists.
    QStringList described()
    {
        delete FmLVDatePrint;
        window->SBtn_ExportListTextClick();
        if (!FmLVDatePrint)
            return {QStringLiteral("<nothing exported>")};
        const QStringList lines = FmLVDatePrint->REM_Date->toPlainText().split(u'\n');
        QStringList made{lines.value(0).trimmed(), FmLVDatePrint->windowTitle(),
                         window->Mm_PrSetCapt->toPlainText().section(u'\n', 0, 0)};
        for (const char *name : {"张三", "李四"})
            if (lines.mid(1).join(u'\n').contains(QString::fromUtf8(name)))
                made << QString::fromUtf8(name);
        return made;
    }
    // The rows the view shown lists, each as its cells' texts joined.
    static QStringList listedRows(const TFmMyFormModal_f &w)
    {
        QStringList out;
        switch (w.currentView()) {
        case TFmMyFormModal_f::QuickView: {
            const QAbstractItemModel *model = w.DB_Main->model();
            for (int r = 0; r < model->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < model->columnCount(); ++c)
                    cells << model->data(model->index(r, c)).toString();
                out << cells.join(u'|');
            }
            break;
        }
        case TFmMyFormModal_f::GridView:
            for (int r = 1; r < w.SG_Main->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < w.SG_Main->columnCount(); ++c)
                    cells << (w.SG_Main->item(r, c) ? w.SG_Main->item(r, c)->text() : QString());
                out << cells.join(u'|');
            }
            break;
        case TFmMyFormModal_f::ListView:
            for (int i = 0; i < w.LV_Main->topLevelItemCount(); ++i) {
                QStringList cells;
                for (int c = 0; c < w.LV_Main->columnCount(); ++c)
                    cells << w.LV_Main->topLevelItem(i)->text(c);
                out << cells.join(u'|');
            }
            break;
        }
        return out;
    }
    // Makes the row holding `text` the one a delete takes.
    static void selectRow(TFmMyFormModal_f &w, const QString &text)
    {
        const QStringList rows = listedRows(w);
        int row = -1;
        for (int r = 0; r < rows.size() && row < 0; ++r)
            if (rows.at(r).contains(text))
                row = r;
        ASSERT_GE(row, 0) << text.toStdString();
        switch (w.currentView()) {
        case TFmMyFormModal_f::QuickView: w.DB_Main->setCurrentIndex(w.DB_Main->model()->index(row, 0)); break;
        case TFmMyFormModal_f::GridView: w.SG_Main->setCurrentCell(row + 1, 1); break;
        case TFmMyFormModal_f::ListView:
            w.LV_Main->clearSelection();
            w.LV_Main->topLevelItem(row)->setSelected(true);
            break;
        }
    }
    QStringList listedAs(const QString &title, const QString &caption, const QStringList &names) const
    {
        return QStringList{title, caption, caption} + names;
    }

    std::unique_ptr<TFmMyFormModal_f> window;
};

TEST_P(RecordListTitles, TheExportAndThePrintCaptionNameTheReadThatFilledTheList)
{
    const TitledRecordKind &kind = GetParam();
    const QString list = QString::fromUtf8(kind.listTitle);
    const QString topic = QString::fromUtf8(kind.topic);
    const QString month = QString::fromUtf8(kind.month);
    platform::Registry::setValue(QStringLiteral("pvfListstyle"), QString::fromUtf8(kind.style));
    window = kind.open();
    window->show();
    TFmMyFormModal_f &w = *window;
    const auto chooseNode = [&](const char *text) {
        w.TV_Left->setCurrentItem(
            w.TV_Left->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive).value(0));
    };
    const auto chooseEntry = [&](const QString &text) {
        w.LV_Left->setCurrentItem(w.LV_Left->findItems(text, Qt::MatchExactly, 1).value(0));
        w.LV_LeftClick();
    };

    struct Step {
        const char *gesture;
        std::function<void()> take;
        QStringList made;
    };
    std::vector<Step> steps{
        {"总部 clicked",
         [&] {
             chooseNode("总部");
             w.TV_LeftClick();
         },
         listedAs("总部", "总部[" + list + "]", {"张三"})},
        {"the topic clicked",
         [&] {
             (w.*kind.pressTopics)();
             chooseEntry(topic);
         },
         listedAs(topic, list + "[" + topic + "]", {"李四"})},
        {"销售部 made current, not read", [&] { chooseNode("销售部"); },
         listedAs(topic, list + "[" + topic + "]", {"李四"})},
    };
    if (kind.month) {
        steps.push_back({"the month clicked",
                         [&] {
                             w.SEdt_Year->setValue(2026);
                             w.ChB_viewByMonth->click();
                             chooseEntry(month);
                         },
                         listedAs(month, list + month, {"张三"})});
        steps.push_back({"the year turned, not read", [&] { w.SEdt_Year->setValue(2025); },
                         listedAs(month, list + month, {"张三"})});
    }
    const QString searched = QStringLiteral("查询结果(姓名含“李”)");
    steps.push_back({"姓名 searched for 李",
                     [&] {
                         w.CbB_ListTitleTextSet->setCurrentIndex(kind.nameColumn);
                         w.CbB_SearchTxt->setEditText("李");
                         w.SBtn_ListSearchClick();
                     },
                     listedAs(searched, searched + "[" + list + "]", {"李四"})});
    steps.push_back({"张 typed and 精确 chosen, not searched",
                     [&] {
                         w.CbB_SearchTxt->setEditText("张");
                         w.RBtn_Exact->setChecked(true);
                     },
                     listedAs(searched, searched + "[" + list + "]", {"李四"})});
    // Paging reads what the search controls say now: the list is that search's.
    const QString exact = QStringLiteral("查询结果(姓名为“张”)");
    steps.push_back({"下页", [&] { w.SBtn_PageListNextClick(); }, listedAs(exact, exact + "[" + list + "]", {})});

    for (const Step &step : steps) {
        SCOPED_TRACE(step.gesture);
        step.take();
        EXPECT_EQ(described(), step.made);
    }
}

// The paged view of the kind's style, filled by a search, printed (which
// turns to the quick view) and chosen again: it lists no rows under a
// description of no read, only the search's rows under the search, or none.
TEST_P(RecordListTitles, AViewStyleChosenAgainAfterAPrintKeepsNoRowsOfAnotherDescription)
{
    const TitledRecordKind &kind = GetParam();
    const QString list = QString::fromUtf8(kind.listTitle);
    platform::Registry::setValue(QStringLiteral("pvfListstyle"), QStringLiteral("0"));
    window = kind.open();
    window->show();
    TFmMyFormModal_f &w = *window;
    const auto chooseStyle = [&] {
        if (QByteArray(kind.style) == "1")
            w.MM_LVS_SGClick();
        else
            w.MM_LVS_LVClick();
    };
    chooseStyle();
    w.CbB_ListTitleTextSet->setCurrentIndex(kind.nameColumn);
    w.CbB_SearchTxt->setEditText("李");
    w.SBtn_ListSearchClick();
    const QString searched = QStringLiteral("查询结果(姓名含“李”)");
    ASSERT_EQ(described(), listedAs(searched, searched + "[" + list + "]", {"李四"}));
    w.TBtn_PrintClick();
    ASSERT_EQ(w.currentView(), TFmMyFormModal_f::QuickView);
    chooseStyle();

    const QStringList made = described();
    const bool keptWithTheirDescription = made == listedAs(searched, searched + "[" + list + "]", {"李四"});
    const bool noRows = made.size() == 3 && made.value(0) == QStringLiteral("未分类");
    EXPECT_TRUE(keptWithTheirDescription || noRows) << made.join(u'|').toStdString();
}

// What the print beside the list prints: the caption's first line, whose
// records it lists, and how many rows.
QStringList printed(const TFmMyFormModal_f &w)
{
    const platform::GridReportSpec spec = w.printReport();
    QStringList made{(spec.title.left + spec.title.center + spec.title.right).section(u'\n', 0, 0)};
    QStringList cells;
    for (int r = 0; r < spec.data.rowCount(); ++r)
        for (const platform::GridColumn &c : spec.columns)
            cells << spec.data.value(r, c.field).toString();
    for (const char *name : {"张三", "李四"})
        if (cells.contains(QString::fromUtf8(name)))
            made << QString::fromUtf8(name);
    made << QStringLiteral("%1行").arg(spec.data.rowCount());
    return made;
}

// The print panel shown (打印导出), another view style chosen, then a
// department read, as a clerk does it: the new view lists the last read's
// rows under their description, and the print beside it prints the rows the
// window lists under the caption of the read that listed them. The grid and
// the list show each 编号 whole.
TEST_P(RecordListTitles, AfterAViewStyleChangeThePrintListsWhatTheWindowLists)
{
    const TitledRecordKind &kind = GetParam();
    const QString list = QString::fromUtf8(kind.listTitle);
    run("UPDATE sthrEmployee SET sEmplyNo='0000012345678' WHERE iEmplyID=2");
    const std::pair<const char *, void (TFmMyFormModal_f::*)()> styles[] = {
        {"可固定列模式", &TFmMyFormModal_f::MM_LVS_SGClick}, {"可显提示模式", &TFmMyFormModal_f::MM_LVS_LVClick}};
    for (const auto &[styleName, chooseStyle] : styles) {
        SCOPED_TRACE(styleName);
        platform::Registry::setValue(QStringLiteral("pvfListstyle"), QStringLiteral("0"));
        window = kind.open();
        window->show();
        TFmMyFormModal_f &w = *window;
        const auto clickNode = [&](const char *text) {
            w.TV_Left->setCurrentItem(
                w.TV_Left->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive).value(0));
            w.TV_LeftClick();
        };
        clickNode("总部");
        w.TBtn_PrintClick();
        ASSERT_FALSE(w.Pnl_Right->isHidden());
        ASSERT_EQ(printed(w), (QStringList{"总部[" + list + "]", "张三", "1行"}));

        (w.*chooseStyle)();
        EXPECT_EQ(listedRows(w).size(), 1);
        EXPECT_EQ(described(), listedAs("总部", "总部[" + list + "]", {"张三"}));
        EXPECT_EQ(printed(w), (QStringList{"总部[" + list + "]", "张三", "1行"}));

        clickNode("销售部");
        EXPECT_EQ(listedRows(w).size(), 1);
        EXPECT_EQ(printed(w), (QStringList{"销售部[" + list + "]", "李四", "1行"}));

        const QAbstractItemView *view = w.currentView() == TFmMyFormModal_f::GridView
                                            ? static_cast<const QAbstractItemView *>(w.SG_Main)
                                            : w.LV_Main;
        const QAbstractItemModel *model = view->model();
        int number = -1;
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == QStringLiteral("编号"))
                number = c;
        ASSERT_GE(number, 0);
        EXPECT_TRUE(listedRows(w).join(u'|').contains(QStringLiteral("0000012345678")));
        EXPECT_GE(w.currentView() == TFmMyFormModal_f::GridView ? w.SG_Main->columnWidth(number)
                                                                 : w.LV_Main->columnWidth(number),
                  view->sizeHintForColumn(number));
        window.reset();
    }
}

// A record deleted from the list leaves the view that listed it, the count
// and the page's range, the text export and the print, in every view style;
// the kind's other
// record of the same employee stays.
TEST_P(RecordListTitles, ADeletedRecordLeavesTheViewTheCountTheExportAndThePrint)
{
    const TitledRecordKind &kind = GetParam();
    run("UPDATE tUserPower SET iDelete=1 WHERE uID=:g", {{"g", CurrentGroup}});
    run("INSERT INTO sthrTrains (iTrainID,sTrainTitle,sTrainContent) VALUES (12,'消防培训','内容')");
    // A second record of 张三 in each kind, the one each style deletes.
    const auto secondRecords = [this] {
        run("DELETE FROM sthrRewPun WHERE iRecId=3");
        run("DELETE FROM sthrEvaluate WHERE iEvaluateID=3");
        run("DELETE FROM sthrEmplyTrain WHERE iTrainID=12");
        reward(3, 1, 0, "通报", "2026-03-06 00:00:00");
        evaluation(3, 1, "年中考核", "2026-03-11 00:00:00", "好");
        run("INSERT INTO sthrEmplyTrain (iTrainID,iEmplyID,sDept,sTrainTitle,sTrainContent,sResult) "
            "VALUES (12,1,'部门','消防培训','内容','合格')");
    };
    const QString kept = QString::fromUtf8(kind.name) == QStringLiteral("Rewards")       ? QStringLiteral("嘉奖")
                         : QString::fromUtf8(kind.name) == QStringLiteral("Evaluations") ? QStringLiteral("季度考核")
                                                                                        : QStringLiteral("安全培训");
    const QString gone = QString::fromUtf8(kind.name) == QStringLiteral("Rewards")       ? QStringLiteral("通报")
                         : QString::fromUtf8(kind.name) == QStringLiteral("Evaluations") ? QStringLiteral("年中考核")
                                                                                        : QStringLiteral("消防培训");

    for (const char *style : {"0", "1", "2"}) {
        SCOPED_TRACE(style);
        secondRecords();
        platform::Registry::setValue(QStringLiteral("pvfListstyle"), QString::fromUtf8(style));
        window = kind.open();
        window->show();
        TFmMyFormModal_f &w = *window;
        w.TV_Left->setCurrentItem(w.TV_Left->findItems("财务部", Qt::MatchExactly | Qt::MatchRecursive).value(0));
        w.TV_LeftClick();
        ASSERT_EQ(listedRows(w).filter(gone).size(), 1);
        ASSERT_EQ(w.SB_Main.at(3)->text(), QStringLiteral("2条"));
        // The page's range where the style pages (the quick view lists every record).
        const bool paged = QByteArray(style) != "0";
        EXPECT_EQ(w.SB_Main.at(2)->text(), paged ? QStringLiteral("第0-2条") : QString());
        selectRow(w, gone);

        dialogs.answer(platform::Ok).answer(platform::Ok);
        w.TBtn_DeletClick();
        ASSERT_EQ(dialogs.last().text, QStringLiteral("删除成功"));
        EXPECT_EQ(listedRows(w).filter(gone), QStringList());
        EXPECT_EQ(listedRows(w).filter(kept).size(), 1);
        EXPECT_EQ(w.SB_Main.at(3)->text(), QStringLiteral("1条"));
        EXPECT_EQ(w.SB_Main.at(2)->text(), paged ? QStringLiteral("第0-1条") : QString());
        if (w.currentView() != TFmMyFormModal_f::QuickView) {
            delete FmLVDatePrint;
            w.SBtn_ExportListTextClick();
            ASSERT_TRUE(FmLVDatePrint);
            const QString exported = FmLVDatePrint->REM_Date->toPlainText();
            EXPECT_FALSE(exported.contains(gone)) << exported.toStdString();
            EXPECT_TRUE(exported.contains(kept));
        }
        w.TBtn_PrintClick();
        const platform::GridReportSpec printed = w.printReport();
        QStringList printedRows;
        for (int r = 0; r < printed.data.rowCount(); ++r)
            for (const platform::GridColumn &c : printed.columns)
                printedRows << printed.data.value(r, c.field).toString();
        EXPECT_FALSE(printedRows.contains(gone)) << printedRows.join(u'|').toStdString();
        EXPECT_TRUE(printedRows.contains(kept));
        window.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RecordListTitles, ::testing::ValuesIn(TitledKinds),
                         [](const ::testing::TestParamInfo<TitledRecordKind> &info) { return info.param.name; });

} // namespace
