// Formulas and values that cannot be computed or stored stop the run with a
// message that names the items, and leave the month as it was.
#include "payroll/entry/amount_validator.h"
#include "payroll/entry/fm_salary_grid.h"
#include "payroll/entry/frm_salary_input.h"
#include "payroll/formula/formula_check.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/salary_list_globals.h"
#include "payroll/newmonth/frm_new_salary.h"
#include "payroll/suits/formula_editing.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "salary_manage_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using payroll::SalaryMonth;

namespace {

// Each test starts from the fixture's standard month, with a two-decimal number mask and list
// options holding only the 部门 column.
class FormulaRefusalsTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        SalaryNumberMask = QStringLiteral("0.00");
        standardMonth();
        noEmployeeColumns();
    }
    // Destroys the payroll window that showDept may have built, so the next test opens its own.
    void TearDown() override { window.reset(); }

    void noEmployeeColumns() { setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 0}}); }
    // Changes only the stored formula of the 实发工资 title, which every later recomputation of the
    // month reads.
    void setNetPayFormula(const QString &formula)
    {
        db().execute(QStringLiteral("UPDATE stsyTitle SET sFormula=:f WHERE sItemsName='实发工资'"), {{"f", formula}});
    }
    // Builds a fresh payroll window for 2024, finds the department by its exact name anywhere in
    // the tree and lists its rows; if the department is missing, the assertion ends this helper
    // but not the test.
    void showDept(const QString &dept)
    {
        window = std::make_unique<TFrmSalaryManage>();
        window->FormShow();
        window->SpinEditYear->setValue(2024);
        const auto found = window->TViewMain->findItems(dept, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        window->TViewMainClick(found.first());
        window->SBtnViewSalaryClick();
    }
    // Recomputes from the payroll window; the error box's text when it is
    // expected to refuse (an unexpected box fails the test).
    std::optional<QString> recount(bool refusalExpected)
    {
        if (!refusalExpected) {
            EXPECT_TRUE(window->RecountSalary());
            return std::nullopt;
        }
        // Counting the boxes before the call lets the test demand exactly one new box, and the Ok
        // answer is queued first so that box is dismissed as soon as it appears.
        const size_t seen = dialogs.seen().size();
        dialogs.answer(platform::Ok);
        EXPECT_FALSE(window->RecountSalary());
        EXPECT_EQ(dialogs.seen().size(), seen + 1);
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
        return dialogs.last().text;
    }

    std::unique_ptr<TFrmSalaryManage> window;
};

const QString kSigns = QStringLiteral("公式中有多余的正负号：");
const QString kNetPay = QStringLiteral("（工资项目“实发工资”）");

