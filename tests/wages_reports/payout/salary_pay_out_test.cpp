/*
 * Drives the salary payout window end to end against the fixture's database. Each test sets a
 * month period, marks a department node and refreshes the payable list, then pays through the
 * record dialog, searches payout history on the second page, or builds and previews the two
 * prints. SalaryPayOutTest seeds one fixed data set and adds helpers that find tree nodes, rows,
 * status panels and title texts. Each expected value is traced from that data. Dialogs are
 * scripted through the dialogs object before the action that raises them. A second Database
 * connection on the same file writes payouts between the window's reads.
 */
#include "core/modules/module_registry.h"
#include "support/test_environment.h"
#include "payout_fixture.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_renderer.h"
#include "platform/report/report_template.h"
#include "platform/text/gbk.h"
#include "support/report_pdf_reading.h"
#include "support/report_wholeness.h"
#include "wages_reports/payout/fm_pay_out_rec.h"
#include "wages_reports/payout/fm_salary_pay_out.h"
#include "wages_reports/payout/payout_reads.h"
#include "wages_reports/payout/payout_windows.h"
#include "wages_reports/payout/widgets/payout_list_sort.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <memory>

using namespace testing_support;

namespace {

// Departments 01 > 0101 > 010101 and 02; employees with net pay in and
// around 2006-01 .. 2006-03 and payouts overlapping that period in each
// way, one outside it, and one negative.
class SalaryPayOutTest : public PayoutTest {
protected:
    // 张三 (01) has 9000.00 payable for 2006-01..03. 李四 (0101) has 1700.00: the 2005-12 row falls
    // outside, while the second suit and second batch both add to 2006-02. 王五 (010101) has 600.00.
    // 赵六 (02) is paid in full. 钱七 has no department. 孙八 has pay only in 2006-05 and is never
    // listed.
    void SetUp() override
    {
        PayoutTest::SetUp();
        addDepartment("01", "总部");
        addDepartment("0101", "车间");
        addDepartment("010101", "一组");
        addDepartment("02", "销售部");
        addEmployee(11, "A01", "张三", "01", "总部");
        addEmployee(12, "A02", "李四", "0101", "车间");
        addEmployee(13, "A03", "王五", "010101", "一组", 3);
        addEmployee(14, "B01", "赵六", "02", "销售部");
        addEmployee(15, "C01", "钱七", "", "未分部门");
        addEmployee(16, "D01", "孙八", "02", "销售部");
        for (const char *month : {"2006-01", "2006-02", "2006-03"})
            addSalary(11, month, 3000);
        addPayout(11, "张三", "2006-01", "2006-02", 5000, "2026-01-10 08:00:00"); // begins in the period
        addSalary(12, "2005-12", 800);                                             // before the period
        addSalary(12, "2006-02", 1000, 1, 1);
        addSalary(12, "2006-02", 500, 1, 2); // a second account set
        addSalary(12, "2006-02", 200, 2, 1); // a second batch
        addPayout(12, "李四", "2005-12", "2006-06", 300, "2026-01-10 09:00:00"); // encloses it
        addPayout(12, "李四", "2005-10", "2006-01", 100, "2026-01-09 09:00:00"); // ends in it
        addPayout(12, "李四", "2006-04", "2006-05", 999, "2026-01-11 09:00:00"); // outside
        addSalary(13, "2006-03", 600);
        addPayout(13, "王五", "2006-03", "2006-04", -50, "2026-01-12 09:00:00");
        addSalary(14, "2006-01", 700);
        addPayout(14, "赵六", "2006-01", "2006-01", 700, "2026-01-12 10:00:00");
        addSalary(15, "2006-01", 700);
        addSalary(16, "2006-05", 900); // nothing in the period
        // The prints load Hrms.frf from the environment's folder, so it is copied there from the
        // templates folder beside the SQL folder. One test deletes the copy to check the
        // missing-template message.
        ASSERT_TRUE(QFile::copy(QDir(testing_support::sqlFolder() + QStringLiteral("/../templates")).absoluteFilePath("Hrms.frf"),
                                env.filePath("Hrms.frf")));
    }

    std::unique_ptr<TFmSalaryPayOut> openWindow()
    {
        auto w = std::make_unique<TFmSalaryPayOut>();
        // The FmSalaryPayOut global is pointed at this window before show(), so code that reaches
        // the window through it finds this instance. The returned pointer owns the window.
        FmSalaryPayOut = w.get();
        w->show();
        return w;
    }
    static void setPeriod(TFmSalaryPayOut &w, int y1, const QString &m1, int y2, const QString &m2)
    {
        w.SpinEditYear1->setValue(y1);
        w.CoBoxMonth1->setCurrentText(m1);
        w.SpinEditYear2->setValue(y2);
        w.CoBoxMonth2->setCurrentText(m2);
    }
    static QTreeWidgetItem *node(TFmSalaryPayOut &w, const QString &code)
    {
        // Searches every level of the tree and compares TDMhrms::TreeNodeCode over DeptNoList.
        // Returns nullptr when no node has that code.
        for (QTreeWidgetItemIterator it(w.TV_Dept); *it; ++it)
            if (TDMhrms::TreeNodeCode(w.DeptNoList, *it) == code)
                return *it;
        return nullptr;
    }
    // The window with the period 2006-01 .. 2006-03 listed for the node.
    std::unique_ptr<TFmSalaryPayOut> listed(const QString &code)
    {
        // Period and node are set before the refresh, because marking a node alone lists nothing
        // and the refresh reads the period boxes at that moment.
        auto w = openWindow();
        setPeriod(*w, 2006, "01", 2006, "03");
        w->TV_Dept->setCurrentItem(node(*w, code));
        w->BT_Refresh->trigger();
        return w;
    }
    static void selectRow(TFmSalaryPayOut &w, const QString &number)
    {
        // The last row with that number becomes current. An unknown number leaves the selection as
        // it was.
        for (int i = 0; i < w.LV_Salary->topLevelItemCount(); ++i)
            if (w.LV_Salary->topLevelItem(i)->text(0) == number)
                w.LV_Salary->setCurrentItem(w.LV_Salary->topLevelItem(i));
    }
    static QString selectedNumber(const TFmSalaryPayOut &w)
    {
        const QList<QTreeWidgetItem *> rows = w.LV_Salary->selectedItems();
        // Empty when no row is selected.
        return rows.isEmpty() ? QString() : rows.front()->text(0);
    }
    static QStringList status(const TFmSalaryPayOut &w)
    {
        QStringList panels;
        // Eight panels, read as caption/value pairs. The first page fills count, payable, paid and
        // unpaid sums; the second page fills only the first two pairs.
        for (int i = 0; i < 8; ++i)
            panels << w.statusText(i);
        return panels;
    }
    // A text of the page's title band.
    static const platform::PlacedObject *titleText(const platform::LaidOutPage &page, const QString &text)
    {
        // Only title-band objects are compared, so the same text in a detail row does not match.
        for (const platform::PlacedObject &o : page.objects)
            if (o.band == platform::BandKind::Title && o.text == text)
                return &o;
        return nullptr;
    }
    static QStringList column(const QTreeWidget *list, int c)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }
};

