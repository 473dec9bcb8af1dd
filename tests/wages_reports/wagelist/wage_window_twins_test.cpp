/*
 * Runs one suite of window tests twice, once over the piece-rate window and once over the
 * time-wage window. Each Twin holds what the two windows differ in: how a record is inserted, the
 * table, the column layout, the registry keys, the message texts and the search cases.
 * WageWindowTwinTest joins googletest's parameter to WageWindowTest. SetUp builds the world and
 * the department tree, and each test adds records through twin().add before it opens a window.
 * Tests drive the window through its tree, search boxes and menu actions, and queue dialog answers
 * before the action that raises the dialog. Rows are compared by the id held in column 0's
 * UserRole data, and the sum row is matched by twin().sumKey.
 */
#include "wages_reports/piecework/frm_count_salary.h"
#include "wages_reports/piecework/frm_edt_count_salary.h"
#include "wages_reports/timewage/frm_edit_time_salary.h"
#include "wages_reports/timewage/frm_time_salary.h"

#include "../list_outputs.h"
#include "platform/registry.h"
#include "platform/text/date_text.h"
#include "support/text_print_reading.h"
#include "wage_window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <functional>

using namespace testing_support;

namespace {

// One search: the index chosen in the field box, the text typed, whether the period limits the
// search, and the ids listed in order before the sum row.
struct SearchCase {
    int field;
    QString text;
    bool withDates;
    QStringList ids;
};

// What the piece-rate and the time-wage windows do differently.
struct Twin {
    const char *name;
    std::function<std::unique_ptr<WageModuleWindow>(WageWindowTest &)> open;
    // A record: employee, number, date, quantity (pieces or time) at a price.
    std::function<void(WageWindowTest &, int, int, const QString &, const QString &, double, double)> add;
    QString table;
    int columns;
    int amountColumn; // the summed amount
    QList<int> otherSums; // further summed columns
    // The id that the sum row carries in column 0's UserRole data: "-1" in the piece-rate list and
    // "0" in the time-wage list.
    QString sumKey;
    // The registry key that this window's number-format box writes. otherMaskKey is the other
    // window's key, which the test expects to stay empty.
    QString maskKey;
    QString otherMaskKey;
    // Whether a failed listing read beeps as well as showing its error box.
    bool beepsOnListError;
    // Whether an empty search text is refused with a box. The time-wage window instead lists the
    // records whose field is empty.
    bool refusesEmptySearch;
    QList<SearchCase> searches;
    QString cardName;
    QString newCaption;
    QString editCaption;
    QString deleteRefusal;
    QString deleteQuestion;
    QString exportRefusal;
    // printMiddle and printKind frame the period in the text print's title, and exportKind ends
    // the export title. titles() in the period test shows how they join.
    QString printMiddle;
    QString printKind;
    QString exportKind;
    // The text of the box raised when a window opens with no departments at all.
    QString noDepartment;
    QString statName;
    QString caption; // the window's, which names its text print without a department
};

// Stores the quantity truncated to a whole count in iAmount, and price times quantity in fSum. For
// example, 3 at 1.5 stores iAmount 3 and fSum 4.5. The other flag columns get fixed values.
void addPiece(WageWindowTest &t, int id, int emplyId, const QString &no, const QString &date, double qty,
              double price)
{
    t.run("INSERT INTO stCountSalary (iCouSalaryID,iEmplyId,sNo,sProductName,fPrice,iAmount,fSum,sDate,iGetmatrl,"
          "iWorkRub,iMatrlRub,iSecond,iSeqNo,iIFSec,fSecRate) VALUES (:Id,:Em,:No,'螺丝',:Price,:Amount,:Sum,:Date,"
          "0,0,0,0,1,0,0)",
          {{"Id", id}, {"Em", emplyId}, {"No", no}, {"Price", price}, {"Amount", int(qty)}, {"Sum", price * qty},
           {"Date", date}});
}

// Keeps the quantity as fractional time in fTime, and price times quantity in fTimeSalary. For
// example, 3 hours at 2.5 stores 7.5, which the time-wage search on field 8 then finds.
void addTime(WageWindowTest &t, int id, int emplyId, const QString &no, const QString &date, double qty,
             double price)
{
    t.run("INSERT INTO sttimesalary (iTimeSalaryID,iEmplyId,sNo,sWorkType,sUnit,fTime,fPrice,fTimeSalary,sDate) "
          "VALUES (:Id,:Em,:No,'焊工','小时',:Time,:Price,:Wage,:Date)",
          {{"Id", id}, {"Em", emplyId}, {"No", no}, {"Time", qty}, {"Price", price}, {"Wage", price * qty},
           {"Date", date}});
}

// The piece-rate list has 21 columns, with its amount in column 12 and five further summed
// columns. The time-wage list has 10 columns, with its amount in column 9 and no other sums. Both
// share their first four searches. The last time-wage case searches the number field for an empty
// text and finds only record 4, which was added with an empty number.
const Twin Twins[] = {
    {"Piece", [](WageWindowTest &t) -> std::unique_ptr<WageModuleWindow> { return t.openWindow<TFrmCountSalary>(); },
     addPiece, "stCountSalary", 21, 12, {14, 15, 18, 19, 20}, "-1", "cSPPoint", "tSPPoint", false, true,
     {{0, "李四", true, {"1"}}, {0, "李%", false, {"1", "3"}}, {1, "B01", true, {"2"}}, {2, "N-2", true, {"2"}},
      {10, "3", true, {"2"}}, {9, "2", false, {"1", "3"}}},
     "FrmEdtCountSalary", "新增员工计件工资", "编辑计件工资", "请选择要删除的计件工资！", "是否真要删除?生产单号[",
     "列表中没有计件工资数据！", " 人员 ", " 计件工资  共计", " 计件工资",
     "您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息", "Tbtn_Stat", "计件工资管理"},
    {"Time", [](WageWindowTest &t) -> std::unique_ptr<WageModuleWindow> { return t.openWindow<TFrmTimeSalary>(); },
     addTime, "sttimesalary", 10, 9, {}, "0", "tSPPoint", "cSPPoint", true, false,
     {{0, "李四", true, {"1"}}, {0, "李%", false, {"1", "3"}}, {1, "B01", true, {"2"}}, {2, "N-2", true, {"2"}},
      {3, "2026-01%", true, {"1", "2"}}, {4, "焊工", false, {"1", "2", "3", "4"}}, {5, "小时", true, {"1", "2"}},
      {6, "2", false, {"1", "3"}}, {7, "3", true, {"2"}}, {8, "7.5", true, {"2"}},
      {2, "", false, {"4"}}}, // an empty text finds empty values
     "FrmEditTimeSalary", "新增计时工资", "编辑计时工资", "请选择要删除的计时工资！", "是否真要删除?单据编号[",
     "列表中没有计时工资数据！", "人员", " 计时工资 共计", " 计时工资", "您还没有新建任何【部门】!\r请先设置部门机构信息",
     "ToolButton1", "计时工资管理"},
};

// SetUp builds the fixture's world and department tree before each test, and TearDown removes it
// after. twin() is the current parameter.
class WageWindowTwinTest : public ::testing::TestWithParam<Twin>, public WageWindowTest {
protected:
    void SetUp() override
    {
        setUpWorld();
        addDepartments();
    }
    void TearDown() override { tearDownWorld(); }
    const Twin &twin() const { return GetParam(); }
    // The price defaults to 1, so the quantity is also the amount unless a price is given.
    void add(int id, int emplyId, const QString &no, const QString &date, double qty, double price = 1)
    {
        twin().add(*this, id, emplyId, no, date, qty, price);
    }
    // Reads each row's id in the list's current order, including the sum row's sumKey.
    static QStringList ids(const QTreeWidget *list)
    {
        QStringList out;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            out << list->topLevelItem(r)->data(0, Qt::UserRole).toString();
        return out;
    }
};

TEST_P(WageWindowTwinTest, ListsTheSubtreeInEntryOrderWithTheSumRow)
{
    // The records test the period's edges and the subtree. Record 9 (2026-01-01, in 0101) and
    // record 2 (2026-01-31, in 0102) sit on the bounds. Record 7 (2025-12-31) falls outside.
    // Record 3 belongs to department 02.
    add(9, 12, "N-9", "2026-01-01", 2, 1.5);
    add(2, 13, "N-2", "2026-01-31", 3, 1);
    add(5, 11, "N-5", "2026-01-15", 4, 0.25);
    add(7, 11, "N-7", "2025-12-31", 5);
    add(3, 15, "N-3", "2026-01-10", 6);
    auto w = twin().open(*this);
    choose(*w, "01");
    // Under 01 the rows come in ascending id, 2, 5, 9, and not in the order they were inserted (9,
    // 2, 5). The sum row comes last.
    EXPECT_EQ(ids(w->LV_Main), QStringList({"2", "5", "9", twin().sumKey}));
    EXPECT_EQ(w->SB_MainPanel1->text(), "3 条记录");
    // Only the summed columns hold a value: the amount 3 + 3 + 1.
    const QStringList sums = cells(sumRow(w->LV_Main));
    for (int c = 0; c < twin().columns; ++c) {
        if (c == 0) {
            EXPECT_EQ(sums[c], "合计");
        } else if (c == twin().amountColumn) {
            EXPECT_EQ(sums[c], "7");
        } else if (!twin().otherSums.contains(c)) {
            EXPECT_EQ(sums[c], "") << c;
        }
    }
    EXPECT_EQ(sumRow(w->LV_Main)->data(0, TDMhrms::ImageIndexRole).toInt(), 21);

    // A title click sorts (the sum row like any row).
    w->LV_MainColumnClick(3);
    EXPECT_EQ(column(w->LV_Main, 3), QStringList({"N-9", "N-5", "N-2", ""}));

    // Choosing the leaf 0102 narrows the list to record 2, its only record in the period.
    choose(*w, "0102");
    EXPECT_EQ(ids(w->LV_Main), QStringList({"2", twin().sumKey}));
}

TEST_P(WageWindowTwinTest, AnEmptyListingSumsToZero)
{
    auto w = twin().open(*this);
    // Department 02's employee has no records here, so the list holds only the sum row.
    choose(*w, "02");
    ASSERT_EQ(w->LV_Main->topLevelItemCount(), 1);
    EXPECT_EQ(sumRow(w->LV_Main)->text(twin().amountColumn), "0");
    EXPECT_EQ(w->SB_MainPanel1->text(), "0 条记录");
}

TEST_P(WageWindowTwinTest, SearchesByEachKindOfField)
{
    add(1, 12, "N-1", "2026-01-05", 12, 2);
    add(2, 15, "N-2", "2026-01-20", 3, 2.5);
    add(3, 12, "N-3", "2025-11-30", 12, 2);
    // Record 4 has an empty number and a date two years back. Only searches without the period, or
    // on an empty number, can find it.
    add(4, 11, "", "2024-01-01", 1, 0.5);
    // Records 3 and 4 get 天 in the time-wage unit or the piece-rate product name, so searches on
    // that field tell them apart from records 1 and 2.
    run("UPDATE " + twin().table + " SET " + (twin().table == "sttimesalary" ? "sUnit" : "sProductName")
        + "='天' WHERE " + (twin().table == "sttimesalary" ? "iTimeSalaryID" : "iCouSalaryID") + " IN (3,4)");
    auto w = twin().open(*this);
    for (const SearchCase &c : twin().searches) {
        w->CbB_SearchText->setCurrentIndex(c.field);
        w->Edt_SearchText->setText(c.text);
        w->ChB_SearchReDate->setChecked(c.withDates);
        w->SBtn_SearchClick();
        // The sum row's key is appended to the expected ids. A failure names the field index and
        // the text.
        EXPECT_EQ(ids(w->LV_Main), QStringList(c.ids) << twin().sumKey) << c.field << " " << c.text.toStdString();
    }
    w->Edt_SearchText->clear();
    w->CbB_SearchText->setCurrentIndex(0);
    // Only the refusing window gets an Ok queued. The count of boxes seen then checks that the
    // other window raised none.
    if (twin().refusesEmptySearch)
        dialogs.answer(platform::Ok);
    w->SBtn_SearchClick();
    EXPECT_EQ(dialogs.seen().size(), twin().refusesEmptySearch ? 1u : 0u);
}

TEST_P(WageWindowTwinTest, RecordCommandsUseTheirOwnTexts)
{
    add(1, 12, "N-1", "2026-01-05", 1);
    auto w = twin().open(*this);
    choose(*w, "0101");
    // answerModal runs these checks on the card once it is shown, then rejects it, so nothing is
    // saved. Lbl_ID reads 0 for a new record and 1 when record 1 is edited.
    dialogs.answerModal(QDialog::Rejected, [this](QDialog &card) {
        EXPECT_EQ(card.objectName(), twin().cardName);
        EXPECT_EQ(card.windowTitle(), twin().newCaption);
        EXPECT_EQ(card.findChild<QLabel *>("Lbl_ID")->text(), "0");
    });
    w->MMN_New->trigger();
    w->LV_Main->topLevelItem(0)->setSelected(true);
    dialogs.answerModal(QDialog::Rejected, [this](QDialog &card) {
        EXPECT_EQ(card.windowTitle(), twin().editCaption);
        EXPECT_EQ(card.findChild<QLabel *>("Lbl_ID")->text(), "1");
    });
    w->MMN_Edit->trigger();

    // With only the sum row selected, Edit and Delete each refuse with a box, so two Ok answers
    // are queued in advance.
    w->LV_Main->clearSelection();
    sumRow(w->LV_Main)->setSelected(true);
    dialogs.answer(platform::Ok).answer(platform::Ok);
    w->MMN_Edit->trigger();
    EXPECT_EQ(dialogs.last().text, "请您选择要编辑的员工！");
    w->MMN_Delet->trigger();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, twin().deleteRefusal);

