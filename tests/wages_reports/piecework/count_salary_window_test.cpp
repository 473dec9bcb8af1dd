/*
 * Tests the piece-rate list window: listing by department subtree and date range, the sum row,
 * searching, new, edit and delete, batch price changes, grid and decimal options, titles, and how
 * the module dispatcher opens it. Records are written straight into stCountSalary by add and
 * addOld. The window is opened with openWindow and a department is picked with choose. Rows are
 * then read back by the id each item keeps in Qt::UserRole, where -1 marks the sum row. Dialog
 * answers are queued in advance, and modal cards and pickers are handled in callbacks while they
 * are open.
 */
#include "wages_reports/piecework/frm_count_salary.h"
#include "wages_reports/piecework/frm_edt_count_salary.h"
#include "wages_reports/wagestats/fm_generstatsear.h"

#include "core/modules/module_registry.h"
#include "platform/registry.h"
#include "platform/text/date_text.h"
#include "support/refused_writes.h"
#include "wages_reports/wages_reports_windows.h"
#include "../wagelist/wage_window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <stdexcept>

using namespace testing_support;

namespace {

// Columns of the piece-rate list.
enum { NumberCol = 0, OrderCol = 3, SumCol = 12, PriceCol = 13, AmountCol = 14, SecondCol = 15, IfSecCol = 16,
       // Column indexes of LV_Main; SumCol through MatRubCol are also the positions of the nine
       // cells compared after mid(SumCol).
       RateCol = 17, GetCol = 18, WorkRubCol = 19, MatRubCol = 20 };

// One stCountSalary record for add; the defaults place it with employee 12 inside the listed range
// with price 1 and no counts, so each test sets only what it checks.
struct Piece {
    int id = 0;
    int emplyId = 12;
    QString no;
    QString date = QStringLiteral("2026-01-10");
    int amount = 0;
    double price = 1;
    int second = 0;
    int ifSec = 0;
    double rate = 0;
    int getMatrl = 0;
    int workRub = 0;
    int matrlRub = 0;
};

// Joins gtest's Test with WageWindowTest, which builds and removes the database world and supplies
// openWindow, choose, dialogs and the query helpers; the no-department test uses WageWindowTest
// alone.
class CountSalaryWindowTest : public ::testing::Test, public WageWindowTest {
protected:
    void SetUp() override
    {
        setUpWorld();
        // Departments are added for every fixture test; without them the window only warns, as
        // CountSalaryWindowNoDepartment shows.
        addDepartments();
    }
    void TearDown() override { tearDownWorld(); }