// Each node lists its own and sub-department employees with pay in the period, and "##" adds 赵六
// and 钱七. 李四's paid 400.00 is the 300 payout enclosing the period plus the 100 ending in it; the
// 999 outside is left out. 王五's -50.00 payout makes his unpaid rest 600 + 50 = 650.00.
TEST_F(SalaryPayOutTest, PayableIsTheNetPayOfThePeriodAndPaidEveryOverlappingPayoutInFull)
{
    const QStringList a01 = {"A01|张三|9000.00|5000.00|4000.00"};
    const QString a02 = "A02|李四|1700.00|400.00|1300.00";
    const QString a03 = "A03|王五|600.00|-50.00|650.00";
    const struct {
        QString code;
        QStringList rows;
    } cases[] = {
        {"01", {a01.front(), a02, a03}},
        {"0101", {a02, a03}},
        {"010101", {a03}},
        {"02", {"B01|赵六|700.00|700.00|0.00"}},
        {"##", {a01.front(), a02, a03, "B01|赵六|700.00|700.00|0.00", "C01|钱七|700.00|0.00|700.00"}},
    };
    // The read and the window are checked against the same rows, so the list must show
    // readPayable's rows unchanged in order and format.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        QStringList got;
        for (const payout::PayableRow &r : payout::readPayable(db(), {"2006-01", "2006-03"}, c.code))
            got << QStringList{r.emplyNo, r.name, payout::amountText(r.payable), payout::amountText(r.paid),
                               payout::amountText(r.unpaid())}
                       .join('|');
        EXPECT_EQ(got, c.rows);
        const auto w = listed(c.code);
        EXPECT_EQ(listTexts(w->LV_Salary), c.rows);
    }
    // A payout enclosing the period counts in full even for one month of it.
    const QList<payout::PayableRow> march = payout::readPayable(db(), {"2006-03", "2006-03"}, "0101");
    ASSERT_EQ(march.size(), 1); // 李四 has no salary in March
    EXPECT_EQ(march.front().emplyNo, "A03");
    // Only the 300 payout (2005-12..2006-06) overlaps 2006-02; the 100 one ends in 2006-01, so
    // paid is 300, not 400.
    EXPECT_EQ(payout::readPayable(db(), {"2006-02", "2006-02"}, "0101").front().paid, 300);
}

// An empty year or month gives the first message, and an end before the start gives the second.
// The year is compared before the month, as 2007-01 against 2006-12 shows. The list read before
// must stay unchanged.
TEST_F(SalaryPayOutTest, ThePeriodIsCheckedBeforeTheListChanges)
{
    const QString Empty = QStringLiteral("请您输入有效的查询日期！");
    const QString Reversed = QStringLiteral("您输入的截止时间小于起始时间。\r请您输入有效的查询日期！");
    auto w = listed("01");
    const QStringList before = listTexts(w->LV_Salary);
    ASSERT_EQ(before.size(), 3);
    const struct {
        std::function<void(TFmSalaryPayOut &)> change;
        QString message;
    } cases[] = {
        {[](TFmSalaryPayOut &x) { x.SpinEditYear1->clear(); }, Empty},
        {[](TFmSalaryPayOut &x) { x.SpinEditYear2->clear(); }, Empty},
        {[](TFmSalaryPayOut &x) { x.CoBoxMonth1->setCurrentIndex(-1); }, Empty},
        {[](TFmSalaryPayOut &x) { x.CoBoxMonth2->setCurrentIndex(-1); }, Empty},
        {[](TFmSalaryPayOut &x) { setPeriod(x, 2006, "05", 2006, "04"); }, Reversed},
        {[](TFmSalaryPayOut &x) { setPeriod(x, 2007, "01", 2006, "12"); }, Reversed},
    };
    for (const auto &c : cases) {
        // Restoring a valid period first keeps each case to the one change it makes.
        setPeriod(*w, 2006, "01", 2006, "03");
        c.change(*w);
        // The error box's answer is queued before the refresh that raises it.
        dialogs.answer(platform::Ok);
        w->BT_Refresh->trigger();
        EXPECT_EQ(dialogs.last().text, c.message);
        EXPECT_EQ(dialogs.last().caption, "错误！");
        EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
        EXPECT_EQ(listTexts(w->LV_Salary), before);
    }
}

