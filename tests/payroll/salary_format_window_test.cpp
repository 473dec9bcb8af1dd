/*
 * Google Test cases for the salary data format window, which keeps named export templates in
 * stSalaryFormat and turns a list of rows into export text. Each test opens the database and
 * creates and shows a new window; templates are seeded straight into the table and then
 * LoadTemplateList puts them into the left list. Checks read the list, the editors, the recorded
 * dialogs, and the table through stored(), which lists each row as name|content in ID order.
 * Dialog answers, input texts, file names and modal results are queued before the click handler
 * that asks for them.
 */
#include "payroll/formats/frm_salary_date_format.h"
#include "payroll/formats/salary_format_store.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/text/gbk.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// The same text and the caption 新增 are used when a new name or a renamed one is already taken.
const QString kExists = QStringLiteral("此数据格式模版已经存在，请重新输入！");

class SalaryFormatWindowTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        window = std::make_unique<TFrmSalaryDateFormat>();
        window->FormShow();
    }

    // Points at the data module's HRMS connection, which the tests use to seed and read
    // stSalaryFormat.
    platform::Database &db() { return dm().ADOConnectionHrms; }

    // Writes straight to the table, so the window only lists the row after its list is reloaded.
    void addFormat(int id, const QString &name, const QString &content)
    {
        db().execute(QStringLiteral("INSERT INTO stSalaryFormat (iFormatExportID, sModelName, sModelContent) "
                                    "VALUES (:i, :n, :c)"),
                     {{"i", id}, {"n", name}, {"c", content}});
    }
    QStringList listed() const
    {
        QStringList names;
        for (int i = 0; i < window->LV_Left->topLevelItemCount(); ++i)
            names << window->LV_Left->topLevelItem(i)->text(0);
        return names;
    }
    // setCurrentItem runs the window's selection handling, which stores the edited text of the
    // template left behind; an unknown name selects nothing.
    void select(const QString &name)
    {
        for (int i = 0; i < window->LV_Left->topLevelItemCount(); ++i)
            if (window->LV_Left->topLevelItem(i)->text(0) == name)
                window->LV_Left->setCurrentItem(window->LV_Left->topLevelItem(i));
    }
    QStringList stored()
    {
        return rowTexts(db(), QStringLiteral("SELECT sModelName, sModelContent FROM stSalaryFormat "
                                             "ORDER BY iFormatExportID"));
    }

    std::unique_ptr<TFrmSalaryDateFormat> window;
};

TEST_F(SalaryFormatWindowTest, NewTemplatesAreTrimmedAndUnique)
{
    // Spaces around the name are trimmed, and the new template starts with empty content ("工行|").
    dialogs.answerInput(QStringLiteral("  工行  "));
    window->N_NewClick();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("工行|")});
    EXPECT_EQ(listed(), QStringList{QStringLiteral("工行")});
    // The new ID is taken from the serial counter of type 11.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT iFormatExportID FROM stSalaryFormat")).toInt(),
              db().scalar(QStringLiteral("SELECT iValue FROM sthrmsSerial WHERE iTypeId=11")).toInt());

    // A name of blanks counts as empty: a message and one beep, and nothing is inserted.
    dialogs.answerInput(QStringLiteral("   ")).answer(platform::Ok);
    window->N_NewClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("新建"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请输入数据格式模版名！"));
    EXPECT_EQ(dialogs.beeps, 1);

    // "工行 " trims to an existing name, so it is refused.
    dialogs.answerInput(QStringLiteral("工行 ")).answer(platform::Ok);
    window->N_NewClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("新增"));
    EXPECT_EQ(dialogs.last().text, kExists);

    // No input text stands for Cancel: nothing is added. The first dialog recorded in the test was
    // the input box itself.
    dialogs.answerInput(std::nullopt);
    window->N_NewClick();
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(dialogs.seen()[0].caption, QStringLiteral("输入信息"));
    EXPECT_EQ(dialogs.seen()[0].text, QStringLiteral(" "));
}