    w->LV_Main->clearSelection();
    w->LV_Main->topLevelItem(0)->setSelected(true);
    // The question names the record's number and its employee. The Yes answer leaves only the sum
    // row.
    dialogs.answer(platform::Yes);
    w->MMN_Delet->trigger();
    EXPECT_EQ(dialogs.last().text, twin().deleteQuestion + "N-1]\n李四(A02)");
    EXPECT_EQ(ids(w->LV_Main), QStringList({twin().sumKey}));
}

TEST_P(WageWindowTwinTest, TitlesRefusalsAndSettingsAreTheirOwn)
{
    dm().EnsureUserColumns("admin");
    add(1, 12, "N-1", "2026-01-05", 3, 1.5);
    auto w = twin().open(*this);
    EXPECT_EQ(w->StatButton->objectName(), twin().statName);
    dialogs.answer(platform::Ok);
    // No department is chosen yet, so the list is empty, Excel export refuses, and the print title
    // is 未分类人员.
    w->MMN_ExportExcel->trigger();
    EXPECT_EQ(dialogs.last().caption, "提示！");
    EXPECT_EQ(dialogs.last().text, twin().exportRefusal);
    EXPECT_EQ(w->printTitle(), "未分类人员");
    // The text print is named by its title, or by the window without a department.
    w->MMN_ExportText->trigger();
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs(twin().caption));

    choose(*w, "0101");
    // The expected titles build their dates with the same shortDateText helper, so they match
    // whatever short format the platform gives.
    const QString begin = platform::shortDateText(QDate(2026, 1, 1));
    const QString end = platform::shortDateText(QDate(2026, 1, 31));
    EXPECT_EQ(w->printTitle(), "车间" + twin().printMiddle + begin + "至" + end + twin().printKind + "1 条记录");
    EXPECT_EQ(w->exportTitle(), "车间" + begin + "至" + end + twin().exportKind);
    w->MMN_ExportText->trigger();
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().startsWith("   " + w->printTitle() + "\n"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs(w->printTitle()));

    // The 0.00 mask is stored only under this window's own key. After 刷新, the amount 3 × 1.5 shows
    // as 4.50.
    w->CbB_sPoint->setCurrentText("0.00");
    EXPECT_EQ(platform::Registry::value(twin().maskKey), "0.00");
    EXPECT_EQ(platform::Registry::value(twin().otherMaskKey), "");
    w->TBtn_Rush->click();
    EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(twin().amountColumn), "4.50");

    // Both windows keep the grid lines in the option of the salary list.
    const bool before = DMhrms->GetIniFlag("admin", "SalaryGrid");
    w->PMN_Grid->trigger();
    EXPECT_EQ(DMhrms->GetIniFlag("admin", "SalaryGrid"), !before);
}

