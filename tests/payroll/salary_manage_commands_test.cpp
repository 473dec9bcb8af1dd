/*
 * Drives the payroll management window's menu commands against test doubles in the module registry
 * and checks what each command hands over. registerModal and registerSingle install factories that
 * record each creation, and for singles each reuse, in the shared `made` list; `living` counts
 * modal doubles not yet destroyed. Each test builds the month with monthItems, opens the window
 * with show, then calls commands directly or triggers their menu actions while the fixture's
 * dialogs object answers message boxes and modal dialogs. TearDown unregisters every name in
 * kDoubles and deletes leftover singles, so registrations do not carry into the next test.
 */
#include "core/modules/module_placeholder.h"
#include "core/modules/module_registry.h"
#include "core/yearsalary/salary_report_form.h"
#include "employees/workage/fm_workage_manage.h"
#include "payroll/manage/frm_salary_manage.h"

#include "salary_manage_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

// What the doubles of the receiving windows saw.
struct Made {
    // Name the factory was registered under, with "+" appended when the record comes from an
    // update of a living single instance.
    QString className;
    ModuleArgs args;
    QWidget *parent = nullptr;
};
// Namespace-level, so it outlives each test; tests clear it right before the command under test
// and compare entries by position.
std::vector<Made> made;
// Goes up in each ReceivingWindow constructor and down in its destructor, so 0 after a command
// means the command deleted every modal window it opened, on OK, cancel or a throw.
int living = 0;

// A receiving window: a dialog that keeps what it was handed.
class ReceivingWindow : public QDialog {
public:
    // The object name drops the first character, so "TFrmPerTax" becomes "FrmPerTax". Given
    // captions, it adds a tree widget named "LV_PerTax" with those headers; the special tax
    // command reads it to locate its items.
    explicit ReceivingWindow(const QString &className, const QStringList &listCaptions = {})
    {
        setObjectName(className.mid(1));
        ++living;
        if (!listCaptions.isEmpty()) {
            auto *list = new QTreeWidget(this);
            list->setObjectName(QStringLiteral("LV_PerTax"));
            list->setHeaderLabels(listCaptions);
        }
    }
    ~ReceivingWindow() override { --living; }
};

// create records the class name and arguments, then returns a fresh ReceivingWindow. update
// overwrites the arguments of the newest record instead of adding one, so a window set up after
// creation still shows as one entry carrying its final arguments.
void registerModal(const QString &className, const QStringList &listCaptions = {})
{
    ModuleWindowFactory f;
    f.create = [className, listCaptions](const ModuleArgs &args) -> QWidget * {
        made.push_back({className, args, nullptr});
        return new ReceivingWindow(className, listCaptions);
    };
    // Writes to made.back(), so it relies on create having pushed a record first.
    f.update = [className](QWidget *, const ModuleArgs &args) { made.back().args = args; };
    RegisterModuleWindow(className, f);
}

// A single-instance window shown modeless.
std::map<QString, QPointer<QWidget>> singles;
// living reports the widget kept in singles; the QPointer goes null once that widget is deleted.
// The template and statistics tests expect the first trigger to reach create and the second to
// reach update.
void registerSingle(const QString &className)
{
    ModuleWindowFactory f;
    // operator[] inserts an empty QPointer on the first query, so data() is null until create has
    // run.
    f.living = [className]() -> QWidget * { return singles[className].data(); };
    f.create = [className](const ModuleArgs &args) -> QWidget * {
        made.push_back({className, args, nullptr});
        // No parent, so the window is top-level; the statistics test checks parentWidget() is
        // null.
        auto *w = new QWidget;
        w->setObjectName(className.mid(1));
        singles[className] = w;
        return w;
    };
    // Appends instead of overwriting, tagging the name with "+", so a reuse can be told apart from
    // a second creation.
    f.update = [className](QWidget *, const ModuleArgs &args) { made.push_back({className + QStringLiteral("+"), args, nullptr}); };
    RegisterModuleWindow(className, f);
}

// All names the tests register. registerImportDoubles registers each as a modal double and
// TearDown unregisters each, including the ones registerSingle uses.
const QStringList kDoubles{"TFrmPerTax", "TFrmPerTaxExtra", "TFrmInportCountSalary", "TFrmInportTimeSalary",
                           "TFmworkagemanage", "TFmBirhtDaySub", "TFmRankSalary", "TFmSalaryInput", "TFrmSetSalary",
                           "TFrmSelDateEmSalary", "TFmSatSalaryItem", "TFrmSalaryDateFormat", "TFmStatDeptSalary",
                           "TFmSalaryChart", "TFmSalarySumEmYear"};

