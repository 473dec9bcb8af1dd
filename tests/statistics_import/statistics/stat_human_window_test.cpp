/*
 * Drives TFrmStatHuman, the headcount statistics window, through its handlers on the
 * StatCompanyTest company. SetStatMode prepares the title, items, date panel and query page of a
 * mode. A department click or TBtn_rushClick counts into the chart page shown and into LV_Bottom,
 * and the print, save and show-values handlers work on the last count. Answers are queued on
 * dialogs before each call that may ask, and TFrmStatHuman::AskGeneralQuery is replaced to play
 * the general query dialog.
 */
#include "statistics_import/statistics/frm_stat_human.h"
#include "stat_company_fixture.h"
#include "stat_human_outputs.h"

#include "core/modules/module_registry.h"
#include "core/text_print_preview.h"
#include "platform/chart/chart_output.h"
#include "statistics_import/statistics/widgets/stat_chart_pages.h"
#include "statistics_import/statistics_import_windows.h"
#include "support/chart_drawing_checks.h"
#include "support/text_print_reading.h"
#include "support/user_clicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <memory>

using namespace testing_support;

namespace {

class StatHumanTest : public StatCompanyTest {
protected:
    // The window and any print preview are deleted, and AskGeneralQuery is restored so one test's
    // replacement cannot reach the next test.
    void TearDown() override
    {
        window.reset();
        delete FmLVDatePrint;
        TFrmStatHuman::AskGeneralQuery = saved;
        StatCompanyTest::TearDown();
    }
    // Tests that need the window painted on screen call show() after this.
    void open(int mode = 1)
    {
        window = std::make_unique<TFrmStatHuman>();
        window->SetStatMode(mode);
        window->resize(900, 600);
        window->FormShow();
    }
    // Sets the current item, then calls the click handler directly; findNode gives nullptr for a
    // name not in the tree.
    void clickDept(const QString &text)
    {
        window->TV_left->setCurrentItem(findNode(window->TV_left, text));
        window->TV_leftClick();
    }
    // Choosing an item does not count it; the chart changes only at the next click or refresh, as
    // the last test shows.
    void chooseItem(const QString &caption)
    {
        window->CBB_SortName->setCurrentIndex(window->CBB_SortName->findText(caption));
        window->CBB_SortNameChange();
    }
    platform::StatChart *chart(int page) const { return window->PC_Main->chart(page); }
    static QStringList points(const platform::StatChart *chart)
    {
        QStringList texts;
        for (const platform::ChartPoint &p : chart->points())
            texts << p.label + u'|' + QString::number(p.value);
        return sorted(texts);
    }

    std::unique_ptr<TFrmStatHuman> window;
    // Taken when the fixture is built, before any test replaces the function.
    std::function<std::optional<platform::SqlStatement>(QWidget *, int)> saved = TFrmStatHuman::AskGeneralQuery;
};

// No departments are seeded: opening says so and fills no items, and a refresh then asks for an
// item.
TEST_F(StatHumanTest, WithoutDepartmentsItSaysSoAndPreparesNoItems)
{
    dialogs.answer(platform::Ok);
    open();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您还没有新建任何【部门】!\n请先设置部门信息"));
    EXPECT_EQ(window->CBB_SortName->count(), 0);

    dialogs.answer(platform::Ok);
    window->TBtn_rushClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择统计项目"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
}

TEST_F(StatHumanTest, ModesPrepareCaptionItemsDatePanelAndQueryPage)
{
    seedCompany();
    open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("人员结构统计"));
    EXPECT_EQ(window->CBB_SortName->count(), 34);
    EXPECT_EQ(window->CBB_SortName->currentText(), QStringLiteral("部门"));
    EXPECT_EQ(window->CbB_Cond->currentText(), QStringLiteral("sDept"));
    EXPECT_TRUE(window->PC_Left->isTabVisible(1));
    EXPECT_TRUE(window->Pnl_Date->isHidden());
    EXPECT_TRUE(window->TV_left->topLevelItem(0)->isExpanded());
    EXPECT_EQ(window->PC_Main->chart(0)->title(), QStringLiteral("饼状图")); // nothing counted yet
    EXPECT_EQ(window->DTPbegin->date(), QDate(2006, 3, 3));
    EXPECT_FALSE(window->DTPbegin->isEnabled());