// Dates typed and a department marked without 刷新 read nothing: the text
// print, its names and paper, the proposed workbook and the sheet stay those
// of the period and department listed. 刷新 moves titles and rows together.
TEST_P(WageWindowTwinTest, PrintsAndExportsTitleThePeriodAndDepartmentListed)
{
    add(1, 12, "N-1", "2026-01-05", 2);
    add(2, 12, "N-2", "2026-02-10", 3);
    add(3, 15, "N-3", "2026-02-12", 4);
    auto w = twin().open(*this);
    // Triggers the text print and the Excel export, and captures what each one produced: titles,
    // preview names, paper, the proposed workbook and the rows.
    const auto outputs = [&] {
        return list_outputs::capture([&] { w->MMN_ExportText->trigger(); }, [&] { w->MMN_ExportExcel->trigger(); },
                                     dialogs, env);
    };
    // Builds the print and export titles from a department, a period and a count. For example, 车间,
    // 2026-01-01至2026-01-31 and 1 give 车间 + printMiddle + period + printKind + "1 条记录".
    const auto titles = [&](const QString &dept, const QString &period, int count) {
        return std::pair{dept + twin().printMiddle + period + twin().printKind + QString::number(count) + " 条记录",
                         dept + period + twin().exportKind};
    };

    choose(*w, "0101");
    const list_outputs::ListOutputs january = outputs();
    const auto [printTitle, exportTitle] = titles("车间", "2026-01-01至2026-01-31", 1);
    EXPECT_EQ(january.printTitle(), printTitle);
    EXPECT_EQ(january.printNames, text_print_reading::namedAs(printTitle));
    EXPECT_EQ(january.proposedWorkbook, exportTitle + ".xlsx");
    EXPECT_EQ(january.workbookTitle(), exportTitle);
    EXPECT_TRUE(january.bothList("N-1"));
    EXPECT_FALSE(january.bothList("N-2"));
    // A capture may hold no paper. When it does, the first line is the print title with its
    // whitespace collapsed.
    if (!january.paper.isEmpty()) {
        EXPECT_EQ(january.paper.value(0), printTitle.simplified());
    }

    w->DTP_BeginDate->setDate(QDate(2026, 2, 1));
    w->DTP_EndDate->setDate(QDate(2026, 2, 28));
    w->TV_Left->setCurrentItem(node(*w, "02"));
    // New dates and a new mark without 刷新 leave every output equal to January's.
    EXPECT_EQ(outputs(), january);

    // 刷新 reads February for department 02, where record 3 is the only record.
    w->TBtn_Rush->click();
    const list_outputs::ListOutputs february = outputs();
    const auto [nextPrintTitle, nextExportTitle] = titles("销售部", "2026-02-01至2026-02-28", 1);
    EXPECT_EQ(february.printTitle(), nextPrintTitle);
    EXPECT_EQ(february.printNames, text_print_reading::namedAs(nextPrintTitle));
    EXPECT_EQ(february.proposedWorkbook, nextExportTitle + ".xlsx");
    EXPECT_EQ(february.workbookTitle(), nextExportTitle);
    EXPECT_TRUE(february.bothList("N-3"));
    EXPECT_FALSE(february.bothList("N-1"));

    // A search lists every department's records: its titles name none.
    w->CbB_SearchText->setCurrentIndex(2);
    w->Edt_SearchText->setText("N-%");
    w->ChB_SearchReDate->setChecked(false);
    w->SBtn_SearchClick();
    const list_outputs::ListOutputs found = outputs();
    EXPECT_EQ(found.printTitle(), "未分类人员");
    EXPECT_EQ(found.printNames, text_print_reading::namedAs(twin().caption));
    EXPECT_EQ(found.proposedWorkbook, "未分类人员.xlsx");
    EXPECT_EQ(found.workbookTitle(), "未分类人员");
    EXPECT_TRUE(found.bothList("N-1") && found.bothList("N-2") && found.bothList("N-3"));
}