class SalaryManageCommandsTest : public SalaryManageFixture {
protected:
    // The fixture builds the standard month first; the list options then give one department
    // column. The shared records are reset because they are globals kept from the previous test.
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 0}});
        made.clear();
        living = 0;
    }
    // The payroll window goes first, since single-instance windows go with it. Deleting a QPointer
    // that has already gone null deletes nothing, so singles removed that way are skipped. The
    // last step clears the report form factory, whose lambda in the report test captures locals by
    // reference.
    void TearDown() override
    {
        window.reset();
        for (const QString &name : kDoubles)
            UnregisterModuleWindow(name);
        for (auto &[name, w] : singles)
            delete w.data();
        singles.clear();
        RegisterSalaryReportForm({});
    }

    // Sets the current group and replaces all user-power rows with one row for resource '0201'
    // whose iEdit is canEdit; iNew and iDelete stay 0. Import tests pass 1, the refusal test
    // passes 0.
    void grantEdit(int canEdit)
    {
        CurrentGroup = QStringLiteral("财务");
        db().execute(QStringLiteral("DELETE FROM tUserPower"));
        db().execute(QStringLiteral("INSERT INTO tUserPower (uID, uRes, iNew, iEdit, iDelete) VALUES "
                                    "(:g, '0201', 0, :e, 0)"),
                     {{"g", CurrentGroup}, {"e", canEdit}});
    }
    // The month's items become `items` (values 0) and "实发工资", whose formula
    // gives 88 once the month is recomputed.
    void monthItems(const QStringList &items)
    {
        // Both tables are emptied so items left by an earlier loop pass of the same test do not
        // remain.
        db().execute(QStringLiteral("DELETE FROM stsyTitle"));
        db().execute(QStringLiteral("DELETE FROM stsySalaryDetail"));
        QList<QPair<QString, QString>> titles;
        for (const QString &name : items)
            titles.append({name, QString()});
        titles.append({QStringLiteral("实发工资"), QStringLiteral("88")});
        addTitles(month, titles);
        // Each of employees 1 to 3 gets items.size() + 1 zeros, one per item plus the net-pay
        // column; two items give three values with net pay at position 3.
        for (int employee : {1, 2, 3})
            addRow(employee, month, std::vector<double>(size_t(items.size() + 1), 0.0));
    }
    // Builds a fresh window on every call. The year is set before the department node is clicked,
    // and the view button then lists the month so list() has rows.
    void show()
    {
        window = std::make_unique<TFrmSalaryManage>();
        window->FormShow();
        window->SpinEditYear->setValue(2024);
        const auto found = window->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive);
        window->TViewMainClick(found.first());
        window->SBtnViewSalary->click();
    }
    QTreeWidget &list() { return *window->LVSalaryTable; }
    // An empty or unmatched number clears the current item, which gives the "without a row" cases.
    void select(const QString &number)
    {
        const auto found = list().findItems(number, Qt::MatchExactly);
        list().setCurrentItem(found.isEmpty() ? nullptr : found.first());
    }
    // Depth-first by exact text, descending into submenus; returns the first match, or null when
    // nothing matches.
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
    // Separators carry no text worth comparing and are dropped.
    static QStringList captions(const QList<QAction *> &actions)
    {
        QStringList out;
        for (const QAction *a : actions)
            if (!a->isSeparator())
                out << a->text();
        return out;
    }
    // Values the commands are expected to pass for the standard month: suit 1, batch 5, date
    // 2024-03, department 01. Some windows spell their department label "Lbl_deptNo", hence the
    // key parameter.
    ModuleArgs monthArgs(const QString &deptKey = QStringLiteral("Lbl_DeptNo"))
    {
        return {{"Lbl_SuitNo", "1"}, {"Lbl_BatchNo", "5"}, {"Lbl_Date", "2024-03"}, {deptKey, "01"}};
    }

    std::unique_ptr<TFrmSalaryManage> window;
};

using Command = void (TFrmSalaryManage::*)();

// One import command and what its window should be handed: presets are merged over
// monthArgs(deptKey), and ownedByWindow says whether the dialog's parent is the payroll window or
// null.
struct ImportCase {
    const char *name;
    Command command;
    QString className;
    QStringList items; // of the month, all the command needs
    ModuleArgs presets;
    QString deptKey = QStringLiteral("Lbl_DeptNo");
    bool ownedByWindow = true;
};