TEST_F(FormulaRefusalsTest, EachFormulaIsComputedExactlyOrRefusedWithItsMessageNeverSilentlyZero)
{
    // Employee A002 has 基本工资 3000 and 奖金 200.
    const QString deep = QString(20, QLatin1Char('(')) + QStringLiteral(":g10@ ") + QString(20, QLatin1Char(')'));
    // deepText is how the refusal message shows deep: the token is replaced by the item's name and
    // the space after it is gone.
    const QString deepText = QString(20, QLatin1Char('(')) + QStringLiteral("基本工资") + QString(20, QLatin1Char(')'));
    // With 基本工资 3000 and 奖金 200, ":g10@ --:g11@" gives 3000-(-200)=3200, ":g10@ *-:g11@" gives
    // 3000*(-200)=-600000 and the parenthesised sum gives 3200/2=1600. A doubled sign at the
    // start, a leading plus, "-+" after an operator and 20 levels of parentheses are refused,
    // while "+-" and four levels pass.
    const struct Case {
        QString formula;
        std::optional<double> value; // computed, or refused with:
        QString message;
    } cases[] = {
        {QStringLiteral(":g10@ -:g11@"), 2800, {}},
        {QStringLiteral("-:g10@ +:g11@"), -2800, {}},
        {QStringLiteral(":g10@ --:g11@"), 3200, {}}, // a binary minus, then the operand's sign
        {QStringLiteral(":g10@ +-:g11@"), 2800, {}},
        {QStringLiteral(":g10@ *-:g11@"), -600000, {}},
        {QStringLiteral("-(-:g10@ )"), 3000, {}},
        {QStringLiteral("((((:g10@ +:g11@ ))))/2"), 1600, {}},
        {QStringLiteral("--:g10@"), std::nullopt, kSigns + QStringLiteral("--基本工资") + kNetPay},
        {QStringLiteral("---:g10@"), std::nullopt, kSigns + QStringLiteral("---基本工资") + kNetPay},
        {QStringLiteral("- -:g10@"), std::nullopt, kSigns + QStringLiteral("- -基本工资") + kNetPay},
        {QStringLiteral("+:g10@"), std::nullopt, kSigns + QStringLiteral("+基本工资") + kNetPay},
        {QStringLiteral(":g10@ -+:g11@"), std::nullopt, kSigns + QStringLiteral("基本工资-+奖金") + kNetPay},
        {QStringLiteral(":g10@ *(-+:g11@ )"), std::nullopt, kSigns + QStringLiteral("基本工资*(-+奖金)") + kNetPay},
        {deep, std::nullopt, QStringLiteral("公式的括号层数太多：") + deepText + kNetPay},
        {QStringLiteral(":g10@ /(:g11@ -200)"), std::nullopt, QStringLiteral("除数为零：基本工资/(奖金-200)")},
    };
    showDept(QStringLiteral("总部"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.formula.toStdString());
        // The formula editor's check.
        payroll::FormulaEditing editing;
        editing.TakeCurrent(QStringLiteral("公式"), c.formula);
        // The editor's check sees only the text, so it refuses the sign and depth faults but lets
        // the division pass; that fault appears only when 奖金-200 is computed as 0.
        const bool syntaxRefused = !c.value && !c.message.startsWith(QStringLiteral("除数为零"));
        EXPECT_EQ(editing.Check(99) == payroll::FormulaEditing::Verdict::Invalid, syntaxRefused);

        // The month's recomputation.
        setNetPayFormula(c.formula);
        // Setting every 实发工资 cell to 7 before each recount keeps one case's result from passing
        // for the next, and gives a refused case a known state that must survive unchanged.
        db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem3=7"));
        const QStringList before = allRows();
        const std::optional<QString> refusal = recount(!c.value);
        if (c.value) {
            EXPECT_DOUBLE_EQ(item(1, month.Date, 3), *c.value);
        } else {
            // value_or keeps the comparison defined when no box text came back.
            EXPECT_EQ(refusal.value_or(QString()), c.message);
            EXPECT_EQ(allRows(), before) << "the month stays as it was";
        }
    }
}

// The formula check and the evaluator agree on these refusals. The check reports the fault's
// caption, and its refusal text is that caption followed by the formula as written. The evaluator
// throws a database error for the same text.
TEST_F(FormulaRefusalsTest, TheCheckNamesTheFaultOfAFormulaTheEvaluatorCannotCompute)
{
    const struct {
        const char *formula;
        const char *fault;
    } cases[] = {
        {"--:g1@", "公式中有多余的正负号："},
        {"+1", "公式中有多余的正负号："},
        {"((((((((((((((((((((1))))))))))))))))))))", "公式的括号层数太多："},
    };
    for (const auto &c : cases) {
        const payroll::FormulaCheck check = payroll::FormulaCheck::check(QString::fromUtf8(c.formula));
        EXPECT_FALSE(check.accepted()) << c.formula;
        EXPECT_EQ(check.fault(), QString::fromUtf8(c.fault)) << c.formula;
        EXPECT_EQ(check.refusal(), QString::fromUtf8(c.fault) + QString::fromUtf8(c.formula));
        EXPECT_THROW(payroll::testFormula(QString::fromUtf8(c.formula)), platform::DbError);
    }
}