// A delete after a search reads the search again, with the text, field and
// period it was made with, whatever the tree marks and the boxes hold now:
// the deleted record leaves the list, its count, its sum and its prints, and
// no other record does.
TEST_P(WageWindowTwinTest, ADeleteAfterASearchReadsTheSearchAgain)
{
    add(1, 12, "N-1", "2026-01-05", 2);
    add(2, 15, "N-2", "2026-01-06", 3);
    add(3, 11, "N-3", "2026-01-07", 4);
    add(4, 13, "N-4", "2026-02-07", 5);
    auto w = twin().open(*this);
    // The search is made under 0101 with the period on. It lists records 1, 2 and 3 from three
    // departments, but not February's record 4.
    choose(*w, "0101");
    w->CbB_SearchText->setCurrentIndex(2);
    w->Edt_SearchText->setText("N-%");
    w->ChB_SearchReDate->setChecked(true);
    w->SBtn_SearchClick();
    ASSERT_EQ(ids(w->LV_Main), QStringList({"1", "2", "3", twin().sumKey}));
    EXPECT_EQ(w->SB_MainPanel1->text(), "3 条记录");

    // The boxes moved on, and another department marked, without a read.
    w->Edt_SearchText->setText("N-1");
    w->ChB_SearchReDate->setChecked(false);
    w->TV_Left->setCurrentItem(node(*w, "02"));
    // Row 1 is record 2. Its delete must repeat the N-% search over January, not search for N-1
    // without dates and not list department 02.
    w->LV_Main->topLevelItem(1)->setSelected(true);
    dialogs.answer(platform::Yes);
    w->MMN_Delet->trigger();

    EXPECT_EQ(ids(w->LV_Main), QStringList({"1", "3", twin().sumKey}));
    EXPECT_EQ(w->SB_MainPanel1->text(), "2 条记录");
    // The remaining amounts are 2 + 4 = 6.
    EXPECT_EQ(sumRow(w->LV_Main)->text(twin().amountColumn).toDouble(), 6.0);
    const list_outputs::ListOutputs shown = list_outputs::capture(
        [&] { w->MMN_ExportText->trigger(); }, [&] { w->MMN_ExportExcel->trigger(); }, dialogs, env);
    EXPECT_EQ(shown.printTitle(), "未分类人员");
    EXPECT_TRUE(shown.bothList("N-1") && shown.bothList("N-3"));
    EXPECT_FALSE(shown.bothList("N-2"));
    EXPECT_FALSE(shown.bothList("N-4"));
}