// Both year boxes start at the same year with both months unset. DeptNoList follows tree order,
// with "##" for the 全部员工 node last, under three top-level nodes: 01, 02 and the all-employees
// node.
TEST_F(SalaryPayOutTest, TheWindowStartsWithTheYearTheTreeAndNoMonths)
{
    const auto w = openWindow();
    EXPECT_EQ(w->windowTitle(), "工资发放");
    EXPECT_EQ(w->SpinEditYear1->value(), 2026);
    EXPECT_EQ(w->SpinEditYear2->value(), 2026);
    EXPECT_EQ(w->CoBoxMonth1->currentIndex(), -1);
    EXPECT_EQ(w->CoBoxMonth2->currentIndex(), -1);
    EXPECT_EQ(w->DeptNoList, (QStringList{"01", "0101", "010101", "02", "##"}));
    ASSERT_EQ(w->TV_Dept->topLevelItemCount(), 3);
    EXPECT_TRUE(w->TV_Dept->topLevelItem(0)->isExpanded());
    EXPECT_EQ(w->TV_Dept->topLevelItem(2)->text(0), "全部员工");
    // Paying needs a selected row, and none is selected yet.
    EXPECT_FALSE(w->TB_PayOut->isEnabled());
    EXPECT_EQ(w->ToolButton2->menu(), w->MMN_PntSalary);
    EXPECT_EQ(w->Edt_Py->text(), "拼音缩写查找");
    // Choosing a node alone does not list anything.
    w->TV_Dept->setCurrentItem(w->TV_Dept->topLevelItem(0));
    EXPECT_EQ(w->LV_Salary->topLevelItemCount(), 0);
}

TEST_F(SalaryPayOutTest, TheStatusPanelsFollowEachListAndPage)
{
    auto w = listed("01");
    // For 01: payable 9000 + 1700 + 600 = 11300.00, paid 5000 + 400 - 50 = 5350.00, unpaid 4000 +
    // 1300 + 650 = 5950.00.
    EXPECT_EQ(status(*w), (QStringList{"  记录数 ", "3", "应发合计", "11300.00", "已领合计", "5350.00", "未发合计",
                                       "5950.00"}));

    selectRow(*w, "A02");
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) { dynamic_cast<TFmPayOutRec &>(d).BBT_OK->click(); });
    w->TB_PayOut->trigger();
    // Paying 李四's whole 1300.00 moves it from unpaid to paid, giving 6650.00 and 4650.00.
    EXPECT_EQ(status(*w), (QStringList{"  记录数 ", "3", "应发合计", "11300.00", "已领合计", "6650.00", "未发合计",
                                       "4650.00"}));

    w->RadioButton2->click();
    EXPECT_EQ(w->PageControl1->currentIndex(), 1);
    EXPECT_EQ(w->ToolButton2->menu(), w->MMN_PntPayList);
    EXPECT_FALSE(w->TB_PayOut->isEnabled());
    // The second page has not searched yet, so its panels show zero and the last four stay empty.
    EXPECT_EQ(status(*w), (QStringList{"  记录数 ", "0", "已领合计", "0.00", "", "", "", ""}));
    w->CB_Condition->setCurrentText("A0");
    w->BitBtn1->click();
    // A0 finds the five fixture payouts of A01..A03 plus the one just made: 5000 + 300 + 100 + 999
    // - 50 + 1300 = 7649.00.
    EXPECT_EQ(status(*w), (QStringList{"  记录数 ", "6", "已领合计", "7649.00", "", "", "", ""}));

    // Switching pages shows each page's own panels without reading again.
    w->RadioButton1->click();
    EXPECT_EQ(w->PageControl1->currentIndex(), 0);
    EXPECT_EQ(w->ToolButton2->menu(), w->MMN_PntSalary);
    EXPECT_TRUE(w->TB_PayOut->isEnabled()) << "A02 is still selected";
    EXPECT_EQ(status(*w), (QStringList{"  记录数 ", "3", "应发合计", "11300.00", "已领合计", "6650.00", "未发合计",
                                       "4650.00"}));
    w->RadioButton2->click();
    EXPECT_EQ(status(*w), (QStringList{"  记录数 ", "6", "已领合计", "7649.00", "", "", "", ""}));
}

TEST_F(SalaryPayOutTest, AmountsSortAsNumbersTextsInTheListOrderAndTiesKeepTheirPlace)
{
    // Under "##" the unpaid column holds 4000, 1300, 650, 0 and 700 for A01, A02, A03, B01 and
    // C01.
    auto w = listed("##");
    QHeaderView *header = w->LV_Salary->header();
    // A first click on a column sorts it descending and puts the sort icon on that header only.
    emit header->sectionClicked(4);
    EXPECT_EQ(column(w->LV_Salary, 0), (QStringList{"A01", "A02", "C01", "A03", "B01"})) << "descending first";
    EXPECT_FALSE(w->LV_Salary->headerItem()->icon(4).isNull());
    EXPECT_TRUE(w->LV_Salary->headerItem()->icon(0).isNull());
    emit header->sectionClicked(4);
    EXPECT_EQ(column(w->LV_Salary, 4), (QStringList{"0.00", "650.00", "700.00", "1300.00", "4000.00"}));
    EXPECT_EQ(column(w->LV_Salary, 0), (QStringList{"B01", "A03", "C01", "A02", "A01"}));

    // B01 and C01 are both payable 700.00: each direction keeps them as they were.
    emit header->sectionClicked(2);
    EXPECT_EQ(column(w->LV_Salary, 0), (QStringList{"A01", "A02", "B01", "C01", "A03"}));
    emit header->sectionClicked(2);
    EXPECT_EQ(column(w->LV_Salary, 0), (QStringList{"A03", "B01", "C01", "A02", "A01"}));
    EXPECT_FALSE(w->LV_Salary->headerItem()->icon(2).isNull());
    EXPECT_TRUE(w->LV_Salary->headerItem()->icon(4).isNull());

    // Names follow the same rule: descending first, then reversed on the second click.
    emit header->sectionClicked(1);
    EXPECT_EQ(column(w->LV_Salary, 1), (QStringList{"赵六", "张三", "王五", "钱七", "李四"}));
    emit header->sectionClicked(1);
    EXPECT_EQ(column(w->LV_Salary, 1), (QStringList{"李四", "钱七", "王五", "张三", "赵六"}));

    // The other lists sort by their own column and direction.
    w->RadioButton2->click();
    w->BitBtn1->click();
    // The history list also starts descending, here over the amounts of all six payouts.
    emit w->LV_PayList->header()->sectionClicked(5);
    EXPECT_EQ(column(w->LV_PayList, 5),
              (QStringList{"5000.00", "999.00", "700.00", "300.00", "100.00", "-50.00"}));
}

