/*
 * Drives the salary entry card, TFrmSalaryInput, for one employee's month. It covers where boxes
 * and name labels sit, how values show under SalaryNumberMask, how saving fills the formula item,
 * which typed text is refused, and how stepping and shortcuts move between a department's
 * employees. The fixture's standard month gives department 01 two employees: A001 (id 2: 2500.5,
 * 100, 2600.5) and A002 (id 1: 3000, 200, 3200), where the third item is the sum of the first two.
 * Each test presets the card's labels as the payroll window does and then calls FormShow; the
 * fixture's dialog recorder answers and records every message.
 */
#include "payroll/entry/frm_salary_input.h"

#include "payroll/salary_list_globals.h"
#include "platform/db/db_error.h"
#include "salary_manage_fixture.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using payroll::SalaryMonth;

namespace {

class SalaryEntryCardTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        // The mask is fixed at two decimals so that expected texts such as "2600.50" hold whatever
        // an earlier test left in the global.
        SalaryNumberMask = QStringLiteral("0.00");
        standardMonth();
    }

    // The card of the employee, opened as the payroll window opens it.
    void open(int employee, const QString &number, const QString &dept = QStringLiteral("01"),
              const SalaryMonth &m = {5, 1, QStringLiteral("2024-03")})
    {
        // Each call makes a fresh card, so nothing of an earlier open survives. The labels are
        // filled before FormShow, which takes the month, department and employee from them.
        card = std::make_unique<TFrmSalaryInput>();
        card->LabelSuitNo->setText(QString::number(m.SuitNo));
        card->LabelbatchNo->setText(QString::number(m.BatchNo));
        card->LabelsDate->setText(m.Date);
        card->LblDeptNo->setText(dept);
        card->LabelIEmplyID->setText(QString::number(employee));
        card->Lbl_EmNo->setText(number);
        card->FormShow();
    }
    // Texts of the first ItemCount boxes, in item order.
    QStringList boxes()
    {
        QStringList out;
        for (int i = 0; i < card->ItemCount; ++i)
            out.append(card->ValueBoxes[size_t(i)]->text());
        return out;
    }
    // Fills boxes from the first onwards; a shorter list leaves the later boxes as they were.
    void type(const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            card->ValueBoxes[size_t(i)]->setText(texts[i]);
    }
    // Reads the first three items straight from the database rather than from the card, to see
    // what a save really wrote.
    std::vector<double> stored(int employee)
    {
        return {item(employee, month.Date, 1), item(employee, month.Date, 2), item(employee, month.Date, 3)};
    }
    // Finds the card's own QShortcut for a key sequence so a test can fire it as the keyboard
    // would. Returns null when the card defines none.
    QShortcut *shortcut(const QKeySequence &keys)
    {
        for (QShortcut *s : card->findChildren<QShortcut *>())
            if (s->key() == keys)
                return s;
        return nullptr;
    }

    std::unique_ptr<TFrmSalaryInput> card;
};

TEST_F(SalaryEntryCardTest, BoxesAreLaidOutInLinesOfFour)
{
    struct Case {
        int index;
        QRect rect;
    };
    for (const Case &c : {Case{0, {92, 56, 62, 21}}, Case{1, {276, 56, 62, 21}}, Case{3, {644, 56, 62, 21}},
                          Case{4, {92, 84, 62, 21}}, Case{8, {92, 112, 62, 21}}, Case{49, {276, 392, 62, 21}}})
        EXPECT_EQ(TFrmSalaryInput::EntryBoxRect(c.index, 62), c.rect) << c.index;
}

TEST_F(SalaryEntryCardTest, WiderBoxesMoveTheColumnsApartSoNoLabelCoversABox)
{
    // 80 for the label, the box, 4 between a box and the next label.
    EXPECT_EQ(TFrmSalaryInput::EntryBoxRect(1, 100), QRect(276, 56, 100, 21));
    // With width 120 the column step grows to 80 + 120 + 4 = 204. With width 100 the sum is 184,
    // the same as the narrow step, so column 1 stays at 276.
    EXPECT_EQ(TFrmSalaryInput::EntryBoxRect(1, 120), QRect(92 + 204, 56, 120, 21));
    EXPECT_EQ(TFrmSalaryInput::EntryBoxRect(7, 120), QRect(92 + 3 * 204, 84, 120, 21));
}