    void add(const Piece &p)
    {
        // fSum is computed as the card computes it: price x amount, plus price x second x rate %
        // only when ifSec is 1. For price 2, 12 pieces and 2 defective at 50 % this is 24 + 2 =
        // 26.
        const double sum = p.price * p.amount + (p.ifSec == 1 ? p.price * p.second * p.rate * 0.01 : 0);
        // Product and procedure texts and iSeqNo 3 are the same for every record; a test changes
        // them with UPDATE where it needs to.
        run(QStringLiteral("INSERT INTO stCountSalary (iCouSalaryID,iEmplyId,sNo,sProductNo,sProductName,sProductType,"
                           "sWorkProNo,sWorkName,sWorkSort,fPrice,iAmount,fSum,sDate,iGetmatrl,iWorkRub,iMatrlRub,"
                           "iSecond,iSeqNo,iIFSec,fSecRate) VALUES (:Id,:Em,:No,'A1','螺丝','M3','G01','车削','机加',"
                           ":Price,:Amount,:Sum,:Date,:Get,:WorkRub,:MatRub,:Second,3,:IfSec,:Rate)"),
            {{"Id", p.id}, {"Em", p.emplyId}, {"No", p.no}, {"Price", p.price}, {"Amount", p.amount}, {"Sum", sum},
             {"Date", p.date}, {"Get", p.getMatrl}, {"WorkRub", p.workRub}, {"MatRub", p.matrlRub},
             {"Second", p.second}, {"IfSec", p.ifSec}, {"Rate", p.rate}});
    }
    // A record written before the counts existed: they stay NULL.
    void addOld(int id, int emplyId, int amount, double price)
    {
        // fSum here is price x amount alone, as such a record carries no defective share.
        run(QStringLiteral("INSERT INTO stCountSalary (iCouSalaryID,iEmplyId,sNo,fPrice,iAmount,fSum,sDate) "
                           "VALUES (:Id,:Em,'OLD',:Price,:Amount,:Sum,'2026-01-03')"),
            {{"Id", id}, {"Em", emplyId}, {"Price", price}, {"Amount", amount}, {"Sum", price * amount}});
    }
    QStringList ids(const QTreeWidget *list)
    {
        QStringList out;
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            out << list->topLevelItem(r)->data(0, Qt::UserRole).toString();
        return out;
    }
    QString stored(int id)
    {
        // Price and sum are joined as price/sum in QString::number's shortest form, such as 0.5/6
        // or 1/12.
        return QString::number(scalar(QStringLiteral("SELECT fPrice FROM stCountSalary WHERE iCouSalaryID=:Id"),
                                      {{"Id", id}}).toDouble())
               + u'/'
               + QString::number(
                   scalar(QStringLiteral("SELECT fSum FROM stCountSalary WHERE iCouSalaryID=:Id"), {{"Id", id}})
                       .toDouble());
    }
    static void select(QTreeWidget *list, int row) { list->topLevelItem(row)->setSelected(true); }
};

TEST_F(CountSalaryWindowTest, ListsTheSubtreeWithinTheRangeBothEndsIncluded)
{
    // Records 3 and 5 lie just outside either end of the range, record 4 belongs to employee 15
    // under department 02, and records 1 and 2 sit exactly on the first and last day, so both ends
    // are included.
    add({.id = 1, .emplyId = 12, .no = "P-1", .date = "2026-01-01", .amount = 2});
    add({.id = 2, .emplyId = 13, .no = "P-2", .date = "2026-01-31", .amount = 3});
    add({.id = 3, .emplyId = 11, .no = "P-3", .date = "2025-12-31", .amount = 4});
    add({.id = 4, .emplyId = 15, .no = "P-4", .date = "2026-01-10", .amount = 5});
    add({.id = 5, .emplyId = 12, .no = "P-5", .date = "2026-02-01", .amount = 6});
    add({.id = 6, .emplyId = 11, .no = "P-6", .date = "2026-01-15", .amount = 7});
    auto w = openWindow<TFrmCountSalary>();

    // Choosing 01 lists its whole subtree including 0101, while 0101 alone keeps only record 1 of
    // this set; the status text counts records without the sum row.
    choose(*w, "01");
    EXPECT_EQ(ids(w->LV_Main), QStringList({"1", "2", "6", "-1"}));
    EXPECT_EQ(column(w->LV_Main, OrderCol), QStringList({"P-1", "P-2", "P-6", ""}));
    EXPECT_EQ(w->SB_MainPanel1->text(), "3 条记录");
    choose(*w, "0101");
    EXPECT_EQ(ids(w->LV_Main), QStringList({"1", "-1"}));
    choose(*w, "02");
    EXPECT_EQ(ids(w->LV_Main), QStringList({"4", "-1"}));

    // The employee's sex gives the picture; odd rows and the sum row are tinted.
    choose(*w, "01");
    // The sum row always gets picture 21, and a row whose employee gives no picture holds no valid
    // non-negative index.
    const auto image = [&](int row) { return w->LV_Main->topLevelItem(row)->data(0, TDMhrms::ImageIndexRole); };
    EXPECT_EQ(image(0).toInt(), 3);
    EXPECT_FALSE(image(1).isValid() && image(1).toInt() >= 0);
    EXPECT_EQ(image(2).toInt(), 2);
    EXPECT_EQ(image(3).toInt(), 21);
    // Rows count from zero, so the tinted odd rows of the comment above are the first and third
    // here; the second keeps Qt::NoBrush and the sum row has its own colour.
    const auto tint = [&](int row) { return w->LV_Main->topLevelItem(row)->background(5).color(); };
    EXPECT_EQ(tint(0), QColor(255, 238, 230));
    EXPECT_EQ(w->LV_Main->topLevelItem(1)->background(5).style(), Qt::NoBrush);
    EXPECT_EQ(tint(2), QColor(255, 238, 230));
    EXPECT_EQ(tint(3), QColor(255, 178, 49));
}

TEST_F(CountSalaryWindowTest, ShowsEveryColumnAndSumsTheCountsAndAmounts)
{
    // The two-decimal mask shapes the sum and price cells of the record rows, but the sum row
    // shows 33.5.
    platform::Registry::setValue("cSPPoint", "0.00");
    add({.id = 1, .no = "P-1", .amount = 12, .price = 2, .second = 2, .ifSec = 1, .rate = 50, .getMatrl = 20,
         .workRub = 3, .matrlRub = 3});
    add({.id = 2, .no = "P-2", .amount = 5, .price = 0.5, .second = 1, .ifSec = 0, .rate = 30, .getMatrl = 7,
         .workRub = 1});
    addOld(3, 12, 4, 1.25);
    auto w = openWindow<TFrmCountSalary>();
    choose(*w, "0101");

    ASSERT_EQ(w->LV_Main->topLevelItemCount(), 4);
    // Row 1: 2 x 12 + 2 x 2 x 50 % = 26.00, and 是 in the box column marks iIFSec 1.
    EXPECT_EQ(cells(w->LV_Main->topLevelItem(0)),
              QStringList({"A02", "李四", "车间", "P-1", "3", "2026-01-10", "A1", "螺丝", "M3", "G01", "车削", "机加",
                           "26.00", "2.00", "12", "2", "是", "50", "20", "3", "3"}));
    // Row 2 has iIFSec 0, so its rate shows 0 although 30 is stored, and its sum is 0.5 x 5 =
    // 2.50.
    EXPECT_EQ(cells(w->LV_Main->topLevelItem(1)).mid(SumCol),
              QStringList({"2.50", "0.50", "5", "1", "否", "0", "7", "1", "0"}));
    // The counts of a record from before they existed are empty.
    EXPECT_EQ(cells(w->LV_Main->topLevelItem(2)).mid(SumCol),
              QStringList({"5.00", "1.25", "4", "", "否", "0", "", "", ""}));
    // Totals: sums 26 + 2.5 + 5 = 33.5, pieces 12 + 5 + 4 = 21, defective 2 + 1 = 3, taken 20 + 7
    // = 27, work scrap 3 + 1 = 4, material scrap 3. NULL counts add nothing, and price has no
    // total.
    EXPECT_EQ(cells(sumRow(w->LV_Main)),
              QStringList({"合计", "", "", "", "", "", "", "", "", "", "", "", "33.5", "", "21", "3", "", "", "27",
                           "4", "3"}));
    EXPECT_EQ(sumRow(w->LV_Main)->data(0, Qt::UserRole).toInt(), -1);
}

TEST_F(CountSalaryWindowTest, AnEmptyListingStillGetsTheSumRow)
{
    auto w = openWindow<TFrmCountSalary>();
    choose(*w, "02");
    // With no records the list still holds one item, the sum row, with totals of 0 and an empty
    // price cell.
    ASSERT_EQ(w->LV_Main->topLevelItemCount(), 1);
    const QTreeWidgetItem *sum = sumRow(w->LV_Main);
    EXPECT_EQ(sum->text(0), "合计");
    for (const int c : {SumCol, AmountCol, SecondCol, GetCol, WorkRubCol, MatRubCol})
        EXPECT_EQ(sum->text(c), "0") << c;
    EXPECT_EQ(sum->text(PriceCol), "");
    EXPECT_EQ(sum->data(0, TDMhrms::ImageIndexRole).toInt(), 21);
    EXPECT_EQ(w->SB_MainPanel1->text(), "0 条记录");
}

TEST_F(CountSalaryWindowTest, SearchesAllDepartmentsByEachKindOfField)
{
    // Record 3 lies outside the listed range, so cases with withDates set exclude it while the
    // others find it.
    add({.id = 1, .emplyId = 12, .no = "P-1", .date = "2026-01-05", .amount = 12, .price = 2});
    add({.id = 2, .emplyId = 15, .no = "Q-2", .date = "2026-01-20", .amount = 120, .price = 2.5, .second = 1,
         .ifSec = 1, .rate = 50});
    add({.id = 3, .emplyId = 12, .no = "P-3", .date = "2025-11-30", .amount = 12, .price = 0.25});
    // Only record 2's product name is changed, so the product-name search has a single match.
    run("UPDATE stCountSalary SET sProductName='垫片' WHERE iCouSalaryID=2");
    auto w = openWindow<TFrmCountSalary>();
    choose(*w, "0102");

    // field is the index set in CbB_SearchText, and ids are compared with the sum row always last.
    // Text is matched as typed: 李 finds nothing without a %, and 12 on field 10 misses 120 while
    // 12% finds it.
    const struct {
        int field;
        QString text;
        bool withDates;
        QStringList ids;
    } cases[] = {
        {0, "李四", true, {"1"}},
        {0, "李四", false, {"1", "3"}},
        {0, "李", false, {}},             // no wildcard is added
        {0, "李%", false, {"1", "3"}},
        {1, "B01", true, {"2"}},
        {2, "Q-2", true, {"2"}},
        {4, "垫片", true, {"2"}},
        {10, "12", false, {"1", "3"}},    // a whole number
        {10, "12%", true, {"1", "2"}},
        {9, "2", true, {"1"}},            // a price compared through its shortest text
        {9, "0.25", false, {"3"}},
        {18, "50", true, {"2"}},
        {12, "2026-01%", true, {"1", "2"}},
    };
    for (const auto &c : cases) {
        w->CbB_SearchText->setCurrentIndex(c.field);
        w->Edt_SearchText->setText(c.text);
        w->ChB_SearchReDate->setChecked(c.withDates);
        w->SBtn_SearchClick();
        EXPECT_EQ(ids(w->LV_Main), QStringList(c.ids) << "-1") << c.field << " " << c.text.toStdString();
        // After each search CbB_SearchField follows the index chosen in CbB_SearchText.
        EXPECT_EQ(w->CbB_SearchField->currentIndex(), c.field);
    }

    // A blank search text shows one prompt and runs no search.
    w->Edt_SearchText->setText("  ");
    dialogs.answer(platform::Ok);
    w->SBtn_SearchClick();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "请输入查询内容！");
}