// Employee 2 (A001) gets 基本工资 1e300, so squaring it for 实发工资 gives 1e600, beyond the range of a
// double; the message prints that value in exponent form and nothing is stored.
TEST_F(FormulaRefusalsTest, ARecomputedValueBeyondRangeIsRefusedNamingEmployeeItemAndValue)
{
    db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=1e300 WHERE iEmplyID=2"));
    setNetPayFormula(QStringLiteral(":g10@ *:g10@"));
    showDept(QStringLiteral("总部"));
    const QStringList before = allRows();
    EXPECT_EQ(recount(true).value_or(QString()),
              QStringLiteral("数值超出范围：实发工资（员工：A001 李四，数值：1E+600）"));
    EXPECT_EQ(allRows(), before);
    // Turning each 实发工资 into text and matching "Inf" catches an infinity stored in any row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM stsySalaryDetail WHERE '[' || fItem3 || ']' LIKE "
                                         "'%Inf%'")).toInt(),
              0);
}

// The amount validator keeps a paste only when the whole text is a number within range: 1e400, a
// word and a huge exponent leave the box empty, while 1e3 and -12.5 are kept as pasted.
TEST_F(FormulaRefusalsTest, TheCardRefusesAPastedValueOutOfRangeAndAComputedOneWhenSaving)
{
    QLineEdit box;
    box.setValidator(new payroll::AmountValidator(&box));
    for (const QString &pasted : {QStringLiteral("1e400"), QStringLiteral("abc"), QStringLiteral("1e99999")}) {
        box.clear();
        QGuiApplication::clipboard()->setText(pasted);
        box.paste();
        EXPECT_EQ(box.text(), QString()) << pasted.toStdString();
    }
    for (const QString &pasted : {QStringLiteral("1e3"), QStringLiteral("-12.5")}) {
        box.clear();
        QGuiApplication::clipboard()->setText(pasted);
        box.paste();
        EXPECT_EQ(box.text(), pasted);
    }

    // 1e300 itself passes the validator, so the card meets the overflow only when saving computes
    // 1e300*1e300 for employee 1 (A002).
    setNetPayFormula(QStringLiteral(":g10@ *:g10@"));
    TFrmSalaryInput card;
    card.LabelSuitNo->setText(QStringLiteral("1"));
    card.LabelbatchNo->setText(QStringLiteral("5"));
    card.LabelsDate->setText(month.Date);
    card.LblDeptNo->setText(QStringLiteral("01"));
    card.LabelIEmplyID->setText(QStringLiteral("1"));
    card.show();
    QCoreApplication::processEvents();
    // The card for set 1, batch 5 must show three item boxes, the first holding the item that
    // :g10@ names.
    ASSERT_EQ(card.ItemCount, 3);
    EXPECT_NE(card.ValueBoxes[0]->validator(), nullptr);
    card.ValueBoxes[0]->setText(QStringLiteral("1e300"));
    const QStringList before = allRows();
    // The queued Ok dismisses the error box that the save raises.
    dialogs.answer(platform::Ok);
    card.BitBtnSave->click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("数值超出范围：实发工资（员工：A002 张三，数值：1E+600）"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_EQ(allRows(), before);
}

// A value pasted into the cell editor, a value written into the cell directly and a stored formula
// that cannot be computed are each refused by the grid, and no row is written.
TEST_F(FormulaRefusalsTest, TheGridRefusesAValueOutOfRangeAndAFormulaItCannotCompute)
{
    TFmSalaryGrid grid;
    grid.SuitNo = QStringLiteral("1");
    grid.DeptNo = QStringLiteral("01");
    grid.DeptName = QStringLiteral("总部");
    grid.SalaryDate = month.Date;
    grid.BatchNo = QStringLiteral("5");
    grid.LoadGrid();
    ASSERT_GE(grid.SGd_Detail->rowCount(), 1);
    const int first = grid.FirstItemColumn();
    const QStringList before = allRows();

    // The cell editor refuses the paste.
    std::unique_ptr<QWidget> editor(grid.SGd_Detail->itemDelegate()->createEditor(
        grid.SGd_Detail->viewport(), QStyleOptionViewItem(), grid.SGd_Detail->model()->index(0, first)));
    // The editor must be a line edit, and the out-of-range paste must leave it empty.
    auto *box = qobject_cast<QLineEdit *>(editor.get());
    ASSERT_NE(box, nullptr);
    box->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("1e400"));
    box->paste();
    EXPECT_EQ(box->text(), QString());

    // Left with a number beyond range: refused as any value that is no number.
    grid.SGd_Detail->item(0, first)->setText(QStringLiteral("1e400"));
    dialogs.answer(platform::Ok);
    grid.LeaveCell(first, 0, first + 1, 0);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("输入非法的数据！"));
    EXPECT_NE(grid.SGd_Detail->item(0, first)->text(), QStringLiteral("1e400"));

    // A stored formula that cannot be computed stops the row's computation.
    db().execute(QStringLiteral("UPDATE stsyTitle SET sFormula='--:g10@' WHERE sItemsName='实发工资'"));
    // A fresh grid is loaded so it reads the formula just stored.
    TFmSalaryGrid reloaded;
    reloaded.SuitNo = grid.SuitNo;
    reloaded.DeptNo = grid.DeptNo;
    reloaded.DeptName = grid.DeptName;
    reloaded.SalaryDate = grid.SalaryDate;
    reloaded.BatchNo = grid.BatchNo;
    reloaded.LoadGrid();
    reloaded.CheckBox1->setChecked(true);   // recompute a changed line
    reloaded.ChB_AutoSave->setChecked(true); // and save it on leaving
    reloaded.SGd_Detail->setCurrentCell(0, first);
    reloaded.SGd_Detail->item(0, first)->setText(QStringLiteral("999"));
    dialogs.answer(platform::Ok);
    // Moving to row 1 leaves the changed row 0; with both boxes ticked, this starts the
    // computation that meets the bad formula.
    reloaded.SGd_Detail->setCurrentCell(1, first); // leaves the line
    EXPECT_EQ(dialogs.last().text, kSigns + QStringLiteral("--基本工资") + kNetPay);
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_EQ(allRows(), before);
}

