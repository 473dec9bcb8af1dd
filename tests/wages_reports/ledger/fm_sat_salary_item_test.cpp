/*
 * Exercises the salary ledger statistics window. On its department page it sums each salary item
 * per ticked department for one month and account set. On its person page it lists employees, and
 * a click shows that employee's yearly ledger with a per-item summary. The clock is fixed at 10
 * January 2026 and the company and salaries are seeded; every top-level window is closed after
 * each test. The year, month and set selectors feed the department sum. The status filter, search,
 * item list, lock box and count-way radios feed the person views. The prints, workbooks and item
 * file take their titles from the list the last read filled, not from the selectors or the tree.
 */
#include "wages_reports/ledger/fm_sat_salary_item.h"

#include "core/modules/module_registry.h"
#include "core/searches/fm_search_single.h"
#include "core/text_print_preview.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/spreadsheet/spreadsheet_viewer.h"
#include "platform/spreadsheet/workbook_reader.h"
#include "support/text_print_reading.h"
#include "wages_reports/wages_reports_windows.h"
#include "ledger_fixture.h"
#include "../list_outputs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <memory>

using namespace testing_support;
using text_print_reading::namedAs;

namespace {

// Texts of the first columns cells of one item; header() uses it on the header item.
QStringList texts(const QTreeWidgetItem *item, int columns)
{
    QStringList result;
    for (int c = 0; c < columns; ++c)
        result << item->text(c);
    return result;
}

QStringList header(const QTreeWidget *list) { return texts(list->headerItem(), list->columnCount()); }

QStringList treeColumn(const QTreeWidget *list, int c)
{
    QStringList result;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        result << list->topLevelItem(i)->text(c);
    return result;
}

QStringList comboTexts(const QComboBox *box)
{
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result << box->itemText(i);
    return result;
}

QStringList checkList(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result << (list->item(i)->checkState() == Qt::Checked ? QStringLiteral("+") : QStringLiteral("-"))
                      + list->item(i)->text();
    return result;
}

// The image index of a cell, or -1 when none is set, so a missing image compares like a number.
int image(const QTreeWidgetItem *item, int c)
{
    const QVariant v = item->data(c, TDMhrms::ImageIndexRole);
    return v.isValid() ? v.toInt() : -1;
}

// A selector is taken as red when its style sheet names the colour 255, 0, 0.
bool red(const QComboBox *box) { return box->styleSheet().contains(QStringLiteral("255, 0, 0")); }

// First match anywhere in the tree, or null when the text is absent.
QTreeWidgetItem *node(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

class SatSalaryItemTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        addCompany();
        addSalaries();
        // The opening month pick and the date in the text ledger's heading follow this date.
        platform::Clock::setFixed(QDateTime(QDate(2026, 1, 10), QTime(9, 0)));
    }
    void TearDown() override
    {
        delete FmLVDatePrint;
        // Closes whatever top-level windows remain, previews included, and flushes deferred
        // deletes so none carries into the next test.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Each call makes an independent window owned by the caller, so a second open() can read back
    // remembered settings.
    std::unique_ptr<TFmSatSalaryItem> open()
    {
        auto w = std::make_unique<TFmSatSalaryItem>();
        w->show();
        return w;
    }
    static void clickDept(TFmSatSalaryItem &w, const QString &name)
    {
        QTreeWidgetItem *n = node(w.TV_left, name);
        ASSERT_TRUE(n);
        w.TV_left->setCurrentItem(n);
        w.TV_leftClick();
    }
    // Switches to the person page and sets the status before the department click, so the click
    // lists that department's staff under that status.
    static void toPerson(TFmSatSalaryItem &w, const QString &dept, int status)
    {
        w.PC_Left->setCurrentIndex(1);
        w.CbB_HumSort->setCurrentIndex(status);
        clickDept(w, dept);
    }
    // The number must match exactly one employee row; the click handler then loads that employee's
    // ledger.
    static void clickEmployee(TFmSatSalaryItem &w, const QString &no)
    {
        const QList<QTreeWidgetItem *> found = w.LV_Human->findItems(no, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        w.LV_Human->setCurrentItem(found.first());
        w.LV_HumanClick();
    }
    // Ticks exactly the named items and unticks all others.
    static void checkOnly(QListWidget *list, const QStringList &names)
    {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(names.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    }
};

TEST_F(SatSalaryItemTest, TheWindowIsRegisteredAndOpensOnThePreviousMonth)
{
    RegisterWagesReportsWindows();
    // The window is made by class name through the registry and released at once.
    std::unique_ptr<QWidget> made(CreateModuleWindow("TFmSatSalaryItem", "工资台帐统计", {}));
    EXPECT_TRUE(qobject_cast<TFmSatSalaryItem *>(made.get()));
    made.reset();

    auto w = open();
    EXPECT_EQ(w->windowTitle(), "工资台帐统计");
    EXPECT_EQ(w->TV_left->currentItem()->text(0), "公司");
    EXPECT_TRUE(w->TV_left->currentItem()->isExpanded());
    EXPECT_EQ(w->SpinEditYear->value(), 2026);
    // Only months holding salary rows in the year are offered: 01 and 02 for 2026.
    EXPECT_EQ(comboTexts(w->CoBoxMonth), QStringList({"01", "02"}));
    EXPECT_EQ(w->CoBoxMonth->currentText(), "01"); // January is the current month
    EXPECT_EQ(comboTexts(w->CbBoxSuitList), QStringList({"月薪"}));
    // SuitBatchNos runs parallel to the set combo, one batch number per entry.
    EXPECT_EQ(w->SuitBatchNos, QStringList({"1"}));
    EXPECT_EQ(w->CbB_HumSort->currentIndex(), 1);
    EXPECT_TRUE(w->SBtn_Sat->isEnabled());
    EXPECT_FALSE(w->Tbtn_CouEmtz->isEnabled());
    // Person-page menu and panel stay hidden while the department page is shown.
    EXPECT_FALSE(w->MMN_PrintTextPerC->isVisible());
    EXPECT_FALSE(w->Pnl_Person->isVisible());
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(SatSalaryItemTest, TheOpeningPickFollowsTheClockAndMaySelectNothing)
{
    struct Case {
        QList<int> months;
        int current;
        QString picked;
        QString suit;
    };
    // Worked: with rows in months 1 to 5 of 2027 and the clock in June, no month is picked and the
    // set selector shows 未建任何工资 in red. With months 3 and 5 and the clock in February, 05 is
    // picked with the set 奖金套.
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 6, "", "未建任何工资"},
        {{3, 5}, 2, "05", "奖金套"},
    };
    for (const Case &c : cases) {
        // Each case clears the detail table, so only the months added here exist.
        run("DELETE FROM stsySalaryDetail");
        for (int m : c.months)
            addSalary(1, QStringLiteral("2027-0") + QString::number(m), 9, 2, {1});
        platform::Clock::setFixed(QDateTime(QDate(2027, c.current, 1), QTime(8, 0)));
        auto w = open();
        EXPECT_EQ(w->CoBoxMonth->currentText(), c.picked);
        EXPECT_EQ(w->CbBoxSuitList->currentText(), c.suit);
        EXPECT_EQ(red(w->CbBoxSuitList), c.suit == "未建任何工资");
    }
}

TEST_F(SatSalaryItemTest, AYearWithoutRowsShowsRedSelectorsAndSumsNothing)
{
    auto w = open();
    // 2024 has no rows, so the month selector shows 无 and the set selector 未建任何工资, both red.
    // Summing then leaves the table empty with its columns unchanged.
    w->SpinEditYear->setValue(2024);
    EXPECT_EQ(comboTexts(w->CoBoxMonth), QStringList({"无"}));
    EXPECT_TRUE(red(w->CoBoxMonth));
    EXPECT_EQ(comboTexts(w->CbBoxSuitList), QStringList({"未建任何工资"}));
    EXPECT_TRUE(red(w->CbBoxSuitList));
    const int columns = w->LV_Main->columnCount();
    w->SBtn_Sat->trigger();
    EXPECT_EQ(w->LV_Main->topLevelItemCount(), 0);
    EXPECT_EQ(w->LV_Main->columnCount(), columns);

    // The months of another department's subtree only.
    w->SpinEditYear->setValue(2026);
    // The months offered are those of the selected subtree: 生产部 has January and February rows, 一车间
    // none. Neither change raises a dialog.
    clickDept(*w, "生产部");
    EXPECT_EQ(comboTexts(w->CoBoxMonth), QStringList({"01", "02"}));
    EXPECT_FALSE(red(w->CoBoxMonth));
    clickDept(*w, "一车间");
    EXPECT_EQ(comboTexts(w->CoBoxMonth), QStringList({"无"}));
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(SatSalaryItemTest, TheDepartmentListHoldsTheSelectedSubtreeOnly)
{
    auto w = open();
    // Column 1 holds parent/child names and column 2 the department codes, each level adding two
    // digits. Every row starts ticked, with column 0 empty.
    EXPECT_EQ(treeColumn(w->LV_Dept, 1), QStringList({"公司", "公司/财务部", "财务部/会计组", "公司/生产部", "生产部/一车间"}));
    EXPECT_EQ(treeColumn(w->LV_Dept, 2), QStringList({"00", "0001", "000101", "0002", "000201"}));
    QList<int> images;
    for (int i = 0; i < w->LV_Dept->topLevelItemCount(); ++i) {
        images << image(w->LV_Dept->topLevelItem(i), 0);
        EXPECT_EQ(w->LV_Dept->topLevelItem(i)->checkState(0), Qt::Checked);
        EXPECT_TRUE(w->LV_Dept->topLevelItem(i)->text(0).isEmpty());
    }
    // The root carries image 5 and the departments with children 32; 会计组 and 一车间 carry none.
    EXPECT_EQ(images, QList<int>({5, 32, -1, 32, -1}));

    // 会计组 is the last child of its parent: later departments stay out.
    clickDept(*w, "会计组");
    EXPECT_EQ(treeColumn(w->LV_Dept, 1), QStringList({"财务部/会计组"}));
    // 财务部's subtree is itself and 会计组, stopping before 生产部.
    clickDept(*w, "财务部");
    EXPECT_EQ(treeColumn(w->LV_Dept, 1), QStringList({"公司/财务部", "财务部/会计组"}));

    // SBtn_SelAllRe turns the ticked row unticked, and SBtn_SelAll ticks it again.
    w->SBtn_SelAllRe->click();
    EXPECT_EQ(w->LV_Dept->topLevelItem(1)->checkState(0), Qt::Unchecked);
    w->SBtn_SelAll->click();
    EXPECT_EQ(w->LV_Dept->topLevelItem(1)->checkState(0), Qt::Checked);
}

TEST_F(SatSalaryItemTest, DepartmentSumsShowEveryItemPerTickedDepartment)
{
    auto w = open();
    // 一车间 unticked; a department and its sub-department both count the
    // sub-department's people; no total row.
    w->LV_Dept->topLevelItem(4)->setCheckState(0, Qt::Unchecked);
    w->SBtn_Sat->trigger();
    // The header is 部门 followed by one column per salary item of the chosen set; ItemCount counts
    // those items.
    EXPECT_EQ(header(w->LV_Main), QStringList({"部门", "基本工资", "奖金", "实发工资"}));
    EXPECT_EQ(w->ItemCount, 3);
    ASSERT_EQ(w->LV_Main->topLevelItemCount(), 4);
    // Worked: 公司's 2700.00 is 财务部's 1800.00 plus 生产部's 900.00, and 财务部's 1800.00 already holds
    // 会计组's 800.00.
    EXPECT_EQ(texts(w->LV_Main->topLevelItem(0), 4), QStringList({"公司(3人)", "2700.00", "300.00", "3000.00"}));
    EXPECT_EQ(texts(w->LV_Main->topLevelItem(1), 4), QStringList({"公司/财务部(2人)", "1800.00", "200.00", "2000.00"}));
    EXPECT_EQ(texts(w->LV_Main->topLevelItem(2), 4), QStringList({"财务部/会计组(1人)", "800.00", "0.00", "800.00"}));
    EXPECT_EQ(texts(w->LV_Main->topLevelItem(3), 4), QStringList({"公司/生产部(1人)", "900.00", "100.00", "1000.00"}));
    EXPECT_EQ(image(w->LV_Main->topLevelItem(0), 0), 5);

    // February's set is paid in two batches: listed twice, each summing its own.
    w->CoBoxMonth->setCurrentIndex(1);
    // The month handler is called after the index change to refill the set list for February.
    w->CoBoxMonthChange();
    EXPECT_EQ(comboTexts(w->CbBoxSuitList), QStringList({"月薪", "月薪"}));
    // The two entries share a name and differ only by batch, so index 1 sums batch 3.
    EXPECT_EQ(w->SuitBatchNos, QStringList({"2", "3"}));
    w->CbBoxSuitList->setCurrentIndex(1);
    w->SBtn_Sat->trigger();
    // The header for that batch holds only 基本工资 and 实发工资, so the columns change from one sum to
    // the next.
    EXPECT_EQ(header(w->LV_Main), QStringList({"部门", "基本工资", "实发工资"}));
    EXPECT_EQ(texts(w->LV_Main->topLevelItem(0), 3), QStringList({"公司(1人)", "820.00", "820.00"}));
    // A ticked department with nobody in the batch still gets a row, with 0人 and zeros.
    EXPECT_EQ(texts(w->LV_Main->topLevelItem(3), 3), QStringList({"公司/生产部(0人)", "0.00", "0.00"}));

    // Without a set chosen, the notice.
    w->CbBoxSuitList->clear();
    dialogs.answer(platform::Ok);
    w->SBtn_Sat->trigger();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "请选要统计的工资帐套");
}

TEST_F(SatSalaryItemTest, TheEmployeeListFollowsTheStatusFilterAndTheSearch)
{
    auto w = open();
    toPerson(*w, "财务部", 1);
    // Status 1 lists 财务部's subtree staff. Each row carries an image per person in column 0 and the
    // employee id in UserRole.
    EXPECT_EQ(treeColumn(w->LV_Human, 0), QStringList({"A01", "A02", "C01"}));
    EXPECT_EQ(treeColumn(w->LV_Human, 2), QStringList({"会计", "出纳", "杂工"}));
    EXPECT_EQ(w->SB_MainPanel3->text(), "3 人");
    EXPECT_EQ(image(w->LV_Human->topLevelItem(0), 0), 2);
    EXPECT_EQ(image(w->LV_Human->topLevelItem(1), 0), 3);
    EXPECT_EQ(image(w->LV_Human->topLevelItem(2), 0), 46);
    EXPECT_EQ(w->LV_Human->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 2);
    EXPECT_EQ(w->LV_Human->topLevelItem(0)->checkState(0), Qt::Checked);

    struct Case {
        int status;
        QStringList numbers;
        int nameImage;
    };
    // The image in column 1 of the first row varies with the status, and status 0 sets none.
    const Case cases[] = {{0, {"A01", "A02", "B01", "B02", "A03", "C01"}, -1},
                          {2, {"B01"}, 47},
                          {3, {"B02"}, 43},
                          {4, {"A03"}, 46}};
    for (const Case &c : cases) {
        w->CbB_HumSort->setCurrentIndex(c.status);
        clickDept(*w, "公司");
        EXPECT_EQ(treeColumn(w->LV_Human, 0), c.numbers);
        EXPECT_EQ(image(w->LV_Human->topLevelItem(0), 1), c.nameImage);
    }

    // The search dialog's statement replaces the list with its rows, and the status bar counts
    // them.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        static_cast<TFmsearchsingle &>(d).ResultSQL = platform::SqlStatement(
            "SELECT * FROM sthrEmployee WHERE sName=:Name ", {{"name", QStringLiteral("赵六")}});
    });
    w->SBtn_SearchEm->click();
    EXPECT_EQ(treeColumn(w->LV_Human, 1), QStringList({"赵六"}));
    EXPECT_EQ(w->SB_MainPanel3->text(), "1 人");
}

