/*
 * Tests of the payout-record dialog opened through OpenPayOutRec, with a scripted modal answer
 * that shows the dialog, lets each test work its widgets and then closes it with a chosen result.
 * open first resets the stored payouts and the employee's salary detail, so the rest stored equals
 * the preset's unpaid amount, and reports only whether a payout was written. openAsStored skips
 * that reset and also hands back the stored amounts, for tests that change the database while the
 * dialog is up. Each test then compares the rows in stSalaryPayOut and the message boxes the
 * dialog raised.
 */
#include "core/pickers/fm_emp_select.h"
#include "payout_fixture.h"
#include "wages_reports/payout/fm_pay_out_rec.h"
#include "wages_reports/payout/payout_reads.h"
#include "wages_reports/payout/payout_record.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <functional>

using namespace testing_support;

namespace {

// The columns a written payout carries, in a fixed order, so that rows() can compare a whole saved
// row as one "a|b|…" string.
const QString SavedRowSql = QStringLiteral(
    "SELECT iEmplyID, sEmployee, sBeginDt, sEndDt, sReceiver, iProxyFlag, fTotal, sRemark, sPayer, sOperator, "
    "dOperateDt FROM stSalaryPayOut");

class PayOutRecTest : public PayoutTest {
protected:
    // Employee 12, number A02, named 李四, over 2006-01 to 2006-03 with admin as payer; only the
    // unpaid text and the negative flag vary between cases.
    static PayOutPreset preset(const QString &unpaid = QStringLiteral("1200.00"), bool negative = false)
    {
        return PayOutPreset{12, "A02", "李四", unpaid, "2006-01", "2006-03", negative, "admin"};
    }

    // The employee's rest of the preset's period as stored: net pay of one
    // month of it and no payout.
    void storeRest(const QString &unpaid)
    {
        // Clears every payout so that no earlier case leaves a paid amount, then replaces employee
        // 12's salary detail with one month inside the period; for example, "1200.00" stores 1200
        // for 2006-02, so the rest stored is the 1200.00 the preset offers.
        db().execute("DELETE FROM stSalaryPayOut");
        db().execute("DELETE FROM stsySalaryDetail WHERE iEmplyID=12");
        addSalary(12, "2006-02", unpaid.toDouble());
    }

    // Opens the dialog through the opener, the preset's rest being the one
    // stored; `use` works it while it is shown and the script then closes it
    // with `result`.
    bool open(const PayOutPreset &p, const std::function<void(TFmPayOutRec &)> &use,
              int result = QDialog::Rejected)
    {
        storeRest(p.unpaidText);
        // True only when the dialog wrote a payout; a refused amount or Exit leaves written empty.
        return openAsStored(p, use, result).written.has_value();
    }
    PayOutDone openAsStored(const PayOutPreset &p, const std::function<void(TFmPayOutRec &)> &use,
                            int result = QDialog::Rejected)
    {
        // The script is queued before OpenPayOutRec because the dialog runs modally; the callback
        // runs while it is open, and the script closes it afterwards with `result`.
        dialogs.answerModal(result, [&](QDialog &d) {
            auto &rec = dynamic_cast<TFmPayOutRec &>(d);
            // The dialog the script receives must be the one held in FmPayOutRec, and once the
            // opener returns that pointer must be null.
            EXPECT_EQ(FmPayOutRec.data(), &rec);
            // Shown so that isVisible() tells a test whether a click made the dialog close itself.
            rec.show();
            use(rec);
        });
        const PayOutDone done = OpenPayOutRec(p);
        EXPECT_TRUE(FmPayOutRec.isNull()) << "the dialog is released";
        return done;
    }