// Lbl_Posit and BonusItemPos match 1-based positions of items in `items`: income tax's taxable
// income is second of two, giving 2; bonus tax puts taxable income third and the bonus second. The
// two work-age cases differ only in whether "本单位工龄" exists, which turns Lbl_Posit2 from 1 to -1.
QList<ImportCase> importCases()
{
    return {
        {"income tax", &TFrmSalaryManage::MMN_IS_PerTaxClick, "TFrmPerTax", {"个人所得税", "应纳税收入"},
         {{"TaxMode", 0}, {"Lbl_Posit", "2"}}, "Lbl_DeptNo", false},
        {"year-end bonus tax", &TFrmSalaryManage::MMN_IS_YearBonusTaxClick, "TFrmPerTax",
         {"年终奖个税", "年终奖", "应纳税收入"}, {{"TaxMode", 1}, {"Lbl_Posit", "3"}, {"BonusItemPos", 2}},
         "Lbl_DeptNo", false},
        {"special tax", &TFrmSalaryManage::MMN_IS_ExtraTaxClick, "TFrmPerTaxExtra", {"业绩", "提成"},
         {{"Lbl_Posit", "1"}}},
        {"piece rate", &TFrmSalaryManage::PM_InportEMCountSalaryClick, "TFrmInportCountSalary", {"奖金", "计件工资"},
         {{"Lbl_Posit", "2"}}, "Lbl_deptNo"},
        {"time wage", &TFrmSalaryManage::PM_InportEmTimeSalaryClick, "TFrmInportTimeSalary", {"计时工资"},
         {{"Lbl_Posit", "1"}}, "Lbl_deptNo"},
        {"work age", &TFrmSalaryManage::MMN_IS_WorkAgeClick, "TFmworkagemanage", {"本单位工龄", "工龄"},
         {{"Lbl_Posit", "2"}, {"Lbl_Posit2", "1"}, {"Pnl_WgCount.Tag", 1}}},
        {"work age without the company's", &TFrmSalaryManage::MMN_IS_WorkAgeClick, "TFmworkagemanage", {"工龄"},
         {{"Lbl_Posit", "1"}, {"Lbl_Posit2", "-1"}, {"Pnl_WgCount.Tag", 1}}},
        {"allowance", &TFrmSalaryManage::MMN_IS_BirthdayAClick, "TFmBirhtDaySub", {}, {}},
        {"salary grades", &TFrmSalaryManage::MMN_IS_RankSalaryClick, "TFmRankSalary", {}, {}, "Lbl_DeptNo", false},
        {"Excel import", &TFrmSalaryManage::MMN_IS_SalaryItemClick, "TFmSalaryInput", {}, {}},
    };
}

void registerImportDoubles()
{
    // The special tax name is registered here too, then again below with list captions.
    for (const QString &name : kDoubles)
        registerModal(name);
    // The special tax window names its target (column 3) and source (column 2) items.
    registerModal("TFrmPerTaxExtra", {"", "姓名", "业绩", "提成", "", ""});
}

// Every import case runs once answered OK and once cancelled, each on a freshly built month and
// window.
TEST_F(SalaryManageCommandsTest, ImportsHandTheMonthOverAndRecomputeOnlyAfterOk)
{
    grantEdit(1);
    registerImportDoubles();
    for (const ImportCase &c : importCases()) {
        for (const int result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
            SCOPED_TRACE(std::string(c.name) + (result == QDialog::Accepted ? " OK" : " cancel"));
            monthItems(c.items);
            show();
            // Cleared after show so only records made by the command itself are counted.
            made.clear();
            dialogs.beeps = 0;
            bool normalCursor = false;
            QWidget *parent = nullptr;
            ModuleArgs workAgeLabels; // the work-age window is called directly, not through the registry
            dialogs.answerModal(result, [&](QDialog &d) {
                // Read while the dialog is up: the command must have restored the normal cursor
                // before showing its modal window.
                normalCursor = QApplication::overrideCursor() == nullptr;
                parent = d.parentWidget();
                // The work-age window is a real TFmworkagemanage, so its label texts and panel tag
                // are gathered into the ModuleArgs shape for the same comparison as the doubles.
                if (auto *w = qobject_cast<TFmworkagemanage *>(&d)) {
                    for (QLabel *l : {w->Lbl_SuitNo, w->Lbl_BatchNo, w->Lbl_Date, w->Lbl_DeptNo, w->Lbl_Posit,
                                      w->Lbl_Posit2})
                        workAgeLabels.insert(l->objectName(), l->text());
                    workAgeLabels.insert("Pnl_WgCount.Tag", w->Pnl_WgCount->property("Tag"));
                }
                // The window writes a value; the list shows it only after a refresh.
                if (!c.items.isEmpty())
                    db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=55 WHERE iEmplyID=1"));
            });
            (window.get()->*c.command)();
            // Same shape as the factories receive: the month's values plus the case's presets,
            // with presets winning on a shared key.
            ModuleArgs expected = monthArgs(c.deptKey);
            expected.insert(c.presets);
            if (c.className == QLatin1String("TFmworkagemanage")) {
                EXPECT_TRUE(made.empty());
                EXPECT_EQ(workAgeLabels, expected);
            } else {
                ASSERT_EQ(made.size(), 1u);
                EXPECT_EQ(made[0].className, c.className);
                EXPECT_EQ(made[0].args, expected);
            }
            // Income tax, bonus tax and salary grades expect no parent; the other cases expect the
            // payroll window.
            EXPECT_EQ(parent, c.ownedByWindow ? static_cast<QWidget *>(window.get()) : nullptr);
            EXPECT_TRUE(normalCursor);
            EXPECT_EQ(living, 0);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            // Net pay sits after the case's items, e.g. two items put it at column 3; it becomes
            // 88 only when the command recomputes, which should happen after OK alone.
            const int net = int(c.items.size()) + 1;
            const bool ok = result == QDialog::Accepted;
            EXPECT_DOUBLE_EQ(item(1, month.Date, net), ok ? 88 : 0);
            if (!c.items.isEmpty()) {
                // A002 is employee 1's row, as the multi-year test also shows, so the 55 written
                // inside the dialog shows only if the list was refreshed after OK.
                EXPECT_EQ(list().findItems("A002", Qt::MatchExactly).first()->text(window->FirstItemColumn),
                          ok ? "55.00" : "0.00");
            }
            EXPECT_EQ(dialogs.beeps, 0);
        }
    }
}