TEST_F(CountSalaryWindowTest, NewEditAndDeleteGoThroughTheCardAndTheQuestion)
{
    add({.id = 1, .no = "P-1", .amount = 2});
    add({.id = 2, .no = "P-2", .amount = 3});
    auto w = openWindow<TFrmCountSalary>();
    choose(*w, "0101");

    // A card closed without saving reads nothing; one that saved has the list
    // read again.
    for (const bool saved : {false, true}) {
        // The card is rejected in both rounds; record 7 is written while the card is open, and the
        // list shows it afterwards only when SavedAny is set.
        dialogs.answerModal(QDialog::Rejected, [this, saved](QDialog &card) {
            EXPECT_EQ(card.objectName(), "FrmEdtCountSalary");
            EXPECT_EQ(card.windowTitle(), "新增员工计件工资");
            EXPECT_EQ(card.findChild<QLabel *>("Lbl_ID")->text(), "0");
            if (saved) {
                add({.id = 7, .no = "P-7", .amount = 1});
                static_cast<TFrmEdtCountSalary &>(card).SavedAny = true;
            }
        });
        w->TBtn_New->click();
        EXPECT_EQ(ids(w->LV_Main), saved ? QStringList({"1", "2", "7", "-1"}) : QStringList({"1", "2", "-1"}));
    }

    // Edit opens the card under the edit title with the selected record's id in Lbl_ID.
    select(w->LV_Main, 1);
    dialogs.answerModal(QDialog::Rejected, [](QDialog &card) {
        EXPECT_EQ(card.windowTitle(), "编辑计件工资");
        EXPECT_EQ(card.findChild<QLabel *>("Lbl_ID")->text(), "2");
    });
    w->MMN_Edit->trigger();

    // Nothing selected, or only the sum row: both commands refuse.
    for (const bool sumSelected : {false, true}) {
        w->LV_Main->clearSelection();
        if (sumSelected)
            sumRow(w->LV_Main)->setSelected(true);
        // Two Ok answers are queued, one for each refusal box from edit and delete.
        dialogs.answer(platform::Ok).answer(platform::Ok);
        w->PMN_Edit->trigger();
        w->MMN_Delet->trigger();
        const auto &seen = dialogs.seen();
        // The edit refusal comes second to last and the delete refusal last, in the order the
        // commands ran.
        EXPECT_EQ(seen[seen.size() - 2].caption, "提醒");
        EXPECT_EQ(seen[seen.size() - 2].text, "请您选择要编辑的员工！");
        EXPECT_EQ(seen.back().caption, "提示");
        EXPECT_EQ(seen.back().text, "请选择要删除的计件工资！");
    }
    // A double click on the sum row does nothing; beside the rows it opens a new card.
    const size_t before = dialogs.seen().size();
    // The sum row from the last loop round is still selected, so the double click is ignored and
    // no dialog appears.
    w->LV_MainDblClick();
    EXPECT_EQ(dialogs.seen().size(), before);
    w->LV_Main->clearSelection();
    dialogs.answerModal(QDialog::Rejected,
                        [](QDialog &card) { EXPECT_EQ(card.windowTitle(), "新增员工计件工资"); });
    w->LV_MainDblClick();

    // Deleting asks a Yes/No question naming the order number and the employee; No keeps every
    // row, and Yes removes the row from the table and the list.
    select(w->LV_Main, 0);
    dialogs.answer(platform::No);
    w->MMN_Delet->trigger();
    EXPECT_EQ(dialogs.last().caption, "");
    EXPECT_EQ(dialogs.last().text, "是否真要删除?生产单号[P-1]\n李四(A02)");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Question);
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
    EXPECT_EQ(ids(w->LV_Main), QStringList({"1", "2", "7", "-1"}));
    dialogs.answer(platform::Yes);
    w->MMN_Delet->trigger();
    EXPECT_EQ(ids(w->LV_Main), QStringList({"2", "7", "-1"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stCountSalary WHERE iCouSalaryID=1").toInt(), 0);
}

TEST_F(CountSalaryWindowTest, BatchPriceChangesTheCheckedRecordsAsTheCardComputesThem)
{
    add({.id = 1, .no = "P-1", .amount = 12, .price = 1});
    add({.id = 2, .no = "P-2", .amount = 10, .price = 1, .second = 4, .ifSec = 1, .rate = 50});
    add({.id = 3, .no = "P-3", .amount = 5, .price = 1});
    auto w = openWindow<TFrmCountSalary>();
    choose(*w, "0101");
    // The price button stays disabled until ChB_ModPrice is checked.
    EXPECT_FALSE(w->SBtn_ModPrice->isEnabled());

    // Checking ChB_ModPrice gives every record row a checkbox, all checked at first, while the sum
    // row never gets one; checkedIds lists the ids of the checked rows.
    w->ChB_ModPrice->click();
    EXPECT_TRUE(w->SBtn_ModPrice->isEnabled() && w->SBtn_SelectAll->isEnabled() && w->SBtn_UnSelectAll->isEnabled());
    EXPECT_EQ(w->checkedIds(), QList<int>({1, 2, 3}));
    EXPECT_FALSE(sumRow(w->LV_Main)->data(0, Qt::CheckStateRole).isValid());
    w->SBtn_UnSelectAll->click();
    EXPECT_EQ(w->checkedIds(), QList<int>());
    EXPECT_FALSE(sumRow(w->LV_Main)->data(0, Qt::CheckStateRole).isValid());
    w->SBtn_SelectAll->click();
    // Record 3 is unchecked, so only records 1 and 2 take the new price.
    w->LV_Main->topLevelItem(2)->setCheckState(0, Qt::Unchecked);

    w->Edt_Price->setText("0.5");
    dialogs.answer(platform::Ok);
    w->SBtn_ModPrice->click();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "批量修改单价成功！");
    // Each changed row's fSum is recomputed with the card's formula: record 1 becomes 0.5 x 12 =
    // 6.
    EXPECT_EQ(stored(1), "0.5/6");
    EXPECT_EQ(stored(2), "0.5/6"); // 0.5 x 10 + 0.5 x 4 x 50 %
    EXPECT_EQ(stored(3), "1/5");
    // The list was read again, its boxes still shown.
    EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(PriceCol), "0.5000");
    EXPECT_TRUE(w->LV_Main->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());

    // A text that is no number stops before anything is written.
    w->SBtn_SelectAll->click();
    // 1.2.3 is not a number, so SBtn_ModPriceClick throws before any UPDATE, and record 3 keeps
    // 1/5 although it is checked again.
    w->Edt_Price->setText("1.2.3");
    EXPECT_THROW(w->SBtn_ModPriceClick(), std::invalid_argument);
    EXPECT_EQ(stored(3), "1/5");

    // Unchecking the box hides the boxes and the buttons.
    w->ChB_ModPrice->click();
    EXPECT_FALSE(w->SBtn_ModPrice->isEnabled());
    EXPECT_FALSE(w->LV_Main->topLevelItem(0)->data(0, Qt::CheckStateRole).isValid());
}

