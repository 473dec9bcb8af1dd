/*
 * Drives the piece-rate salary card through its public widgets and slots and checks what it shows
 * and what it writes to stCountSalary. Each test opens a fresh card with openCard, types into line
 * edits and fires the focus events the card reacts to through leave and enter. It then calls
 * CalcSum, BBtn_OKClick or the picker buttons and compares field texts, recorded dialogs and table
 * rows. The fixture adds catalogues and four employees before every test. The sum mask is read
 * from the registry key cSPPoint, so a test sets or removes it before the card is built.
 */
#include "wages_reports/piecework/frm_edt_count_salary.h"

#include "core/pickers/fm_emp_select.h"
#include "platform/registry.h"
#include "platform/report/report_model.h"
#include "wages_reports/piecework/count_salary_store.h"
#include "wages_reports/piecework/frm_product.h"
#include "wages_reports/piecework/frm_work_procedure.h"
#include "piecework_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>
#include <stdexcept>

using namespace piecework;

namespace {

// Order matters: records() selects these columns in this sequence, so each expected row string
// below lists its values from iCouSalaryID to fSecRate in the same order.
const char *const RecordColumns = "iCouSalaryID,iEmplyId,sNo,sProductNo,sProductName,sProductType,sWorkProNo,"
                                  "sWorkName,sWorkSort,fPrice,iAmount,fSum,sDate,iGetmatrl,iWorkRub,iMatrlRub,"
                                  "iSecond,iSeqNo,iIFSec,fSecRate";

// Extends PieceworkTest with a card owned by the fixture, so a test that opens a card per case
// always works on the newest one.
class CountSalaryCardTest : public PieceworkTest {
protected:
    void SetUp() override
    {
        PieceworkTest::SetUp();
        addCatalogues();
        // Ids 4, 2 and 5 have iflag 2 and are found by the lookups, while id 3 has iflag 1 and is
        // not found in EmployeesAreFoundByNumberOrByName. Ids 2 and 5 share a name, which the name
        // lookup resolves to the lower id. Number X%1 shows that a percent sign matches only
        // itself.
        run("INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sDept,sDeptNo,iflag) VALUES "
            "(4,'E01','张三','一车间','0001',2),(2,'e02','李四','二车间','0002',2),(3,'E03','王五','一车间','0001',1),"
            "(5,'X%1','李四','质检','0003',2)");
    }
    void TearDown() override
    {
        // The card is destroyed before deferred deletes are flushed, so widgets it scheduled with
        // deleteLater are gone before the next test builds its own.
        card.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TFrmEdtCountSalary &openCard(const QString &id = QStringLiteral("0"))
    {
        // Assigning the new card destroys the one from a previous loop iteration, so each case
        // starts from a card that reads the registry mask anew.
        card = std::make_unique<TFrmEdtCountSalary>();
        // The id goes in before show(): AStoredRecordLoadsWithItsEmployee expects the record with
        // this id already loaded when openCard returns, and 0 is what a cleared, unsaved card
        // shows.
        card->Lbl_ID->setText(id);
        card->show();
        return *card;
    }
    static void leave(QWidget *w)
    {
        // Sends a synthetic focus-out straight to the widget, so the card's leave handlers run
        // without the window being active or focus really moving.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    static void enter(QWidget *w)
    {
        // The focus-in counterpart, used to check that entering the sum field recomputes it.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(w, &in);
    }
    // An employee, product and procedure filled in: price 1.5, 100 pieces.
    void fillCard(TFrmEdtCountSalary &c)
    {
        // Each leave() triggers a lookup: E01 fills employee id 4, A1 the product and G01 the
        // procedure, and both catalogue lookups overwrite the price (A1 with 2.0000, G01 with
        // 0.5000).
        c.Edt_EmNo->setText("E01");
        leave(c.Edt_EmNo);
        c.Edt_No->setText("SC-1");
        c.Edt_ProductNo->setText("A1");
        leave(c.Edt_ProductNo);
        c.Edt_WorkProNo->setText("G01");
        leave(c.Edt_WorkProNo);
        // The price is typed only after the lookups, otherwise the procedure's 0.5000 would stay
        // and the expected sum 1.5 x 100 = 150 would not hold.
        c.Edt_Price->setText("1.5");
        c.Edt_Amount->setText("100");
        // Material taken equals the 100 good pieces with no scrap, so a save of this card raises
        // no balance question.
        c.Edt_iGetmatrl->setText("100");
    }
    // Each row comes back as one '|'-joined string of RecordColumns, ordered by id, so the whole
    // table compares in one expectation.
    QStringList records() { return rows(QStringLiteral("SELECT %1 FROM stCountSalary ORDER BY iCouSalaryID").arg(QString::fromLatin1(RecordColumns))); }

    std::unique_ptr<TFrmEdtCountSalary> card;
};

TEST_F(CountSalaryCardTest, TheAmountFollowsEitherFormulaWithTheMask)
{
    // mask is the cSPPoint value, paid ticks ChkBo_IfSecond, second and rate are the defective
    // pieces and the percentage, and sum is the text expected in Edt_Sum.
    struct Case {
        const char *mask; // nullptr: not set
        const char *price;
        const char *amount;
        bool paid;
        const char *second;
        const char *rate;
        const char *sum;
    };
    // Worked numbers: 1.5 x 100 = 150, plus 1.5 x 10 x 50 % = 7.5 when paid, gives 157.5, and no
    // mask shows four decimals. With mask 0.0, 0.33 x 3 + 0.33 x 1 x 10 % = 1.023 shows as 1.0.
    // Mask #0.## drops trailing zeros, so 2.5 x 3 shows 7.5 with the empty rate counted as zero.
    const Case cases[] = {
        {nullptr, "1.5", "100", false, "10", "50", "150.0000"},
        {nullptr, "1.5", "100", true, "10", "50", "157.5000"},
        {"0.00", "1.5", "100", true, "10", "50", "157.50"},
        {"0.00", "0.125", "1", false, "0", "0", "0.13"},     // halves away from zero
        {"0.00", "-0.125", "1", false, "0", "0", "-0.13"},
        {"0.0", "0.33", "3", true, "1", "10", "1.0"},        // 0.99 + 0.033
        {nullptr, "", "", false, "", "", "0.0000"},          // empty fields filled first
        {nullptr, "2", "", true, "", "", "0.0000"},
        {"#0.##", "2.5", "3", true, "2", "", "7.5"},
    };
    for (const Case &c : cases) {
        // The mask is written before openCard because the card reads it when built; removing the
        // key gives the four-decimal default.
        if (c.mask)
            platform::Registry::setValue("cSPPoint", QString::fromLatin1(c.mask));
        else
            platform::Registry::remove("cSPPoint");
        TFrmEdtCountSalary &card = openCard();
        card.ChkBo_IfSecond->setChecked(c.paid);
        card.Edt_Price->setText(QString::fromLatin1(c.price));
        card.Edt_Amount->setText(QString::fromLatin1(c.amount));
        card.Edt_iSecond->setText(QString::fromLatin1(c.second));
        card.CBB_SecondCount->setCurrentText(QString::fromLatin1(c.rate));
        // CalcSum is called directly, so no focus event is involved and only the formula and the
        // mask are tested.
        card.CalcSum();
        EXPECT_EQ(card.Edt_Sum->text(), QString::fromLatin1(c.sum)) << c.price << " x " << c.amount << " mask "
                                                                     << (c.mask ? c.mask : "default");
        // An empty field is written back as 0 before the sum is formed, so an all-empty card shows
        // 0.0000.
        if (!*c.amount) {
            EXPECT_EQ(card.Edt_Amount->text(), "0");
        }
        if (!*c.second) {
            EXPECT_EQ(card.Edt_iSecond->text(), "0");
        }
    }
    // countSalarySum is the same formula without a mask: the defective share price x second x rate
    // % is added only when the third argument is true.
    EXPECT_DOUBLE_EQ(double(countSalarySum(1.5L, 100, true, 10, 50)), 157.5);
    EXPECT_DOUBLE_EQ(double(countSalarySum(1.5L, 100, false, 10, 50)), 150.0);
}

TEST_F(CountSalaryCardTest, EachMomentThatRecomputesTheAmountDoesSo)
{
    // The price and pieces are set without a focus event, so nothing is computed until the first
    // leave().
    TFrmEdtCountSalary &c = openCard();
    c.Edt_Price->setText("2");
    c.Edt_Amount->setText("3");
    // After each check the sum is overwritten with 999, so each later match proves that the next
    // moment recomputed it rather than leaving an older value.
    const auto expectSum = [&](const char *sum, const char *moment) {
        EXPECT_EQ(c.Edt_Sum->text(), QString::fromLatin1(sum)) << moment;
        c.Edt_Sum->setText("999"); // a typed amount, overwritten each time
    };
    leave(c.Edt_Amount);
    expectSum("6.0000", "leaving the pieces");
    leave(c.Edt_Price);
    expectSum("6.0000", "leaving the price");
    leave(c.Edt_iSecond);
    expectSum("6.0000", "leaving the defective pieces");
    enter(c.Edt_Sum);
    expectSum("6.0000", "entering the amount");
    // Defective pieces typed while the box is off change nothing until the box is checked and a
    // rate given.
    c.Edt_iSecond->setText("4");
    // Checking the box enables the rate list at 0, so the sum stays 2 x 3 = 6; a rate of 50 then
    // adds 2 x 4 x 50 % = 4, giving 10.
    c.ChkBo_IfSecond->click();
    EXPECT_TRUE(c.CBB_SecondCount->isEnabled());
    EXPECT_EQ(c.CBB_SecondCount->currentText(), "0");
    expectSum("6.0000", "the box checked");
    c.CBB_SecondCount->setCurrentText("50");
    expectSum("10.0000", "the rate changed");
    leave(c.CBB_SecondCount);
    expectSum("10.0000", "leaving the rate");
    // Unchecking disables the rate list and resets it to 0, which drops the defective share again.
    c.ChkBo_IfSecond->click();
    EXPECT_FALSE(c.CBB_SecondCount->isEnabled());
    EXPECT_EQ(c.CBB_SecondCount->currentText(), "0");
    expectSum("6.0000", "the box unchecked");
}

TEST_F(CountSalaryCardTest, ANewRecordIsSavedThenReplacedUnderItsId)
{
    // Counter 12 stands at 30, so the first save takes 31 and leaves the counter at 31.
    setCounter(12, 30);
    TFrmEdtCountSalary &c = openCard();
    EXPECT_EQ(c.height(), TFrmEdtCountSalary::PlainHeight);
    fillCard(c);
    c.Edt_iSeqNo->setText("7");
    c.Edt_Sum->setText("1"); // never stored as typed
    // BBtn_OKClick reports success as a bool; on success the new id is written into Lbl_ID, so the
    // next save replaces that row instead of adding one.
    EXPECT_TRUE(c.BBtn_OKClick());
    EXPECT_EQ(c.Lbl_ID->text(), "31");
    // The typed 1 is ignored: the stored fSum is the recomputed 1.5 x 100 = 150, and employee E01
    // is stored as its id 4.
    EXPECT_EQ(records(), QStringList({"31|4|SC-1|A1|螺丝|M3|G01|车削|机加|1.5|100|150|2026-01-15|100|0|0|0|7|0|0"}));
    c.Edt_Amount->setText("90");
    c.Edt_iSecond->setText("10");
    // Second save of the same card: 1.5 x 90 + 1.5 x 10 x 50 % = 135 + 7.5 = 142.5, with iIFSec
    // and fSecRate recording the box and the rate.
    c.ChkBo_IfSecond->click();
    c.CBB_SecondCount->setCurrentText("50");
    EXPECT_TRUE(c.BBtn_OKClick());
    EXPECT_EQ(records(), QStringList({"31|4|SC-1|A1|螺丝|M3|G01|车削|机加|1.5|90|142.5|2026-01-15|100|0|0|10|7|1|50"}));
    EXPECT_EQ(counter(12), 31);
    // A save leaves no override cursor behind, whether it succeeds as here or fails as in
    // ASaveThatCannotBeDoneWritesNothing.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CountSalaryCardTest, UnbalancedMaterialIsAskedAboutAndCancelWritesNothing)
{
    TFrmEdtCountSalary &c = openCard();
    fillCard(c);
    // Taken 100 against work scrap 2, material scrap 3, defective 5 and good 90: 2 + 3 + 5 + 90 =
    // 100.
    c.Edt_iGetmatrl->setText("100");
    c.Edt_iWorkRub->setText("2");
    c.Edt_iMatrlRub->setText("3");
    c.Edt_iSecond->setText("5");
    c.Edt_Amount->setText("90");
    EXPECT_TRUE(c.BBtn_OKClick()); // balanced: no question
    // With 89 good pieces the parts add to 99, not 100, so the save asks before writing.
    c.Edt_Amount->setText("89");
    dialogs.answer(platform::Cancel);
    // Cancel makes BBtn_OKClick return false and keeps the stored 90; the later Ok answer stores
    // 89 over the same row, still one row in all.
    EXPECT_FALSE(c.BBtn_OKClick());
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text,
              "[取料数]不等于[工废数]+[料废数]+[次品数]+[合格数]!您仍然要保存吗?点击\"是\"-保存;点击\"否\"-取消保存");
    EXPECT_EQ(dialogs.last().buttons, platform::Ok | platform::Cancel);
    EXPECT_EQ(scalar("SELECT iAmount FROM stCountSalary").toInt(), 90);
    dialogs.answer(platform::Ok);
    EXPECT_TRUE(c.BBtn_OKClick());
    EXPECT_EQ(scalar("SELECT iAmount FROM stCountSalary").toInt(), 89);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stCountSalary").toInt(), 1);
}

TEST_F(CountSalaryCardTest, ASaveThatCannotBeDoneWritesNothing)
{
    TFrmEdtCountSalary &c = openCard();
    fillCard(c);
    // ASSERT rather than EXPECT: the later checks compare against this stored row and mean nothing
    // without it.
    ASSERT_TRUE(c.BBtn_OKClick());
    const QStringList before = records();

    // Text that does not parse as a number throws std::invalid_argument out of BBtn_OKClick before
    // any write, as the unchanged rows show.
    c.Edt_iWorkRub->setText("1-");
    EXPECT_THROW(c.BBtn_OKClick(), std::invalid_argument);
    c.Edt_iWorkRub->setText("0");
    c.Edt_Price->setText("-");
    EXPECT_THROW(c.BBtn_OKClick(), std::invalid_argument);
    c.Edt_Price->setText("2");
    EXPECT_EQ(records(), before);

    // With INSERT refused, re-saving the record already stored fails too, and the failure is shown
    // as an error box instead of being thrown.
    refuse("INSERT", "stCountSalary");
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(c.BBtn_OKClick());
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据库出现错误！");
    EXPECT_EQ(records(), before);
    // The refusal is lifted so that the next failure comes only from the dropped counter.
    testing_support::allowWrites(db(), "refuse_INSERT_stCountSalary", "stCountSalary");

    // ClearCard resets Lbl_ID to 0, so the following save needs a new id and hits the dropped
    // counter.
    c.ClearCard();
    fillCard(c);
    dropCounter(12);
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(c.BBtn_OKClick());
    EXPECT_EQ(dialogs.last().text, "保存数据库出现错误！");
    // Both error boxes shown in this test beep once each.
    EXPECT_EQ(dialogs.beeps, 2);
    // A save that could not draw an id leaves the card showing 0.
    EXPECT_EQ(c.Lbl_ID->text(), "0");
    EXPECT_EQ(records(), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(CountSalaryCardTest, ASaveWithoutAFoundEmployeeIsRefused)
{
    TFrmEdtCountSalary &c = openCard();
    fillCard(c);
    struct Case {
        const char *name;
        const char *employeeId;
    };
    // An empty or blank name, or an employee id of -1 or 0, counts as no employee; each is refused
    // with the same box.
    for (const Case &k : {Case{"", "4"}, Case{"  ", "4"}, Case{"张三", "-1"}, Case{"张三", "0"}}) {
        c.Edt_EmName->setText(QString::fromUtf8(k.name));
        c.Lbl_EmID->setText(QString::fromLatin1(k.employeeId));
        dialogs.answer(platform::Ok);
        EXPECT_FALSE(c.BBtn_OKClick());
        EXPECT_EQ(dialogs.last().caption, "提示");
        EXPECT_EQ(dialogs.last().text, "请您选择员工姓名！");
    }
    // An unknown number sets Lbl_EmID to -1 on leaving, and the save is refused, so no row is
    // written in this test.
    c.Edt_EmNo->setText("NOBODY");
    leave(c.Edt_EmNo);
    EXPECT_EQ(c.Lbl_EmID->text(), "-1");
    dialogs.answer(platform::Ok);
    EXPECT_FALSE(c.BBtn_OKClick());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM stCountSalary").toInt(), 0);
}

TEST_F(CountSalaryCardTest, SaveAutoNewAndNewKeepTheBatchAndTheFixedDate)
{
    TFrmEdtCountSalary &c = openCard();
    // The date is set before filling, so it has to survive the save and the clearing that follows.
    c.DTP_Date->setDate(QDate(2026, 1, 10));
    fillCard(c);
    c.Edt_iSeqNo->setText("3");
    c.ChkBo_IfSecond->click();
    // With ChB_SaveAutoNew checked, a successful save clears the card for the next record instead
    // of keeping its id.
    c.ChB_SaveAutoNew->setChecked(true);
    ASSERT_TRUE(c.BBtn_OKClick());
    EXPECT_EQ(c.Lbl_ID->text(), "0");
    EXPECT_EQ(c.Lbl_EmID->text(), "0");
    // Only the sequence number and the date survive the clearing; ids, texts, counts and the
    // checkbox return to empty, 0 or unchecked.
    EXPECT_EQ(c.Edt_iSeqNo->text(), "3");
    EXPECT_EQ(c.DTP_Date->date(), QDate(2026, 1, 10));
    for (QLineEdit *e : {c.Edt_EmNo, c.Edt_EmName, c.Edt_Dept, c.Edt_No, c.Edt_ProductNo, c.Edt_ProductName,
                         c.Edt_ProductType, c.Edt_WorkProNo, c.Edt_WorkName, c.Edt_WorkSort})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    for (QLineEdit *e : {c.Edt_Price, c.Edt_Amount, c.Edt_Sum, c.Edt_iGetmatrl, c.Edt_iWorkRub, c.Edt_iMatrlRub,
                         c.Edt_iSecond})
        EXPECT_EQ(e->text(), "0") << e->objectName().toStdString();
    EXPECT_FALSE(c.ChkBo_IfSecond->isChecked());
    EXPECT_FALSE(c.CBB_SecondCount->isEnabled());

    // The record saved from the cleared card gets id 2 with the same kept date and sequence
    // number.
    fillCard(c);
    ASSERT_TRUE(c.BBtn_OKClick());
    EXPECT_EQ(rows("SELECT iCouSalaryID,sDate,iSeqNo FROM stCountSalary ORDER BY iCouSalaryID"),
              QStringList({"1|2026-01-10|3", "2|2026-01-10|3"}));

    // With the fixed date off, BBtn_New restores the card's default date, the one the first save
    // test stored, but still keeps the sequence number.
    c.ChB_BookDate->setChecked(false);
    c.BBtn_New->click();
    EXPECT_EQ(c.DTP_Date->date(), QDate(2026, 1, 15));
    EXPECT_EQ(c.Edt_iSeqNo->text(), "3");
}

TEST_F(CountSalaryCardTest, AStoredRecordLoadsWithItsEmployee)
{
    // The two-decimal mask also applies to the loaded price and sum, so 1.5 and 142.5 show as 1.50
    // and 142.50, while whole counts stay plain.
    platform::Registry::setValue("cSPPoint", "0.00");
    run("INSERT INTO stCountSalary (iCouSalaryID,iEmplyId,sNo,sProductNo,sProductName,sProductType,sWorkProNo,"
        "sWorkName,sWorkSort,fPrice,iAmount,fSum,sDate,iGetmatrl,iWorkRub,iMatrlRub,iSecond,iSeqNo,iIFSec,fSecRate) "
        "VALUES (8,2,'D9','A1','螺丝','M3','G01','车削','机加',1.5,90,142.5,'2025-12-01',100,0,0,10,4,1,50)");
    // Employee id 2 is resolved back to its number, name and department on loading, and the stored
    // iIFSec 1 with rate 50 re-enables the rate list.
    TFrmEdtCountSalary &c = openCard("8");
    EXPECT_EQ(c.DTP_Date->date(), QDate(2025, 12, 1));
    EXPECT_EQ(c.Lbl_EmID->text(), "2");
    EXPECT_EQ(c.Edt_EmNo->text(), "e02");
    EXPECT_EQ(c.Edt_EmName->text(), "李四");
    EXPECT_EQ(c.Edt_Dept->text(), "二车间");
    EXPECT_EQ(c.Edt_No->text(), "D9");
    EXPECT_EQ(c.Edt_ProductType->text(), "M3");
    EXPECT_EQ(c.Edt_WorkSort->text(), "机加");
    EXPECT_EQ(c.Edt_Price->text(), "1.50");
    EXPECT_EQ(c.Edt_Sum->text(), "142.50");
    EXPECT_EQ(c.Edt_Amount->text(), "90");
    EXPECT_EQ(c.Edt_iGetmatrl->text(), "100");
    EXPECT_EQ(c.Edt_iSecond->text(), "10");
    EXPECT_EQ(c.Edt_iSeqNo->text(), "4");
    EXPECT_TRUE(c.ChkBo_IfSecond->isChecked());
    EXPECT_TRUE(c.CBB_SecondCount->isEnabled());
    EXPECT_EQ(c.CBB_SecondCount->currentText(), "50");
}

TEST_F(CountSalaryCardTest, ARecordFromBeforeTheUpgradeLoadsEmptyAndSavesZeros)
{
    // Columns not listed stay NULL, among them the counts, iSeqNo, iIFSec, fSecRate and the
    // product and procedure texts.
    run("INSERT INTO stCountSalary (iCouSalaryID,iEmplyId,sNo,fPrice,iAmount,fSum,sDate) "
        "VALUES (9,4,'OLD',2,5,10,'2024-03-02')");
    TFrmEdtCountSalary &c = openCard("9");
    // NULL counts load as empty texts, not 0, and the unset box leaves the rate list at 0.
    for (QLineEdit *e : {c.Edt_iGetmatrl, c.Edt_iWorkRub, c.Edt_iMatrlRub, c.Edt_iSecond, c.Edt_iSeqNo})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    EXPECT_FALSE(c.ChkBo_IfSecond->isChecked());
    EXPECT_EQ(c.CBB_SecondCount->currentText(), "0");
    dialogs.answer(platform::Ok); // nothing drawn against 5 pieces
    ASSERT_TRUE(c.BBtn_OKClick());
    // Saving writes the empty counts as 0 and the NULL texts as empty strings, under the same id
    // 9, with the sum 2 x 5 = 10 and the date unchanged.
    EXPECT_EQ(records(), QStringList({"9|4|OLD|||||||2|5|10|2024-03-02|0|0|0|0|0|0|0"}));
}

TEST_F(CountSalaryCardTest, EmployeesAreFoundByNumberOrByName)
{
    struct Case {
        bool byNumber;
        const char *typed;
        const char *id;
        const char *number;
        const char *name;
        const char *dept;
    };
    // Lookup by number is exact, so E% finds nothing, but letter case follows the database
    // comparison: E02 finds e02, and the stored spelling replaces what was typed. A number not
    // found keeps the typed text and sets the id to -1. A name not found keeps the name and leaves
    // the number empty.
    const Case cases[] = {
        {true, "E01", "4", "E01", "张三", "一车间"},
        {true, "E02", "2", "e02", "李四", "二车间"},  // letter case as the database compares
        {true, "E03", "-1", "E03", "", ""},          // deleted
        {true, "E%", "-1", "E%", "", ""},            // exact: no wildcard
        {true, "X%1", "5", "X%1", "李四", "质检"},
        {false, "李四", "2", "e02", "李四", "二车间"}, // the lowest id first
        {false, "赵六", "-1", "", "赵六", ""},
    };
    for (const Case &k : cases) {
        TFrmEdtCountSalary &c = openCard();
        if (k.byNumber) {
            c.Edt_EmNo->setText(QString::fromUtf8(k.typed));
            leave(c.Edt_EmNo);
        } else {
            c.Edt_EmName->setText(QString::fromUtf8(k.typed));
            leave(c.Edt_EmName);
        }
        EXPECT_EQ(c.Lbl_EmID->text(), QString::fromLatin1(k.id)) << k.typed;
        EXPECT_EQ(c.Edt_EmNo->text(), QString::fromUtf8(k.number)) << k.typed;
        EXPECT_EQ(c.Edt_EmName->text(), QString::fromUtf8(k.name)) << k.typed;
        EXPECT_EQ(c.Edt_Dept->text(), QString::fromUtf8(k.dept)) << k.typed;
    }
    // A name is looked up only while the number is empty.
    TFrmEdtCountSalary &c = openCard();
    c.Edt_EmNo->setText("E01");
    c.Edt_EmName->setText("李四");
    leave(c.Edt_EmName);
    // The name's leave() did nothing: Lbl_EmID keeps the fresh card's 0 rather than turning into
    // an id or -1.
    EXPECT_EQ(c.Lbl_EmID->text(), "0");
}

TEST_F(CountSalaryCardTest, ProductsAndProceduresAreFoundByTheTypedPattern)
{
    struct Case {
        // A pointer to member picks which edit of each freshly opened card the case types into.
        QLineEdit *TFrmEdtCountSalary::*edit;
        const char *typed;
        QStringList filled; // number, name, model or category, price
    };
    // Typed text acts as a pattern: A% matches several rows and the lowest key wins, and the
    // filled number takes the stored spelling (a2 for A2, G01 for g01). When nothing matches, as
    // for A, the typed text stays and the other fields keep their empty and 0 values.
    const Case cases[] = {
        {&TFrmEdtCountSalary::Edt_ProductNo, "A1", {"A1", "螺丝", "M3", "2.0000"}},
        {&TFrmEdtCountSalary::Edt_ProductNo, "A2", {"a2", "螺母", "M4", "1.5000"}},
        {&TFrmEdtCountSalary::Edt_ProductNo, "A%", {"a2", "螺母", "M4", "1.5000"}}, // the lowest key
        {&TFrmEdtCountSalary::Edt_ProductNo, "A", {"A", "", "", "0"}},            // no match: unchanged
        {&TFrmEdtCountSalary::Edt_ProductName, "%垫%", {"B_1", "5%垫圈", "Q9", "12.0000"}},
        {&TFrmEdtCountSalary::Edt_WorkProNo, "g01", {"G01", "车削", "机加", "0.5000"}},
        {&TFrmEdtCountSalary::Edt_WorkName, "装配", {"H1", "装配", "总装", "1.2500"}},
    };
    for (const Case &k : cases) {
        TFrmEdtCountSalary &c = openCard();
        QLineEdit *edit = c.*k.edit;
        edit->setText(QString::fromUtf8(k.typed));
        leave(edit);
        // Product lookups fill the product fields and procedure lookups the procedure fields, and
        // both write the price, so the four compared fields depend on which edit was typed in.
        const bool product = edit == c.Edt_ProductNo || edit == c.Edt_ProductName;
        const QStringList filled = product ? QStringList{c.Edt_ProductNo->text(), c.Edt_ProductName->text(),
                                                         c.Edt_ProductType->text(), c.Edt_Price->text()}
                                           : QStringList{c.Edt_WorkProNo->text(), c.Edt_WorkName->text(),
                                                         c.Edt_WorkSort->text(), c.Edt_Price->text()};
        EXPECT_EQ(filled, k.filled) << k.typed;
    }
    // The lookup behind the card can be called alone: both the result and the optional inside it
    // must be set for a match, and a1 finds A1 because letter case follows the database
    // comparison.
    const auto found = lookupProductOrWorkPro(db(), LookupKind::ProductNo, "a1");
    ASSERT_TRUE(found);
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ(**found, (CatalogueMatch{"A1", "螺丝", "M3", 2.0}));
}

TEST_F(CountSalaryCardTest, ThePickersFillTheirFieldsAndMoveTheFocus)
{
    TFrmEdtCountSalary &c = openCard();
    // The card is made the active window so that the focus each picker moves can be read back with
    // focusWidget().
    QApplication::setActiveWindow(&c);
    // The callback runs while the employee picker is modal and sets the picker's result fields
    // before Accepted closes it; the card then copies them.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto *picker = qobject_cast<TFmEmpSelect *>(&d);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->AddAllNode, 1);
        picker->EmplyID = 2;
        picker->EmplyNo = "e02";
        picker->EmplyName = "李四";
        picker->EmplyDept = "二车间";
    });
    c.SBtn_EmSelect->click();
    EXPECT_EQ(c.Lbl_EmID->text(), "2");
    EXPECT_EQ(c.Edt_EmNo->text(), "e02");
    EXPECT_EQ(c.Edt_Dept->text(), "二车间");
    EXPECT_EQ(c.focusWidget(), c.Edt_EmName);

    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto *picker = qobject_cast<TFrmProduct *>(&d);
        ASSERT_NE(picker, nullptr);
        d.show();
        // The selected row of the picker's list is what the card reads after Accepted, filling
        // number, name, type and price.
        picker->LV_Main->topLevelItem(3)->setSelected(true); // B10
    });
    c.SBtn_SelectProduct->click();
    EXPECT_EQ(QStringList({c.Edt_ProductNo->text(), c.Edt_ProductName->text(), c.Edt_ProductType->text(),
                           c.Edt_Price->text()}),
              QStringList({"B10", "垫片", "P5", "0.2500"}));
    // After each accepted picker, focus moves to that group's name field.
    EXPECT_EQ(c.focusWidget(), c.Edt_ProductName);

    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto *picker = qobject_cast<TFrmWorkProcedure *>(&d);
        ASSERT_NE(picker, nullptr);
        d.show();
        picker->LV_Main->topLevelItem(2)->setSelected(true); // H1
    });
    c.SBtn_SelectWorkPro->click();
    EXPECT_EQ(QStringList({c.Edt_WorkProNo->text(), c.Edt_WorkName->text(), c.Edt_WorkSort->text(),
                           c.Edt_Price->text()}),
              QStringList({"H1", "装配", "总装", "1.2500"}));
    EXPECT_EQ(c.focusWidget(), c.Edt_WorkName);

    // A rejected picker leaves the fields from the previous choice untouched.
    dialogs.answerModal(QDialog::Rejected);
    c.SBtn_SelectWorkPro->click();
    EXPECT_EQ(c.Edt_WorkProNo->text(), "H1");
}