// Every import must show the same refusal notice when iEdit is 0, whatever items exist.
TEST_F(SalaryManageCommandsTest, ImportsRefuseWithoutTheEditRightAndWithoutAMonth)
{
    registerImportDoubles();
    grantEdit(0);
    monthItems({"个人所得税", "应纳税收入", "年终奖个税", "年终奖", "计件工资", "计时工资", "工龄", "业绩", "提成"});
    show();
    for (const ImportCase &c : importCases()) {
        SCOPED_TRACE(c.name);
        // One Ok answer is queued per command, for its notice.
        dialogs.answer(platform::Ok);
        (window.get()->*c.command)();
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("您没有被授予编辑录入的权限！"));
    }
    // With the right but no month listed (a department chosen since): nothing at all.
    grantEdit(1);
    show();
    // Clicking the department again unlists the month, which the assertion below confirms before
    // the commands run.
    window->TViewMainClick(window->TViewMain->currentItem());
    ASSERT_FALSE(window->ListedMonth().isShown());
    // Counting seen dialogs proves that no command showed a notice or window without a listed
    // month.
    const size_t seen = dialogs.seen().size();
    for (const ImportCase &c : importCases())
        (window.get()->*c.command)();
    EXPECT_EQ(dialogs.seen().size(), seen);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SalaryManageCommandsTest, MissingItemsEndTheImportWithTheirNotice)
{
    struct Case {
        const char *name;
        Command command;
        QStringList items;
        QString text;
        int beeps;
    };
    // Two notice wordings: the piece rate and time wage imports use formB, all others formA; %1 is
    // the missing item's name.
    const QString formA = "此工资套帐没有指定【%1】\r请先到[套帐维护]指定【%1】工资项！";
    const QString formB = "此工资套帐没有指定【%1】项\r请先到[套帐维护]指定【%1】！";
    const QList<Case> cases{
        {"income tax, no tax item", &TFrmSalaryManage::MMN_IS_PerTaxClick, {"应纳税收入"}, formA.arg("个人所得税"), 0},
        {"income tax, no taxable income", &TFrmSalaryManage::MMN_IS_PerTaxClick, {"个人所得税"},
         formA.arg("应纳税收入"), 0},
        {"income tax, neither", &TFrmSalaryManage::MMN_IS_PerTaxClick, {}, formA.arg("个人所得税"), 0},
        {"bonus tax, no bonus", &TFrmSalaryManage::MMN_IS_YearBonusTaxClick, {"年终奖个税", "应纳税收入"},
         formA.arg("年终奖"), 0},
        {"bonus tax, no taxable income", &TFrmSalaryManage::MMN_IS_YearBonusTaxClick, {"年终奖个税", "年终奖"},
         formA.arg("应纳税收入"), 0},
        {"special tax, no target", &TFrmSalaryManage::MMN_IS_ExtraTaxClick, {"业绩"}, formA.arg("提成"), 0},
        {"special tax, no source", &TFrmSalaryManage::MMN_IS_ExtraTaxClick, {"提成"}, formA.arg("业绩"), 0},
        {"piece rate", &TFrmSalaryManage::PM_InportEMCountSalaryClick, {"计时工资"}, formB.arg("计件工资"), 1},
        {"time wage", &TFrmSalaryManage::PM_InportEmTimeSalaryClick, {"计件工资"}, formB.arg("计时工资"), 0},
        {"work age", &TFrmSalaryManage::MMN_IS_WorkAgeClick, {"工龄 "},
         "此工资套帐没有指定【工龄,或者本单位工龄】\r请先到[套帐维护]指定【工龄,本单位工龄】工资项！", 0},
    };
    grantEdit(1);
    registerImportDoubles();
    // Only the piece rate case expects a beep alongside its notice.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        monthItems(c.items);
        show();
        made.clear();
        dialogs.beeps = 0;
        dialogs.answer(platform::Ok);
        (window.get()->*c.command)();
        EXPECT_EQ(dialogs.last().kind, testing_support::SeenDialog::Message);
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("提醒"));
        EXPECT_EQ(dialogs.last().text, c.text);
        EXPECT_EQ(dialogs.beeps, c.beeps);
        // Only the special tax window is made before its lookups; it goes unshown.
        EXPECT_EQ(made.size(), c.command == &TFrmSalaryManage::MMN_IS_ExtraTaxClick ? 1u : 0u);
        EXPECT_EQ(living, 0);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The modal handler throws; the command must let the exception out yet still delete its window and
