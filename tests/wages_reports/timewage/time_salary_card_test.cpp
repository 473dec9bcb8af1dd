/*
 * Tests the time-wage card: its pure rules (wage from time × price, clearing the card, the amount
 * key filter) and the TFrmEditTimeSalary window. The window is driven through its Exit handlers
 * and button clicks against a fixture database filled with standard work types and employees.
 * Dialog answers are queued before the action that shows the dialog, and the tests read back the
 * messages and beeps. Counter 15 is expected to start at 100, so the first saved record gets id
 * 101. Batch mode ticks employees of a department subtree and writes one record each, all or
 * nothing.
 */
#include "core/pickers/fm_emp_select.h"
#include "platform/clock.h"
#include "support/refused_writes.h"
#include "time_wage_fixture.h"
#include "wages_reports/timewage/frm_edit_time_salary.h"
#include "wages_reports/timewage/frm_time_salary_type.h"
#include "wages_reports/timewage/time_salary_card.h"
#include "wages_reports/timewage/time_salary_store.h"
#include "wages_reports/timewage/time_wage_values.h"
#include "wages_reports/timewage/widgets/amount_key_filter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <memory>

using namespace testing_support;
using timewage::TimeSalaryCard;

namespace {

// A new card is expected to show this date, and clearing without a kept date sets it, so it must
// be the day the fixture's clock gives.
const QDate Today(2026, 1, 15);

// The wage is time × price in the shortest general text, for example 0.0001 × 0.0001 shows as
// "1E-8". A blank box becomes the mask text "0.0000" and counts as zero, so the wage is "0".
TEST(TimeWageRules, TheWageIsTimeTimesPriceInTheGeneralNumberText)
{
    const struct {
        QString time, price, wage;
        QString timeAfter, priceAfter, wageAfter;
    } cases[] = {
        {"7.5", "12", "", "7.5", "12", "90"},
        {"2.25", "3", "0", "2.25", "3", "6.75"},
        {"7.5", "12.0000", "1", "7.5", "12.0000", "90"}, // a typed wage is replaced
        {"0.1", "3", "", "0.1", "3", "0.3"},
        {"1.5", "-2", "", "1.5", "-2", "-3"},
        {"", "12.5000", "", "0.0000", "12.5000", "0"}, // empty boxes take the mask text
        {"3", " ", "", "3", "0.0000", "0"},
        {"0.0001", "0.0001", "", "0.0001", "0.0001", "1E-8"},
    };
    for (const auto &c : cases) {
        TimeSalaryCard card;
        card.time = c.time;
        card.price = c.price;
        card.timeSalary = c.wage;
        timewage::computeWage(card, "0.0000");
        EXPECT_EQ(card.time, c.timeAfter) << c.time.toStdString() << " x " << c.price.toStdString();
        EXPECT_EQ(card.price, c.priceAfter) << c.time.toStdString() << " x " << c.price.toStdString();
        EXPECT_EQ(card.timeSalary, c.wageAfter) << c.time.toStdString() << " x " << c.price.toStdString();
    }
    TimeSalaryCard bad;
    bad.time = "1-2";
    bad.price = "3";
    // "1-2" is not a number, so the conversion throws instead of treating the box as zero.
    EXPECT_THROW(timewage::computeWage(bad, "0.0000"), timewage::NumberConversionError);
}

TEST(TimeWageRules, ClearingKeepsTheDocumentNumberAndAKeptDate)
{
    // The fields in order are record id, employee id, document number, date, keep-date flag,
    // employee number, name, department, work type, unit, time, price and wage.
    TimeSalaryCard card{"7", 12, "单-01", QDate(2025, 12, 1), true, "A02", "李四", "车间", "焊工", "小时", "8", "12.5",
                        "100"};
    // Clearing resets the record, the employee and the amounts to zero texts, but keeps the
    // document number, and keeps the date while the keep-date flag is set.
    const TimeSalaryCard kept = timewage::ClearCard(card, Today);
    EXPECT_EQ(kept, (TimeSalaryCard{"0", 0, "单-01", QDate(2025, 12, 1), true, "", "", "", "", "", "0", "0", "0"}));
    card.keepDate = false;
    // With the flag off, the date goes back to today.
    EXPECT_EQ(timewage::ClearCard(card, Today).date, Today);
}

TEST(TimeWageRules, AmountBoxesTakeOnlyNumberKeys)
{
    const struct {
        QString before;
        int key;
        QString typed;
        QString after;
    } cases[] = {
        {"12", Qt::Key_5, "5", "125"},
        {"12", Qt::Key_Period, ".", "12."},
        {"1.5", Qt::Key_Period, ".", "1.5"}, // one point only
        {"12", Qt::Key_Minus, "-", "12-"},
        {"12", Qt::Key_A, "a", "12"},
        {"12", Qt::Key_Space, " ", "12"},
        {"12", Qt::Key_Backspace, "\b", "1"},
        {"", Qt::Key_5, "5", "5"},              // the mask text refilled, then replaced
        {"", Qt::Key_Period, ".", "0.0000"},    // refilled; it holds its point
        {"", Qt::Key_A, "a", "0.0000"},
    };
    // Each case uses a fresh box with the filter installed, and sends one key press straight to
    // it, bypassing focus.
    for (const auto &c : cases) {
        QLineEdit box;
        timewage::installAmountKeyFilter(&box, "0.0000");
        box.setText(c.before);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.typed);
        QCoreApplication::sendEvent(&box, &press);
        EXPECT_EQ(box.text(), c.after) << c.before.toStdString() << " + " << c.typed.toStdString();
    }
}