TEST_F(SalaryPayOutTest, APayoutOfThePositiveRestRefreshesTheListAndSelectsTheEmployeeAgain)
{
    // The dialog offers 李四's 1300.00 for the list's period, and 1000 is paid. After the list is
    // read again, 李四 shows paid 400 + 1000 = 1400.00 and unpaid 300.00. The row is selected again,
    // so its history ends with the new payout.
    auto w = listed("01");
    selectRow(*w, "A02");
    ASSERT_TRUE(w->TB_PayOut->isEnabled());
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &rec = dynamic_cast<TFmPayOutRec &>(d);
        EXPECT_EQ(rec.LB_EmplyNo->text(), "A02");
        EXPECT_EQ(rec.LB_Employee->text(), "李四");
        EXPECT_EQ(rec.LB_Total->text(), "1300.00");
        EXPECT_EQ(rec.LB_Date->text(), "2006-01-->2006-03");
        EXPECT_EQ(rec.Ed_Money->text(), "1300.00");
        EXPECT_EQ(rec.MoneyTag, 0);
        rec.Ed_Money->setText("1000");
        rec.BBT_OK->click();
    });
    w->TB_PayOut->trigger();
    // The record dialog is destroyed once closed, so its global pointer reads null.
    EXPECT_TRUE(FmPayOutRec.isNull());
    EXPECT_EQ(selectedNumber(*w), "A02");
    EXPECT_EQ(listTexts(w->LV_Salary).at(1), "A02|李四|1700.00|1400.00|300.00");
    EXPECT_EQ(listTexts(w->LV_PayOut),
              (QStringList{"2026-01-09 09:00:00|2005-10-->2006-01|李四|100.00|会计|",
                           "2026-01-10 09:00:00|2005-12-->2006-06|李四|300.00|会计|",
                           "2026-01-15 09:30:00|2006-01-->2006-03|李四|1000.00|admin|"}));
    // The stored payout spans the list's period 2006-01..2006-03.
    EXPECT_EQ(rows("SELECT iEmplyID, sBeginDt, sEndDt, fTotal FROM stSalaryPayOut WHERE sOperator='admin' AND fTotal=1000"),
              QStringList{"12|2006-01|2006-03|1000"});
}

// A payout reads the list again for the period and department it was read
// for: a node marked and months turned since, not read, list nothing of
// theirs, in the list, its count and sums, or the summary printed.
TEST_F(SalaryPayOutTest, APayoutReadsAgainWhatTheListWasReadFor)
{
    auto w = listed("0101");
    ASSERT_EQ(column(w->LV_Salary, 0), (QStringList{"A02", "A03"}));
    const QStringList before = status(*w);
    // Marking 02 and turning to 2005 without a refresh must not change what the payout reads
    // again.
    w->TV_Dept->setCurrentItem(node(*w, "02"));
    setPeriod(*w, 2005, "01", 2005, "12");
    selectRow(*w, "A02");
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &rec = dynamic_cast<TFmPayOutRec &>(d);
        rec.Ed_Money->setText("1000");
        rec.BBT_OK->click();
    });
    w->TB_PayOut->trigger();
    EXPECT_EQ(column(w->LV_Salary, 0), (QStringList{"A02", "A03"}));
    EXPECT_EQ(listTexts(w->LV_Salary).at(0), "A02|李四|1700.00|1400.00|300.00");
    EXPECT_EQ(selectedNumber(*w), "A02");
    const QStringList after = status(*w);
    // The count stays 2: A02 and A03 from 0101, not 02's employees or 2005's rows.
    EXPECT_EQ(after.at(1), "2");
    EXPECT_EQ(after.at(3), before.at(3)); // the payable sum
    EXPECT_NE(after.at(5), before.at(5)); // the paid sum took the payout
    // Mode 1 is the summary print over the list's rows.
    const std::optional<platform::TemplateRequest> summary = w->PayoutReportRequest(1);
    ASSERT_TRUE(summary.has_value());
    QStringList printed;
    for (int r = 0; r < summary->sources[0].rowCount(); ++r)
        printed << summary->sources[0].value(r, "sEmplyNo").toString();
    EXPECT_EQ(printed, (QStringList{"A02", "A03"}));
}

