/*
 * Tests of the payroll window's print and export menus. The fixture opens the head office month
 * with a 部门 list column, and registerForm installs a report-form factory whose doubles append to
 * `forms` and record every call in `calls`. Each test triggers a menu action by its text and then
 * checks the recorded calls, the dialog boxes, the text preview, the export path kept in
 * program.ini, the template items read from stSalaryFormat, or the grid report the window builds
 * for its list. TearDown undoes the global registrations so that no test sees another's form
 * factory or column dialog.
 */
#include "core/modules/module_placeholder.h"
#include "core/modules/module_registry.h"
#include "core/text_print_preview.h"
#include "core/yearsalary/salary_report_form.h"
#include "payroll/formats/frm_salary_date_format.h"
#include "payroll/manage/frm_salary_manage.h"
#include "payroll/manage/salary_export_path.h"
#include "platform/program_folder.h"
#include "platform/registry.h"

#include "head_office_month.h"
#include "salary_manage_fixture.h"
#include "salary_report_double.h"
#include "support/text_print_reading.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using platform::Registry;

namespace {

// The column dialog: its list offers the columns after the first two, ticked.
class ColumnDialog : public QDialog {
public:
    // Keeps the arguments it was built with, so the test's callback can reach them after the
    // dialog closes. The list rows are labelled only by index. The test passes the column count
    // minus two, so there is one row for each column after the first two.
    ColumnDialog(const ModuleArgs &args, int rows) : args(args)
    {
        auto *list = new QTreeWidget(this);
        // The accepting callback in TextPrintsAskForTheColumns finds the list by this name;
        // renaming it there or here breaks that lookup.
        list->setObjectName(QStringLiteral("LV_Main"));
        for (int r = 0; r < rows; ++r)
            (new QTreeWidgetItem(list, {QString::number(r)}))->setCheckState(0, Qt::Checked);
    }
    ModuleArgs args;
};

class SalaryManagePrintsTest : public SalaryManageFixture {
protected:
    // The order matters: the list option has to be in place before the window opens, because the
    // window's list is built with a 部门 column from it, as the text-print tests check.
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        setListOptions({{QStringLiteral("部门"), QStringLiteral("sDept"), 1}});
        window = openHeadOfficeMonth();
    }
    // The preview is deleted before the window. Clearing the factory sends later tests without
    // registerForm to the placeholder path. Forms that were destroyed along with the payroll
    // window have null QPointers here, and deleting null does nothing.
    void TearDown() override
    {
        delete FmLVDatePrint;
        window.reset();
        RegisterSalaryReportForm({});
        UnregisterModuleWindow(QStringLiteral("TFmSalaryPrintSet"));
        for (const QPointer<PrintDouble> &form : forms)
            delete form.data(); // those not freed with the payroll window
    }