class TimeSalaryCardTest : public TimeWageTest {
protected:
    void SetUp() override
    {
        // The base setup runs first so the database exists before work types and employees are
        // added.
        TimeWageTest::SetUp();
        addStandardWorkTypes();
        addStandardEmployees();
    }
    // The id label is set before show(). With id 7 a later test finds record 7 loaded, while 0
    // gives an empty new card.
    std::unique_ptr<TFrmEditTimeSalary> openCard(int id = 0)
    {
        auto card = std::make_unique<TFrmEditTimeSalary>();
        card->Lbl_ID->setText(QString::number(id));
        card->show();
        return card;
    }
    // A card filled in for employee A02 (李四, 12): 焊工 for 7.5 hours.
    std::unique_ptr<TFrmEditTimeSalary> filledCard()
    {
        // Each Exit handler is called by hand after setText, because the lookups run there and not
        // on typing. They fill employee 12's name and department and the work type's unit and
        // price 12.5, which gives a wage of 7.5 × 12.5 = 93.75. The padded " D-7 " is stored
        // trimmed but shown as typed.
        auto card = openCard();
        card->Edt_No->setText(" D-7 ");
        card->DTP_Date->setDate(QDate(2026, 1, 10));
        card->Edt_EmNo->setText("A02");
        card->Edt_EmNoExit();
        card->Edt_WorkType->setText("焊工");
        card->Edt_WorkTypeExit();
        card->Edt_TimeCount->setText("7.5");
        card->Edt_TimeCountExit();
        return card;
    }
    QStringList records()
    {
        // Rows come back as '|'-joined texts in id order, for example
        // "101|12|D-7|焊工|小时|7.5|12.5|93.75|2026-01-10".
        return rows("SELECT iTimeSalaryID, iEmplyId, sNo, sWorkType, sUnit, fTime, fPrice, fTimeSalary, sDate "
                    "FROM sttimesalary ORDER BY iTimeSalaryID");
    }
    QTreeWidgetItem *node(TFrmEditTimeSalary &card, const QString &text)
    {
        // The walk covers every level of the tree, and a missing text fails the test and returns
        // null.
        for (QTreeWidgetItemIterator it(card.tvDept); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // Batch mode on, with the employees of the department listed.
    void listDepartment(TFrmEditTimeSalary &card, const QString &dept)
    {
        // Ticking comes first, because the department tree is only filled once batch mode is on.
        card.ChB_Emlist->setChecked(true);
        card.tvDept->setCurrentItem(node(card, dept));
    }
    static QStringList checkedNames(const TFrmEditTimeSalary &card)
    {
        // Only top-level rows are read, and column 0 holds the employee's name.
        QStringList out;
        for (int i = 0; i < card.LV_Show->topLevelItemCount(); ++i)
            if (card.LV_Show->topLevelItem(i)->checkState(0) == Qt::Checked)
                out << card.LV_Show->topLevelItem(i)->text(0);
        return out;
    }
};

TEST_F(TimeSalaryCardTest, ANewCardIsEmptyWithTodayAndAKeptDate)
{
    auto card = openCard();
    EXPECT_EQ(card->DTP_Date->date(), Today);
    EXPECT_TRUE(card->ChB_BookDate->isChecked());
    EXPECT_EQ(card->Lbl_EmID->text(), "0");
    for (QLineEdit *zero : {card->Edt_TimeCount, card->Edt_Price, card->Edt_TimeSalary})
        EXPECT_EQ(zero->text(), "0");
    EXPECT_TRUE(card->Edt_Price->isReadOnly());
    EXPECT_TRUE(card->Pnl_Bottom->isHidden());
}

TEST_F(TimeSalaryCardTest, LooksEmployeesUpByNumberOrName)
{
    auto card = openCard();
    card->Edt_EmNo->setText("A02");
    card->Edt_EmNoExit();
    EXPECT_EQ(card->Edt_EmName->text(), "李四");
    EXPECT_EQ(card->Edt_Dept->text(), "车间");
    EXPECT_EQ(card->Lbl_EmID->text(), "12");

    // A deleted employee is not found: the boxes stay, the id is -1.
    card->Edt_EmNo->setText("A03");
    // A03 is on file as deleted, so the lookup reports -1 and leaves the old boxes as they were.
    card->Edt_EmNoExit();
    EXPECT_EQ(card->Edt_EmName->text(), "李四");
    EXPECT_EQ(card->Lbl_EmID->text(), "-1");

    // By name only while the number is empty; the lowest id of the name.
    card->Edt_EmName->setText("钱七");
    // The number box still holds A03, so the lookup by name is skipped and the id stays -1.
    card->Edt_EmNameExit();
    EXPECT_EQ(card->Lbl_EmID->text(), "-1");
    card->Edt_EmNo->clear();
    card->Edt_EmName->setText("李四");
    // With the number empty, the name fills the number and the id (12).
    card->Edt_EmNameExit();
    EXPECT_EQ(card->Edt_EmNo->text(), "A02");
    EXPECT_EQ(card->Lbl_EmID->text(), "12");
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(TimeSalaryCardTest, LooksTheWorkTypeUpByTheTypedPattern)
{
    auto card = openCard();
    const struct {
        QString typed;
        QString workType, unit, price;
    } cases[] = {
        {"焊工", "焊工", "小时", "12.5000"},
        {"%焊%", "电焊工", "天", "180.0000"}, // the lowest id of several
        {"搬运_", "搬运工", "小时", "8.0000"},
        {"木工", "木工", "小时", "8.0000"}, // none: nothing changes
    };
    // The typed text is matched as a pattern: % and _ act as wildcards. With no match, the
    // previous row's values stay.
    for (const auto &c : cases) {
        card->Edt_WorkType->setText(c.typed);
        card->Edt_WorkTypeExit();
        EXPECT_EQ(card->Edt_WorkType->text(), c.workType) << c.typed.toStdString();
        EXPECT_EQ(card->Edt_TimeUnit->text(), c.unit) << c.typed.toStdString();
        EXPECT_EQ(card->Edt_Price->text(), c.price) << c.typed.toStdString();
    }
}

TEST_F(TimeSalaryCardTest, ThePickersFillTheirFields)
{
    auto card = openCard();
    // The answer is queued before the click. The callback stands in for the user by setting the
    // picker's result fields before it closes as accepted.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &picker = dynamic_cast<TFmEmpSelect &>(d);
        EXPECT_EQ(picker.AddAllNode, 1);
        picker.EmplyID = 15;
        picker.EmplyNo = "B01";
        picker.EmplyName = "钱七";
        picker.EmplyDept = "销售部";
    });
    card->SBtn_EmSelectClick();
    EXPECT_EQ(card->Lbl_EmID->text(), "15");
    EXPECT_EQ(card->Edt_EmNo->text(), "B01");
    EXPECT_EQ(card->Edt_EmName->text(), "钱七");
    EXPECT_EQ(card->Edt_Dept->text(), "销售部");

    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &picker = dynamic_cast<TFrmTimeSalaryType &>(d);
        // The global picker pointer must refer to the dialog being shown; choosing its first row
        // gives 电焊工.
        EXPECT_EQ(FrmTimeSalaryType.data(), &picker);
        picker.show();
        picker.LV_Main->topLevelItem(0)->setSelected(true);
    });
    card->SBtn_SelectTimeSalaryClick();
    EXPECT_EQ(card->Edt_WorkType->text(), "电焊工");
    EXPECT_EQ(card->Edt_TimeUnit->text(), "天");
    EXPECT_EQ(card->Edt_Price->text(), "180.0000");

    // Cancelled pickers change nothing.
    dialogs.answerModal(QDialog::Rejected);
    dialogs.answerModal(QDialog::Rejected);
    card->SBtn_EmSelectClick();
    card->SBtn_SelectTimeSalaryClick();
    EXPECT_EQ(card->Edt_EmName->text(), "钱七");
    EXPECT_EQ(card->Edt_WorkType->text(), "电焊工");
}