// Where the read after a delete fails, the deleted record still leaves the
// list, its count and its sum; the other rows stay as they were.
TEST_P(WageWindowTwinTest, ADeleteWhoseReadFailsTakesOnlyItsRowOut)
{
    add(1, 12, "N-1", "2026-01-05", 2);
    add(2, 12, "N-2", "2026-01-06", 3);
    auto w = twin().open(*this);
    choose(*w, "0101");
    ASSERT_EQ(ids(w->LV_Main), QStringList({"1", "2", twin().sumKey}));
    // The listing's read fails from here on; the delete itself goes through.
    run("ALTER TABLE sthrEmployee RENAME TO sthrEmployeeGone");
    w->LV_Main->topLevelItem(0)->setSelected(true);
    // Yes confirms the delete, and Ok closes the database error box that the failed read raises.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    w->MMN_Delet->trigger();
    EXPECT_EQ(dialogs.last().text, "打开数据库出现错误！");
    EXPECT_EQ(ids(w->LV_Main), QStringList({"2", twin().sumKey}));
    EXPECT_EQ(w->SB_MainPanel1->text(), "1 条记录");
    // Only record 2 remains, so the sum is 3 × 1 = 3.
    EXPECT_EQ(sumRow(w->LV_Main)->text(twin().amountColumn).toDouble(), 3.0);
    // Renamed back so that the rest of the test world has its employee table again.
    run("ALTER TABLE sthrEmployeeGone RENAME TO sthrEmployee");
}