TEST_F(CountSalaryWindowTest, AFailingBatchPriceChangeWritesNoRow)
{
    add({.id = 1, .no = "P-1", .amount = 12, .price = 1});
    add({.id = 2, .no = "P-2", .amount = 10, .price = 1});
    auto w = openWindow<TFrmCountSalary>();
    choose(*w, "0101");
    w->ChB_ModPrice->click();
    // The trigger refuses only the UPDATE of record 2, yet record 1 also keeps its old price and
    // sum, so the rows are written all or none.
    refuseWrites(db(), "refuse_price", "UPDATE", "stCountSalary", "NEW.iCouSalaryID = 2");
    w->Edt_Price->setText("3");
    dialogs.answer(platform::Ok);
    w->SBtn_ModPrice->click();
    // One box only: the error replaces the success message.
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据库出现错误！");
    EXPECT_EQ(stored(1), "1/12");
    EXPECT_EQ(stored(2), "1/10");
}

// A ticked record another computer deleted since the list was read: the
// change stores nothing (all or none), one box says so, and the list is
// read again without the record.
TEST_F(CountSalaryWindowTest, ABatchPriceChangeOverARecordDeletedElsewhereWritesNoRowAndReadsTheListAgain)
{
    add({.id = 1, .no = "P-1", .amount = 12, .price = 1});
    add({.id = 2, .no = "P-2", .amount = 10, .price = 1});
    auto w = openWindow<TFrmCountSalary>();
    choose(*w, "0101");
    w->ChB_ModPrice->click();
    // The delete runs through a second connection to the same database while the window still
    // lists record 2.
    runOn(env.location(), QStringLiteral("DELETE FROM stCountSalary WHERE iCouSalaryID=2"));
    w->Edt_Price->setText("3");
    dialogs.answer(platform::Ok);
    w->SBtn_ModPrice->click();
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    EXPECT_EQ(stored(1), "1/12");
    // The list is read again afterwards, so only record 1 and the sum row remain.
    EXPECT_EQ(ids(w->LV_Main), QStringList({"1", "-1"}));
}