// restore the cursor, and it must not recompute, so net pay at column 2 (one item plus net) stays
// 0.
TEST_F(SalaryManageCommandsTest, AWindowThatRaisesIsReleasedAndTheCursorRestored)
{
    grantEdit(1);
    registerImportDoubles();
    monthItems({"计件工资"});
    show();
    dialogs.answerModal(QDialog::Accepted, [](QDialog &) { throw std::runtime_error("broken"); });
    EXPECT_THROW(window->PM_InportEMCountSalaryClick(), std::runtime_error);
    EXPECT_EQ(living, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_DOUBLE_EQ(item(1, month.Date, 2), 0);
}

// No names are registered here, so the registry falls back to a ModulePlaceholder dialog carrying
// the class name, the menu caption without "导入->" as title, and the values.
TEST_F(SalaryManageCommandsTest, UnregisteredWindowsOpenTheirPlaceholderWithTheValues)
{
    grantEdit(1);
    monthItems({"计件工资"});
    show();
    QAction *pieceRate = action(window->MenuImport, "导入->计件工资");
    ASSERT_NE(pieceRate, nullptr);
    ModuleArgs shown;
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto *p = qobject_cast<ModulePlaceholder *>(&d);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->className(), "TFrmInportCountSalary");
        EXPECT_EQ(p->windowTitle(), "计件工资");
        shown = p->args();
    });
    pieceRate->trigger();
    // With the single piece-rate item, the expected position is 1.
    ModuleArgs expected = monthArgs("Lbl_deptNo");
    expected.insert("Lbl_Posit", "1");
    EXPECT_EQ(shown, expected);
    EXPECT_DOUBLE_EQ(item(1, month.Date, 2), 0);

    // The special tax placeholder has no list: shown without lookups.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto *p = qobject_cast<ModulePlaceholder *>(&d);
        ASSERT_NE(p, nullptr);
        shown = p->args();
    });
    action(window->MenuImport, "导入->特殊税或业绩工资(用户自定义)")->trigger();
    EXPECT_EQ(shown, monthArgs());
}