// Under both a two-decimal mask and a grouped four-decimal mask, each box must fit its text with 4
// pixels to spare. This holds even for a large negative amount and a seven-digit one.
TEST_F(SalaryEntryCardTest, EveryBoxShowsTheWidestAmountWhole)
{
    for (const QString &mask : {QStringLiteral("0.00"), QStringLiteral("#,##0.0000")}) {
        SalaryNumberMask = mask;
        // Written before open, so the card reads these values when it loads.
        db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=-999999999.99, fItem2=5003000 WHERE iEmplyID=1"));
        open(1, QStringLiteral("A002"));
        for (int i = 0; i < card->ItemCount; ++i) {
            QLineEdit *box = card->ValueBoxes[size_t(i)];
            const int textRoom = box->contentsRect().width() - box->textMargins().left() - box->textMargins().right();
            EXPECT_GE(textRoom, box->fontMetrics().horizontalAdvance(box->text()) + 4)
                << mask.toStdString() << " " << box->text().toStdString();
            // Inside a line, a box's right edge must stay left of the next item's name label. The
            // fourth box of a line has no label to its right on that line, so it is skipped.
            if (i + 1 < card->ItemCount && (i + 1) % 4 != 0) {
                EXPECT_LT(box->geometry().right(), card->NameLabels[size_t(i + 1)]->geometry().left()) << i;
            }
        }
    }
}

TEST_F(SalaryEntryCardTest, AFullMonthShowsFiftyBoxesInThirteenLinesWithNames)
{
    // A second month, batch 7, with 50 titles, where employee 1 has 1.5 in every item.
    const SalaryMonth full{7, 1, QStringLiteral("2024-04")};
    QList<QPair<QString, QString>> items;
    for (int k = 1; k <= 50; ++k)
        items.append({QStringLiteral("项目") + QString::number(k), QStringLiteral(":g") + QString::number(100 + k) + "@"});
    addTitles(full, items, 101);
    addRow(1, full, std::vector<double>(50, 1.5));
    open(1, QStringLiteral("A002"), QStringLiteral("01"), full);

    EXPECT_EQ(card->ItemCount, 50);
    EXPECT_EQ(card->ValueBoxes[49]->geometry(),
              TFrmSalaryInput::EntryBoxRect(49, card->ValueBoxes[49]->geometry().width()));
    EXPECT_EQ(card->ValueBoxes[49]->geometry().top(), 56 + 28 * 12);
    EXPECT_EQ(card->NameLabels[49]->text(), QStringLiteral("项目50"));
    // Each name label starts 80 pixels left of its box.
    EXPECT_EQ(card->NameLabels[49]->geometry().left(), card->ValueBoxes[49]->geometry().left() - 80);
    EXPECT_EQ(card->ValueBoxes[49]->text(), QStringLiteral("1.50"));
    EXPECT_EQ(card->SB_ItemCount->text(), QStringLiteral("  50 项"));
}

TEST_F(SalaryEntryCardTest, ShowsTheEmployeesValuesInTheMask)
{
    open(2, QStringLiteral("A001"));
    EXPECT_EQ(card->ItemCount, 3);
    EXPECT_EQ(card->NameLabels[0]->text(), QStringLiteral("基本工资"));
    // 2500.5 shows as "2500.50" under the "0.00" mask.
    EXPECT_EQ(boxes(), QStringList({"2500.50", "100.00", "2600.50"}));
    EXPECT_EQ(card->SB_ItemCount->text(), QStringLiteral("  3 项"));
}

// The 9999 typed into the formula item is overwritten. The save stores 4000 + 300.5 = 4300.5 and
// shows it back in the mask. The row count stays at 3, so the row was updated in place.
TEST_F(SalaryEntryCardTest, SaveComputesFormulaItemsAndKeepsTypedValues)
{
    open(1, QStringLiteral("A002"));
    type({"4000", "300.5", "9999"});
    EXPECT_TRUE(card->SB_Saved->text().isEmpty());
    card->BitBtnSaveClick();
    EXPECT_EQ(card->SB_Saved->text(), QStringLiteral("已保存"));

    EXPECT_EQ(stored(1), (std::vector<double>{4000, 300.5, 4300.5}));
    EXPECT_EQ(boxes(), QStringList({"4000.00", "300.50", "4300.50"}));
    EXPECT_EQ(rowCount(), 3);
    EXPECT_TRUE(dialogs.seen().empty()); // no notice
}