TEST_F(CountSalaryCardTest, TheHelpTogglesAndTheShortcutsSaveAndClear)
{
    TFrmEdtCountSalary &c = openCard();
    EXPECT_FALSE(c.Mm_Help->isVisible());
    // Lbl_HelpClick toggles the help text and resizes the card between PlainHeight and HelpHeight,
    // so two calls return it to its first state.
    c.Lbl_HelpClick();
    EXPECT_TRUE(c.Mm_Help->isVisible());
    EXPECT_EQ(c.height(), TFrmEdtCountSalary::HelpHeight);
    EXPECT_TRUE(c.Mm_Help->toPlainText().contains(QStringLiteral("Ctrl+S:保存，Ctrl+N:新增")));
    c.Lbl_HelpClick();
    EXPECT_FALSE(c.Mm_Help->isVisible());
    EXPECT_EQ(c.height(), TFrmEdtCountSalary::PlainHeight);

    QList<QKeySequence> keys;
    // The shortcuts are looked up among all the card's QShortcut children, whatever widget they
    // are attached to.
    for (const QShortcut *s : c.findChildren<QShortcut *>())
        keys << s->key();
    EXPECT_TRUE(keys.contains(QKeySequence(QStringLiteral("Ctrl+S"))));
    EXPECT_TRUE(keys.contains(QKeySequence(QStringLiteral("Ctrl+N"))));
}

