// The payroll window's commands act on the month whose rows it lists: a
// year or month turned in the selectors reads no rows, so every print,
// export, entry, import, tool and delete still names and takes the month
// listed; once 查看工资 read the new month, they all name that one.
#include "core/modules/module_placeholder.h"
#include "core/text_print_preview.h"
#include "payroll/entry/fm_salary_grid.h"
#include "payroll/entry/frm_salary_input.h"
#include "payroll/formats/frm_salary_date_format.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/tools/fm_edit_salary_group.h"
#include "platform/registry.h"
#include "support/going_on.h"
#include "support/user_clicks.h"

#include "salary_manage_fixture.h"
#include "salary_report_double.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using payroll::SalaryMonth;

namespace {

// The month a capture is expected to name: year, two-digit month, batch and
// the number of its employees listed.
struct Named {
    QString year;
    QString month;
    int batch;
    int employees;
    QString expand(QString text) const
    {
        return text.replace(QStringLiteral("%Y"), year)
            .replace(QStringLiteral("%M"), month)
            .replace(QStringLiteral("%B"), QString::number(batch))
            .replace(QStringLiteral("%N"), QString::number(employees));
    }
};

const Named kMarch{QStringLiteral("2024"), QStringLiteral("03"), 5, 2};
const Named kApril{QStringLiteral("2024"), QStringLiteral("04"), 6, 2};
const Named kJune2023{QStringLiteral("2023"), QStringLiteral("06"), 7, 1};

class SalaryManageListedMonthTest : public SalaryManageFixture {
protected:
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        addTitles(april, {{QStringLiteral("基本工资"), QStringLiteral(":g10@")},
                          {QStringLiteral("奖金"), QStringLiteral(":g11@")},
                          {QStringLiteral("实发工资"), QStringLiteral(":g10@ +:g11@")}});
        addRow(1, april, {4000, 0, 4000});
        addRow(2, april, {3000, 0, 3000});
        addTitles(june2023, {{QStringLiteral("基本工资"), QStringLiteral(":g10@")},
                             {QStringLiteral("奖金"), QStringLiteral(":g11@")},
                             {QStringLiteral("实发工资"), QStringLiteral(":g10@ +:g11@")}});
        addRow(2, june2023, {1, 1, 2});
        addDept(QStringLiteral("03"), QStringLiteral("仓库")); // no month at all
        setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 0}});
        CurrentGroup = QStringLiteral("财务");
        db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                    "(:g, '0201', 1, 1, 1)"),
                     {{"g", CurrentGroup}});
        platform::Registry::setValue(QStringLiteral("SysSalaryPrint"), QStringLiteral("0"));
        db().execute(QStringLiteral("INSERT INTO stSalaryFormat (iFormatExportID, sModelName, sModelContent) "
                                    "VALUES (1, '工行', '[<begin>]\n[(员工姓名,0)];\n[<end>]')"));
        RegisterSalaryReportForm([this]() -> SalaryReportForm * {
            forms.push_back(new PrintDouble(calls));
            return forms.back();
        });
    }
    void TearDown() override
    {
        delete FmEditSalaryGroup.data();
        delete FmLVDatePrint;
        window.reset();
        RegisterSalaryReportForm({});
        for (const QPointer<PrintDouble> &form : forms)
            delete form.data();
    }

    // The window with 总部's March listed (April is the latest month, chosen first).
    void openOverMarch()
    {
        window = std::make_unique<TFrmSalaryManage>();
        FrmSalaryManage = window.get();
        window->FormShow();
        window->SpinEditYear->setValue(2024);
        clickDepartment(QStringLiteral("总部"));
        turnMonth(QStringLiteral("03"));
        window->SBtnViewSalary->click();
        ASSERT_EQ(column(0), QStringList({"A001", "A002", "合计"}));
        ASSERT_EQ(netPay(), QStringList({"2600.50", "3200.00", "5800.50"}));
    }
    QTreeWidgetItem *node(const QString &name)
    {
        const auto found = window->TViewMain->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void clickDepartment(const QString &name)
    {
        window->TViewMain->setCurrentItem(node(name));
        Q_EMIT window->TViewMain->itemClicked(node(name), 0);
    }
    // As the user turns the month selector: its sets are read, no rows.
    void turnMonth(const QString &month)
    {
        const int index = window->CoBoxMonth->findText(month);
        ASSERT_GE(index, 0) << month.toStdString();
        window->CoBoxMonth->setCurrentIndex(index);
        Q_EMIT window->CoBoxMonth->activated(index);
    }
    QTreeWidget &list() { return *window->LVSalaryTable; }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < list().topLevelItemCount(); ++r)
            out << list().topLevelItem(r)->text(c);
        return out;
    }
    QStringList netPay() { return column(list().columnCount() - 1); }
    void select(const QString &number)
    {
        const auto found = list().findItems(number, Qt::MatchExactly);
        list().setCurrentItem(found.isEmpty() ? nullptr : found.first());
    }
    QAction *action(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions()) {
            if (a->text() == text)
                return a;
            if (a->menu())
                if (QAction *inner = action(a->menu(), text))
                    return inner;
        }
        return nullptr;
    }
    QString lastCall()
    {
        if (calls.empty())
            return QStringLiteral("<nothing>");
        const PrintCall &c = calls.back();
        if (!c.title.isEmpty())
            return c.title;
        return c.operation + u' ' + c.month.deptName + u' ' + c.month.month + u' ' + c.month.batch;
    }

    // What each command of the window names, as one text.
    struct Capture {
        const char *command;
        std::function<QString()> take;
        QString expected; // %Y, %M and %B stand for the month listed
    };
    QList<Capture> captures()
    {
        return {
            {"1、工资单(表格)",
             [&] {
                 action(window->MenuPrint, QStringLiteral("1、工资单(表格)"))->trigger();
                 return lastCall();
             },
             QStringLiteral("PrintSalarySheet 总部 %Y-%M %B")},
            {"7、工资发放签领表(附银行卡号)",
             [&] {
                 action(window->MenuPrint, QStringLiteral("7、工资发放签领表(附银行卡号)"))->trigger();
                 return lastCall();
             },
             QStringLiteral("PrintPaySignSheet 总部 %Y-%M %B")},
            {"工资单导为Excel",
             [&] {
                 dialogs.answerFile(env.filePath(QStringLiteral("pay.xlsx")));
                 action(window->MenuExport, QStringLiteral("工资单导为Excel"))->trigger();
                 // The name proposed, in the folder chosen last.
                 return dialogs.last().text.section(u'/', -1) + u' ' + lastCall();
             },
             QStringLiteral("总部%Y-%M工资单 ExportSalarySheetToExcel 总部 %Y-%M %B")},
            {"3、工资单(文本)",
             [&] {
                 action(window->MenuPrint, QStringLiteral("3、工资单(文本)"))->trigger();
                 return FmLVDatePrint->REM_Date->toPlainText().section(u'\n', 0, 0).trimmed();
             },
             QStringLiteral("总部%Y年%M月工资(套帐) 工资  共计%N 条记录")},
            {"固定格式2-上海虹口区工商银行",
             [&] {
                 action(window->MenuExport, QStringLiteral("固定格式2-上海虹口区工商银行"))->trigger();
                 return FmLVDatePrint->windowTitle();
             },
             QStringLiteral("总部%Y-%M银行转帐盘")},
            {"9、直接打印当前列表", [&] { return window->ShownListReport().pageHeader.center.section(u'\n', 0, 0); },
             QStringLiteral("总部%Y-%M")},
            {"自定义格式导出",
             [&] {
                 QString title;
                 dialogs.answer(platform::Yes).answerModal(QDialog::Rejected, [&](QDialog &d) {
                     title = dynamic_cast<TFrmSalaryDateFormat &>(d).Label_DateSourceFileName->text();
                 });
                 window->TemplateActions.at(0)->trigger();
                 return title;
             },
             QStringLiteral("总部 %Y 年 %M 月 工资")},
            {"卡片式录入工资",
             [&] {
                 select(QStringLiteral("A001"));
                 QString month;
                 dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
                     auto &card = dynamic_cast<TFrmSalaryInput &>(d);
                     month = card.windowTitle() + u' ' + card.LabelbatchNo->text();
                 });
                 window->MMN_ES_CARDClick();
                 return month;
             },
             QStringLiteral("录入 %Y-%M 工资 %B")},
            {"表格式录入工资",
             [&] {
                 QString month;
                 dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
                     auto &grid = dynamic_cast<TFmSalaryGrid &>(d);
                     month = grid.DeptName + u' ' + grid.SalaryDate + u' ' + grid.BatchNo;
                 });
                 window->MMN_ES_GridClick();
                 return month;
             },
             QStringLiteral("总部 %Y-%M %B")},
            {"导入->工资项目数据导入(Excel导入)",
             [&] {
                 QString month;
                 dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
                     const ModuleArgs args = dynamic_cast<ModulePlaceholder &>(d).args();
                     month = args.value(QStringLiteral("Lbl_DeptNo")).toString() + u' '
                             + args.value(QStringLiteral("Lbl_Date")).toString() + u' '
                             + args.value(QStringLiteral("Lbl_BatchNo")).toString();
                 });
                 action(window->MenuImport, QStringLiteral("导入->工资项目数据导入(Excel导入)"))->trigger();
                 return month;
             },
             QStringLiteral("01 %Y-%M %B")},
            {"批量录入(修改)工资",
             [&] {
                 action(window->MenuInput, QStringLiteral("批量录入(修改)工资"))->trigger();
                 const QString month = FmEditSalaryGroup->Lbl_Date->text() + u' ' + FmEditSalaryGroup->Lbl_BatchNo->text();
                 FmEditSalaryGroup->close();
                 delete FmEditSalaryGroup.data();
                 return month;
             },
             QStringLiteral("%Y-%M %B")},
            {"统计样式1",
             [&] {
                 action(window->MenuStat, QStringLiteral("统计样式1"))->trigger();
                 return lastCall();
             },
             QStringLiteral("总部%Y年工资统计报表")},
        };
    }
    void expectCapturesName(const Named &month)
    {
        for (const Capture &c : captures()) {
            SCOPED_TRACE(c.command);
            EXPECT_EQ(c.take(), month.expand(c.expected));
        }
    }

    const SalaryMonth april{6, 1, QStringLiteral("2024-04")};
    const SalaryMonth june2023{7, 1, QStringLiteral("2023-06")};
    std::unique_ptr<TFrmSalaryManage> window;
    std::vector<PrintCall> calls;
    std::vector<QPointer<PrintDouble>> forms;
};