TEST_P(WageWindowTwinTest, ListingFailuresAndMissingDepartmentsAreTold)
{
    auto w = twin().open(*this);
    // With the wage table dropped, choosing a department fails the read. Only the time-wage window
    // also beeps.
    run("DROP TABLE " + twin().table);
    dialogs.answer(platform::Ok);
    choose(*w, "01");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "打开数据库出现错误！");
    EXPECT_EQ(dialogs.beeps, twin().beepsOnListError ? 1 : 0);

    // With no departments left, a newly opened window reports this at once.
    run("DELETE FROM sthrDept");
    dialogs.answer(platform::Ok);
    auto empty = twin().open(*this);
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, twin().noDepartment);
}

// The card of either window, its quantity typed anew (the material drawn
// with it, so that the piece-rate card asks nothing), then saved.
void typeQuantityAndSave(QDialog &card, const QString &quantity)
{
    // The piece-rate card also gets the drawn material equal to the quantity. A pointer
    // dynamic_cast yields null for any other card, which is then cast as the time-wage card.
    if (auto *piece = dynamic_cast<TFrmEdtCountSalary *>(&card)) {
        piece->Edt_Amount->setText(quantity);
        piece->Edt_iGetmatrl->setText(quantity);
        piece->BBtn_OKClick();
        return;
    }
    auto &time = dynamic_cast<TFrmEditTimeSalary &>(card);
    time.Edt_TimeCount->setText(quantity);
    // The exit handler is called directly, because no focus change happens in the test.
    time.Edt_TimeCountExit();
    time.BBtn_OKClick();
}