TEST_F(TimeSalaryCardTest, TheWageFollowsTimeAndPrice)
{
    auto card = filledCard();
    EXPECT_EQ(card->Edt_TimeSalary->text(), "93.75");
    card->Edt_TimeSalary->setText("5");
    // A wage typed by hand is replaced by time × price again when confirmed.
    card->Edt_TimeSalaryEnter();
    EXPECT_EQ(card->Edt_TimeSalary->text(), "93.75");
    card->Edt_TimeCount->clear();
    // Leaving the price with the time blank refills the time with the mask text and makes the wage
    // 0.
    card->Edt_PriceExit();
    EXPECT_EQ(card->Edt_TimeCount->text(), "0.0000");
    EXPECT_EQ(card->Edt_TimeSalary->text(), "0");
}

TEST_F(TimeSalaryCardTest, RefusesASaveWithoutAnEmployeeOrAUnit)
{
    // The employee is checked before the unit. Only the missing-unit refusal beeps, once.
    const struct {
        QString number, name, unit;
        QString text;
        int beeps;
    } cases[] = {
        {"", " ", "小时", "请您选择员工姓名！", 0},
        {"", "路人甲", "小时", "请您选择员工姓名！", 0}, // typed, but not on file
        {"A02", "", " ", "请您选择计时单位！", 1},
    };
    for (const auto &c : cases) {
        auto card = openCard();
        card->Edt_EmNo->setText(c.number);
        card->Edt_EmNoExit();
        if (!c.name.isEmpty()) {
            card->Edt_EmName->setText(c.name);
            card->Edt_EmNameExit();
        }
        card->Edt_TimeUnit->setText(c.unit);
        card->Edt_TimeCount->setText("8");
        card->Edt_Price->setText("12.5000");
        // The beep count is reset for each case, so each row's count stands alone.
        dialogs.beeps = 0;
        dialogs.answer(platform::Ok);
        card->BBtn_OKClick();
        EXPECT_EQ(dialogs.last().caption, "提示");
        EXPECT_EQ(dialogs.last().text, c.text);
        EXPECT_EQ(dialogs.beeps, c.beeps) << c.text.toStdString();
        EXPECT_EQ(card->Lbl_ID->text(), "0");
    }
    EXPECT_TRUE(records().isEmpty());
    // Refused saves take no number from counter 15.
    EXPECT_EQ(counter(15), 100);
}