    // Each report request builds a fresh PrintDouble. All doubles share the one `calls` vector, so
    // a test sees the calls of every form in order.
    void registerForm()
    {
        RegisterSalaryReportForm([this]() -> SalaryReportForm * {
            forms.push_back(new PrintDouble(calls));
            return forms.back();
        });
    }
    // Looks up the action by its exact text. Callers dereference the result without a check, so a
    // renamed menu item makes the test crash rather than fail.
    QAction *action(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    QStringList previewLines() const { return FmLVDatePrint->REM_Date->toPlainText().split(u'\n'); }
    QString remembered()
    {
        const QSettings ini(platform::ProgramFolder::file(QStringLiteral("program.ini")), QSettings::IniFormat);
        return ini.value(QStringLiteral("Salary/SalaryDateExportPath"), QStringLiteral("<none>")).toString();
    }

    std::unique_ptr<TFrmSalaryManage> window;
    std::vector<PrintCall> calls;
    std::vector<QPointer<PrintDouble>> forms;
};

// Every recorded call's month must equal this value, whichever menu started it.
const SalaryReportMonth kMonth{QStringLiteral("2024-03"), QStringLiteral("5"), QStringLiteral("1"),
                               QStringLiteral("总部"),   QStringLiteral("01"), QStringLiteral("admin"), QString()};

// Runs four print items in turn, each through its own new form. The sheet and the slips pass kind
// -1; the two sign sheets pass kinds 0 and 1. Only the slips form is parented to the payroll
// window.
TEST_F(SalaryManagePrintsTest, ReportPrintsHandTheMonthToANewReportForm)
{
    registerForm();
    struct Case {
        const char *item;
        const char *operation;
        int kind;
        bool childOfPayroll;
    };
    for (const Case &c : {Case{"1、工资单(表格)", "PrintSalarySheet", -1, false},
                          Case{"2、工资条(表格自动换行)", "PrintPaySlips", -1, true},
                          Case{"7、工资发放签领表(附银行卡号)", "PrintPaySignSheet", 0, false},
                          Case{"8、工资发放签领表(附部门信息)", "PrintPaySignSheet", 1, false}}) {
        SCOPED_TRACE(c.item);
        calls.clear();
        const size_t before = forms.size();
        action(window->MenuPrint, QString::fromUtf8(c.item))->trigger();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(forms.size(), before + 1); // a new form each time; the idle one is dropped
        // The global FmSalaryRep follows the newest form, not the first one made.
        EXPECT_EQ(FmSalaryRep.data(), forms.back().data());
        EXPECT_EQ(calls[0].operation, QString::fromUtf8(c.operation));
        EXPECT_EQ(calls[0].month, kMonth);
        EXPECT_EQ(calls[0].kind, c.kind);
        EXPECT_EQ(calls[0].childOfPayroll, c.childOfPayroll);
    }
    // No box is shown on the way, since no form was busy.
    EXPECT_TRUE(dialogs.seen().empty());
}

// A busy form blocks the next print item: an error box appears, and neither a new form nor a call
// is made. The Excel export after it still records a call on the same single form.
TEST_F(SalaryManagePrintsTest, ABusyReportFormRefusesAnotherReport)
{
    registerForm();
    action(window->MenuPrint, QStringLiteral("1、工资单(表格)"))->trigger();
    forms.back()->busy = true;
    calls.clear();
    // Queues the Ok that closes the error box.
    dialogs.answer(platform::Ok);
    action(window->MenuPrint, QStringLiteral("2、工资条(表格自动换行)"))->trigger();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(forms.size(), 1u);
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误！"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您必须先关闭其它的报表后才能打开本报表!"));
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);

    // The workbooks make no busy test and use the form held.
    dialogs.answerFile(env.filePath(QStringLiteral("a.xlsx")));
    action(window->MenuExport, QStringLiteral("工资单导为Excel"))->trigger();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(forms.size(), 1u);
}

// No factory is registered, so the item opens the placeholder modal. The callback copies its
// arguments before the dialog is rejected; SheetNo arrives empty.
TEST_F(SalaryManagePrintsTest, WithoutTheReportFormItsStandInShowsTheValues)
{
    ModuleArgs seen;
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) { seen = dynamic_cast<ModulePlaceholder &>(d).args(); });
    action(window->MenuPrint, QStringLiteral("8、工资发放签领表(附部门信息)"))->trigger();
    EXPECT_EQ(seen.value(QStringLiteral("Operation")).toString(), QStringLiteral("PrintPaySignSheet"));
    EXPECT_EQ(seen.value(QStringLiteral("Kind")).toInt(), 1);
    EXPECT_EQ(seen.value(QStringLiteral("Month")).toString(), QStringLiteral("2024-03"));
    EXPECT_EQ(seen.value(QStringLiteral("DeptCode")).toString(), QStringLiteral("01"));
    EXPECT_EQ(seen.value(QStringLiteral("SheetNo")).toString(), QString());
}