    static void pressEnter(QWidget *box)
    {
        // Activates the window and waits for the events so that focus really lands on the box,
        // then sends Return straight to it; if the focus check fails, only this helper returns.
        box->window()->activateWindow();
        box->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(box, &press);
    }
};

TEST_F(PayOutRecTest, TheAmountIsCheckedAgainstTheUnpaidAmountBeforeAnythingIsWritten)
{
    const QString Empty = QStringLiteral("未填写实领金额，请您重新输入！");
    const QString Larger = QStringLiteral("您输入的实领金额大于未发工资，请您核实后重新输入！");
    const QString NoNumber = QStringLiteral("实领金额不是有效的数字，请您重新输入！");
    // In each case an empty message means the amount is saved. For example, a rest of 0.00 takes
    // -50 but refuses 50, and a rest of -20.00 takes -20 but refuses -10 as larger.
    const struct {
        QString unpaid;
        QString amount;
        QString message; // empty: saved
        QString saved;
    } cases[] = {
        {"1200.00", "   ", Empty, ""},
        {"1200.00", "", Empty, ""},
        {"1200.00", "1200", "", "1200"},
        {"1200.00", "1200.01", Larger, ""},
        {"1200.00", "-50", "", "-50"},
        {"0.00", "-50", "", "-50"},
        {"0.00", "50", Larger, ""},
        {"1200.00", "-", NoNumber, ""},
        {"1200.00", ".", NoNumber, ""},
        {"1200.00", "1.2.-", NoNumber, ""},
        {"-20.00", "-20", "", "-20"},
        {"-20.00", "-10", Larger, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.unpaid + " / '" + c.amount + "'").toStdString());
        // Each case opens a fresh dialog over a freshly stored rest, so the rows checked belong to
        // this case alone.
        const bool saved = open(
            preset(c.unpaid),
            [&](TFmPayOutRec &rec) {
                rec.Ed_Money->setText(c.amount);
                // An Ok answer is queued only when the click should raise an error box.
                if (!c.message.isEmpty())
                    dialogs.answer(platform::Ok);
                rec.BBT_OK->click();
                // A refused amount keeps the dialog open for another try, and a saved one closes
                // it.
                EXPECT_EQ(rec.isVisible(), c.message.isEmpty() ? false : true) << "refused: the dialog stays open";
            },
            c.message.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(saved, c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_EQ(rows("SELECT fTotal FROM stSalaryPayOut"), QStringList{c.saved});
            continue;
        }
        // A refused amount writes no row; the last box shown must be the expected error with its
        // caption and icon.
        EXPECT_EQ(rows("SELECT fTotal FROM stSalaryPayOut"), QStringList{});
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(dialogs.last().caption, "错误！");
        EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    }
}

// The rest offered is checked again as stored when the payout is written:
// a payout of another computer (or one this window did not list) since the
// offer writes nothing and hands back the stored rest.
TEST_F(PayOutRecTest, APayoutIsWrittenOnlyWhileTheRestOfferedIsTheRestStored)
{
    // Each case stores a rest of 1000.00, then another connection to the same database inserts a
    // payout after the dialog made its offer. With 600 paid meanwhile, even 300 is refused,
    // because the stored rest of 400.00 no longer equals the 1000.00 offered.
    const struct {
        const char *paidMeanwhile; // by another computer, after the offer
        const char *amount;
        const char *storedRest;    // empty: saved
    } cases[] = {
        {nullptr, "1000", nullptr},
        {"600", "1000", "400.00"},
        {"600", "300", "400.00"}, // payable as stored too, but not what was offered
        {"1000", "1000", "0.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.paidMeanwhile ? c.paidMeanwhile : "-") + " / " + c.amount);
        // Resets the stored rest for every case, so the previous case's payout from the other
        // connection is gone.
        storeRest("1000.00");
        platform::Database other;
        other.open(db().location());
        const PayOutDone done = openAsStored(
            preset("1000.00"),
            [&](TFmPayOutRec &rec) {
                if (c.paidMeanwhile)
                    other.execute("INSERT INTO stSalaryPayOut (iEmplyID, sEmployee, sBeginDt, sEndDt, fTotal) "
                                  "VALUES (12, '李四', '2006-02', '2006-02', :T)",
                                  {{"T", QString::fromLatin1(c.paidMeanwhile).toDouble()}});
                rec.Ed_Money->setText(c.amount);
                rec.BBT_OK->click();
                EXPECT_FALSE(rec.isVisible());
            },
            c.storedRest ? QDialog::Rejected : QDialog::Accepted);
        other.close();
        // Only admin's rows are counted, which leaves out the row the other connection inserted
        // without an operator.
        const QStringList mine = rows("SELECT fTotal FROM stSalaryPayOut WHERE sOperator='admin'");
        if (!c.storedRest) {
            ASSERT_TRUE(done.written.has_value());
            EXPECT_EQ(done.written->total, QString::fromLatin1(c.amount).toDouble());
            // The operate time comes from the fixture's clock, not from the wall clock.
            EXPECT_EQ(done.written->operateDt.toString("yyyy-MM-dd hh:mm:ss"), "2026-01-15 09:30:00");
            ASSERT_TRUE(done.stored.has_value()) << "the amounts it was written over";
            EXPECT_EQ(payout::amountText(done.stored->unpaid()), "1000.00");
            EXPECT_EQ(mine, QStringList{c.amount});
            continue;
        }
        EXPECT_FALSE(done.written.has_value());
        ASSERT_TRUE(done.stored.has_value());
        EXPECT_EQ(payout::amountText(done.stored->unpaid()), c.storedRest);
        EXPECT_EQ(mine, QStringList{}) << "nothing beyond what is payable is stored";
    }
}

TEST_F(PayOutRecTest, ThePresetShowsTheEmployeeThePeriodAndTheUnpaidAmountSignedAsAsked)
{
    // With the negative flag, the amount box gets "-" before the rest and MoneyTag becomes -1. A
    // rest that is already negative, such as -35.50, is shown unchanged either way, and 0.00
    // becomes "-0.00".
    const struct {
        QString unpaid;
        bool negative;
        QString amount;
    } cases[] = {
        {"1200.00", false, "1200.00"}, {"1200.00", true, "-1200.00"}, {"0.00", false, "0.00"},
        {"0.00", true, "-0.00"},       {"-35.50", true, "-35.50"},    {"-35.50", false, "-35.50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.unpaid + (c.negative ? " negative" : "")).toStdString());
        open(preset(c.unpaid, c.negative), [&](TFmPayOutRec &rec) {
            EXPECT_EQ(rec.windowTitle(), "工资发放记录");
            EXPECT_EQ(rec.LB_EmplyNo->text(), "A02");
            EXPECT_EQ(rec.LB_Employee->text(), "李四");
            EXPECT_EQ(rec.LB_Date->text(), "2006-01-->2006-03");
            EXPECT_EQ(rec.LB_Total->text(), c.unpaid);
            EXPECT_EQ(rec.Ed_Money->text(), c.amount);
            EXPECT_EQ(rec.MoneyTag, c.negative ? -1 : 0);
            EXPECT_EQ(rec.Ed_Receiver->text(), "李四");
            EXPECT_FALSE(rec.Ed_Receiver->isEnabled());
            EXPECT_TRUE(rec.RadioButton1->isChecked());
            EXPECT_EQ(rec.Ed_Payer->text(), "admin");
            EXPECT_EQ(rec.BBT_OK->text(), "确    认");
            EXPECT_EQ(rec.BBT_Exit->text(), "退    出");
        });
    }
}

TEST_F(PayOutRecTest, TheAmountBoxTakesOnlyNumberKeysAndOnePoint)
{
    // Key events go straight to the amount box: letters and spaces are dropped, as is a second
    // point, while the minus sign gets through wherever it is typed and Backspace deletes.
    const struct {
        QString before;
        int key;
        QString typed;
        QString after;
    } cases[] = {
        {"12", Qt::Key_5, "5", "125"},       {"12", Qt::Key_A, "a", "12"},
        {"12", Qt::Key_Period, ".", "12."},  {"1.5", Qt::Key_Period, ".", "1.5"},
        {"12", Qt::Key_Minus, "-", "12-"},   {"12", Qt::Key_Backspace, "\b", "1"},
        {"", Qt::Key_Minus, "-", "-"},       {"", Qt::Key_Space, " ", ""},
    };
    open(preset(), [&](TFmPayOutRec &rec) {
        for (const auto &c : cases) {
            rec.Ed_Money->setText(c.before);
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.typed);
            QApplication::sendEvent(rec.Ed_Money, &press);
            EXPECT_EQ(rec.Ed_Money->text(), c.after) << c.before.toStdString() << " + " << c.typed.toStdString();
        }
    });
}

TEST_F(PayOutRecTest, TheReceiverFollowsTheChoiceAndTheSavedFlagToo)
{
    const bool saved = open(
        preset(),
        [&](TFmPayOutRec &rec) {
            // The second choice only enables the receiver box. Going back to the first choice
            // disables it again and puts the employee's name back over anything typed.
            rec.RadioButton2->click();
            EXPECT_TRUE(rec.Ed_Receiver->isEnabled());
            EXPECT_EQ(rec.Ed_Receiver->text(), "李四") << "the text stays";
            rec.Ed_Receiver->setText("王五");
            rec.RadioButton1->click();
            EXPECT_FALSE(rec.Ed_Receiver->isEnabled());
            EXPECT_EQ(rec.Ed_Receiver->text(), "李四") << "the name is put back";
            rec.RadioButton2->click();
            rec.Ed_Receiver->setText("  王五 ");
            rec.BBT_OK->click();
        },
        QDialog::Accepted);
    // The receiver is saved trimmed with proxy flag 1. The second opening keeps the default choice
    // and saves the employee as receiver with flag 0.
    ASSERT_TRUE(saved);
    EXPECT_EQ(rows("SELECT sReceiver, iProxyFlag FROM stSalaryPayOut"), QStringList{"王五|1"});

    db().execute("DELETE FROM stSalaryPayOut");
    open(preset(), [&](TFmPayOutRec &rec) { rec.BBT_OK->click(); }, QDialog::Accepted);
    EXPECT_EQ(rows("SELECT sReceiver, iProxyFlag FROM stSalaryPayOut"), QStringList{"李四|0"});
}

TEST_F(PayOutRecTest, ThePayerPickerFillsThePayerOnlyAfterOk)
{
    open(preset(), [&](TFmPayOutRec &rec) {
        // A rejected picker leaves the payer as it was, even though the picker holds a name; only
        // an accepted one copies its EmplyName into the payer box. The picker is also expected to
        // have its AddAllNode set to 1.
        dialogs.answerModal(QDialog::Rejected, [](QDialog &d) {
            auto &picker = dynamic_cast<TFmEmpSelect &>(d);
            EXPECT_EQ(picker.AddAllNode, 1);
            picker.EmplyName = "赵六";
        });
        rec.BitBtn1->click();
        EXPECT_EQ(rec.Ed_Payer->text(), "admin");
        dialogs.answerModal(QDialog::Accepted, [](QDialog &d) { dynamic_cast<TFmEmpSelect &>(d).EmplyName = "赵六"; });
        rec.BitBtn1->click();
        EXPECT_EQ(rec.Ed_Payer->text(), "赵六");
    });
}

TEST_F(PayOutRecTest, TheSavedRowCarriesTheHandOverTheUserAndTheClocksTime)
{
    const bool saved = open(
        preset("1200.00"),
        [&](TFmPayOutRec &rec) {
            rec.Ed_Money->setText("1000.5");
            rec.Ed_Payer->setText(" 会计 ");
            rec.RE_Remark->setPlainText("  一月至三月  ");
            rec.BBT_OK->click();
        },
        QDialog::Accepted);
    ASSERT_TRUE(saved);
    // Payer and remark are saved trimmed, the receiver defaults to the employee with flag 0, and
    // the operator is the logged-in user.
    EXPECT_EQ(rows(SavedRowSql),
              QStringList{"12|李四|2006-01|2006-03|李四|0|1000.5|一月至三月|会计|admin|2026-01-15 09:30:00"});
}

TEST_F(PayOutRecTest, ExitWritesNothing)
{
    // Exit closes the dialog without checking or writing the typed amount.
    const bool saved = open(preset(), [&](TFmPayOutRec &rec) {
        rec.Ed_Money->setText("100");
        rec.BBT_Exit->click();
        EXPECT_FALSE(rec.isVisible());
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(rows(SavedRowSql), QStringList{});
}

TEST_F(PayOutRecTest, EnterMovesInTabOrderAndFromEachReceiverChoiceToItsBox)
{
    // Return moves focus from the amount box to the first choice and then to the payer and the
    // remark. When the second choice is checked, Return goes from it to the receiver box, and from
    // there to the payer. No button is pressed, so nothing is saved.
    open(preset(), [&](TFmPayOutRec &rec) {
        pressEnter(rec.Ed_Money);
        EXPECT_EQ(QApplication::focusWidget(), rec.RadioButton1);
        pressEnter(rec.RadioButton1);
        EXPECT_EQ(QApplication::focusWidget(), rec.Ed_Payer);
        pressEnter(rec.Ed_Payer);
        EXPECT_EQ(QApplication::focusWidget(), rec.RE_Remark);
        rec.RadioButton2->setChecked(true);
        pressEnter(rec.RadioButton2);
        EXPECT_EQ(QApplication::focusWidget(), rec.Ed_Receiver);
        pressEnter(rec.Ed_Receiver);
        EXPECT_EQ(QApplication::focusWidget(), rec.Ed_Payer);
        EXPECT_TRUE(rec.isVisible()) << "Enter presses no button";
    });
    EXPECT_EQ(rows(SavedRowSql), QStringList{});
}

} // namespace