// Each case sets up the set's items so that the new month either overflows (1e300 squared), meets
// a sign fault or divides by 奖金-100 = 0. The dialog must report the fault and write no salary row
// and no title.
TEST_F(FormulaRefusalsTest, ANewMonthStopsOnAValueBeyondRangeOrAFormulaItCannotComputeAndWritesNothing)
{
    // A fixed clock gives the new month the same date on every run, and system time is restored at
    // the end.
    platform::Clock::setFixed(QDateTime(QDate(2024, 4, 10), QTime(9, 0)));
    // Employee 1 joins set 1 so the new month has a row to compute.
    db().execute(QStringLiteral("INSERT INTO stsyEmandSuit (iEmplyID, iSuitNo, fSalaryDegree) VALUES (1, 1, 0)"));
    const struct {
        double basic;
        const char *netPayFormula;
        QString message;
    } cases[] = {
        {1e300, ":g10@ *:g10@", QStringLiteral("数值超出范围：实发工资（员工：A002 张三，数值：1E+600）")},
        {3000, "--:g10@", kSigns + QStringLiteral("--基本工资") + kNetPay},
        {3000, ":g10@ /(:g11@ -100)", QStringLiteral("除数为零：基本工资/(奖金-100)")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.netPayFormula);
        // The items are rebuilt for each case; only 实发工资 (item 12) carries the case's formula and
        // has "公式" as its text.
        db().execute(QStringLiteral("DELETE FROM stsySalaryItem"));
        for (auto [no, name, value, formula] :
             {std::tuple{10, "基本工资", c.basic, ":g10@"}, std::tuple{11, "奖金", 100.0, ":g11@"},
              std::tuple{12, "实发工资", 0.0, c.netPayFormula}})
            db().execute(QStringLiteral("INSERT INTO stsySalaryItem (iSalaryItemNo, iSuitNo, sSalaryItemName, "
                                        "fItemValue, iflag, sFormula, sFormulaText) VALUES (:i, 1, :n, :v, 1, :f, :t)"),
                         {{"i", no}, {"n", QString::fromUtf8(name)}, {"v", value}, {"f", QString::fromUtf8(formula)},
                          {"t", no == 12 ? QStringLiteral("公式") : QString::fromUtf8(name)}});
        const QStringList before = allRows();
        const int titles = db().scalar(QStringLiteral("SELECT count(*) FROM stsyTitle")).toInt();
        {
            TFrmNewSalary dialog(nullptr, false, QStringLiteral("总部"), QStringLiteral("01"));
            dialog.FormShow();
            // Yes confirms creating the month and Ok dismisses the error box.
            dialogs.answer(platform::Yes).answer(platform::Ok);
            dialog.BitBtnOKClick();
            EXPECT_EQ(dialogs.last().text, c.message);
        }
        EXPECT_EQ(allRows(), before);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM stsyTitle")).toInt(), titles);
    }
    platform::Clock::useSystemTime();
}

