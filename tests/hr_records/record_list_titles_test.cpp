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
#include <QPlainTextEdit>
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
struct RecordKind {
    const char *name;
    std::function<std::unique_ptr<TFmMyFormModal_f>()> open;
    const char *listTitle;
    void (TFmMyFormModal_f::*pressTopics)();
    const char *topic;
    const char *month;
    int nameColumn;
    const char *style;
};

void PrintTo(const RecordKind &kind, std::ostream *out) { *out << kind.name; }

const RecordKind Kinds[] = {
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

class RecordListTitles : public RecordListTest, public ::testing::WithParamInterface<RecordKind> {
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
    QStringList listedAs(const QString &title, const QString &caption, const QStringList &names) const
    {
        return QStringList{title, caption, caption} + names;
    }

    std::unique_ptr<TFmMyFormModal_f> window;
};

TEST_P(RecordListTitles, TheExportAndThePrintCaptionNameTheReadThatFilledTheList)
{
    const RecordKind &kind = GetParam();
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

INSTANTIATE_TEST_SUITE_P(EveryKind, RecordListTitles, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<RecordKind> &info) { return info.param.name; });

} // namespace