TEST_F(SalaryEntryCardTest, EmptyBoxesBecomeZero)
{
    open(1, QStringLiteral("A002"));
    type({"4000", "", ""});
    // Left empty, a box gets zero in the mask; at saving, empty boxes become "0.00".
    QFocusEvent leave(QEvent::FocusOut);
    // Only box 1 loses focus, so only it becomes "0.00" now. Box 2 stays empty until the save
    // computes it as 4000 + 0.
    QCoreApplication::sendEvent(card->ValueBoxes[1], &leave);
    EXPECT_EQ(card->ValueBoxes[1]->text(), QStringLiteral("0.00"));
    EXPECT_EQ(card->ValueBoxes[2]->text(), QString());
    card->BitBtnSaveClick();
    EXPECT_EQ(stored(1), (std::vector<double>{4000, 0, 4000}));
    EXPECT_EQ(boxes(), QStringList({"4000.00", "0.00", "4000.00"}));
}

// Four bad texts go into the second box: a lone minus and a lone point, which the key filter lets
// through, and 1e400, which is beyond a double and is reported with the item's name.
TEST_F(SalaryEntryCardTest, ABoxThatIsNoNumberIsRefusedAsAnErrorAndLeavesTheRowAndNoSavedMark)
{
    // Department 01: A001 (2), then A002 (1).
    open(2, QStringLiteral("A001"));
    struct Case {
        const char *typed;
        const char *told;
        QKeySequence keys; // the save, or a step that saves first
    };
    for (const Case &c : {Case{"-", "“-”不是有效的数值", QKeySequence(Qt::CTRL | Qt::Key_S)},
                          Case{".", "“.”不是有效的数值", QKeySequence(Qt::CTRL | Qt::Key_S)},
                          Case{"-", "“-”不是有效的数值", QKeySequence(Qt::CTRL | Qt::Key_N)},
                          Case{"1e400", "数值超出范围：奖金", QKeySequence(Qt::CTRL | Qt::Key_S)}}) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.keys.toString().toStdString());
        // Each round starts from a valid save, so the saved mark is present and its disappearance
        // proves the refusal.
        type({"2500.50", "100", ""});
        Q_EMIT shortcut(QKeySequence(Qt::CTRL | Qt::Key_S))->activated();
        ASSERT_EQ(card->SB_Saved->text(), QStringLiteral("已保存"));

        card->ValueBoxes[1]->setText(QString::fromUtf8(c.typed));
        dialogs.answer(platform::Ok);
        // Ctrl+N saves before stepping, so the same refusal stops the step and the card stays on
        // employee 2.
        Q_EMIT shortcut(c.keys)->activated();
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.told));
        EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
        EXPECT_TRUE(card->SB_Saved->text().isEmpty());
        EXPECT_EQ(card->LabelIEmplyID->text(), QStringLiteral("2"));
        EXPECT_EQ(card->ValueBoxes[1]->text(), QString::fromUtf8(c.typed));
        // The row keeps the values of the round's valid save.
        EXPECT_EQ(stored(2), (std::vector<double>{2500.5, 100, 2600.5}));
    }
}

TEST_F(SalaryEntryCardTest, AFailedSaveLeavesNoSavedMark)
{
    open(1, QStringLiteral("A002"));
    card->BitBtnSaveClick();
    ASSERT_EQ(card->SB_Saved->text(), QStringLiteral("已保存"));
    // Item 12 is the formula item. Its formula becomes a division by the second item, which is
    // then typed as 0, so the engine refuses the save.
    db().execute(QStringLiteral("UPDATE stsyTitle SET sFormula=':g10@ /:g11@' WHERE iSalaryItemNo=12"));
    // Reloads the item titles so the card uses the changed formula.
    card->LoadItemNames();
    type({"4000", "0", ""});
    dialogs.answer(platform::Ok);
    // Through the shortcut, the failure becomes an error dialog; called directly, as in the next
    // test, BitBtnSaveClick lets the DbError out.
    Q_EMIT shortcut(QKeySequence(Qt::CTRL | Qt::Key_S))->activated();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_TRUE(card->SB_Saved->text().isEmpty());
}