    // Another mode while open prepares the window again; the same mode changes nothing.
    window->PC_Left->setCurrentIndex(1);
    // The query page is left selected on purpose: mode 5 hides that page and returns the left side
    // to page 0.
    window->SetStatMode(5);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("奖惩管理统计"));
    EXPECT_EQ(window->CBB_SortName->count(), 3);
    EXPECT_EQ(window->CbB_Cond->currentText(), QStringLiteral("iFlag"));
    EXPECT_FALSE(window->PC_Left->isTabVisible(1));
    EXPECT_EQ(window->PC_Left->currentIndex(), 0);
    EXPECT_FALSE(window->Pnl_Date->isHidden());

    // ChB_DateClick relabels the box and enables the date pickers. Repeating the current mode
    // after checking the box keeps the choice.
    window->ChB_Date->setChecked(true);
    window->ChB_DateClick();
    EXPECT_EQ(window->ChB_Date->text(), QStringLiteral("生效时间"));
    EXPECT_TRUE(window->DTPend->isEnabled());
    window->ChB_Date->setChecked(false);
    window->ChB_DateClick();
    EXPECT_EQ(window->ChB_Date->text(), QStringLiteral("全部"));
    EXPECT_FALSE(window->DTPend->isEnabled());
    window->ChB_Date->setChecked(true);
    window->SetStatMode(5);
    EXPECT_TRUE(window->ChB_Date->isChecked());

    const struct {
        int mode;
        const char *caption;
        const char *dateTitle;
        const char *firstColumn;
    } modes[] = {{4, "培训管理统计", "培训时间", "sTrainTitle"}, {10, "考评管理统计", "考评时间", "sEvaluateTopic"}};
    // Each new mode resets the date choice: the box reads 日期段 and the pickers are disabled, even
    // though the box was checked under the previous mode.
    for (const auto &m : modes) {
        window->SetStatMode(m.mode);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(m.caption));
        EXPECT_EQ(window->CbB_Cond->currentText(), QString::fromLatin1(m.firstColumn));
        EXPECT_EQ(window->ChB_Date->text(), QStringLiteral("日期段"));
        EXPECT_FALSE(window->DTPbegin->isEnabled());
        window->ChB_Date->setChecked(true);
        window->ChB_DateClick();
        EXPECT_EQ(window->ChB_Date->text(), QString::fromUtf8(m.dateTitle));
    }
    // Going back to mode 1 restores its default item, hides the date panel and shows the query
    // page again.
    window->SetStatMode(1);
    EXPECT_EQ(window->CBB_SortName->currentText(), QStringLiteral("部门"));
    EXPECT_TRUE(window->Pnl_Date->isHidden());
    EXPECT_TRUE(window->PC_Left->isTabVisible(1));
}

TEST_F(StatHumanTest, ReopeningThroughTheOpenerPreparesTheNewMode)
{
    seedCompany();
    RegisterStatisticsImportWindows();
    // OpenStatHuman goes through the windows registered just above; the second call, with mode 10,
    // leaves FrmStatHuman in that mode and prepared for it.
    dm().OpenStatHuman(1);
    ASSERT_TRUE(FrmStatHuman);
    EXPECT_EQ(FrmStatHuman->windowTitle(), QStringLiteral("人员结构统计"));
    dm().OpenStatHuman(10);
    EXPECT_EQ(FrmStatHuman->StatMode, 10);
    EXPECT_EQ(FrmStatHuman->windowTitle(), QStringLiteral("考评管理统计"));
    EXPECT_EQ(FrmStatHuman->CbB_Cond->currentText(), QStringLiteral("sEvaluateTopic"));
    delete FrmStatHuman.data();
}