// Another computer pays 李四 after the list was read (1300.00 unpaid): the
// payout is offered and checked against the rest as stored, never the
// row's. A rest changed before the click is told and listed and nothing is
// offered; one changed while the dialog is open writes nothing; paid in
// full there, the next click asks about a negative payout.
TEST_F(SalaryPayOutTest, APayoutRestsOnTheRestStoredNotOnTheRowAnotherComputerPaidSince)
{
    // A second connection on the same file, so its writes land between the window's reads.
    platform::Database other;
    other.open(db().location());
    const auto payElsewhere = [&](double total) {
        other.execute("INSERT INTO stSalaryPayOut (iEmplyID, sEmployee, sBeginDt, sEndDt, fTotal, sOperator) "
                      "VALUES (12, '李四', '2006-02', '2006-02', :T, 'other')",
                      {{"T", total}});
    };
    // Only a payout written by the window ends in 2006-03 for 李四; the fixture's rows and the other
    // connection's rows end elsewhere.
    const auto storedByAdmin = [&] { return rows("SELECT fTotal FROM stSalaryPayOut WHERE iEmplyID=12 AND sEndDt='2006-03'"); };
    auto w = listed("0101");
    selectRow(*w, "A02");
    ASSERT_EQ(listTexts(w->LV_Salary).at(0), "A02|李四|1700.00|400.00|1300.00");

    // The stored rest becomes 1700 - (400 + 600) = 700.00 while the row still shows 1300.00.
    payElsewhere(600);
    dialogs.answer(platform::Ok);
    w->TB_PayOut->trigger(); // no dialog may open: the script has none
    EXPECT_EQ(dialogs.last().text, "李四的未发工资已变为700.00，与窗口中显示的1300.00不同（工资或发放记录刚被更改），"
                                   "本次没有发放。请您核实后重新签领。");
    EXPECT_EQ(listTexts(w->LV_Salary).at(0), "A02|李四|1700.00|1000.00|700.00");
    EXPECT_EQ(selectedNumber(*w), "A02");
    EXPECT_EQ(status(*w).at(7), "1350.00") << "李四's 700.00 and 王五's 650.00";

    // Paid while the dialog offers the 700.00.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &rec = dynamic_cast<TFmPayOutRec &>(d);
        EXPECT_EQ(rec.LB_Total->text(), "700.00");
        // Paying the offered 700.00 elsewhere drops the stored rest to 0.00 before OK, so the
        // payout is refused.
        payElsewhere(700);
        rec.BBT_OK->click();
    });
    dialogs.answer(platform::Ok);
    w->TB_PayOut->trigger();
    EXPECT_EQ(dialogs.last().text, "李四的未发工资已变为0.00，与窗口中显示的700.00不同（工资或发放记录刚被更改），"
                                   "本次没有发放。请您核实后重新签领。");
    EXPECT_EQ(storedByAdmin(), QStringList{}) << "nothing beyond the net pay is stored";
    EXPECT_EQ(listTexts(w->LV_Salary).at(0), "A02|李四|1700.00|1700.00|0.00");

    // With nothing left, the next click asks about a negative payout; answering No ends it without
    // a dialog.
    dialogs.answer(platform::No);
    w->TB_PayOut->trigger();
    EXPECT_EQ(dialogs.last().text, "该员工的工资已经领取完毕，如果一定要发，只能为负？确定");
    EXPECT_EQ(storedByAdmin(), QStringList{});
}

// Net pay with cents, as months sum it: 周九's 3000.07 paid in one payout,
// 吴十's 15030.48 after another computer paid 1000 and 9060.92 of it. Each
// rest offered is taken whole, and then nothing is left to pay.
TEST_F(SalaryPayOutTest, ANetPayWithCentsIsPaidInFullInOneOrTwoPayouts)
{
    addDepartment("03", "财务部");
    addEmployee(17, "E01", "周九", "03", "财务部");
    addEmployee(18, "E02", "吴十", "03", "财务部");
    // 1000.03 + 2000.04 must list as 3000.07 and 10000.10 + 5030.38 as 15030.48, with no rounding
    // leftover either way.
    addSalary(17, "2006-01", 1000.03);
    addSalary(17, "2006-02", 2000.04);
    addSalary(18, "2006-01", 10000.10);
    addSalary(18, "2006-03", 5030.38);
    platform::Database other;
    other.open(db().location());
    auto w = listed("03");
    ASSERT_EQ(listTexts(w->LV_Salary),
              (QStringList{"E01|周九|3000.07|0.00|3000.07", "E02|吴十|15030.48|0.00|15030.48"}));
    // Checks that the dialog offers exactly the rest and that OK hides it, so the amount passed
    // the check against the stored rest.
    const auto payTheRestOffered = [&](const QString &offered) {
        dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) {
            auto &rec = dynamic_cast<TFmPayOutRec &>(d);
            rec.show();
            EXPECT_EQ(rec.LB_Total->text(), offered);
            EXPECT_EQ(rec.Ed_Money->text(), offered);
            rec.BBT_OK->click();
            EXPECT_FALSE(rec.isVisible()) << offered.toStdString() << " is taken";
        });
        w->TB_PayOut->trigger();
    };

    selectRow(*w, "E01");
    payTheRestOffered("3000.07");
    EXPECT_EQ(listTexts(w->LV_Salary).at(0), "E01|周九|3000.07|3000.07|0.00");

    // The other connection pays 1000 + 9060.92 = 10060.92, leaving 15030.48 - 10060.92 = 4969.56.
    for (const double paid : {1000.0, 9060.92})
        other.execute("INSERT INTO stSalaryPayOut (iEmplyID, sEmployee, sBeginDt, sEndDt, fTotal, sOperator) "
                      "VALUES (18, '吴十', '2006-01', '2006-03', :T, 'other')",
                      {{"T", paid}});
    selectRow(*w, "E02");
    dialogs.answer(platform::Ok);
    w->TB_PayOut->trigger(); // the rest changed since the list was read: told and listed
    EXPECT_EQ(listTexts(w->LV_Salary).at(1), "E02|吴十|15030.48|10060.92|4969.56");
    payTheRestOffered("4969.56");
    EXPECT_EQ(listTexts(w->LV_Salary).at(1), "E02|吴十|15030.48|15030.48|0.00");
    EXPECT_EQ(rows("SELECT fTotal FROM stSalaryPayOut WHERE iEmplyID IN (17, 18) AND sOperator='admin' "
                   "ORDER BY iEmplyID"),
              (QStringList{"3000.07", "4969.56"}));
    // Both rests are now zero, so the unpaid total reads 0.00.
    EXPECT_EQ(status(*w).at(7), "0.00");

    // Paid in full to the cent: only a correction is offered.
    for (const char *number : {"E01", "E02"}) {
        selectRow(*w, number);
        dialogs.answer(platform::No);
        w->TB_PayOut->trigger(); // no dialog may open: the script has none
        EXPECT_EQ(dialogs.last().text, "该员工的工资已经领取完毕，如果一定要发，只能为负？确定") << number;
    }
    other.close();
}