TEST_F(SatSalaryItemTest, AnEmployeeClickShowsTheLedgerAndItsSummaryInBothWays)
{
    auto w = open();
    toPerson(*w, "公司", 0);
    // On the person page the department sum is disabled and the all-employees run is enabled.
    EXPECT_FALSE(w->SBtn_Sat->isEnabled());
    EXPECT_TRUE(w->Tbtn_CouEmtz->isEnabled());
    clickEmployee(*w, "A01");
    EXPECT_TRUE(w->Pnl_Person->isVisible());
    EXPECT_EQ(header(w->LV_Main), QStringList({"日期", "项目1", "项目2", "项目3", "项目4", "项目5", "项目6"}));
    ASSERT_EQ(w->LV_Main->topLevelItemCount(), 4);
    EXPECT_EQ(image(w->LV_Main->topLevelItem(0), 0), 42);
    // The last ledger row is A01's February 2026 figures.
    EXPECT_EQ(texts(w->LV_Main->topLevelItem(3), 7),
              QStringList({"2026-02", "50.00", "-20.00", "300.00", "0.00", "1100.00", "1430.00"}));
    // The item list is filled with every item of the ledger, all ticked.
    EXPECT_EQ(checkList(w->ChLB_SalaryItem),
              QStringList({"+基本工资", "+奖金", "+实发工资", "+扣款", "+津贴", "+补助"}));
    EXPECT_EQ(header(w->LV_EmSalary), QStringList({"工资项目", "合计金额"}));
    EXPECT_EQ(treeColumn(w->LV_EmSalary, 0), QStringList({"基本工资", "奖金", "实发工资", "扣款", "津贴"}));
    // Worked: 实发工资 2630.00 is February's 1430.00 plus 1200.00 from January. 补助 is ticked yet gets
    // no row in this summary.
    EXPECT_EQ(treeColumn(w->LV_EmSalary, 1), QStringList({"2100.00", "500.00", "2630.00", "-20.00", "50.00"}));

    // Clicking the second way writes 2 to the registry key salarysatper at once.
    w->RBtn_Count2->click();
    EXPECT_EQ(platform::Registry::value("salarysatper"), "2");
    checkOnly(w->ChLB_SalaryItem, {"基本工资", "津贴"});
    w->SBtn_CountEm->click();
    // In the second way the rows are months and the columns are the ticked items, closed by a 合计
    // row marked with UserRole -1.
    EXPECT_EQ(header(w->LV_EmSalary), QStringList({"日期", "基本工资", "津贴"}));
    EXPECT_EQ(treeColumn(w->LV_EmSalary, 0), QStringList({"2026-01", "2026-02", "合计"}));
    EXPECT_EQ(treeColumn(w->LV_EmSalary, 2), QStringList({"0.00", "50.00", "50.00"}));
    EXPECT_EQ(image(w->LV_EmSalary->topLevelItem(0), 0), 23);
    EXPECT_EQ(image(w->LV_EmSalary->topLevelItem(2), 0), 21);
    EXPECT_EQ(w->LV_EmSalary->topLevelItem(2)->data(0, Qt::UserRole).toInt(), -1);

    // The way is remembered for the next opening.
    auto again = open();
    EXPECT_TRUE(again->RBtn_Count2->isChecked());
}