TEST_F(StatHumanTest, RefreshCountsTheDepartmentIntoTheActiveChartAndTheTable)
{
    seedCompany();
    open();
    // With no department clicked, the count covers the whole company: 甲 and 乙 in 财务部, 丙 and 丁 in
    // 生产部, 戊 in 分公司; 己 is deleted.
    window->TBtn_rushClick(); // right after opening: the whole company
    EXPECT_EQ(points(chart(0)), (QStringList{"分公司|1", "生产部|2", "财务部|2"}));
    EXPECT_EQ(chart(0)->title(), QStringLiteral("全体人员(所有在离职类别)部门结构图 共计:5 人"));

    chooseItem(QStringLiteral("性别"));
    // 总部 (0001) takes in its sub-departments: men 甲 and 丙, women 乙 and 丁.
    clickDept(QStringLiteral("总部"));
    EXPECT_EQ(points(chart(0)), (QStringList{"女|2", "男|2"}));
    EXPECT_EQ(window->Lbl_DeptNo->text(), QStringLiteral("0001"));
    EXPECT_EQ(chart(0)->title(), QStringLiteral("总部(所有在离职类别)性别结构图 共计:4 人"));
    EXPECT_EQ(window->LV_Bottom->topLevelItem(0)->text(0), QStringLiteral("共4人"));

    // A new filter counts again.
    window->CbB_HumSort->setCurrentIndex(2);
    // Index 2 of the status filter leaves only 乙, the one leaver in 总部.
    EXPECT_EQ(points(chart(0)), (QStringList{"女|1"}));

    // A new chart page counts into that page only.
    window->CbB_HumSort->setCurrentIndex(0);
    chooseItem(QStringLiteral("学历"));
    // Turning to page 2 counts 学历 there, with 丙's empty education as 未填写. Page 0 keeps its 性别
    // count and page 1 stays empty. The table has the caption column plus one column per group.
    window->PC_Main->setCurrentIndex(2);
    EXPECT_EQ(points(chart(2)), (QStringList{"大专|1", "未填写|1", "本科|2"}));
    EXPECT_EQ(points(chart(0)), (QStringList{"女|2", "男|2"}));
    EXPECT_EQ(chart(1)->points().size(), 0);
    EXPECT_EQ(tableColumns(window->LV_Bottom).size(), 4);

    // Age: the clock's year less the birth year.
    chooseItem(QStringLiteral("年龄"));
    // StatFieldKind -10 goes with the age item. 丁 has no birthday, so 总部 counts 3: 甲 and 乙 at 46,
    // 丙 at 36.
    window->TBtn_rushClick();
    EXPECT_EQ(window->StatFieldKind, -10);
    EXPECT_EQ(points(chart(2)), (QStringList{"36岁|1", "46岁|2"}));
    EXPECT_EQ(sorted(tableColumns(window->LV_Bottom)),
              sorted({"统计分类|68|共3人", "46岁|36|2", "36岁|36|1"}));
    // None of these counts showed a dialog.
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(StatHumanTest, BottomTableCaptionsAndWidthsPerMode)
{
    seedCompany();
    // Clearing 甲's education makes a group with an empty caption: its table column is 0 wide, the
    // others are 36, and the caption column is 68.
    run("UPDATE sthrEmployee SET sEducate='' WHERE iEmplyID=1");
    open();
    chooseItem(QStringLiteral("学历"));
    clickDept(QStringLiteral("财务部"));
    EXPECT_EQ(sorted(tableColumns(window->LV_Bottom)), sorted({"统计分类|68|共2人", "|0|1", "大专|36|1"}));

    window->SetStatMode(5);
    // In mode 5 the groups are reward kinds: 甲's 优秀 and 迟到, and 乙's 优秀; 己's reward is left out.
    clickDept(QStringLiteral("总部"));
    EXPECT_EQ(sorted(tableColumns(window->LV_Bottom)), sorted({"统计分类|68|共3次", "奖励|36|2", "惩罚|36|1"}));
    EXPECT_EQ(points(chart(0)), (QStringList{"奖励|2", "惩罚|1"}));
    EXPECT_EQ(chart(0)->title(), QStringLiteral("总部(所有在离职类别)奖惩类型结构图 共计:3 次"));

    // The date range counts from the next refresh, both ends included.
    window->ChB_Date->setChecked(true);
    window->ChB_DateClick();
    window->DTPbegin->setDate(QDate(2005, 6, 30));
    window->DTPend->setDate(QDate(2005, 12, 31));
    // Only 戊's 迟到 of 2005-12-31 lies in the range, on its last day.
    clickDept(QStringLiteral("分公司"));
    EXPECT_EQ(points(chart(0)), (QStringList{"惩罚|1"}));
}

TEST_F(StatHumanTest, ShowValuesTogglesTheMarksOfAllFourCharts)
{
    seedCompany();
    open();
    window->TBtn_rushClick();
    // Each mark is a department and its share of the 5 people: one person is 20.0%, two are 40.0%.
    EXPECT_EQ(sorted(chart(0)->markTexts()), sorted({"分公司 20.0%", "生产部 40.0%", "财务部 40.0%"}));
    window->ChB_SHowData->setChecked(false);
    window->ChB_SHowDataClick();
    for (int page = 0; page < 4; ++page)
        EXPECT_FALSE(chart(page)->valuesShown()) << page;
    EXPECT_TRUE(chart(0)->markTexts().isEmpty());
    window->ChB_SHowData->setChecked(true);
    window->ChB_SHowDataClick();
    for (int page = 0; page < 4; ++page)
        EXPECT_TRUE(chart(page)->valuesShown()) << page;
    // Page 2's marks show the counts themselves, not shares.
    window->PC_Main->setCurrentIndex(2);
    EXPECT_EQ(sorted(chart(2)->markTexts()), sorted({"1", "2", "2"}));
}

TEST_F(StatHumanTest, GeneralQueryPageCountsTheChosenStatement)
{
    seedCompany();
    // Only the saved query owned by the current user, admin, is listed; the one owned by other is
    // not.
    run("INSERT INTO sthrQueryCustomMaster (iRecId, sName, sOwner, iQueryId) VALUES (7,'男员工','admin',1),"
        "(8,'别人的','other',1)");
    open();
    ASSERT_EQ(window->LV_WNSearch->topLevelItemCount(), 1);
    EXPECT_EQ(window->LV_WNSearch->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(window->LV_WNSearch->topLevelItem(0)->text(1), QStringLiteral("男员工"));

    // On the query page with no query chosen, a refresh asks for one.
    window->PC_Left->setCurrentIndex(1);
    dialogs.answer(platform::Ok);
    window->TBtn_rushClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请先选择或新增自定义查询条件"));
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));

    int askedFor = 0;
    // The replacement records the saved id it is asked for and returns a statement for men, with
    // deleted people left out.
    TFrmStatHuman::AskGeneralQuery = [&](QWidget *, int savedId) -> std::optional<platform::SqlStatement> {
        askedFor = savedId;
        return platform::SqlStatement(QStringLiteral("Select * from sthrEmployee where (sSex = :V1) AND iflag<>1"),
                                      {{QStringLiteral("v1"), QStringLiteral("男")}});
    };
    chooseItem(QStringLiteral("部门"));
    window->LV_WNSearch->setCurrentItem(window->LV_WNSearch->topLevelItem(0));
    window->SBtn_SatConBySelClick();
    // The id passed is 7, the iRecId of the chosen row.
    EXPECT_EQ(askedFor, 7);
    // 甲, 丙 and 戊 are the men counted, one per department. The title takes the query's name in
    // place of the department and status.
    EXPECT_EQ(points(chart(0)), (QStringList{"分公司|1", "生产部|1", "财务部|1"}));
    EXPECT_EQ(chart(0)->title(), QStringLiteral("男员工部门结构图 共计:3 人"));

    // Refreshing on the query page counts the kept statement again.
    chooseItem(QStringLiteral("年龄"));
    // The ages of those three are 46, 36 and 51.
    window->TBtn_rushClick();
    EXPECT_EQ(points(chart(0)), (QStringList{"36岁|1", "46岁|1", "51岁|1"}));

    // A cancelled dialog counts nothing.
    TFrmStatHuman::AskGeneralQuery = [](QWidget *, int) { return std::optional<platform::SqlStatement>(); };
    window->LV_WNSearch->setCurrentItem(nullptr);
    chooseItem(QStringLiteral("性别"));
    // With the dialog cancelled, the age chart stays, even though 性别 is now chosen.
    window->SBtn_SatConBySelClick();
    EXPECT_EQ(points(chart(0)), (QStringList{"36岁|1", "46岁|1", "51岁|1"}));
}