TEST_F(SalaryManageListedMonthTest, ATurnedSelectorChangesNothingTheCommandsNameUntilItsMonthIsRead)
{
    const struct {
        const char *turn;
        std::function<void()> make;
        Named read; // the month 查看工资 then lists
        QStringList rows;
    } turns[] = {
        {"月份 04", [&] { turnMonth(QStringLiteral("04")); }, kApril, {"A001", "A002", "合计"}},
        {"年份 2023", [&] { window->SpinEditYear->setValue(2023); }, kJune2023, {"A001", "合计"}},
    };
    for (const auto &t : turns) {
        SCOPED_TRACE(t.turn);
        openOverMarch();
        window->LoadTemplateMenu();
        t.make();
        ASSERT_NE(window->SelectedMonthText(), QStringLiteral("2024-03"));
        expectCapturesName(kMarch);
        // The list is March's still, and the commands left it so.
        EXPECT_EQ(netPay(), QStringList({"2600.50", "3200.00", "5800.50"}));
        EXPECT_TRUE(window->TBtn_SalaryBillPrint->isEnabled());
        EXPECT_TRUE(window->TBtn_SalaryExport->isEnabled());

        // Read: the rows and every title move together.
        window->SBtnViewSalary->click();
        EXPECT_EQ(column(0), t.rows);
        expectCapturesName(t.read);
    }
}