TEST_F(SatSalaryItemTest, TheLockKeepsTheItemListAcrossEmployees)
{
    auto w = open();
    toPerson(*w, "公司", 0);
    clickEmployee(*w, "A01");
    checkOnly(w->ChLB_SalaryItem, {"基本工资"});
    // With the lock on, clicking A02 keeps A01's six items with their ticks, while YearItemNames
    // holds A02's own three. The summary has a single row because only 基本工资 is ticked.
    clickEmployee(*w, "A02");
    EXPECT_EQ(checkList(w->ChLB_SalaryItem).size(), 6);
    EXPECT_EQ(w->YearItemNames, QStringList({"基本工资", "奖金", "实发工资"}));
    EXPECT_EQ(treeColumn(w->LV_EmSalary, 1), QStringList({"1620.00"}));

    // Unlocked, the next click rebuilds the item list from A02's items, all ticked.
    w->ChB_LockItem->setChecked(false);
    clickEmployee(*w, "A02");
    EXPECT_EQ(checkList(w->ChLB_SalaryItem), QStringList({"+基本工资", "+奖金", "+实发工资"}));

    // Without rows: the ledger stays empty, the summary too (the item list is refilled empty).
    clickEmployee(*w, "B02");
    EXPECT_EQ(w->LV_Main->topLevelItemCount(), 0);
    EXPECT_EQ(w->ChLB_SalaryItem->count(), 0);
    EXPECT_EQ(w->LV_EmSalary->topLevelItemCount(), 0);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(SatSalaryItemTest, TheItemListFileIsGbkWithCrLfAndLoadsEveryLine)
{
    auto w = open();
    toPerson(*w, "公司", 0);
    clickEmployee(*w, "A02");
    const QString file = env.filePath("items.txt");
    dialogs.answerFile(file);
    // The save dialog proposes the name, number and year, then "-工资项目.txt". The file is then
    // compared byte for byte, each item ending in CR LF.
    w->Btn_SaveItem->click();
    EXPECT_EQ(dialogs.last().text, "李四(A02)2026年工资合计-工资项目.txt");
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\xbb\xf9\xb1\xbe\xb9\xa4\xd7\xca\r\n\xbd\xb1\xbd\xf0\r\n"
                                            "\xca\xb5\xb7\xa2\xb9\xa4\xd7\xca\r\n"));
    written.close();

    // Blank lines and a last line without a break are entries, unticked.
    QFile other(env.filePath("other.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    // A raw file holding an entry ended by CR LF, an empty entry, an entry ended by LF alone and a
    // last entry with no break. Loading replaces the list with four unticked entries.
    other.write("\xbd\xb1\xbd\xf0\r\n\r\nabc\ndef");
    other.close();
    dialogs.answerFile(env.filePath("other.txt"));
    w->Btn_LoadItem->click();
    EXPECT_EQ(checkList(w->ChLB_SalaryItem), QStringList({"-奖金", "-", "-abc", "-def"}));

    // Reloading the saved file gives back the three items, unticked.
    dialogs.answerFile(file);
    w->Btn_LoadItem->click();
    EXPECT_EQ(checkList(w->ChLB_SalaryItem), QStringList({"-基本工资", "-奖金", "-实发工资"}));

    // Moves carry the texts; the ticks stay where they are.
    w->ChLB_SalaryItem->item(0)->setCheckState(Qt::Checked);
    w->ChLB_SalaryItem->setCurrentRow(0);
    // Up on the first row leaves the list as it is.
    w->BitBtn_Up->click();
    EXPECT_EQ(checkList(w->ChLB_SalaryItem), QStringList({"+基本工资", "-奖金", "-实发工资"}));
    // Down moves the text 基本工资 to the second row, but the tick stays on the first row, now 奖金. The
    // current row follows the moved text.
    w->BitBtn_Down->click();
    EXPECT_EQ(checkList(w->ChLB_SalaryItem), QStringList({"+奖金", "-基本工资", "-实发工资"}));
    EXPECT_EQ(w->ChLB_SalaryItem->currentRow(), 1);
    w->ChLB_SalaryItem->setCurrentRow(2);
    // Down on the last row changes nothing.
    w->BitBtn_Down->click();
    EXPECT_EQ(checkList(w->ChLB_SalaryItem), QStringList({"+奖金", "-基本工资", "-实发工资"}));
    w->ChLB_SalaryItem->clear();
    // With the list empty, both moves give a notice, so two Oks are chained.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    w->BitBtn_Up->click();
    EXPECT_EQ(dialogs.last().text, "请先选择要向上移动的工资项目！");
    w->BitBtn_Down->click();
    EXPECT_EQ(dialogs.last().text, "请先选择要向下移动的工资项目！");
}

TEST_F(SatSalaryItemTest, TheAllEmployeesRunWritesTheTextLedger)
{
    auto w = open();
    // 一车间 has no staff under status 1, so both the run and its print refuse with notices.
    toPerson(*w, "一车间", 1);
    ASSERT_EQ(w->LV_Human->topLevelItemCount(), 0);
    dialogs.answer(platform::Ok).answer(platform::Ok);
    w->Tbtn_CouEmtz->trigger();
    EXPECT_EQ(dialogs.last().text, "请先在左面选择部门，并此部门至少有一个人！");
    w->MMN_PrinTTxtDeptEmTz->trigger();
    EXPECT_EQ(dialogs.last().text, "请先合计所有人员台账！");

    toPerson(*w, "财务部", 1);
    // Answering No to the confirmation leaves the text empty.
    dialogs.answer(platform::No);
    w->Tbtn_CouEmtz->trigger();
    EXPECT_EQ(dialogs.last().text, "您真的合计当前部门所有人员一年工资台账\r由于数据量大，需要较长时间？确定");
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
    EXPECT_TRUE(w->Memo_info->toPlainText().isEmpty());

    // Unlocked and confirmed, the run fills the text and switches the panels.
    w->ChB_LockItem->setChecked(false);
    dialogs.answer(platform::Yes);
    w->Tbtn_CouEmtz->trigger();
    EXPECT_TRUE(w->Pnl_Emcou->isVisible());
    EXPECT_FALSE(w->Pnl_Person->isVisible());
    const QStringList lines = w->Memo_info->toPlainText().split(u'\n');
    // The heading puts 制表人 and the fixed date 2026-01-10 with 23 spaces between them.
    EXPECT_EQ(lines[0], "   制表人：admin" + QString(23, u' ') + "制表日期：2026-01-10");
    EXPECT_TRUE(lines[2].startsWith("---"));
    // Each employee gets a numbered heading, and the text ends with the same dashed rule as its
    // third line.
    EXPECT_TRUE(lines.contains("    [1]编号：A01姓名：张三"));
    EXPECT_TRUE(lines.contains("    [2]编号：A02姓名：李四"));
    EXPECT_TRUE(lines.contains("    [3]编号：C01姓名：周九"));
    EXPECT_TRUE(lines.contains(" 基本工资  1620.00"));
    EXPECT_EQ(lines.last(), lines[2]);
    // The progress bar is sized to the three employees and reads 0 when the run is done.
    EXPECT_EQ(w->PB_NewSalary->maximum(), 3);
    EXPECT_EQ(w->PB_NewSalary->value(), 0);

    w->MMN_PrinTTxtDeptEmTz->trigger();
    ASSERT_TRUE(FmLVDatePrint);
    // The print shows the run's text unchanged, named after the department and year.
    EXPECT_EQ(FmLVDatePrint->REM_Date->toPlainText(), w->Memo_info->toPlainText());
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), namedAs("财务部所有人员2026年工资台账"));

    // Back on the department page the text is cleared.
    w->PC_Left->setCurrentIndex(0);
    EXPECT_TRUE(w->Memo_info->toPlainText().isEmpty());
}