// The card must also refuse a formula already stored for 实发工资, here "-+" after an operator, when
// it saves a changed value.
TEST_F(FormulaRefusalsTest, TheCardStopsOnAStoredFormulaItCannotCompute)
{
    setNetPayFormula(QStringLiteral(":g10@ *(-+:g11@ )"));
    TFrmSalaryInput card;
    card.LabelSuitNo->setText(QStringLiteral("1"));
    card.LabelbatchNo->setText(QStringLiteral("5"));
    card.LabelsDate->setText(month.Date);
    card.LblDeptNo->setText(QStringLiteral("01"));
    card.LabelIEmplyID->setText(QStringLiteral("1"));
    card.show();
    QCoreApplication::processEvents();
    card.ValueBoxes[1]->setText(QStringLiteral("300"));
    const QStringList before = allRows();
    dialogs.answer(platform::Ok);
    card.BitBtnSave->click();
    EXPECT_EQ(dialogs.last().text, kSigns + QStringLiteral("基本工资*(-+奖金)") + kNetPay);
    EXPECT_EQ(allRows(), before);
}

// Department 0A lists employees with the codes "0a01" and "0A02", and the recount must take both
// rows: 实发工资 becomes 1+2=3 and 3+4=7, and two rows are counted.
TEST_F(FormulaRefusalsTest, TheRecomputeTakesTheListedRowsOfADepartmentWhateverTheLetterCase)
{
    addDept(QStringLiteral("0A"), QStringLiteral("车间"));
    addEmployee(5, QStringLiteral("C001"), QStringLiteral("钱七"), QStringLiteral("0a01"));
    addEmployee(6, QStringLiteral("C002"), QStringLiteral("孙八"), QStringLiteral("0A02"));
    addRow(5, month, {1, 2, 0});
    addRow(6, month, {3, 4, 0});
    showDept(QStringLiteral("车间"));
    EXPECT_NE(window->LVSalaryTable->findItems(QStringLiteral("C001"), Qt::MatchExactly).size(), 0);
    recount(false);
    EXPECT_EQ(window->RecountDone, 2) << "both listed rows are recomputed";
    EXPECT_DOUBLE_EQ(item(5, month.Date, 3), 3);
    EXPECT_DOUBLE_EQ(item(6, month.Date, 3), 7);
}

} // namespace