TEST_F(SalaryFormatWindowTest, RenamingRefusesTakenNamesAndStoresTheTrimmedName)
{
    addFormat(1, QStringLiteral("工行"), QStringLiteral("a"));
    addFormat(2, QStringLiteral("建行"), QStringLiteral("b"));
    window->LoadTemplateList();

    // With no template selected, Edit only shows a message.
    dialogs.answer(platform::Ok);
    window->N_EditClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("编辑"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择要编辑的数据格式模版名，请选择！"));

    select(QStringLiteral("工行"));
    addFormat(3, QStringLiteral("农行"), QString());
    // Cancelling the rename reloads the list, which picks up 农行 even though it was added behind
    // the window's back.
    dialogs.answerInput(std::nullopt); // Cancel reloads the list
    window->N_EditClick();
    EXPECT_EQ(listed(), QStringList({"工行", "建行", "农行"}));

    select(QStringLiteral("工行"));
    // Keeping the template's own name is refused too, and " 建行" matches after trimming.
    for (const QString &taken : {QStringLiteral("工行"), QStringLiteral(" 建行")}) {
        dialogs.answerInput(taken).answer(platform::Ok);
        window->N_EditClick();
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("新增"));
        EXPECT_EQ(dialogs.last().text, kExists);
    }
    dialogs.answerInput(QStringLiteral(" 工商银行 "));
    window->N_EditClick();
    // A rename changes only the name; the content "a" stays.
    EXPECT_EQ(stored(), QStringList({"工商银行|a", "建行|b", "农行|"}));
    EXPECT_EQ(listed(), QStringList({"工商银行", "建行", "农行"}));
}

TEST_F(SalaryFormatWindowTest, DeletingAsksFirst)
{
    addFormat(1, QStringLiteral("工行"), QStringLiteral("a"));
    window->LoadTemplateList();
    dialogs.answer(platform::Ok);
    window->N_DeleteClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择要删除的数据格式模版名，请选择！"));

    select(QStringLiteral("工行"));
    EXPECT_EQ(window->RE_FormatModel->toPlainText(), QStringLiteral("a"));
    // No keeps the template; the question names it in brackets.
    dialogs.answer(platform::No);
    window->N_DeleteClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("您真的删除此模板，删除后不能恢复?确定\n【工行】"));
    EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
    EXPECT_EQ(stored().size(), 1);

    dialogs.answer(platform::Yes);
    window->N_DeleteClick();
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(window->RE_FormatModel->toPlainText().isEmpty());
    // After a delete the window edits no template (ID 0) and its text is cleared.
    EXPECT_EQ(window->EditingId(), 0);
}

TEST_F(SalaryFormatWindowTest, TheEditedTextIsStoredOnlyWhenAnotherTemplateIsSelected)
{
    addFormat(1, QStringLiteral("工行"), QStringLiteral("a"));
    addFormat(2, QStringLiteral("建行"), QStringLiteral("b"));
    window->LoadTemplateList();
    select(QStringLiteral("工行"));
    window->RE_FormatModel->setPlainText(QStringLiteral("a1\na2\n"));
    // Selecting the current template again stores nothing.
    window->LV_LeftSelectItem(window->LV_Left->topLevelItem(0)); // the same one again
    EXPECT_EQ(stored(), QStringList({"工行|a", "建行|b"}));

    select(QStringLiteral("建行"));
    // Moving to another template stores the edited text, without its trailing line break, and
    // loads the new template's content.
    EXPECT_EQ(stored(), QStringList({"工行|a1\na2", "建行|b"}));
    EXPECT_EQ(window->RE_FormatModel->toPlainText(), QStringLiteral("b"));

    window->RE_FormatModel->setPlainText(QStringLiteral("b1"));
    // Closing the window does not store the pending text "b1".
    window.reset(); // closing stores nothing
    EXPECT_EQ(stored(), QStringList({"工行|a1\na2", "建行|b"}));
}

TEST_F(SalaryFormatWindowTest, SaveOfTheTemplateBarNeedsASelection)
{
    addFormat(1, QStringLiteral("工行"), QStringLiteral("a"));
    window->LoadTemplateList();
    dialogs.answer(platform::Ok);
    // Without a selection, save shows a message and writes nothing.
    window->TBtn_DateModelSaveClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("保存"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择数据格式模版名！"));
    select(QStringLiteral("工行"));
    window->RE_FormatModel->setPlainText(QStringLiteral("new"));
    window->TBtn_DateModelSaveClick();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("工行|new")});
}