// Only the last extension is removed, and in any letter case: "a.b.xlsx" gives "a.b", and "plain"
// stays as it is. The export-menu items pass mode 0 and the print-menu items pass mode 1.
TEST_F(SalaryManagePrintsTest, WorkbookNamesLoseTheirExtensionAndTheChoiceIsRemembered)
{
    registerForm();
    const QString folder = env.folder() + QStringLiteral("/pay/");
    struct Case {
        const char *item;
        QMenu *menu;
        QString chosen;
        const char *operation;
        const char *proposed;
        QString fileName;
        int mode;
    };
    for (const Case &c :
         {Case{"工资单导为Excel", window->MenuExport, folder + QStringLiteral("3月工资单.XLSX"), "ExportSalarySheetToExcel",
               "总部2024-03工资单", QStringLiteral("3月工资单"), 0},
          Case{"工资条导为Excel", window->MenuExport, folder + QStringLiteral("slips.Xls"), "ExportPaySlipsToExcel",
               "总部2024-03工资条", QStringLiteral("slips"), 0},
          Case{"5、工资单(Excel)", window->MenuPrint, folder + QStringLiteral("plain"), "ExportSalarySheetToExcel",
               "总部2024-03工资单", QStringLiteral("plain"), 1},
          Case{"6、工资条(Excel)", window->MenuPrint, folder + QStringLiteral("a.b.xlsx"), "ExportPaySlipsToExcel",
               "总部2024-03工资条", QStringLiteral("a.b"), 1}}) {
        SCOPED_TRACE(c.item);
        calls.clear();
        const QString before = remembered();
        dialogs.answerFile(c.chosen);
        action(c.menu, QString::fromUtf8(c.item))->trigger();
        // The dialog starts in the folder chosen last, with the proposed name.
        const QString start = before == QStringLiteral("<none>") || before.isEmpty()
                                  ? QString::fromUtf8(c.proposed)
                                  : folder + QString::fromUtf8(c.proposed);
        // A worked trace: after the first case the remembered path is folder+"3月工资单.XLSX", so the
        // second case's dialog opens on folder+"总部2024-03工资条". Only a missing or empty entry gives
        // the bare proposed name.
        EXPECT_EQ(dialogs.last().text, start);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].operation, QString::fromUtf8(c.operation));
        EXPECT_EQ(calls[0].fileName, c.fileName);
        // The folder is passed with its trailing slash, apart from the file name.
        EXPECT_EQ(calls[0].folder, folder);
        EXPECT_EQ(calls[0].mode, c.mode);
        EXPECT_EQ(calls[0].month, kMonth);
        // The full chosen path is stored, extension included.
        EXPECT_EQ(remembered(), c.chosen);
    }

    calls.clear();
    // An empty answer stands for a cancelled dialog: nothing is exported, and the stored path
    // becomes empty rather than absent.
    dialogs.answerFile(QString());
    action(window->MenuExport, QStringLiteral("工资单导为Excel"))->trigger();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(remembered(), QString());
}

TEST_F(SalaryManagePrintsTest, TextPrintsWithAllColumnsWhenTheSettingSaysSo)
{
    // Setting "0" prints every column; "2", further down, prints nothing.
    Registry::setValue(QStringLiteral("SysSalaryPrint"), QStringLiteral("0"));
    action(window->MenuPrint, QStringLiteral("3、工资单(文本)"))->trigger();
    ASSERT_TRUE(FmLVDatePrint);
    const QStringList lines = previewLines();
    EXPECT_EQ(lines[0], QStringLiteral("   总部2024年03月工资(套帐) 工资  共计2 条记录"));
    EXPECT_EQ(lines[1], QStringLiteral("   操作员:admin") + QString(23, u' ') + QStringLiteral("日期:2026-01-15"));
    EXPECT_EQ(lines.size(), 2 + 2 + 2 * 3); // title lines, rule and header, rule and row for 2 employees and 合计
    EXPECT_TRUE(lines[3].contains(QStringLiteral("实发工资")));
    EXPECT_TRUE(lines[3].contains(QStringLiteral("部门")));
    EXPECT_TRUE(lines.last().trimmed().startsWith(QStringLiteral("合计")));
    // With no prtxtfs setting the preview uses 8 points; setting "12" below gives 12.
    EXPECT_EQ(FmLVDatePrint->REM_Date->font().pointSize(), 8);
    EXPECT_TRUE(dialogs.seen().empty());
    const auto sheetNames = text_print_reading::namedAs(QStringLiteral("总部2024年03月工资(套帐) 工资  共计2 条记录"));
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), sheetNames);

    Registry::setValue(QStringLiteral("prtxtfs"), QStringLiteral("12"));
    action(window->MenuPrint, QStringLiteral("4、工资条(文本)"))->trigger();
    // The slips take three lines for each of the two employees and for 合计, after the two title
    // lines.
    EXPECT_EQ(previewLines().size(), 2 + 3 * 3);
    EXPECT_EQ(previewLines()[0], lines[0]) << "the sheet's title";
    EXPECT_EQ(FmLVDatePrint->REM_Date->font().pointSize(), 12);
    // Its own name, so that its 保存 does not propose the sheet's file.
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env),
              text_print_reading::namedAs(QStringLiteral("总部2024年03月工资(套帐) 工资条  共计2 条记录")));
    action(window->MenuPrint, QStringLiteral("3、工资单(文本)"))->trigger();
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), sheetNames) << "the sheet's again";

    Registry::setValue(QStringLiteral("SysSalaryPrint"), QStringLiteral("2")); // prints nothing
    // The preview is cleared first, so an empty text shows that nothing new was written.
    FmLVDatePrint->REM_Date->clear();
    action(window->MenuPrint, QStringLiteral("3、工资单(文本)"))->trigger();
    EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().isEmpty());
}