// A general query whose count failed is not kept: the refresh counts the
// one whose chart is shown.
TEST_F(StatHumanTest, AQueryWhoseCountFailedIsNotKeptForTheRefresh)
{
    seedCompany();
    open();
    window->PC_Left->setCurrentIndex(1);
    TFrmStatHuman::AskGeneralQuery = [](QWidget *, int) -> std::optional<platform::SqlStatement> {
        return platform::SqlStatement(QStringLiteral("Select * from sthrEmployee where sSex = '女' AND iflag<>1"));
    };
    // The first query, for women, counts 乙 and 丁.
    window->SBtn_SatConBySelClick();
    ASSERT_EQ(points(chart(0)), (QStringList{"生产部|1", "财务部|1"}));
    TFrmStatHuman::AskGeneralQuery = [](QWidget *, int) -> std::optional<platform::SqlStatement> {
        return platform::SqlStatement(QStringLiteral("Select * from sthrNoSuchTable"));
    };
    dialogs.answer(platform::Ok);
    // The second query names a missing table, so its count fails with the error box and the chart
    // keeps the women.
    window->SBtn_SatConBySelClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("打开数据库出现错误！"));
    EXPECT_EQ(points(chart(0)), (QStringList{"生产部|1", "财务部|1"}));
    // Making 戊 a woman shows that the refresh runs the first query again: 分公司 now appears.
    run("UPDATE sthrEmployee SET sSex='女' WHERE iEmplyID=5");
    window->TBtn_rushClick();
    EXPECT_EQ(points(chart(0)), (QStringList{"分公司|1", "生产部|1", "财务部|1"}));
}