// 查找 lists the month's rows of every department whose number or name holds
// the text: the prints and exports of the list name the search, not the
// department the tree shows; 查看工资 lists the department again.
TEST_F(SalaryManageListedMonthTest, ASearchsRowsAreTitledAfterWhatWasSearched)
{
    const QStringList ofTheList = {"3、工资单(文本)", "9、直接打印当前列表", "自定义格式导出"};
    const auto expectListNamed = [&](const QString &name, const Named &month) {
        for (const Capture &c : captures())
            if (ofTheList.contains(QString::fromUtf8(c.command))) {
                SCOPED_TRACE(c.command);
                EXPECT_EQ(c.take(), month.expand(QString(c.expected).replace(QStringLiteral("总部"), name)));
            }
    };
    openOverMarch();
    window->LoadTemplateMenu();
    window->Edt_Py->setText(QStringLiteral("五"));
    window->SBtn_SearchEmSalary->click();
    ASSERT_EQ(column(0), QStringList({"B001", "合计"})); // 王五 of 工厂
    expectListNamed(QStringLiteral("查询结果(编号或姓名含“五”)"), {kMarch.year, kMarch.month, kMarch.batch, 1});

    window->SBtnViewSalary->click();
    ASSERT_EQ(column(0), QStringList({"A001", "A002", "合计"}));
    expectListNamed(QStringLiteral("总部"), kMarch);
}