// Compares the captions of every menu bar entry and menu in order, then checks that no command is
// disabled, the shortcuts, and the tool buttons' menus.
TEST_F(SalaryManageCommandsTest, MenusCarryEveryCommandInOrder)
{
    show();
    QStringList top;
    for (QAction *a : window->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, QStringList({"退出&E", "刷新&R", "新建&N", "查看&V", "录入&I", " 导入&L", "统计&A", "工具&T",
                                "打印&P", "导出&E", "建工资"}));
    EXPECT_EQ(captions(window->MenuInput->actions()),
              QStringList({"卡片式录入工资", "表格式录入工资", "批量录入(修改)工资",
                           "录入员工工资备注(仅限当月使用后请清空)"}));
    EXPECT_EQ(captions(window->MenuImport->actions()),
              QStringList({"导入->个人所得税", "导入->计件工资", "导入->计时工资", "导入->工资项目逻辑处理",
                           "导入->特殊税或业绩工资(用户自定义)",
                           "导入->工龄(从人事档中导入,工资中需含有[工龄]或[本单位工龄])", "导入->员工生日补贴",
                           "导入->等级工资与*批量修改工资", "导入->员工应交社保",
                           "导入->工资项目数据导入(Excel导入)", "导入->年终奖个税"}));
    EXPECT_EQ(captions(window->MenuStat->actions()),
              QStringList({"部门工资年报&Y", "部门工资年统计图&C", "员工个人收入汇总表(单年多人)",
                           "员工个人收入汇总表(单人多年)&E", "工资台账统计(部门和个人)"}));
    // The first statistics entry opens a submenu holding its two styles.
    EXPECT_EQ(captions(window->MenuStat->actions().first()->menu()->actions()), QStringList({"统计样式1", "统计样式2"}));
    EXPECT_EQ(captions(window->MenuTools->actions()),
              QStringList({"个人所得税计算器", "特殊税或业绩工资计算器(用户自定义)", "编辑工资数据导出格式",
                           "清除选中部门员工工资备注说明", "重新计算当前工资", "选项设置"}));
    EXPECT_EQ(captions(window->MenuPrint->actions()),
              QStringList({"1、工资单(表格)", "2、工资条(表格自动换行)", "设置->打印设置(表格)", "3、工资单(文本)",
                           "4、工资条(文本)", "5、工资单(Excel)", "6、工资条(Excel)", "7、工资发放签领表(附银行卡号)",
                           "8、工资发放签领表(附部门信息)", "9、直接打印当前列表"}));
    EXPECT_EQ(captions(window->MenuExport->actions()),
              QStringList({"工资单导为Excel", "工资条导为Excel", "系统预制一些银行导出格式"}));
    EXPECT_EQ(captions(window->MenuNewSalary->actions()), QStringList({"新建工资", "补建某些人工资"}));
    EXPECT_EQ(captions(window->PMenuSalary->actions()),
              QStringList({"卡片式录入工资", "表格式录入工资", "批量录入(修改)工资",
                           "录入员工工资备注(仅限当月使用,打印后请清空)", "清除选中部门员工工资备注说明",
                           "导入个人所得税", "导入计件工资", "导入计时工资", "员工工资统计汇总", "个人所得税计算器",
                           window->N_showGrind->text(), "设置"}));

    // Disabled only where the command's window of this program is still to come.
    QStringList disabled;
    // Collects every non-separator action that is disabled across these menus; the message lists
    // them when any are.
    for (QMenu *menu : {window->MenuInput, window->MenuImport, window->MenuTools, window->MenuPrint,
                        window->MenuExport, window->PMenuSalary})
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && !a->isEnabled())
                disabled << a->text();
    EXPECT_EQ(disabled.size(), 0) << disabled.join(u',').toStdString();
    EXPECT_FALSE(disabled.contains("设置->打印设置(表格)"));

    // Ctrl+T, Ctrl+K and Ctrl+B are bound on these entries.
    EXPECT_EQ(action(window->MenuTools, "个人所得税计算器")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(action(window->PMenuSalary, "卡片式录入工资")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_EQ(action(window->PMenuSalary, "表格式录入工资")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    // The tool buttons drop their menus down.
    EXPECT_EQ(window->TBtn_Inport->menu(), window->MenuImport);
    EXPECT_EQ(window->TBtn_Stat->menu(), window->MenuStat);
}

// SetUp grants nothing and grantEdit is not called, yet the calculators must open. Every case
// expects the same base arguments: width 329, a zero-width right panel, a visible name label and
// position "0".
TEST_F(SalaryManageCommandsTest, TaxCalculatorsNeedNoRightAndLoadNothing)
{
    registerImportDoubles();
    monthItems({"应纳税收入"});
    db().execute(QStringLiteral("UPDATE stsySalaryDetail SET fItem1=3000 WHERE iEmplyID=1"));
    show(); // a group without rights
    const ModuleArgs calculator{
        {"Width", 329}, {"Pnl_Right.Width", 0}, {"Lbl_EmName.Visible", true}, {"Lbl_Posit", "0"}};
    struct Case {
        const char *name;
        QMenu *menu;
        QString item;
        // Number of the row selected first; empty clears the selection.
        QString row;
        int columns; // 0: as shown
        QString className;
        ModuleArgs extra;
        bool ownedByWindow;
    };
    // Only the pop-up calculator with a row selected and the list's own columns passes the taxable
    // income, "3000.00" from fItem1; with two columns the taxable column is gone, so no salary is
    // passed.
    const QList<Case> cases{
        {"menu", window->MenuTools, "个人所得税计算器", "A002", 0, "TFrmPerTax", {{"TaxMode", 0}}, false},
        {"pop-up", window->PMenuSalary, "个人所得税计算器", "A002", 0, "TFrmPerTax",
         {{"TaxMode", 0}, {"Lbl_EmName", ""}, {"Edt_Salary", "3000.00"}}, true},
        {"pop-up without a row", window->PMenuSalary, "个人所得税计算器", "", 0, "TFrmPerTax",
         {{"TaxMode", 0}, {"Lbl_EmName", ""}}, true},
        {"pop-up with two columns", window->PMenuSalary, "个人所得税计算器", "A002", 2, "TFrmPerTax",
         {{"TaxMode", 0}, {"Lbl_EmName", ""}}, true},
        {"special tax", window->MenuTools, "特殊税或业绩工资计算器(用户自定义)", "A002", 0, "TFrmPerTaxExtra", {},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        made.clear();
        select(c.row);
        if (c.columns)
            list().setColumnCount(c.columns);
        QWidget *parent = nullptr;
        dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) { parent = d.parentWidget(); });
        action(c.menu, c.item)->trigger();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].className, c.className);
        ModuleArgs expected = calculator;
        expected.insert(c.extra);
        EXPECT_EQ(made[0].args, expected);
        EXPECT_EQ(parent, c.ownedByWindow ? static_cast<QWidget *>(window.get()) : nullptr);
        EXPECT_EQ(living, 0);
        // Viewing again rebuilds the columns that were cut to two for this case.
        if (c.columns)
            window->SBtnViewSalary->click();
    }
}