TEST_F(CountSalaryWindowTest, GridLinesAndDecimalsAreKept)
{
    add({.id = 1, .no = "P-1", .amount = 3, .price = 1.5});
    // Each user gets its own column settings, so the grid flag is kept per user.
    dm().EnsureUserColumns("admin"); // as the login does
    dm().EnsureUserColumns("clerk");
    {
        auto w = openWindow<TFrmCountSalary>();
        EXPECT_TRUE(w->gridLines()); // a new user's option is on
        EXPECT_EQ(w->PMN_Grid->text(), "不显示表格线");
        w->PMN_Grid->trigger();
        EXPECT_EQ(w->PMN_Grid->text(), "显示表格线");
        // Toggling the grid writes the admin's flag only; the clerk's stays on.
        EXPECT_FALSE(DMhrms->GetIniFlag("admin", "SalaryGrid"));
        EXPECT_TRUE(DMhrms->GetIniFlag("clerk", "SalaryGrid"));
        EXPECT_EQ(w->CbB_sPoint->currentText(), "0.0000");

        choose(*w, "0101");
        w->CbB_sPoint->setCurrentText("0.0");
        // The chosen mask goes to the registry key cSPPoint at once, and tSPPoint stays empty.
        EXPECT_EQ(platform::Registry::value("cSPPoint"), "0.0");
        EXPECT_EQ(platform::Registry::value("tSPPoint"), "");
        // Rows already shown keep the four-decimal text until TBtn_Rush reads the list again with
        // the new mask.
        EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(SumCol), "4.5000"); // shown rows keep their form
        w->TBtn_Rush->click();
        EXPECT_EQ(w->LV_Main->topLevelItem(0)->text(SumCol), "4.5");
        // A blank mask is not stored, so the registry keeps 0.0.
        w->CbB_sPoint->setCurrentText(" ");
        EXPECT_EQ(platform::Registry::value("cSPPoint"), "0.0");
    }
    // A card built afterwards takes its SumMask from the same key, and a window opened again
    // restores both the grid flag and the mask.
    TFrmEdtCountSalary card;
    EXPECT_EQ(card.SumMask, "0.0");
    auto again = openWindow<TFrmCountSalary>();
    EXPECT_FALSE(again->gridLines());
    EXPECT_EQ(again->PMN_Grid->text(), "显示表格线");
    EXPECT_EQ(again->CbB_sPoint->currentText(), "0.0");
}