// A write after a search reads the search again: its rows, count and
// printed title, never the department, month or text the selectors and the
// search box were turned to since without a read.
TEST_F(SalaryManageListedMonthTest, AWriteAfterASearchReadsTheSearchAgain)
{
    const struct {
        const char *write;
        std::function<void()> take;
    } writes[] = {
        {"重新计算当前工资", [&] { action(window->MenuTools, QStringLiteral("重新计算当前工资"))->trigger(); }},
        {"卡片式录入工资",
         [&] {
             select(QStringLiteral("B001"));
             dialogs.answerModal(QDialog::Rejected);
             window->MMN_ES_CARDClick();
         }},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.write);
        openOverMarch();
        window->Edt_Py->setText(QStringLiteral("五"));
        window->SBtn_SearchEmSalary->click();
        ASSERT_EQ(column(0), QStringList({"B001", "合计"}));
        window->Edt_Py->setText(QStringLiteral("A00"));
        window->TViewMain->setCurrentItem(node(QStringLiteral("工厂")));
        turnMonth(QStringLiteral("04"));
        w.take();
        EXPECT_EQ(column(0), QStringList({"B001", "合计"}));
        EXPECT_EQ(window->SB_mainPanel1->text(), QStringLiteral("1 人"));
        EXPECT_EQ(window->ShownListReport().pageHeader.center.section(u'\n', 0, 0),
                  QStringLiteral("查询结果(编号或姓名含“五”)2024-03"));
        EXPECT_EQ(window->ListedMonth()->date(), QStringLiteral("2024-03"));
    }
}