TEST_F(SalaryFormatWindowTest, PrintingAsksFirst)
{
    addFormat(1, QStringLiteral("工行"), QStringLiteral("a"));
    window->LoadTemplateList();
    dialogs.answer(platform::Ok);
    window->TBtn_DateModelPrintClick();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("提醒"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("请选择要打印的数据格式模版！"));

    select(QStringLiteral("工行"));
    dialogs.answer(platform::No);
    window->TBtn_DateModelPrintClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("是否打印 工行 ,打印？"));
    // After No only the question was shown; no print dialog opened.
    EXPECT_EQ(dialogs.last().kind, SeenDialog::Message); // no print dialog after No

    // Yes opens a modal print dialog, answered here with Rejected.
    dialogs.answer(platform::Yes).answerModal(QDialog::Rejected);
    window->TBtn_DateModelPrintClick();
    EXPECT_EQ(dialogs.last().kind, SeenDialog::Modal);

    window->Label_DateSourceFileName->setText(QStringLiteral("总部 2024 年 03 月 工资"));
    dialogs.answer(platform::Yes).answerModal(QDialog::Rejected);
    window->TBtn_PrintClick();
    // The print dialog is the last recorded entry, so the question is the one before it; it names
    // the text of Label_DateSourceFileName.
    EXPECT_EQ(dialogs.seen()[dialogs.seen().size() - 2].text, QStringLiteral("是否打印 总部 2024 年 03 月 工资 ,打印？"));
}

TEST_F(SalaryFormatWindowTest, TheExportIsSavedAsGbkText)
{
    window->Label_DateSourceFileName->setText(QStringLiteral("工资"));
    window->RE_DateExport->setPlainText(QStringLiteral("张三 100\nLi 2"));
    const QString plain = env.filePath(QStringLiteral("bank"));
    // The chosen path has no extension; ".txt" is added to it.
    dialogs.answerFile(plain);
    window->TBtn_SaveClick();
    // The save dialog suggests the source label plus ".txt".
    EXPECT_EQ(dialogs.last().text, QStringLiteral("工资.txt"));
    QFile file(plain + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The text is written in GBK and each line ends with CR LF, including the last one.
    EXPECT_EQ(file.readAll(), platform::gbkEncode(QStringLiteral("张三 100")) + "\r\nLi 2\r\n");
    file.close();

    window->RE_DateExport->setPlainText(QStringLiteral("new"));
    dialogs.answerFile(plain + QStringLiteral(".txt")).answer(platform::No);
    window->TBtn_SaveClick();
    // Saving over an existing file asks first; No leaves the old content.
    EXPECT_EQ(dialogs.last().text, QStringLiteral("此文件已经存在，是否覆盖？"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(platform::gbkEncode(QStringLiteral("张三"))));
    file.close();

    dialogs.answerFile(plain + QStringLiteral(".txt")).answer(platform::Yes);
    window->TBtn_SaveClick();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("new\r\n"));

    // An empty file name is a cancelled dialog: nothing is written and no message follows.
    dialogs.answerFile(QString()); // cancelled: nothing more
    window->TBtn_SaveClick();
}

TEST_F(SalaryFormatWindowTest, ExportModeExpandsTheListInAModalInstanceOfItsOwn)
{
    addFormat(1, QStringLiteral("工行"), QStringLiteral("kept"));
    // The maintenance window, open with unsaved text.
    FrmSalaryDateFormat = window.get();
    window->LoadTemplateList();
    select(QStringLiteral("工行"));
    window->RE_FormatModel->setPlainText(QStringLiteral("unsaved"));

    QTreeWidget list;
    list.setHeaderLabels({QStringLiteral("工号"), QStringLiteral("姓名")});
    new QTreeWidgetItem(&list, {QStringLiteral("A1"), QStringLiteral("张三")});
    new QTreeWidgetItem(&list, {QStringLiteral("合计"), QString()});

    bool inspected = false;
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        inspected = true;
        auto &shown = dynamic_cast<TFrmSalaryDateFormat &>(d);
        EXPECT_NE(&shown, window.get());
        // Lines between [<begin>] and [<end>] are repeated once per list row, with each field
        // filled from the named column; both rows, including the 合计 line with an empty name, are
        // exported.
        EXPECT_EQ(shown.RE_DateExport->toPlainText(), QStringLiteral("H\n[A1|张三]\n[合计|]"));
        EXPECT_EQ(shown.Label_DateSourceFileName->text(), QStringLiteral("总部 2024 年 03 月 工资"));
        // Export mode maximizes the window and hides the left list, the template panel and two
        // toolbar buttons.
        EXPECT_TRUE(shown.windowState() & Qt::WindowMaximized);
        EXPECT_FALSE(shown.Pnl_Bottom->isVisibleTo(&shown));
        EXPECT_FALSE(shown.Pnl_left->isVisibleTo(&shown));
        EXPECT_FALSE(shown.TBtn_DateModelClose->isVisible());
        EXPECT_FALSE(shown.TBtn_DateModelRush->isVisible());
        EXPECT_TRUE(shown.RE_DateExport->isVisibleTo(&shown));
        EXPECT_TRUE(shown.TB_DateExport->isVisibleTo(&shown));
        shown.TBtn_ViewModelClick(); // the template area on request
        EXPECT_TRUE(shown.Pnl_Bottom->isVisibleTo(&shown));
        EXPECT_EQ(shown.RE_FormatModel->toPlainText(), QStringLiteral("H\n[<begin>]\n[[(工号,0)]|[(姓名,0)]]\n[<end>]"));
    });
    // RunExport shows its own modal instance, separate from the open maintenance window.
    TFrmSalaryDateFormat::RunExport(nullptr, QStringLiteral("H\n[<begin>]\n[[(工号,0)]|[(姓名,0)]]\n[<end>]"),
                                    QStringLiteral("总部 2024 年 03 月 工资"), &list);
    EXPECT_TRUE(inspected);
    // The global window pointer and its unsaved text are unchanged after the export.
    EXPECT_EQ(FrmSalaryDateFormat.data(), window.get());
    EXPECT_EQ(window->RE_FormatModel->toPlainText(), QStringLiteral("unsaved"));
}