TEST_F(SalaryEntryCardTest, AFormulaRefusedByTheEngineLeavesTheRow)
{
    db().execute(QStringLiteral("UPDATE stsyTitle SET sFormula=':g10@ /:g11@' WHERE iSalaryItemNo=12"));
    open(1, QStringLiteral("A002"));
    type({"4000", "0", ""});
    EXPECT_THROW(card->BitBtnSaveClick(), platform::DbError);
    // Nothing of the refused save reaches the row: the fixture's 3000, 200 and 3200 remain.
    EXPECT_EQ(stored(1), (std::vector<double>{3000, 200, 3200}));
}

TEST_F(SalaryEntryCardTest, ValuesAreSavedAsShown)
{
    db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=1234.567 WHERE iEmplyID=1"));
    open(1, QStringLiteral("A002"));
    // 1234.567 is shown rounded to 1234.57. The save stores the shown text, and the formula adds
    // 200 to it.
    EXPECT_EQ(card->ValueBoxes[0]->text(), QStringLiteral("1234.57"));
    card->BitBtnSaveClick();
    EXPECT_DOUBLE_EQ(item(1, month.Date, 1), 1234.57);
    EXPECT_DOUBLE_EQ(item(1, month.Date, 3), 1434.57);
}

TEST_F(SalaryEntryCardTest, KeyFilter)
{
    struct Case {
        QString text;
        QChar key;
        bool passes;
    };
    // AcceptsKey judges a key against the box's current text. Digits pass, and a point passes once
    // but not a second time. A minus passes on empty text, and backspace (code 8) passes. Letters,
    // space and plus are refused.
    for (const Case &c : {Case{"", QLatin1Char('7'), true}, Case{"12", QLatin1Char('.'), true},
                          Case{"1.2", QLatin1Char('.'), false}, Case{"", QLatin1Char('-'), true},
                          Case{"1", QLatin1Char('a'), false}, Case{"1", QLatin1Char(' '), false},
                          Case{"1.5", QChar(8), true}, Case{"1", QLatin1Char('+'), false}})
        EXPECT_EQ(TFrmSalaryInput::AcceptsKey(c.text, c.key), c.passes) << c.text.toStdString() << int(c.key.unicode());
}

TEST_F(SalaryEntryCardTest, SteppingSavesAndStopsAtBothEnds)
{
    // Department 01 with its subtree: A001 (2), then A002 (1); B001 is elsewhere.
    open(2, QStringLiteral("A001"));
    ASSERT_EQ(card->Employees.size(), 2u);

    card->ValueBoxes[1]->setText(QStringLiteral("50"));
    card->BitBtnEMPrivClick(); // first: saves and stays
    EXPECT_EQ(card->LabelIEmplyID->text(), QStringLiteral("2"));
    // 2500.5 + 50, saved by the step even though the card stayed put.
    EXPECT_DOUBLE_EQ(item(2, month.Date, 3), 2550.5);

    card->ValueBoxes[1]->setText(QStringLiteral("60"));
    card->BitBtnNextEmClick();
    // Next saves the 60 first, then loads employee 1's stored values.
    EXPECT_DOUBLE_EQ(item(2, month.Date, 3), 2560.5);
    EXPECT_EQ(card->LabelIEmplyID->text(), QStringLiteral("1"));
    EXPECT_EQ(card->Lbl_EmNo->text(), QStringLiteral("A002"));
    EXPECT_EQ(card->Lbl_EmName->text(), QStringLiteral("张三"));
    EXPECT_EQ(boxes(), QStringList({"3000.00", "200.00", "3200.00"}));

    card->ValueBoxes[0]->setText(QStringLiteral("3100"));
    card->BitBtnNextEmClick(); // last: saves and stays
    EXPECT_EQ(card->LabelIEmplyID->text(), QStringLiteral("1"));
    // 3100 + 200 is saved even though no step happened.
    EXPECT_DOUBLE_EQ(item(1, month.Date, 3), 3300);

    card->BitBtnEMPrivClick();
    EXPECT_EQ(card->LabelIEmplyID->text(), QStringLiteral("2"));
    // Stepping back shows what was stored for employee 2, the 60 saved earlier.
    EXPECT_EQ(boxes(), QStringList({"2500.50", "60.00", "2560.50"}));
}