TEST_F(TimeSalaryCardTest, SavesARecordAndReplacesItOnTheNextSave)
{
    auto card = filledCard();
    // The typed wage of 1 is not kept: the stored wage is recomputed as 93.75.
    card->Edt_TimeSalary->setText("1");
    card->BBtn_OKClick();
    EXPECT_EQ(card->Lbl_ID->text(), "101");
    EXPECT_EQ(records(), QStringList({"101|12|D-7|焊工|小时|7.5|12.5|93.75|2026-01-10"}));

    card->Edt_TimeCount->setText("8");
    // The card is now bound to record 101, so the second save replaces that row and takes no new
    // id.
    card->BBtn_OKClick();
    EXPECT_EQ(records(), QStringList({"101|12|D-7|焊工|小时|8|12.5|100|2026-01-10"}));
    EXPECT_EQ(counter(15), 101);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(TimeSalaryCardTest, NewPreparesTheNextRecordKeepingTheDocumentNumber)
{
    auto card = filledCard();
    card->BBtn_OKClick();
    // Turning off the kept date makes New reset the date to today.
    card->ChB_BookDate->setChecked(false);
    card->BBtn_NewClick();
    const TimeSalaryCard shown = card->card();
    EXPECT_EQ(shown, (TimeSalaryCard{"0", 0, " D-7 ", Today, false, "", "", "", "", "", "0", "0", "0"}));
    card->Edt_EmNo->setText("B01");
    card->Edt_EmNoExit();
    card->Edt_TimeUnit->setText("天");
    card->Edt_TimeCount->setText("2");
    card->BBtn_OKClick();
    // With no work type looked up, the price stays 0, so the wage is 2 × 0 = 0. The new record
    // takes id 102 and the trimmed document number.
    EXPECT_EQ(records().constLast(), "102|15|D-7||天|2|0|0|2026-01-15");
}

TEST_F(TimeSalaryCardTest, LoadsARecordWithTheEmployeeAsOnFileNow)
{
    db().execute("INSERT INTO sttimesalary (iTimeSalaryID, iEmplyId, sNo, sWorkType, sUnit, fTime, fPrice, "
                 "fTimeSalary, sDate) VALUES (7, 12, 'D-1', '焊工', '小时', 2.5, 12.5, 31.25, '2025-12-20')");
    // The employee is renamed after the record was stored, and the card is expected to show the
    // current details, not the ones at save time.
    db().execute("UPDATE sthrEmployee SET sEmplyNo='C09', sName='李思', sDept='销售部' WHERE iEmplyID=12");
    auto card = openCard(7);
    EXPECT_EQ(card->card(), (TimeSalaryCard{"7", 12, "D-1", QDate(2025, 12, 20), true, "C09", "李思", "销售部", "焊工",
                                            "小时", "2.5000", "12.5000", "31.2500"}));
    // Bound to the record: no batch, and a save replaces it.
    dialogs.answer(platform::Ok);
    // A card bound to a stored record refuses batch mode, and the box is unticked again.
    card->ChB_Emlist->setChecked(true);
    EXPECT_EQ(dialogs.last().text, "不能批量编辑，只能批量新建");
    EXPECT_FALSE(card->ChB_Emlist->isChecked());
    card->BBtn_OKClick();
    EXPECT_EQ(records(), QStringList({"7|12|D-1|焊工|小时|2.5|12.5|31.25|2025-12-20"}));
}

TEST_F(TimeSalaryCardTest, AFailedInsertKeepsTheStoredRecord)
{
    db().execute("INSERT INTO sttimesalary (iTimeSalaryID, iEmplyId, sNo, sWorkType, sUnit, fTime, fPrice, "
                 "fTimeSalary, sDate) VALUES (7, 12, 'D-1', '焊工', '小时', 2.5, 12.5, 31.25, '2025-12-20')");
    auto card = openCard(7);
    card->Edt_TimeCount->setText("9");
    // Only INSERT is refused. Record 7 is expected unchanged, so a replacement whose insert fails
    // leaves the old row in place.
    refuseWrites(db(), "no_insert", "INSERT", "sttimesalary");
    dialogs.answer(platform::Ok);
    card->BBtn_OKClick();
    // Writes are allowed again straight away, so the checks below and later tests are not
    // affected.
    allowWrites(db(), "no_insert", "sttimesalary");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据库出现错误！");
    EXPECT_EQ(records(), QStringList({"7|12|D-1|焊工|小时|2.5|12.5|31.25|2025-12-20"}));
}

TEST_F(TimeSalaryCardTest, BatchListsTheLivingEmployeesOfTheSubtree)
{
    auto card = filledCard();
    listDepartment(*card, "总部");
    EXPECT_FALSE(card->Pnl_Bottom->isHidden());
    // The list covers 总部 and its sub-departments, without the deleted A03. Its columns are name,
    // number, department and title, and nobody starts ticked.
    EXPECT_EQ(listTexts(card->LV_Show), QStringList({"张三|A01|总部|经理", "李四|A02|车间|", "赵六|A04|车间|"}));
    EXPECT_TRUE(checkedNames(*card).isEmpty());
    card->SBtn_SelectAllEmClick();
    EXPECT_EQ(checkedNames(*card), QStringList({"张三", "李四", "赵六"}));
    // Unticking 李四 and then inverting leaves only 李四 ticked.
    card->LV_Show->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    card->SBtn_ReSelectAllEmClick();
    EXPECT_EQ(checkedNames(*card), QStringList({"李四"}));

    card->ChB_Emlist->setChecked(false);
    EXPECT_TRUE(card->Pnl_Bottom->isHidden());
}

TEST_F(TimeSalaryCardTest, BatchWritesOneRecordPerCheckedEmployee)
{
    auto card = filledCard();
    listDepartment(*card, "总部");
    card->SBtn_SelectAllEmClick();
    card->BBtn_OKClick();
    // One record per ticked employee, in list order, with consecutive ids from the counter and the
    // same texts.
    EXPECT_EQ(records(), QStringList({"101|11|D-7|焊工|小时|7.5|12.5|93.75|2026-01-10",
                                      "102|12|D-7|焊工|小时|7.5|12.5|93.75|2026-01-10",
                                      "103|14|D-7|焊工|小时|7.5|12.5|93.75|2026-01-10"}));
    EXPECT_FALSE(card->ChB_Emlist->isChecked());
    EXPECT_TRUE(card->Pnl_Bottom->isHidden());
    // The card shows the last employee, bound to the last record.
    EXPECT_EQ(card->Edt_EmName->text(), "赵六");
    EXPECT_EQ(card->Edt_EmNo->text(), "A04");
    EXPECT_EQ(card->Edt_Dept->text(), "车间");
    EXPECT_EQ(card->Lbl_EmID->text(), "14");
    EXPECT_EQ(card->Lbl_ID->text(), "103");

    dialogs.answer(platform::Ok);
    card->ChB_Emlist->setChecked(true);
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "不能批量编辑，只能批量新建");
    EXPECT_FALSE(card->ChB_Emlist->isChecked());
    EXPECT_TRUE(card->Pnl_Bottom->isHidden());

    // New unbinds the card from record 103, so batch mode is allowed again.
    card->BBtn_NewClick();
    card->ChB_Emlist->setChecked(true);
    EXPECT_TRUE(card->ChB_Emlist->isChecked());
}