TEST_F(SalaryFormatWindowTest, MaintenanceModeShowsOnlyTheTemplates)
{
    // Each key is an object name and property, applied to the window's widgets.
    window->applyArgs({{QStringLiteral("TB_DateExport.Visible"), false},
                       {QStringLiteral("RE_DateExport.Visible"), false},
                       {QStringLiteral("Splitter_bottom.Visible"), false},
                       {QStringLiteral("Pnl_Bottom.Align"), QStringLiteral("alClient")}});
    EXPECT_FALSE(window->TB_DateExport->isVisibleTo(window.get()));
    EXPECT_FALSE(window->RE_DateExport->isVisibleTo(window.get()));
    EXPECT_FALSE(window->Splitter_bottom->isVisibleTo(window.get()));
    EXPECT_TRUE(window->Pnl_Bottom->isVisibleTo(window.get()));
    EXPECT_TRUE(window->TBtn_DateModelClose->isVisible());
    EXPECT_FALSE(window->TBtn_DateModelEdit->isVisible());
}

TEST_F(SalaryFormatWindowTest, ABadWidthShowsTheLinesSoFarAndFails)
{
    QTreeWidget list;
    list.setHeaderLabels({QStringLiteral("工号")});
    new QTreeWidgetItem(&list, {QStringLiteral("A1")});
    dialogs.answer(platform::Ok);
    // Width "x" is not a number, so the export stops after the header line.
    window->EnterExportMode(QStringLiteral("H\n[<begin>]\n[(工号,x)]\n[<end>]"), QStringLiteral("t"), &list);
    EXPECT_EQ(window->RE_DateExport->toPlainText(), QStringLiteral("H"));
    ASSERT_FALSE(dialogs.seen().empty());
    // The message quotes the template line that failed.
    EXPECT_TRUE(dialogs.last().text.contains(QStringLiteral("[(工号,x)]"))) << dialogs.last().text.toStdString();
}

TEST_F(SalaryFormatWindowTest, AFailingListShowsTheAccessError)
{
    // Dropping the table makes loading the list fail.
    db().execute(QStringLiteral("DROP TABLE stSalaryFormat"));
    dialogs.answer(platform::Ok);
    window->LoadTemplateList();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("访问数据库出现错误！"));
    // The database error is shown with one beep.
    EXPECT_EQ(dialogs.beeps, 1);
}

} // namespace