TEST_F(StatHumanTest, AFailingCountChangesNeitherChartNorTable)
{
    seedCompany();
    open();
    window->TBtn_rushClick();
    const QStringList before = tableColumns(window->LV_Bottom);
    // Renaming sDept makes the department count of the next refresh fail.
    run("ALTER TABLE sthrEmployee RENAME COLUMN sDept TO sDeptGone");
    dialogs.answer(platform::Ok);
    window->TBtn_rushClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("打开数据库出现错误！"));
    EXPECT_EQ(dialogs.last().buttons, platform::Ok);
    EXPECT_EQ(points(chart(0)), (QStringList{"分公司|1", "生产部|2", "财务部|2"}));
    EXPECT_EQ(tableColumns(window->LV_Bottom), before);
}

TEST_F(StatHumanTest, PrintingTheTableAndTheChart)
{
    seedCompany();
    open();
    // Before any count, there is nothing to print.
    dialogs.answer(platform::Ok);
    window->MMN_ListClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提醒"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有统计数据！"));

    window->TBtn_rushClick();
    // The preview text holds the title, the current user as maker, the fixed clock's date and the
    // total of 5.
    window->MMN_ListClick();
    ASSERT_NE(FmLVDatePrint, nullptr);
    const QString text = FmLVDatePrint->REM_Date->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("全体人员(所有在离职类别)部门结构统计表"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("制表人：admin"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("制表日期：2026-01-15"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("共5人"))) << text.toStdString();
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env),
              text_print_reading::namedAs("全体人员(所有在离职类别)部门结构统计表"));

    // The recording printer catches what the chart print sends: answering No prints nothing, and
    // Yes prints one picture the size of chart 0.
    platform::RecordingChartPrinter printer;
    dialogs.answer(platform::No);
    window->MMN_ChatrClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("是否打印 【全体人员】人员结构图 ,打印？"));
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
    EXPECT_TRUE(printer.printed().isEmpty());
    dialogs.answer(platform::Yes);
    window->MMN_ChatrClick();
    ASSERT_EQ(printer.printed().size(), 1);
    EXPECT_EQ(printer.printed().first().size(), chart(0)->size());
}