TEST_F(CountSalaryCardTest, ThePrintHoldsThePanelAndGivesTheCaptionsBack)
{
    TFrmEdtCountSalary &c = openCard();
    fillCard(c);
    // cardReport renders the card as one A4 portrait page whose single band holds one picture of
    // the panel.
    const platform::Report report = c.cardReport();
    ASSERT_EQ(report.pages.size(), 1u);
    const platform::ReportPage &page = report.pages.front();
    EXPECT_EQ(page.setup.paper, platform::PaperSize::A4);
    EXPECT_EQ(page.setup.orientation, platform::Orientation::Portrait);
    EXPECT_EQ(page.setup.margins, QMarginsF(38, 38, 38, 38));
    ASSERT_EQ(page.bands.size(), 1u);
    ASSERT_EQ(page.bands.front().objects.size(), 1u);
    const platform::ReportObject &picture = page.bands.front().objects.front();
    EXPECT_EQ(picture.kind, platform::ObjectKind::Picture);
    EXPECT_FALSE(picture.image.isNull());
    const double printable = page.setup.printableRect().width();
    // Centred means the gap left of the picture matches the gap between its right edge and the
    // printable width, within one unit.
    EXPECT_NEAR(picture.rect.left(), printable - picture.rect.right(), 1.0); // centred
    // The captions are read after cardReport, so any change made to them for the picture has to be
    // undone by then.
    EXPECT_EQ(c.ChB_BookDate->text(), "固定日期");
    EXPECT_EQ(c.ChkBo_IfSecond->text(), "次品参与折算");
}

} // namespace