TEST_F(SalaryPayOutTest, AnEmployeePaidInFullIsAskedAboutFirstAndGetsANegativePreset)
{
    // 赵六's 700.00 is paid in full. Yes opens the dialog with MoneyTag -1, preset to -0.00, and
    // cancelling keeps the list and selection. An amount of 50 is refused as more than the 0.00
    // unpaid; -50 is stored, giving paid 650.00 and unpaid 50.00.
    auto w = listed("02");
    selectRow(*w, "B01");
    const QStringList before = listTexts(w->LV_Salary);

    dialogs.answer(platform::No);
    w->TB_PayOut->trigger(); // no dialog may open: the script has none
    EXPECT_EQ(dialogs.last().caption, "确认");
    EXPECT_EQ(dialogs.last().text, "该员工的工资已经领取完毕，如果一定要发，只能为负？确定");
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);

    // answer and answerModal chain, so Yes goes to the question and the script then runs inside
    // the dialog.
    dialogs.answer(platform::Yes).answerModal(QDialog::Rejected, [](QDialog &d) {
        auto &rec = dynamic_cast<TFmPayOutRec &>(d);
        EXPECT_EQ(rec.MoneyTag, -1);
        EXPECT_EQ(rec.Ed_Money->text(), "-0.00");
        rec.BBT_Exit->click();
    });
    w->TB_PayOut->trigger();
    EXPECT_TRUE(FmPayOutRec.isNull());
    EXPECT_EQ(listTexts(w->LV_Salary), before) << "Cancel leaves the list";
    EXPECT_EQ(selectedNumber(*w), "B01");

    dialogs.answer(platform::Yes).answerModal(QDialog::Accepted, [this](QDialog &d) {
        auto &rec = dynamic_cast<TFmPayOutRec &>(d);
        rec.show();
        rec.Ed_Money->setText("50");
        // The refusal box's answer is queued inside the dialog, before the OK that raises it.
        dialogs.answer(platform::Ok);
        rec.BBT_OK->click();
        EXPECT_EQ(dialogs.last().text, "您输入的实领金额大于未发工资，请您核实后重新输入！");
        rec.Ed_Money->setText("-50");
        rec.BBT_OK->click();
    });
    w->TB_PayOut->trigger();
    EXPECT_EQ(listTexts(w->LV_Salary), QStringList{"B01|赵六|700.00|650.00|50.00"});
    EXPECT_EQ(selectedNumber(*w), "B01");
}

TEST_F(SalaryPayOutTest, HistoryAndSearchListThePayouts)
{
    auto w = listed("01");
    selectRow(*w, "A01");
    // A01's single payout shows its receiver defaulted to the name and an empty remark.
    EXPECT_EQ(listTexts(w->LV_PayOut), QStringList{"2026-01-10 08:00:00|2006-01-->2006-02|张三|5000.00|会计|"});

    w->RadioButton2->click();
    // A0 and 四 match the employee number or name. A0 also finds 李四's 999 payout outside the
    // period, since history is not limited to it. An empty condition finds all six payouts, and X9
    // finds none.
    const struct {
        QString condition;
        QStringList numbers;
    } cases[] = {
        {"A0", {"A01", "A02", "A02", "A02", "A03"}},
        {"四", {"A02", "A02", "A02"}},
        {"", {"A01", "A02", "A02", "A02", "A03", "B01"}},
        {"X9", {}},
    };
    for (const auto &c : cases) {
        w->CB_Condition->setCurrentText(c.condition);
        // Return in the condition's line edit searches as BitBtn1 does.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(w->CB_Condition->lineEdit(), &enter);
        EXPECT_EQ(column(w->LV_PayList, 0), c.numbers) << c.condition.toStdString();
    }
    w->CB_Condition->setCurrentText("四");
    w->BitBtn1->click();
    // Among 李四's three payouts, the 100.00 one of 2026-01-09, the earliest, comes first.
    EXPECT_EQ(listTexts(w->LV_PayList).first(), "A02|李四|2026-01-09 09:00:00|2005-10-->2006-01|李四|100.00|会计|");
}

TEST_F(SalaryPayOutTest, ThePrintsTakeTheDepartmentAsAskedOnlyTheirPageAndTheAddedMemos)
{
    // Mode 0 prints the marked node's own employees, and mode 1 adds its sub-departments. 0101
    // alone gives A02, and with 010101 also A03. 01 alone gives A01, and "##" gives all five
    // either way.
    auto w = listed("0101");
    const struct {
        QString code;
        int mode;
        QStringList numbers;
    } cases[] = {
        {"0101", 0, {"A02"}},
        {"0101", 1, {"A02", "A03"}},
        {"01", 0, {"A01"}},
        {"##", 0, {"A01", "A02", "A03", "B01", "C01"}},
        {"##", 1, {"A01", "A02", "A03", "B01", "C01"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.code + QString::number(c.mode)).toStdString());
        w->TV_Dept->setCurrentItem(node(*w, c.code));
        // Each case refreshes first, so the print follows the newly read list.
        w->BT_Refresh->trigger();
        const std::optional<platform::TemplateRequest> request = w->PayoutReportRequest(c.mode);
        ASSERT_TRUE(request.has_value());
        QStringList numbers;
        for (int r = 0; r < request->sources[0].rowCount(); ++r)
            numbers << request->sources[0].value(r, "sEmplyNo").toString();
        EXPECT_EQ(numbers, c.numbers);
    }

    w->TV_Dept->setCurrentItem(node(*w, "0101"));
    w->BT_Refresh->trigger();
    w->MMN_2->trigger();
    ASSERT_NE(w->preview(), nullptr);
    // Wrapping the preview deletes it when the test ends.
    const std::unique_ptr<platform::ReportPreviewWindow> summary(w->preview());
    const platform::LaidOutReport &report = summary->report();
    EXPECT_EQ(report.title, "员工工资发放汇总表");
    ASSERT_EQ(report.pageCount(), 1);
    const platform::LaidOutPage &page = report.pages[0];
    // The single laid-out page comes from the template's page 2 alone.
    EXPECT_EQ(page.sourcePage, 2);
    const platform::PlacedObject *period = titleText(page, "2006年01月 到 2006年03月");
    ASSERT_NE(period, nullptr);
    EXPECT_EQ(period->font.pointSize, 9);
    EXPECT_TRUE(period->font.bold);
    ASSERT_NE(titleText(page, "admin"), nullptr);
    // For 0101 with its sub-department: unpaid 1300.00 and 650.00, payable 1700 + 600 = 2300.00.
    EXPECT_NE(page.findText("1300.00"), nullptr) << "李四's unpaid rest";
    EXPECT_NE(page.findText("650.00"), nullptr) << "王五's unpaid rest";
    EXPECT_NE(page.findText("2300.00"), nullptr) << "the payable total";

    w->RadioButton2->click();
    w->CB_Condition->setCurrentText("四");
    w->BitBtn1->click();
    w->MMN_3->trigger();
    ASSERT_NE(w->preview(), nullptr);
    const std::unique_ptr<platform::ReportPreviewWindow> records(w->preview());
    EXPECT_EQ(records->report().title, "员工工资发放记录表");
    ASSERT_EQ(records->report().pageCount(), 1);
    const platform::LaidOutPage &list = records->report().pages[0];
    EXPECT_EQ(list.sourcePage, 3);
    ASSERT_NE(titleText(list, "admin"), nullptr);
    // 李四's three payouts sum to 300 + 100 + 999 = 1399.00, laid out from template page 3.
    EXPECT_NE(list.findText("1399.00"), nullptr) << "the total of 李四's payouts";
}