TEST_F(StatHumanTest, SavingWritesBitmapsAndPngsAndRefusesMetafiles)
{
    seedCompany();
    open();
    window->TBtn_rushClick();
    // Answering No ends the save at its question, with no file dialog.
    dialogs.answer(platform::No);
    window->TBtn_SavePictClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("是否另存 【全体人员】部门图 ,保存？"));
    EXPECT_EQ(dialogs.seen().size(), 1u);

    // The proposed name always ends in .bmp, yet the file is written in the format of the chosen
    // extension, with PNG taken as png, at the chart's size.
    for (const char *name : {"chart.bmp", "chart.PNG"}) {
        const QString path = env.filePath(QString::fromLatin1(name));
        dialogs.answer(platform::Yes).answerFile(path);
        window->TBtn_SavePictClick();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("全体人员(所有在离职类别)部门统计图.bmp"));
        QImageReader reader(path);
        EXPECT_EQ(reader.size(), chart(0)->size()) << name;
        EXPECT_EQ(QString::fromLatin1(reader.format()), QString::fromLatin1(name).right(3).toLower()) << name;
    }

    // A metafile is refused and asked again; another extension too.
    const QString emf = env.filePath(QStringLiteral("chart.emf"));
    // The queued answers are: yes, an emf name, Ok to its refusal, a jpg name, Ok to its refusal,
    // and an empty name to end.
    dialogs.answer(platform::Yes)
        .answerFile(emf)
        .answer(platform::Ok)
        .answerFile(env.filePath(QStringLiteral("chart.jpg")))
        .answer(platform::Ok)
        .answerFile(QString());
    window->TBtn_SavePictClick();
    const QStringList texts = dialogs.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("本系统不能保存EMF图元文件，请保存为.bmp或.png图片文件")));
    EXPECT_TRUE(texts.contains(QStringLiteral("请您输入正确的文件扩展名")));
    // The refused emf file is never written.
    EXPECT_FALSE(QFileInfo::exists(emf));
}

// 82 employees in one department and 2 in each of two others: the short
// bars beside the tall one carry their marks, on screen and in the saved
// picture, whichever chart shows them.
TEST_F(StatHumanTest, ShortBarsBesideATallOneCarryTheirMarksOnScreenAndInTheSavedPicture)
{
    seedDepartments();
    // Each employee is inserted on the job (iflag 2) with bound values; 82 go to 生产部 and 2 each to
    // 财务部 and 分公司.
    const auto employ = [&](int id, const char *deptNo, const char *dept) {
        dm().ADOConnectionHrms.execute(
            QStringLiteral("INSERT INTO sthrEmployee (iEmplyID, sName, sDeptNo, sDept, iflag) VALUES (:i, :n, :d, :s, 2)"),
            {{QStringLiteral("i"), id},
             {QStringLiteral("n"), QStringLiteral("员工%1").arg(id)},
             {QStringLiteral("d"), QString::fromLatin1(deptNo)},
             {QStringLiteral("s"), QString::fromUtf8(dept)}});
    };
    int id = 0;
    for (int i = 0; i < 82; ++i)
        employ(++id, "000102", "生产部");
    for (int i = 0; i < 2; ++i) {
        employ(++id, "000101", "财务部");
        employ(++id, "0002", "分公司");
    }
    open();
    window->show();
    // Pages 1 to 3 are counted in turn. Values are switched on again each turn because the end of
    // the previous turn switched them off.
    for (const int page : {1, 2, 3}) {
        SCOPED_TRACE(page);
        window->ChB_SHowData->setChecked(true);
        window->ChB_SHowDataClick();
        window->PC_Main->setCurrentIndex(page);
        window->TBtn_rushClick();
        // Events are processed so the shown chart is laid out before its drawing is read.
        QApplication::processEvents();
        platform::StatChart *shown = chart(page);
        ASSERT_EQ(points(shown), (QStringList{"分公司|2", "生产部|82", "财务部|2"}));
        QList<double> values;
        QStringList texts;
        for (const platform::ChartPoint &p : shown->points()) {
            values << p.value;
            texts << QString::number(p.value);
        }
        const platform::ChartKind kind = shown->kind();
        const platform::ChartDrawing drawing = shown->drawing();
        // Every value must be drawn and no two marks may overlap, checked for the kind of chart
        // shown.
        expectEveryValueDrawn(drawing, values, kind);
        expectMarksApart(drawing, texts, kind);

        const QString path = env.filePath(QStringLiteral("chart%1.png").arg(page));
        dialogs.answer(platform::Yes).answerFile(path);
        window->TBtn_SavePictClick();
        // The save dialog offers bmp and png only.
        EXPECT_EQ(dialogs.last().filter, QStringLiteral("BMP 位图文件 (*.bmp)|*.bmp|PNG 图片文件 (*.png)|*.png"));
        const QImage saved(path);
        ASSERT_FALSE(saved.isNull());
        // Values are switched off before the chart's own picture is taken. The marks in the saved
        // file are then checked against that picture and the drawing.
        window->ChB_SHowData->setChecked(false);
        window->ChB_SHowDataClick();
        expectMarksInPicture(saved, shown->picture(), drawing);
    }
}