TEST_F(CountSalaryWindowTest, PrintAndExportTitles)
{
    add({.id = 1, .no = "P-1", .amount = 3});
    add({.id = 2, .no = "P-2", .amount = 4});
    auto w = openWindow<TFrmCountSalary>();
    // Before a department is chosen both titles are the same fallback text, and exporting the
    // empty list only shows a prompt.
    EXPECT_EQ(w->printTitle(), "未分类人员");
    EXPECT_EQ(w->exportTitle(), "未分类人员");
    dialogs.answer(platform::Ok);
    w->MMN_ExportExcel->trigger();
    EXPECT_EQ(dialogs.last().caption, "提示！");
    EXPECT_EQ(dialogs.last().text, "列表中没有计件工资数据！");

    choose(*w, "0101");
    // The range ends come from shortDateText, so the expected titles follow the platform's short
    // date form.
    const QString begin = platform::shortDateText(QDate(2026, 1, 1));
    const QString end = platform::shortDateText(QDate(2026, 1, 31));
    // The print title also carries the record count, 2 here without the sum row, which the export
    // title leaves out.
    EXPECT_EQ(w->printTitle(), "车间 人员 " + begin + "至" + end + " 计件工资  共计2 条记录");
    EXPECT_EQ(w->exportTitle(), "车间" + begin + "至" + end + " 计件工资");
    w->MMN_ExportText->trigger();
    // Text export opens the shared FmLVDatePrint window, whose text includes the print title.
    ASSERT_TRUE(FmLVDatePrint);
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().contains(w->printTitle()));

    // The answered file name has no extension; the file is written as piece.xlsx, and the closing
    // message names the export title with .xlsx.
    dialogs.answerFile(env.folder() + "/piece");
    w->MMN_ExportExcel->trigger();
    EXPECT_EQ(dialogs.last().text, w->exportTitle() + ".xlsx");
    EXPECT_TRUE(QFile::exists(env.folder() + "/piece.xlsx"));
}