TEST_F(SalaryEntryCardTest, Shortcuts)
{
    open(2, QStringLiteral("A001"));
    struct Case {
        QKeySequence keys;
        QString employee;
    };
    card->ValueBoxes[1]->setText(QStringLiteral("70"));
    // Ctrl+S saves and stays, Ctrl+N steps to A002, and Ctrl+P returns to A001. After Ctrl+F4 the
    // shown employee is still 2.
    for (const Case &c : {Case{QKeySequence(Qt::CTRL | Qt::Key_S), "2"}, Case{QKeySequence(Qt::CTRL | Qt::Key_N), "1"},
                          Case{QKeySequence(Qt::CTRL | Qt::Key_P), "2"}, Case{QKeySequence(Qt::CTRL | Qt::Key_F4), "2"}}) {
        QShortcut *s = shortcut(c.keys);
        ASSERT_NE(s, nullptr) << c.keys.toString().toStdString();
        Q_EMIT s->activated();
        EXPECT_EQ(card->LabelIEmplyID->text(), c.employee) << c.keys.toString().toStdString();
    }
    // The 70 typed before the loop was saved by the first shortcut: 2500.5 + 70.
    EXPECT_DOUBLE_EQ(item(2, month.Date, 3), 2570.5);
}

TEST_F(SalaryEntryCardTest, OpeningAndSteppingPutTheCursorInTheFirstBox)
{
    // Built by hand and shown for real rather than through FormShow, so showing alone has to load
    // the items and place the cursor.
    card = std::make_unique<TFrmSalaryInput>();
    card->LabelSuitNo->setText(QStringLiteral("1"));
    card->LabelbatchNo->setText(QStringLiteral("5"));
    card->LabelsDate->setText(month.Date);
    card->LblDeptNo->setText(QStringLiteral("01"));
    card->LabelIEmplyID->setText(QStringLiteral("2"));
    card->show();
    // Lets the show and focus events run before focus is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(card->ItemCount, 3);
    EXPECT_EQ(card->focusWidget(), card->ValueBoxes[0]);

    // Focus is moved away on purpose, so the check after stepping proves the step puts it back in
    // the first box.
    card->ValueBoxes[2]->setFocus();
    Q_EMIT shortcut(QKeySequence(Qt::CTRL | Qt::Key_N))->activated();
    ASSERT_EQ(card->LabelIEmplyID->text(), QStringLiteral("1"));
    EXPECT_EQ(card->focusWidget(), card->ValueBoxes[0]);
    // What is typed next replaces the first item's value of the new employee.
    EXPECT_EQ(card->ValueBoxes[0]->selectedText(), QStringLiteral("3000.00"));

    Q_EMIT shortcut(QKeySequence(Qt::CTRL | Qt::Key_P))->activated();
    ASSERT_EQ(card->LabelIEmplyID->text(), QStringLiteral("2"));
    EXPECT_EQ(card->focusWidget(), card->ValueBoxes[0]);
    card->close();
}

TEST_F(SalaryEntryCardTest, AFailedReadOnShowIsReportedAndLeavesThatPartEmpty)
{
    // With the salary table gone, two reads fail, and each is reported with its own error dialog
    // and beep, so two Ok answers are queued.
    db().execute(QStringLiteral("DROP TABLE stsySalaryDetail"));
    dialogs.answer(platform::Ok).answer(platform::Ok);
    open(1, QStringLiteral("A002"));
    // Item names come from stsyTitle, which is intact, so three boxes still appear, though empty.
    EXPECT_EQ(card->ItemCount, 3);
    EXPECT_EQ(boxes(), QStringList({"", "", ""}));
    EXPECT_TRUE(card->Employees.empty());
    ASSERT_EQ(dialogs.seen().size(), 2u);
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("访问数据库出现错误！"));
    EXPECT_EQ(dialogs.beeps, 2);
}

} // namespace