TEST_F(TimeSalaryCardTest, BatchWithNobodyCheckedWritesNothingAndEnds)
{
    auto card = filledCard();
    // Nobody under 车间 is ticked, so OK writes nothing and leaves batch mode.
    listDepartment(*card, "车间");
    card->BBtn_OKClick();
    EXPECT_TRUE(records().isEmpty());
    EXPECT_FALSE(card->ChB_Emlist->isChecked());
    EXPECT_TRUE(card->Pnl_Bottom->isHidden());
    EXPECT_EQ(card->Lbl_ID->text(), "0");
}

TEST_F(TimeSalaryCardTest, AFailedBatchWritesNoRecordAndStaysInBatchMode)
{
    auto card = filledCard();
    listDepartment(*card, "总部");
    card->SBtn_SelectAllEmClick();
    // Only the second of the three inserts (employee 12) is refused. Yet no record is kept and the
    // counter stays at 100, so the whole batch is undone.
    refuseWrites(db(), "no_insert", "INSERT", "sttimesalary", "NEW.iEmplyId = 12");
    dialogs.answer(platform::Ok);
    card->BBtn_OKClick();
    allowWrites(db(), "no_insert", "sttimesalary");
    EXPECT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.last().text, "保存数据库出现错误！");
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(counter(15), 100);
    EXPECT_TRUE(card->ChB_Emlist->isChecked());
    EXPECT_FALSE(card->Pnl_Bottom->isHidden());
    EXPECT_EQ(checkedNames(*card), QStringList({"张三", "李四", "赵六"}));
    EXPECT_EQ(card->Lbl_ID->text(), "0");

    // The same save again goes through.
    card->BBtn_OKClick();
    EXPECT_EQ(records().size(), 3);
}