// What a count shows moves as one: the chart and its table, the question and
// the proposed name of the saved picture, the question of the chart's print
// and the title and rows of the table's print. An item chosen and not yet
// counted moves none of them.
TEST_F(StatHumanTest, TheChartThePictureAndThePrintsNameTheCountShownTogether)
{
    seedCompany();
    open();
    window->show();
    // Each step is a gesture, followed by the shownCounts and statOutputs expected after it.
    struct Step {
        const char *gesture;
        std::function<void()> take;
        QStringList counts;
        QStringList made;
    };
    const QString folder = env.folder();
    // The 性别 step chooses an item without counting, so everything stays as after the 生产部 click.
    // The refresh then counts 丙 and 丁 by sex, and status index 3 leaves only 丙, who is on
    // probation. The print question keeps 人员结构图 whatever the item.
    const Step steps[] = {
        {"click 财务部",
         [&] { ASSERT_TRUE(clickItemNamed(window->TV_left, QStringLiteral("财务部"))); },
         {"财务部(所有在离职类别)部门结构图 共计:2 人", "财务部|2", "共2人,2"},
         {"是否另存 【财务部】部门图 ,保存？", "财务部(所有在离职类别)部门统计图.bmp", "是否打印 【财务部】人员结构图 ,打印？",
          "财务部(所有在离职类别)部门结构统计表", "统计分类 财务部", "共2人 2"}},
        {"click 生产部",
         [&] { ASSERT_TRUE(clickItemNamed(window->TV_left, QStringLiteral("生产部"))); },
         {"生产部(所有在离职类别)部门结构图 共计:2 人", "生产部|2", "共2人,2"},
         {"是否另存 【生产部】部门图 ,保存？", "生产部(所有在离职类别)部门统计图.bmp", "是否打印 【生产部】人员结构图 ,打印？",
          "生产部(所有在离职类别)部门结构统计表", "统计分类 生产部", "共2人 2"}},
        {"性别 chosen, not counted",
         [&] { chooseItem(QStringLiteral("性别")); },
         {"生产部(所有在离职类别)部门结构图 共计:2 人", "生产部|2", "共2人,2"},
         {"是否另存 【生产部】部门图 ,保存？", "生产部(所有在离职类别)部门统计图.bmp", "是否打印 【生产部】人员结构图 ,打印？",
          "生产部(所有在离职类别)部门结构统计表", "统计分类 生产部", "共2人 2"}},
        {"刷新统计",
         [&] { window->TBtn_rush->click(); },
         {"生产部(所有在离职类别)性别结构图 共计:2 人", "女|1,男|1", "共2人,1,1"},
         {"是否另存 【生产部】性别图 ,保存？", "生产部(所有在离职类别)性别统计图.bmp", "是否打印 【生产部】人员结构图 ,打印？",
          "生产部(所有在离职类别)性别结构统计表", "统计分类 女 男", "共2人 1 1"}},
        {"试用人员",
         [&] { window->CbB_HumSort->setCurrentIndex(3); },
         {"生产部(试用人员)性别结构图 共计:1 人", "男|1", "共1人,1"},
         {"是否另存 【生产部】性别图 ,保存？", "生产部(试用人员)性别统计图.bmp", "是否打印 【生产部】人员结构图 ,打印？",
          "生产部(试用人员)性别结构统计表", "统计分类 男", "共1人 1"}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.gesture);
        step.take();
        EXPECT_EQ(shownCounts(*window), step.counts);
        // statOutputs answers the save with Yes and the chart print with No, so each step writes a
        // picture and prints no chart.
        EXPECT_EQ(statOutputs(*window, dialogs, folder), step.made);
    }
}

} // namespace