TEST_F(CountSalaryWindowTest, CataloguesOpenWithoutChoosingAndStatisticsWithKindTwelve)
{
    auto w = openWindow<TFrmCountSalary>();
    // Both catalogue buttons open their lists for browsing only, with BBtn_OK disabled.
    for (const auto &[button, name] : {std::pair{w->ToolButton1, "FrmProduct"}, {w->ToolButton2, "FrmWorkProcedure"}}) {
        dialogs.answerModal(QDialog::Rejected, [name](QDialog &list) {
            EXPECT_EQ(list.objectName(), name);
            EXPECT_FALSE(list.findChild<QPushButton *>("BBtn_OK")->isEnabled());
        });
        button->click();
    }
    // The statistics window itself, as the program registers it (whether an
    // earlier test of this process did so or not).
    RegisterWagesReportsWindows();
    int kind = 0;
    dialogs.answerModal(QDialog::Rejected, [&kind](QDialog &d) {
        auto *statistics = qobject_cast<TFmgenerstatsear *>(&d);
        ASSERT_NE(statistics, nullptr) << d.metaObject()->className();
        kind = statistics->StatKind;
    });
    // The statistics button opens TFmgenerstatsear with StatKind 12, which is read while the
    // dialog is modal.
    w->StatButton->click();
    EXPECT_EQ(kind, 12);
}