// 删除 after the month was turned: the question names the month listed and
// its row goes; the list, its total, the count and the sums are what is stored.
TEST_F(SalaryManageListedMonthTest, ADeleteAfterAMonthTurnedTakesTheListedRowAndTheTotalFollows)
{
    openOverMarch();
    turnMonth(QStringLiteral("04"));
    select(QStringLiteral("A001"));
    dialogs.answer(platform::Ok);
    window->TBtn_Delete->click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("确认删除员工[李四2024年03月]工资记录？请确定"));
    EXPECT_EQ(rowCount(QStringLiteral("iEmplyID=2 AND sDate='2024-03'")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("iEmplyID=2 AND sDate='2024-04'")), 1);

    EXPECT_EQ(column(0), QStringList({"A002", "合计"}));
    const double stored = db().scalar(QStringLiteral("SELECT SUM(d.fItem3) FROM stsySalaryDetail d JOIN sthrEmployee e "
                                                     "ON d.iEmplyID=e.iEmplyID WHERE d.sDate='2024-03' AND "
                                                     "d.iBatchNo=5 AND e.sDeptNo LIKE '01%'"))
                              .toDouble();
    EXPECT_DOUBLE_EQ(stored, 3200);
    EXPECT_EQ(netPay(), QStringList({"3200.00", "3200.00"}));
    EXPECT_EQ(column(2), QStringList({"3000.00", "3000.00"}));
    EXPECT_EQ(window->SB_mainPanel1->text(), QStringLiteral("1 人"));
    EXPECT_EQ(window->Lbl_MySumSalshow->text(), QStringLiteral("部门所有帐套合计：\n实发工资：3200.00"));

    // Showing the month again shows the same.
    const QStringList shown = netPay();
    window->ShowListedMonthAgain();
    EXPECT_EQ(netPay(), shown);
}

// The month's other sets keep their rows: the list of one set deletes its own.
TEST_F(SalaryManageListedMonthTest, ADeleteLeavesTheRowsOfTheMonthsOtherSets)
{
    addSuit(2, QStringLiteral("津贴"));
    const SalaryMonth allowance{8, 2, QStringLiteral("2024-03")};
    addTitles(allowance, {{QStringLiteral("实发工资"), {}}}, 30);
    addRow(2, allowance, {50});
    openOverMarch();
    ASSERT_EQ(window->CbBoxSuitList->currentText(), QStringLiteral("工资"));
    select(QStringLiteral("A001"));
    dialogs.answer(platform::Ok);
    window->N_DeleteClick();
    EXPECT_EQ(rowCount(QStringLiteral("iEmplyID=2 AND sDate='2024-03' AND iSuitNo=1")), 0);
    EXPECT_EQ(rowCount(QStringLiteral("iEmplyID=2 AND sDate='2024-03' AND iSuitNo=2")), 1);
    EXPECT_EQ(window->Lbl_MySumSalshow->text(), QStringLiteral("部门所有帐套合计：\n实发工资：3250.00"));
}

// 重新计算当前工资 and the batch item edit recompute and show the month listed.
TEST_F(SalaryManageListedMonthTest, RecomputingAfterAMonthTurnedRecomputesTheListedMonth)
{
    db().execute(QStringLiteral("UPDATE stsyTitle SET sFormula=':g10@ +:g11@ +1' WHERE sItemsName='实发工资'"));
    openOverMarch();
    turnMonth(QStringLiteral("04"));
    action(window->MenuTools, QStringLiteral("重新计算当前工资"))->trigger();
    EXPECT_DOUBLE_EQ(item(1, QStringLiteral("2024-03"), 3), 3201);
    EXPECT_DOUBLE_EQ(item(1, QStringLiteral("2024-04"), 3), 4000);
    EXPECT_EQ(netPay(), QStringList({"2601.50", "3201.00", "5802.50"}));
    EXPECT_EQ(window->ListedMonth()->date(), QStringLiteral("2024-03"));
}

// The batch item edit stays beside the window: it edits the month listed,
// also after another month was read.
TEST_F(SalaryManageListedMonthTest, TheBatchItemEditFollowsTheMonthListed)
{
    openOverMarch();
    action(window->MenuInput, QStringLiteral("批量录入(修改)工资"))->trigger();
    ASSERT_TRUE(FmEditSalaryGroup);
    turnMonth(QStringLiteral("04"));
    EXPECT_EQ(FmEditSalaryGroup->Lbl_Date->text(), QStringLiteral("2024-03"));
    window->SBtnViewSalary->click();
    EXPECT_EQ(FmEditSalaryGroup->Lbl_Date->text(), QStringLiteral("2024-04"));
    EXPECT_EQ(FmEditSalaryGroup->Lbl_BatchNo->text(), QStringLiteral("6"));
}