TEST_F(SalaryManagePrintsTest, TextPrintsAskForTheColumns)
{
    // The column dialog is reached through the module registry under TFmSalaryPrintSet. This
    // factory records the arguments handed to it and sizes the list from the live table.
    ModuleWindowFactory factory;
    ModuleArgs handed;
    factory.create = [&](const ModuleArgs &args) -> QWidget * {
        handed = args;
        return new ColumnDialog(args, window->LVSalaryTable->columnCount() - 2);
    };
    RegisterModuleWindow(QStringLiteral("TFmSalaryPrintSet"), factory);
    // The last table column; its list row is the last one, the only row left ticked.
    const int netPay = window->LVSalaryTable->columnCount() - 1; // 实发工资

    // OK with only the last row ticked: columns 0, 1 and that one.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto *rows = d.findChild<QTreeWidget *>(QStringLiteral("LV_Main"));
        for (int r = 0; r + 1 < rows->topLevelItemCount(); ++r)
            rows->topLevelItem(r)->setCheckState(0, Qt::Unchecked);
    });
    action(window->MenuPrint, QStringLiteral("3、工资单(文本)"))->trigger();
    // ItemSql carries the month as a payroll::SalaryMonth, with batch 5 and set 1 from the
    // fixture.
    ASSERT_TRUE(handed.value(QStringLiteral("ItemSql")).canConvert<payroll::SalaryMonth>());
    const auto month = handed.value(QStringLiteral("ItemSql")).value<payroll::SalaryMonth>();
    EXPECT_EQ(month.BatchNo, 5);
    EXPECT_EQ(month.SuitNo, 1);
    EXPECT_EQ(month.Date, QStringLiteral("2024-03"));
    EXPECT_EQ(handed.value(QStringLiteral("LayoutMode")).toInt(), 0);
    const QTreeWidgetItem *header = window->LVSalaryTable->headerItem();
    // simplified() folds the column padding, so the header line has to be exactly the three
    // captions joined by single spaces.
    EXPECT_EQ(previewLines()[3].simplified(),
              header->text(0) + u' ' + header->text(1) + u' ' + header->text(netPay));

    // Cancel prints every column.
    dialogs.answerModal(QDialog::Rejected);
    // A rejected column dialog prints all columns rather than none.
    action(window->MenuPrint, QStringLiteral("4、工资条(文本)"))->trigger();
    EXPECT_TRUE(previewLines()[3].contains(QStringLiteral("基本工资")));
    EXPECT_TRUE(previewLines()[3].contains(QStringLiteral("部门")));
}

// With no rows, the item shows a reminder box and no preview is created.
TEST_F(SalaryManagePrintsTest, AnEmptyListHasNothingToPrint)
{
    window->LVSalaryTable->clear();
    dialogs.answer(platform::Ok);
    action(window->MenuPrint, QStringLiteral("4、工资条(文本)"))->trigger();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提醒"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("没有工资数据可导出，请先察看工资！"));
    EXPECT_FALSE(FmLVDatePrint);
}

class TemplateMenuTest : public SalaryManagePrintsTest {
protected:
    // Inserts one stSalaryFormat row through bound parameters.
    void addFormat(int id, const QString &name, const QString &content)
    {
        db().execute(QStringLiteral("INSERT INTO stSalaryFormat (iFormatExportID, sModelName, sModelContent) "
                                    "VALUES (:i, :n, :c)"),
                     {{"i", id}, {"n", name}, {"c", content}});
    }
    QStringList exportItems()
    {
        QStringList out;
        for (const QAction *a : window->MenuExport->actions())
            out << a->text();
        return out;
    }
};

// The formats are inserted as 张, 李, 工&农 and listed after the three fixed items as 工&农, 李, 张. Menu
// text doubles the ampersand so it is not read as a mnemonic, while the action data keeps the raw
// name. The second load must not add the items again.
TEST_F(TemplateMenuTest, TemplatesFollowTheBankLayoutsInChineseOrder)
{
    addFormat(1, QStringLiteral("张"), QString());
    addFormat(2, QStringLiteral("李"), QString());
    addFormat(3, QStringLiteral("工&农"), QString());
    window->LoadTemplateMenu();
    window->LoadTemplateMenu(); // shown again: no duplicates
    EXPECT_EQ(exportItems(), QStringList({"工资单导为Excel", "工资条导为Excel", "系统预制一些银行导出格式", "工&&农",
                                          "李", "张"}));
    EXPECT_EQ(window->TemplateActions[0]->data().toString(), QStringLiteral("工&农"));
}