TEST_F(SalaryPayOutTest, APrintWithoutItsListOrTemplateSaysSo)
{
    // The summary print before any node is marked, the records print before any search, and the
    // records print with Hrms.frf deleted each end in an error box with no preview.
    auto w = openWindow();
    setPeriod(*w, 2006, "01", 2006, "03");
    dialogs.answer(platform::Ok);
    w->MMN_1->trigger();
    EXPECT_EQ(dialogs.last().text, "请您选择部门。");
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);

    w->RadioButton2->click();
    dialogs.answer(platform::Ok);
    w->MMN_3->trigger();
    EXPECT_EQ(dialogs.last().text, "您需要先进行查询。");
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(w->preview(), nullptr);

    w->BitBtn1->click();
    // Deleting the template after a search leaves only the missing file to report.
    ASSERT_TRUE(QFile::remove(env.filePath("Hrms.frf")));
    dialogs.answer(platform::Ok);
    w->MMN_3->trigger();
    EXPECT_TRUE(dialogs.last().text.contains("Hrms.frf")) << dialogs.last().text.toStdString();
    EXPECT_EQ(w->preview(), nullptr);
}

// Where the words of the text stand in the PDF, read from the words of its
// page in order.
std::vector<QRectF> wordsOf(const std::vector<report_pdf_reading::PdfWord> &words, int page, const QString &text)
{
    const QString wanted = report_wholeness::squeezed(text);
    // Each word is tried as a start, and squeezed words from the same page are appended until the
    // read text is at least as long as the wanted one. Only an exact match counts, so a text split
    // across several PDF words is still found.
    for (size_t first = 0; first < words.size(); ++first) {
        QString read;
        std::vector<QRectF> boxes;
        for (size_t w = first; w < words.size() && words[w].page == page && read.size() < wanted.size(); ++w) {
            read += report_wholeness::squeezed(words[w].text);
            boxes.push_back(words[w].box);
        }
        if (words[first].page == page && read == wanted)
            return boxes;
    }
    // Empty when the text is not found on that page.
    return {};
}

TEST_F(SalaryPayOutTest, ThePeriodAndTheUserPrintOnceClearOfTheTitleAndTheRows)
{
    // Enough employees for a second page of each print.
    for (int i = 0; i < 70; ++i) {
        addEmployee(100 + i, QStringLiteral("E%1").arg(100 + i), QStringLiteral("员工%1").arg(i), "01", "总部");
        addSalary(100 + i, "2006-02", 1234.5 + i);
        addPayout(100 + i, QStringLiteral("员工%1").arg(i), "2006-01", "2006-02", 10);
    }
    dm().SetRegValue("mycompanyName", "华东集团有限公司");
    auto w = listed("01");
    QTemporaryDir dir;
    // Setting KEEP_REPORT_PDF keeps the written PDFs for inspection.
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("KEEP_REPORT_PDF"));
    w->RadioButton2->click();
    w->CB_Condition->setCurrentText("");
    w->BitBtn1->click(); // the found payouts, for the records print
    struct Print {
        const char *title;
        int mode;
        QStringList added;
    } prints[] = {
        {"员工工资发放汇总表", 1, {"2006年01月 到 2006年03月", "admin"}},
        {"员工工资发放记录表", -1, {"admin"}},
    };
    // Mode -1 builds the records print from the searched payouts; its only added text is the user.
    for (const Print &print : prints) {
        SCOPED_TRACE(print.title);
        const std::optional<platform::TemplateRequest> request = w->PayoutReportRequest(print.mode);
        ASSERT_TRUE(request.has_value());
        const platform::LaidOutReport report = platform::prepareTemplateReport(*request).layout();
        ASSERT_GE(report.pageCount(), 2);
        for (const QString &text : print.added) {
            EXPECT_NE(titleText(report.pages.front(), text), nullptr) << text.toStdString();
            for (int p = 1; p < report.pageCount(); ++p)
                for (const platform::PlacedObject &o : report.pages[size_t(p)].objects)
                    EXPECT_FALSE(o.text == text && o.band != platform::BandKind::Detail)
                        << text.toStdString() << " again on page " << p + 1;
        }
        const QString file = dir.filePath(QString::fromUtf8(print.title) + QStringLiteral(".pdf"));
        ASSERT_TRUE(platform::writeReportPdf(report, file));
        const std::vector<report_pdf_reading::PdfWord> words = report_pdf_reading::words(file);
        // An empty word list means the PDF could not be read as words, so the test is skipped
        // rather than failed.
        if (words.empty())
            GTEST_SKIP() << "pdftotext is not installed";
        // Every text of the layout must be found whole in the PDF.
        EXPECT_EQ(report_wholeness::brokenStrings(report, words), QStringList());
        const std::vector<QRectF> title = wordsOf(words, 0, QString::fromUtf8(print.title));
        ASSERT_FALSE(title.empty());
        for (const QString &text : print.added) {
            const std::vector<QRectF> added = wordsOf(words, 0, text);
            ASSERT_FALSE(added.empty()) << text.toStdString();
            for (const QRectF &a : added)
                for (const QRectF &t : title)
                    EXPECT_FALSE(a.intersects(t)) << text.toStdString() << " runs into the title";
        }
    }
}