// A card whose record another computer deleted before it opened: the
// employee looked up and the record typed in, then saved.
void fillAndSave(QDialog &card)
{
    if (auto *piece = dynamic_cast<TFrmEdtCountSalary *>(&card)) {
        piece->Edt_EmNo->setText(QStringLiteral("A02"));
        // The employee is looked up by number through the exit handler. The time-wage card also
        // needs a type of work, a unit and a price typed in.
        piece->Edt_EmNoExit();
    } else {
        auto &time = dynamic_cast<TFrmEditTimeSalary &>(card);
        time.Edt_EmNo->setText(QStringLiteral("A02"));
        time.Edt_EmNoExit();
        time.Edt_WorkType->setText(QStringLiteral("焊工"));
        time.Edt_TimeUnit->setText(QStringLiteral("小时"));
        time.Edt_Price->setText(QStringLiteral("1"));
    }
    typeQuantityAndSave(card, QStringLiteral("5"));
}

// What another computer did to a listed record between the list's read and
// the window's write: the write stores nothing, one box says so, and the
// list is read again (the other computer's change shown, a deleted record
// gone).
TEST_P(WageWindowTwinTest, AWriteOverAListedRecordAnotherComputerChangedOrDeletedIsRefusedAndTheListReadAgain)
{
    // Each case has a label, the SQL the other computer runs (%1 is the table, %2 the key column,
    // %3 the quantity column), the write that runs it at the point it needs, and the ids listed
    // afterwards. In those ids, -1 is replaced by the window's sumKey before comparing.
    struct Case {
        const char *what;
        const char *otherComputer;
        std::function<void(WageModuleWindow &, ScriptedDialogs &, const std::function<void()> &otherComputer)> write;
        QStringList listed; // the ids then
    };
    const QString table = twin().table;
    const QString key = table == "stCountSalary" ? "iCouSalaryID" : "iTimeSalaryID";
    const QString quantity = table == "stCountSalary" ? "iAmount" : "fTime";
    // The cases are: a delete of a record removed since the read, a card's save of a record set to
    // quantity 7 after the card read it, and a save from a card opened on a record already
    // deleted.
    const std::vector<Case> cases{
        {"a delete of a record deleted since", "DELETE FROM %1 WHERE %2=1",
         [](WageModuleWindow &w, ScriptedDialogs &d, const std::function<void()> &other) {
             other();
             d.answer(platform::Yes).answer(platform::Ok);
             w.DeleteClick();
         },
         {"2", "-1"}},
        {"a card's save of a record changed since it opened", "UPDATE %1 SET %3=7 WHERE %2=1",
         [](WageModuleWindow &w, ScriptedDialogs &d, const std::function<void()> &other) {
             d.answerModal(QDialog::Rejected, [&](QDialog &card) {
                 // The change arrives after the card holds its copy, so its save of quantity 9
                 // meets a row that now holds 7.
                 card.show(); // the record read
                 other();
                 d.answer(platform::Ok);
                 typeQuantityAndSave(card, QStringLiteral("9"));
             });
             w.EditClick();
         },
         {"1", "2", "-1"}},
        {"a card's save of a record deleted before it opened", "DELETE FROM %1 WHERE %2=1",
         [](WageModuleWindow &w, ScriptedDialogs &d, const std::function<void()> &other) {
             other();
             d.answerModal(QDialog::Rejected, [&](QDialog &card) {
                 card.show(); // nothing to read
                 d.answer(platform::Ok);
                 fillAndSave(card);
             });
             w.EditClick();
         },
         {"2", "-1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same two records in 0101, listed in a new window.
        run("DELETE FROM " + table);
        add(1, 12, "N-1", "2026-01-05", 2);
        add(2, 12, "N-2", "2026-01-06", 3);
        auto w = twin().open(*this);
        choose(*w, "0101");
        ASSERT_EQ(ids(w->LV_Main), QStringList({"1", "2", "-1"}).replaceInStrings("-1", twin().sumKey));
        w->LV_Main->setCurrentItem(w->LV_Main->topLevelItem(0));
        const size_t before = dialogs.seen().size();
        // Fills %1, %2 and %3 with the table, the key and the quantity column. runOn executes the
        // result at env.location(), outside the window.
        const QString other = QString::fromUtf8(c.otherComputer).arg(table, key, quantity);
        c.write(*w, dialogs, [&] { runOn(env.location(), other); });

        // Only Ok-button message boxes raised since the write are counted, so the delete case's
        // Yes question is left out.
        QStringList told;
        for (size_t i = before; i < dialogs.seen().size(); ++i)
            if (dialogs.seen()[i].kind == SeenDialog::Message && dialogs.seen()[i].buttons == platform::Ok)
                told << dialogs.seen()[i].text;
        EXPECT_EQ(told, QStringList{"数据已被其他用户修改或删除，请刷新后再试。"});
        EXPECT_EQ(ids(w->LV_Main), QStringList(c.listed).replaceInStrings("-1", twin().sumKey));
        // Nothing stored over the other computer's change: the record as it left it, or none.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM " + table + " WHERE " + key + "=1 AND " + quantity + "<>7").toInt(), 0);
        // Only the changed-record case keeps three rows. Its first row shows the other computer's
        // 7, in column 14 of the piece-rate list and column 7 of the time-wage list.
        if (c.listed.size() == 3) {
            EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(twin().table == "stCountSalary" ? 14 : 7).toDouble(), 7);
        }
    }
}

// Adds Piece or Time to each test's name, so the two windows' instances appear as separate tests.
INSTANTIATE_TEST_SUITE_P(Windows, WageWindowTwinTest, ::testing::ValuesIn(Twins),
                         [](const ::testing::TestParamInfo<Twin> &info) { return std::string(info.param.name); });

} // namespace