TEST_F(TimeSalaryCardTest, BatchWithoutDepartmentsSaysSo)
{
    // With no departments, ticking batch mode shows the prompt and the tree stays empty.
    db().execute("DELETE FROM sthrDept");
    auto card = openCard();
    dialogs.answer(platform::Ok);
    card->ChB_Emlist->setChecked(true);
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "您还没有新建任何【部门】!\r请先设置部门信息");
    EXPECT_EQ(card->tvDept->topLevelItemCount(), 0);
}

// A tick whose departments cannot be read goes back with the box: no panel,
// no 全选人员 or 反选人员 over an empty list, and the card keeps its size.
TEST_F(TimeSalaryCardTest, ABatchTickWhoseDepartmentsCannotBeReadLeavesTheCardAsItWas)
{
    auto card = filledCard();
    const QSize size = card->size();
    // Renaming the table makes reading the departments fail while the rest of the card keeps
    // working.
    db().execute("ALTER TABLE sthrDept RENAME TO sthrDeptGone");
    dialogs.answer(platform::Ok);
    // click() is used instead of setChecked so the tick goes through the same path as a user's
    // click.
    card->ChB_Emlist->click();
    EXPECT_EQ(dialogs.last().text, "打开数据库出现错误！");
    EXPECT_FALSE(card->ChB_Emlist->isChecked());
    EXPECT_TRUE(card->Pnl_Bottom->isHidden());
    EXPECT_FALSE(card->SBtn_SelectAllEm->isVisible());
    EXPECT_FALSE(card->SBtn_ReSelectAllEm->isVisible());
    EXPECT_EQ(card->size(), size);

    // Once the table is back, the same click succeeds and the tree shows the 2 top-level
    // departments.
    db().execute("ALTER TABLE sthrDeptGone RENAME TO sthrDept");
    card->ChB_Emlist->click();
    EXPECT_TRUE(card->ChB_Emlist->isChecked());
    EXPECT_TRUE(card->SBtn_SelectAllEm->isVisible());
    EXPECT_EQ(card->tvDept->topLevelItemCount(), 2);
}