// A department chosen clears the list of the one before, and with it every
// summary of it: the sums beside the tree, the count, the total.
TEST_F(SalaryManageListedMonthTest, ADepartmentChosenLeavesNoSummaryOfTheOneBefore)
{
    for (const char *dept : {"仓库", "工厂"}) {
        SCOPED_TRACE(dept);
        openOverMarch();
        ASSERT_TRUE(window->Lbl_MySumSalshow->text().contains(QStringLiteral("5800.50")));
        clickDepartment(QString::fromUtf8(dept));
        EXPECT_FALSE(window->ListedMonth().isShown());
        // The panel keeps its place above the tree, with no sums in it.
        EXPECT_FALSE(window->Pnl_LeftSalinfo->isHidden());
        EXPECT_EQ(window->Lbl_MySumSalshow->text(), QString());
        EXPECT_EQ(window->SB_mainPanel1->text(), QString());
        EXPECT_EQ(list().topLevelItemCount(), 0);
        EXPECT_DOUBLE_EQ(window->SumDeptNetPay(), 0);
        for (QToolButton *b : {window->TBtn_EditSalary, window->TBtn_Inport, window->TBtn_SalaryBillPrint,
                               window->TBtn_SalaryExport})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

        // Nothing listed: nothing printed, exported or entered.
        calls.clear();
        action(window->MenuPrint, QStringLiteral("1、工资单(表格)"))->trigger();
        action(window->MenuExport, QStringLiteral("固定格式1-上海浦东新区中国银行"))->trigger();
        action(window->MenuInput, QStringLiteral("表格式录入工资"))->trigger();
        dialogs.answer(platform::Ok);
        action(window->MenuPrint, QStringLiteral("3、工资单(文本)"))->trigger();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("没有工资数据可导出，请先察看工资！"));
        EXPECT_TRUE(calls.empty());
        EXPECT_FALSE(FmLVDatePrint);
    }

    // The factory's own month, read, brings its own sums.
    window->SBtnViewSalary->click();
    EXPECT_EQ(column(0), QStringList({"B001", "合计"}));
    EXPECT_EQ(window->Lbl_MySumSalshow->text(), QStringLiteral("部门所有帐套合计：\n实发工资：1000.00"));
    EXPECT_FALSE(window->Pnl_LeftSalinfo->isHidden());
    EXPECT_EQ(window->SB_mainPanel1->text(), QStringLiteral("1 人"));
}