TEST_F(SatSalaryItemTest, PrintsAndWorkbooksCarryThePagesTitle)
{
    // Records every workbook opened after an export. Only MMN_PrintExcel opens one here;
    // MMN_ExcelPerC saves without opening.
    platform::RecordingWorkbookOpener opener;
    auto w = open();
    // Nothing summed yet: the workbooks are refused silently; the empty
    // table prints without a title, named after the window.
    w->MMN_SaveAsExcel->trigger();
    w->MMN_PrintExcel->trigger();
    EXPECT_TRUE(dialogs.seen().empty());
    w->MMN_PrintText->trigger();
    ASSERT_TRUE(FmLVDatePrint);
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().startsWith("   制表人：admin"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), namedAs("工资台帐统计"));

    w->SBtn_Sat->trigger();
    w->MMN_PrintText->trigger();
    ASSERT_TRUE(FmLVDatePrint);
    // A department sum is titled with the department, then year and month in parentheses, then
    // 月工资统计.
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().startsWith("   公司(2026年01)月工资统计\n"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), namedAs("公司(2026年01)月工资统计"));

    const QString file = env.filePath("dept");
    dialogs.answerFile(file);
    w->MMN_PrintExcel->trigger();
    EXPECT_EQ(dialogs.last().text, "公司(2026年01)月工资统计.xlsx");
    ASSERT_EQ(opener.opened(), QStringList({file + ".xlsx"}));
    auto book = platform::openWorkbook(file + ".xlsx");
    // The sheet has its title in row 1, item headers in row 2 and the first department in row 3,
    // with figures written without decimals.
    EXPECT_EQ(book->firstSheet().text(1, 1), "公司(2026年01)月工资统计");
    EXPECT_EQ(book->firstSheet().text(2, 2), "基本工资");
    EXPECT_EQ(book->firstSheet().text(3, 1), "公司(3人)");
    EXPECT_EQ(book->firstSheet().text(3, 2), "2700");

    toPerson(*w, "公司", 0);
    // On the person page with no employee clicked, the per-person print refuses.
    dialogs.answer(platform::Ok);
    w->MMN_PrintTextPerC->trigger();
    EXPECT_EQ(dialogs.last().text, "请选择员工！");
    // No employee chosen: the department's sums are still shown, under their title.
    w->MMN_PrintText->trigger();
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().startsWith("   公司(2026年01)月工资统计\n"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), namedAs("公司(2026年01)月工资统计"));
    clickEmployee(*w, "A01");
    w->MMN_PrintTextPerC->trigger();
    // The per-person summary is titled 工资合计, while the ledger print is titled 工资统计.
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().startsWith("   张三(A01)2026年工资合计\n"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), namedAs("张三(A01)2026年工资合计"));
    w->MMN_PrintText->trigger();
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().startsWith("   张三(A01)2026年工资统计\n"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), namedAs("张三(A01)2026年工资统计"));
    dialogs.answerFile(env.filePath("person.xlsx"));
    w->MMN_ExcelPerC->trigger();
    EXPECT_EQ(dialogs.last().text, "张三(A01)2026年工资合计.xlsx");
    EXPECT_EQ(opener.opened().size(), 1);
    EXPECT_EQ(platform::openWorkbook(env.filePath("person.xlsx"))->firstSheet().text(3, 1), "基本工资");

    // No department selected: the text print is refused.
    w->TV_left->setCurrentItem(nullptr);
    dialogs.answer(platform::Ok);
    w->MMN_PrintText->trigger();
    EXPECT_EQ(dialogs.last().text, "请选择部门！");
}