TEST_F(TimeSalaryCardTest, TheBatchServiceGivesConsecutiveIds)
{
    // The texts in order are document number, work type, unit, time, price, wage and date.
    timewage::TimeSalaryTexts texts{"N", "焊工", "小时", "2", "12.5", "25", "2026-01-02"};
    // Ids are taken per employee in the order given, so 15 gets 101 and 11 gets 102.
    const auto saved = timewage::SaveTimeSalaryBatch(db(), {15, 11}, texts,
                                                     [] { return DMhrms->NextSerialNo(timewage::TimeSalaryCounter); });
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, QList<int>({101, 102}));
    EXPECT_EQ(rows("SELECT iTimeSalaryID, iEmplyId FROM sttimesalary ORDER BY iTimeSalaryID"),
              QStringList({"101|15", "102|11"}));
    // Without counter 15 the id source returns -1. The batch is then refused with the save error
    // and nothing more is written.
    db().execute("DELETE FROM sthrmsSerial WHERE iTypeId=15");
    const auto noCounter = timewage::SaveTimeSalaryBatch(db(), {12}, texts, [] { return -1; });
    ASSERT_FALSE(noCounter);
    EXPECT_EQ(noCounter.notice().text, "保存数据库出现错误！");
    EXPECT_EQ(records().size(), 2);
}

} // namespace