// With the caption repeated, the first occurrence wins: it is the second item, so FirstItemColumn
// + 1. Without that caption the result is 0.
TEST_F(SalaryManageCommandsTest, FindTaxableColumnIsTheFirstColumnOfThatCaption)
{
    monthItems({"奖金", "应纳税收入", "应纳税收入"});
    show();
    EXPECT_EQ(window->FindTaxableColumn(), window->FirstItemColumn + 1);
    monthItems({"奖金"});
    show();
    EXPECT_EQ(window->FindTaxableColumn(), 0);
}

// Each entry opens TFrmSetSalary on its page: the options and pop-up settings at 0, the print
// settings at 1.
TEST_F(SalaryManageCommandsTest, OptionsOpenAtThePageOfTheirEntry)
{
    registerImportDoubles();
    show();
    struct Case {
        QMenu *menu;
        QString item;
        int page;
    };
    for (const Case &c : {Case{window->MenuTools, "选项设置", 0}, Case{window->PMenuSalary, "设置", 0},
                          Case{window->MenuPrint, "设置->打印设置(表格)", 1}}) {
        SCOPED_TRACE(c.item.toStdString());
        made.clear();
        dialogs.answerModal(QDialog::Accepted);
        action(c.menu, c.item)->trigger();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].className, "TFrmSetSalary");
        EXPECT_EQ(made[0].args, ModuleArgs({{"PC_Main.ActivePageIndex", c.page}}));
        EXPECT_EQ(living, 0);
    }
}

// The second trigger must reuse the living window through update, and both times the same
// editing-mode arguments go out, with export toolbar, editor and splitter hidden.
TEST_F(SalaryManageCommandsTest, TheTemplateWindowIsMadeOnceAndShownAgainInEditingMode)
{
    registerSingle("TFrmSalaryDateFormat");
    show();
    const ModuleArgs editing{{"TB_DateExport.Visible", false},
                             {"RE_DateExport.Visible", false},
                             {"Splitter_bottom.Visible", false},
                             {"Pnl_Bottom.Align", "alClient"}};
    QAction *templates = action(window->MenuTools, "编辑工资数据导出格式");
    templates->trigger();
    QPointer<QWidget> shown = singles["TFrmSalaryDateFormat"];
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->windowState() & Qt::WindowMaximized);
    templates->trigger();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].className, "TFrmSalaryDateFormat");
    EXPECT_EQ(made[0].args, editing);
    EXPECT_EQ(made[1].className, "TFrmSalaryDateFormat+"); // the living one again
    EXPECT_EQ(made[1].args, editing);
    EXPECT_TRUE(dialogs.seen().empty());
    // It goes with the payroll window.
    window.reset();
    // Processing deferred deletes lets a widget scheduled with deleteLater actually go, after
    // which the QPointer must be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

// A salary report form that keeps what it was given.
struct ReportSeen {
    YearReportSettings settings;
    int previews = 0;
    bool masterOpen = false;
};
// Always reports Previewing and records each setting and preview instead of drawing anything.
class ReportDouble : public SalaryReportForm {
public:
    explicit ReportDouble(ReportSeen &seen) : seen(seen) {}
    ReportSeen &seen;
    YearReportState yearReportState() const override { return YearReportState::Previewing; }
    void setYearReport(const YearReportSettings &s) override { seen.settings = s; }
    void previewYearReport() override
    {
        ++seen.previews;
        seen.masterOpen = DMhrms->AQMaster.isActive();
    }
};