TEST_F(SalaryPayOutTest, TheQuickSearchLocatesByPinyinInThePagesListAndEnterGoesThere)
{
    // Focusing the box clears its hint. Typing ww selects A03 and shows its history, and Return
    // moves focus to the list and sets the hint 拼音查找. On the history page, ZL makes 赵六's payout
    // current.
    auto w = listed("##");
    w->activateWindow();
    w->Edt_Py->setFocus();
    // Focus changes arrive as events, so they are processed before checking.
    QApplication::processEvents();
    EXPECT_EQ(w->Edt_Py->text(), "") << "emptied on entering";
    w->Edt_Py->setText("ww");
    EXPECT_EQ(selectedNumber(*w), "A03");
    EXPECT_EQ(listTexts(w->LV_PayOut), QStringList{"2026-01-12 09:00:00|2006-03-->2006-04|王五|-50.00|会计|"});
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w->Edt_Py, &enter);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->LV_Salary);
    EXPECT_EQ(w->Edt_Py->text(), "拼音查找");

    w->RadioButton2->click();
    w->BitBtn1->click();
    w->Edt_Py->setFocus();
    QApplication::processEvents();
    w->Edt_Py->setText("ZL");
    ASSERT_NE(w->LV_PayList->currentItem(), nullptr);
    EXPECT_EQ(w->LV_PayList->currentItem()->text(1), "赵六");
    QApplication::sendEvent(w->Edt_Py, &enter);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->LV_PayList);
}

TEST_F(SalaryPayOutTest, TheResourceTreeOpensOneMaximisedWindowThatForgetsItselfWhenClosed)
{
    // Opening the module twice yields the same maximised window. Its exit deletes it on the
    // deferred-delete pass, which clears FmSalaryPayOut.
    RegisterPayoutWindows();
    dm().OpenModule("FmSalaryPayOut", "0306");
    ASSERT_FALSE(FmSalaryPayOut.isNull());
    QPointer<TFmSalaryPayOut> first = FmSalaryPayOut;
    EXPECT_TRUE(first->isMaximized());
    dm().OpenModule("FmSalaryPayOut", "0306");
    EXPECT_EQ(FmSalaryPayOut.data(), first.data());
    first->BT_Exit->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FmSalaryPayOut.isNull());
    // Unregistering keeps this window's registration out of other tests.
    UnregisterModuleWindow("TFmSalaryPayOut");
}

// The list reads only on 刷新: a department marked or a period turned
// since changes neither the prints, nor the payout the list's unpaid rest
// offers, nor the history of its rows; a condition typed and not searched
// changes nothing the records' print finds.
TEST_F(SalaryPayOutTest, ThePrintsThePayoutAndTheHistoryTakeWhatTheListWasReadFor)
{
    auto w = listed("0101");
    const auto printedNumbers = [&](int mode) {
        const std::optional<platform::TemplateRequest> request = w->PayoutReportRequest(mode);
        QStringList numbers;
        if (request)
            for (int r = 0; r < request->sources[0].rowCount(); ++r)
                numbers << request->sources[0].value(r, "sEmplyNo").toString();
        return numbers;
    };
    const QStringList summary = printedNumbers(1);
    ASSERT_EQ(summary, (QStringList{"A02", "A03"}));
    selectRow(*w, "A02");
    const QStringList history = listTexts(w->LV_PayOut);

    // Marking ## and turning to 2005 without a refresh: the summary keeps A02 and A03, and mode 0
    // keeps 0101's own A02.
    w->TV_Dept->setCurrentItem(node(*w, "##"));
    setPeriod(*w, 2005, "01", 2005, "12");
    EXPECT_EQ(printedNumbers(1), summary);
    EXPECT_EQ(printedNumbers(0), QStringList{"A02"});
    w->MMN_2->trigger();
    ASSERT_NE(w->preview(), nullptr);
    const std::unique_ptr<platform::ReportPreviewWindow> preview(w->preview());
    EXPECT_NE(titleText(preview->report().pages[0], "2006年01月 到 2006年03月"), nullptr);

    // Selecting A03 and then A02 again reads A02's history anew, and it must equal the history
    // read before the changes.
    selectRow(*w, "A03");
    selectRow(*w, "A02");
    EXPECT_EQ(listTexts(w->LV_PayOut), history);
    QString settled;
    // Rejected, because only the dialog's period text is wanted and nothing is paid.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) { settled = dynamic_cast<TFmPayOutRec &>(d).LB_Date->text(); });
    w->TB_PayOut->trigger();
    EXPECT_EQ(settled, "2006-01-->2006-03");

    w->RadioButton2->click();
    w->CB_Condition->setCurrentText("四");
    w->BitBtn1->click();
    // A0 is typed but not searched, so the records print must still find the 四 rows the list
    // shows.
    w->CB_Condition->setCurrentText("A0");
    const std::optional<platform::TemplateRequest> records = w->PayoutReportRequest(-1);
    ASSERT_TRUE(records.has_value());
    QStringList found;
    for (int r = 0; r < records->sources[0].rowCount(); ++r)
        found << records->sources[0].value(r, "sEmplyNo").toString();
    EXPECT_EQ(found, column(w->LV_PayList, 0));
}

} // namespace