// The year turned, the month, a department or an employee marked read no
// sums and no ledger: every print and export, the item list's file and the
// all-employees ledger keep naming what their lists show. The read that
// shows another moves the titles with the rows.
TEST_F(SatSalaryItemTest, PrintsAndExportsTitleWhatTheListsShow)
{
    platform::RecordingWorkbookOpener opener;
    auto w = open();
    // Pairs a print action with an export action for capture, so whole output sets of either list
    // compare with ==.
    const auto outputs = [&](QAction *print, QAction *exportList) {
        return list_outputs::capture([print] { print->trigger(); }, [exportList] { exportList->trigger(); }, dialogs,
                                     env);
    };
    const auto sums = [&] { return outputs(w->MMN_PrintText, w->MMN_SaveAsExcel); };

    w->SBtn_Sat->trigger();
    const list_outputs::ListOutputs january = sums();
    EXPECT_EQ(january.printTitle(), "公司(2026年01)月工资统计");
    EXPECT_EQ(january.printNames, namedAs("公司(2026年01)月工资统计"));
    EXPECT_EQ(january.proposedWorkbook, "公司(2026年01)月工资统计.xlsx");
    EXPECT_EQ(january.workbookTitle(), "公司(2026年01)月工资统计");
    EXPECT_TRUE(january.bothList("公司(3人)"));
    if (!january.paper.isEmpty()) {
        EXPECT_EQ(january.paper.value(0), "公司(2026年01)月工资统计");
    }

    // 2025's only month, 03, is picked as the year changes. Neither that nor clicking 财务部 changes
    // the outputs until a new sum.
    w->SpinEditYear->setValue(2025);
    ASSERT_EQ(w->CoBoxMonth->currentText(), "03");
    clickDept(*w, "财务部");
    EXPECT_EQ(sums(), january);
    dialogs.answerFile(env.filePath("shown"));
    // MMN_PrintExcel also keeps proposing January's title.
    w->MMN_PrintExcel->trigger();
    EXPECT_EQ(dialogs.last().text, "公司(2026年01)月工资统计.xlsx");

    w->SBtn_Sat->trigger();
    const list_outputs::ListOutputs march = sums();
    EXPECT_EQ(march.printTitle(), "财务部(2025年03)月工资统计");
    EXPECT_EQ(march.proposedWorkbook, "财务部(2025年03)月工资统计.xlsx");
    // Worked: March 2025 pays one person in 财务部, 5000.
    EXPECT_EQ(march.workbook.value(2), QStringList({"公司/财务部(1人)", "5000"}));
    // A department clicked on the other page changes neither the departments summed nor their title.
    toPerson(*w, "生产部", 1);
    w->PC_Left->setCurrentIndex(0);
    w->SBtn_Sat->trigger();
    EXPECT_EQ(sums(), march);

    // An employee's ledger and its summary.
    w->SpinEditYear->setValue(2026);
    toPerson(*w, "公司", 0);
    clickEmployee(*w, "A01");
    const auto summary = [&] { return outputs(w->MMN_PrintTextPerC, w->MMN_ExcelPerC); };
    const auto itemFile = [&] {
        // An empty answer to the save dialog still records its proposed name, read back as the
        // last dialog's text.
        dialogs.answerFile(QString());
        w->Btn_SaveItem->click();
        return dialogs.last().text;
    };
    // Once an employee is clicked, MMN_PrintText and MMN_SaveAsExcel output the ledger, and the
    // PerC actions output its summary.
    const list_outputs::ListOutputs ledger = sums();
    const list_outputs::ListOutputs summed = summary();
    EXPECT_EQ(ledger.printTitle(), "张三(A01)2026年工资统计");
    EXPECT_EQ(ledger.proposedWorkbook, "张三(A01)2026年工资统计.xlsx");
    EXPECT_TRUE(ledger.bothList("2026-02"));
    EXPECT_EQ(summed.printTitle(), "张三(A01)2026年工资合计");
    EXPECT_EQ(summed.printNames, namedAs("张三(A01)2026年工资合计"));
    EXPECT_EQ(summed.proposedWorkbook, "张三(A01)2026年工资合计.xlsx");
    EXPECT_EQ(summed.workbookTitle(), "张三(A01)2026年工资合计");
    EXPECT_EQ(itemFile(), "张三(A01)2026年工资合计-工资项目.txt");

    // Turning the year and moving the current row without a click keep the ledger, summary and
    // item file titled for A01 in 2026.
    w->SpinEditYear->setValue(2025);
    w->LV_Human->setCurrentItem(w->LV_Human->findItems("A02", Qt::MatchExactly).value(0));
    EXPECT_EQ(sums(), ledger);
    EXPECT_EQ(summary(), summed);
    EXPECT_EQ(itemFile(), "张三(A01)2026年工资合计-工资项目.txt");

    w->ChB_LockItem->setChecked(false); // the items of 2025
    // This click reads 2025 and its items, 年终奖 among them, and the titles follow the new read.
    clickEmployee(*w, "A01");
    const list_outputs::ListOutputs bonus = summary();
    EXPECT_EQ(bonus.printTitle(), "张三(A01)2025年工资合计");
    EXPECT_EQ(bonus.proposedWorkbook, "张三(A01)2025年工资合计.xlsx");
    EXPECT_TRUE(bonus.bothList("年终奖"));
    EXPECT_EQ(itemFile(), "张三(A01)2025年工资合计-工资项目.txt");

    // The all-employees ledger is of the department whose staff is listed,
    // not of one marked on the other page.
    toPerson(*w, "财务部", 1);
    w->PC_Left->setCurrentIndex(0);
    clickDept(*w, "生产部");
    w->PC_Left->setCurrentIndex(1);
    // Yes is queued for the run's confirmation.
    dialogs.answer(platform::Yes);
    w->Tbtn_CouEmtz->trigger();
    w->MMN_PrinTTxtDeptEmTz->trigger();
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), namedAs("财务部所有人员2025年工资台账"));
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains("编号：A01姓名：张三"));
}

} // namespace