// A department chosen moves no row of the tree, so the second click of a
// double-click lands on the row the first chose: the panel of sums above the
// tree keeps its place, empty until the department's month is read.
TEST_F(SalaryManageListedMonthTest, ChoosingADepartmentMovesNoRowOfTheTree)
{
    for (const auto &[code, name] : {std::pair{"0201", "生产部"}, {"0202", "包装部"}, {"0203", "质检部"},
                                     {"0204", "维修部"}, {"04", "后勤部"}, {"05", "门卫"}})
        addDept(QString::fromUtf8(code), QString::fromUtf8(name));
    window = std::make_unique<TFrmSalaryManage>();
    FrmSalaryManage = window.get();
    window->resize(1000, 700);
    window->show();
    window->SpinEditYear->setValue(2024);
    QTreeWidget *tree = window->TViewMain;
    tree->expandAll();
    ASSERT_TRUE(testing_support::clickItemNamed(tree, QStringLiteral("工厂")));
    window->SBtnViewSalary->click();
    testing_support::settle();
    ASSERT_TRUE(window->Lbl_MySumSalshow->text().contains(QStringLiteral("实发工资：1000.00")));

    // Where each row stands on the screen.
    const auto rowPlaces = [tree] {
        QStringList places;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QPoint at = tree->viewport()->mapToGlobal(tree->visualItemRect(*it).topLeft());
            places << QStringLiteral("%1 %2,%3").arg((*it)->text(0)).arg(at.x()).arg(at.y());
        }
        return places.join(u'\n').toStdString();
    };
    const std::string before = rowPlaces();
    QTreeWidgetItem *finance = testing_support::itemNamed(tree, QStringLiteral("财务科"));
    // The pointer stays where it is on the screen between the two clicks.
    const QPoint pointer = tree->viewport()->mapToGlobal(tree->visualItemRect(finance).center());

    // The first click of the double-click chooses the department.
    testing_support::pressAndRelease(tree->viewport(), tree->viewport()->mapFromGlobal(pointer));
    testing_support::settle();
    EXPECT_EQ(rowPlaces(), before);
    EXPECT_EQ(window->LabelDeptNo->text(), QStringLiteral("0101"));
    EXPECT_FALSE(window->Pnl_LeftSalinfo->isHidden());
    EXPECT_EQ(window->Lbl_MySumSalshow->text(), QString());

    // The second lands on the same row.
    const QPoint at = tree->viewport()->mapFromGlobal(pointer);
    for (const QEvent::Type type : {QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, pointer, Qt::LeftButton,
                          type == QEvent::MouseButtonDblClick ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree->viewport(), &event);
    }
    testing_support::settle();
    EXPECT_EQ(tree->currentItem(), finance);
    EXPECT_EQ(window->LabelDept->text(), QStringLiteral("财务科"));
    EXPECT_EQ(window->LabelDeptNo->text(), QStringLiteral("0101"));
    EXPECT_EQ(rowPlaces(), before);

    // Its month, read, fills the panel.
    window->SBtnViewSalary->click();
    EXPECT_EQ(window->Lbl_MySumSalshow->text(), QStringLiteral("部门所有帐套合计：\n实发工资：4000.00"));
}

// A month whose rows cannot be read leaves the month listed, its columns,
// total and sums, and what the commands name.
TEST_F(SalaryManageListedMonthTest, AMonthWhoseRowsCannotBeReadLeavesTheMonthListed)
{
    openOverMarch();
    const QString sums = window->Lbl_MySumSalshow->text();
    const int columns = list().columnCount();
    setListOptions({{QStringLiteral("部门"), QStringLiteral("sNoSuchField"), 1}});
    turnMonth(QStringLiteral("04"));
    dialogs.answer(platform::Ok);
    window->SBtnViewSalary->click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("访问数据库出现错误！"));
    EXPECT_EQ(list().columnCount(), columns);
    EXPECT_EQ(netPay(), QStringList({"2600.50", "3200.00", "5800.50"}));
    EXPECT_EQ(window->Lbl_MySumSalshow->text(), sums);
    EXPECT_EQ(window->CurSalaryDate, QStringLiteral("2024-03"));
    EXPECT_EQ(window->ListedMonth()->date(), QStringLiteral("2024-03"));
    action(window->MenuPrint, QStringLiteral("1、工资单(表格)"))->trigger();
    EXPECT_EQ(lastCall(), QStringLiteral("PrintSalarySheet 总部 2024-03 5"));
}

// A search in another month than the one listed brings that month's columns.
TEST_F(SalaryManageListedMonthTest, ASearchInAnotherMonthShowsItWithItsOwnColumns)
{
    addTitles(SalaryMonth{9, 1, QStringLiteral("2024-05")}, {{QStringLiteral("实发工资"), {}}}, 40);
    addRow(2, SalaryMonth{9, 1, QStringLiteral("2024-05")}, {77});
    openOverMarch();
    turnMonth(QStringLiteral("05"));
    window->Edt_Py->setText(QStringLiteral("A00"));
    window->SBtn_SearchEmSalary->click();
    EXPECT_EQ(list().columnCount(), 3);
    EXPECT_EQ(column(0), QStringList({"A001", "合计"}));
    EXPECT_EQ(netPay(), QStringList({"77.00", "77.00"}));
    EXPECT_EQ(window->ListedMonth()->date(), QStringLiteral("2024-05"));
}

} // namespace