TEST(CountSalaryWindowNoDepartment, BeepsAndSaysSo)
{
    // No fixture: WageWindowTest alone builds a world without departments and removes it when
    // world goes out of scope.
    struct World : WageWindowTest {
        World() { setUpWorld(); }
        ~World() { tearDownWorld(); }
    } world;
    world.dialogs.answer(platform::Ok);
    // Opening the window without departments shows one prompt with one beep and lists nothing.
    auto w = world.openWindow<TFrmCountSalary>();
    ASSERT_EQ(world.dialogs.seen().size(), 1u);
    EXPECT_EQ(world.dialogs.last().caption, "提示");
    EXPECT_EQ(world.dialogs.last().text, "您还没有新建任何【部门】!\r请到工具模块的【基本信息】设置部门信息");
    EXPECT_EQ(world.dialogs.beeps, 1);
    EXPECT_EQ(w->LV_Main->topLevelItemCount(), 0);
}

TEST_F(CountSalaryWindowTest, TheDispatcherOpensOneMaximisedWindow)
{
    RegisterWagesReportsWindows();
    ASSERT_TRUE(IsModuleWindowRegistered("TFrmCountSalary"));
    // With SingleMaximised, ShowModuleWindow opens a maximised window and records it in
    // FrmCountSalary; a second call returns that same window instead of a new one.
    QWidget *first = ShowModuleWindow("TFrmCountSalary", "计件工资管理", ShowMode::SingleMaximised);
    EXPECT_TRUE(qobject_cast<TFrmCountSalary *>(first));
    EXPECT_EQ(FrmCountSalary.data(), first);
    EXPECT_TRUE(first->isMaximized() || first->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(ShowModuleWindow("TFrmCountSalary", "计件工资管理", ShowMode::SingleMaximised), first);
}

} // namespace