// The template puts each employee's name in front of ";". Answering No stops after the single
// confirmation box. Answering Yes opens TFrmSalaryDateFormat, which the callback reads and then
// rejects. The total row has no name, which leaves a bare ";".
TEST_F(TemplateMenuTest, AChosenTemplateExportsTheListInItsOwnWindow)
{
    addFormat(1, QStringLiteral("工行"), QStringLiteral("[<begin>]\n[(员工姓名,0)];\n[<end>]"));
    window->LoadTemplateMenu();
    ASSERT_EQ(window->TemplateActions.size(), 1);

    dialogs.answer(platform::No);
    window->TemplateActions[0]->trigger();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您真的要按自定义格式导出工资数据?确定"));
    EXPECT_EQ(dialogs.seen().size(), 1u);

    QString title;
    QString text;
    dialogs.answer(platform::Yes).answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &shown = dynamic_cast<TFrmSalaryDateFormat &>(d);
        title = shown.Label_DateSourceFileName->text();
        text = shown.RE_DateExport->toPlainText();
    });
    window->TemplateActions[0]->trigger();
    EXPECT_EQ(title, QStringLiteral("总部 2024 年 03 月 工资"));
    const QStringList rows = text.split(u'\n');
    EXPECT_EQ(rows, QStringList({"李四;", "张三;", ";"})); // the two employees and the total row

    // A template deleted meanwhile does nothing.
    db().execute(QStringLiteral("DELETE FROM stSalaryFormat"));
    dialogs.answer(platform::Yes);
    // The template was deleted after the menu was built; the trigger is only expected to return,
    // with no assertion after it.
    window->TemplateActions[0]->trigger();
}

// With the table dropped, both the menu load and a direct ExportByTemplate show the database
// error. The count of two boxes shows that the direct call brings no confirmation before its
// error.
TEST_F(TemplateMenuTest, AFailingQueryIsTold)
{
    db().execute(QStringLiteral("DROP TABLE stSalaryFormat"));
    dialogs.answer(platform::Ok);
    window->LoadTemplateMenu();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("访问数据库出现错误！"));
    dialogs.answer(platform::Ok);
    window->ExportByTemplate(QStringLiteral("x"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("访问数据库出现错误！"));
    EXPECT_EQ(dialogs.seen().size(), 2u);
}

// Each ShownListReport call flips the orientation, starting with landscape. The hidden column 2 is
// left out of the captions, the 序号 column never appears, and the footer carries the page count.
TEST_F(SalaryManagePrintsTest, ThePrintOfTheListAsShownTurnsThePageEachTime)
{
    window->LVSalaryTable->setColumnHidden(2, true);
    std::vector<platform::Orientation> turns;
    platform::GridReportSpec spec;
    for (int i = 0; i < 3; ++i) {
        spec = window->ShownListReport();
        turns.push_back(spec.setup.orientation);
    }
    EXPECT_EQ(turns, (std::vector<platform::Orientation>{platform::Orientation::Landscape,
                                                          platform::Orientation::Portrait,
                                                          platform::Orientation::Landscape}));
    EXPECT_EQ(spec.setup.margins, QMarginsF(38, 38, 38, 38));
    EXPECT_EQ(spec.headerFont.face, platform::FontFace::Song);
    EXPECT_EQ(spec.headerFont.pointSize, 12);

    const platform::LaidOutReport report = platform::layoutGridReport(spec);
    ASSERT_GE(report.pageCount(), 1);
    const platform::LaidOutPage &page = report.pages[0];
    const QStringList texts = page.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("总部2024-03\n签字 人事：        财务：        领导：")))
        << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("制表日期：2026-01-15 制表人：admin")));
    EXPECT_TRUE(texts.contains(QStringLiteral("第1页/共%1页").arg(report.pageCount()))) << texts.join(u'|').toStdString();
    // The captions of the visible columns in their order.
    const QTreeWidgetItem *header = window->LVSalaryTable->headerItem();
    QStringList expected;
    for (int c = 0; c < window->LVSalaryTable->columnCount(); ++c)
        if (c != 2)
            expected << header->text(c);
    QStringList captions;
    // Reads Caption0, Caption1 and so on until find returns null, so a gap in the numbering would
    // end the list early.
    for (int i = 0; const platform::PlacedObject *caption = page.find(QStringLiteral("Caption%1").arg(i)); ++i)
        captions << caption->text;
    EXPECT_EQ(captions, expected);
    EXPECT_TRUE(texts.contains(QStringLiteral("张三")));
    EXPECT_TRUE(texts.contains(QStringLiteral("合计")));
    EXPECT_FALSE(texts.contains(QStringLiteral("序号")));
}

} // namespace