// Without a department the command must show a notice and not preview. With "总部" and 2024 the
// title joins department and year; afterwards the form is gone, FmSalaryRep is null and the master
// query closed.
TEST_F(SalaryManageCommandsTest, DepartmentYearReportGoesThroughTheReportForm)
{
    ReportSeen seen;
    QPointer<SalaryReportForm> form;
    RegisterSalaryReportForm([&]() -> SalaryReportForm * {
        form = new ReportDouble(seen);
        return form.data();
    });
    show();
    QAction *style1 = action(window->MenuStat, "统计样式1");
    window->TViewMain->setCurrentItem(nullptr);
    dialogs.answer(platform::Ok);
    style1->trigger();
    EXPECT_EQ(dialogs.last().caption, "提醒");
    EXPECT_EQ(dialogs.last().text, "请选择要统计的部门和年份！");
    EXPECT_EQ(seen.previews, 0);

    const auto found = window->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive);
    window->TViewMain->setCurrentItem(found.first());
    style1->trigger();
    EXPECT_EQ(seen.previews, 1);
    EXPECT_TRUE(seen.masterOpen);
    EXPECT_EQ(seen.settings.reportTitle, "总部2024年工资统计报表");
    EXPECT_EQ(seen.settings.titleLabel, "总部2024年工资统计报表");
    EXPECT_EQ(seen.settings.ReportKind, "");
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(FmSalaryRep.isNull());
    EXPECT_FALSE(dm().AQMaster.isActive());
}

// Each statistics command triggered twice must create once and update once, and the window must be
// visible and top-level.
TEST_F(SalaryManageCommandsTest, StatisticsWindowsAreSingleInstances)
{
    for (const char *name : {"TFmStatDeptSalary", "TFmSalaryChart", "TFmSalarySumEmYear"})
        registerSingle(name);
    show();
    struct Case {
        QString item;
        QString className;
    };
    for (const Case &c : {Case{"统计样式2", "TFmStatDeptSalary"}, Case{"部门工资年统计图&C", "TFmSalaryChart"},
                          Case{"员工个人收入汇总表(单年多人)", "TFmSalarySumEmYear"}}) {
        SCOPED_TRACE(c.className.toStdString());
        made.clear();
        action(window->MenuStat, c.item)->trigger();
        action(window->MenuStat, c.item)->trigger();
        ASSERT_EQ(made.size(), 2u);
        EXPECT_EQ(made[0].className, c.className);
        EXPECT_EQ(made[1].className, c.className + QStringLiteral("+"));
        EXPECT_TRUE(singles[c.className]->isVisible());
        EXPECT_EQ(singles[c.className]->parentWidget(), nullptr);
    }
}

// The selected row's employee id and name go to TFrmSelDateEmSalary; no row, or the "合计" total
// row, passes no arguments. The ledger statistics window opens with none.
TEST_F(SalaryManageCommandsTest, MultiYearIncomeTakesTheSelectedEmployee)
{
    registerImportDoubles();
    show();
    struct Case {
        QMenu *menu;
        QString item;
        QString row;
        ModuleArgs args;
    };
    for (const Case &c : {Case{window->MenuStat, "员工个人收入汇总表(单人多年)&E", "A002",
                               {{"Lbl_EmID", "1"}, {"Edt_EmName", "张三"}}},
                          Case{window->PMenuSalary, "员工工资统计汇总", "A001", {{"Lbl_EmID", "2"}, {"Edt_EmName", "李四"}}},
                          Case{window->PMenuSalary, "员工工资统计汇总", "", {}},
                          Case{window->MenuStat, "员工个人收入汇总表(单人多年)&E", "合计", {}}}) {
        SCOPED_TRACE(c.row.toStdString());
        made.clear();
        select(c.row);
        QWidget *parent = nullptr;
        dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) { parent = d.parentWidget(); });
        action(c.menu, c.item)->trigger();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].className, "TFrmSelDateEmSalary");
        EXPECT_EQ(made[0].args, c.args);
        EXPECT_EQ(parent, window.get());
        EXPECT_EQ(living, 0);
    }
    made.clear();
    dialogs.answerModal(QDialog::Rejected);
    action(window->MenuStat, "工资台账统计(部门和个人)")->trigger();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].className, "TFmSatSalaryItem");
    EXPECT_TRUE(made[0].args.isEmpty());
    EXPECT_EQ(living, 0);
}

} // namespace
