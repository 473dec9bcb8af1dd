// A search lists employees of any department: the prints and the workbook
// of its rows name what was searched, never the department listed before.
#include "browser_commands_fixture.h"
#include "browser_shown_list.h"
#include "support/text_print_reading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

using namespace testing_support;

namespace {

TEST_F(BrowserCommandsTest, AQuickSearchsRowsAreTitledAfterWhatWasSearched)
{
    add(1, 2, "0101", 2);
    add(3, 3, "02", 2);
    db().execute("UPDATE sthrEmployee SET sName='赵六' WHERE iEmplyID=3");
    open();
    choose("财务部");
    ASSERT_EQ(ids(), QList<int>({1, 2}));

    window->ChB_SearchEmLike->setChecked(true);
    window->CBB_SearchEm->setEditText(" 赵六 ");
    window->SBtn_SearchEmClick();
    ASSERT_EQ(ids(), QList<int>({3}));
    const QString title = "查询结果(姓名或编号含“赵六”)";

    window->PrintTextClick();
    ASSERT_TRUE(FmLVDatePrint);
    const QString text = FmLVDatePrint->REM_Date->toPlainText();
    EXPECT_TRUE(text.startsWith("   " + title + "\n") && text.contains("赵六")) << text.toStdString();
    EXPECT_EQ(text_print_reading::previewNames(dialogs, env), text_print_reading::namedAs(title));

    BrowserPrintCapture prints(*window, dialogs, env.folder());
    const QMap<QString, QStringList> made = prints.capture();
    EXPECT_EQ(made.value(BrowserPrintCapture::ExportEntry),
              (QStringList{"建议文件名：" + title + ".xlsx", "工作簿【" + title + "】：赵六"}));
    EXPECT_EQ(made.value("打印-员工档案 列表(表格式并可选项目打印)"), QStringList{"表格【" + title + "】类别1：赵六"});

    // "刷新" runs the search again: still the search's rows and title.
    window->tbRefreshClick();
    EXPECT_EQ(ids(), QList<int>({3}));
    EXPECT_EQ(prints.exported(), (QStringList{"建议文件名：" + title + ".xlsx", "工作簿【" + title + "】：赵六"}));

    // A search of the whole text, then the department again.
    window->ChB_SearchEmLike->setChecked(false);
    window->CBB_SearchEm->setEditText("N1");
    window->SBtn_SearchEmClick();
    EXPECT_EQ(prints.exported(),
              (QStringList{"建议文件名：查询结果(姓名或编号为“N1”).xlsx", "工作簿【查询结果(姓名或编号为“N1”)】：员工1"}));
    choose("工厂");
    choose("财务部");
    EXPECT_EQ(prints.exported(),
              (QStringList{"建议文件名：在职_财务部人员档案.xlsx", "工作簿【在职_财务部人员档案】：员工1,员工2"}));
}

// "_", "%" and a backslash typed are what the search looks for, on either
// engine: "李_" of the whole text finds 李_ alone, not 李四 or 李强.
TEST_F(BrowserCommandsTest, AQuickSearchFindsItsTextAsTyped)
{
    add(1, 7, "0101", 2);
    const std::pair<int, const char *> names[] = {{1, "李_"},   {2, "李四"}, {3, "李强"}, {4, "a\\b"},
                                                  {5, "ab"},    {6, "五\\"}, {7, "王五"}};
    for (const auto &[id, name] : names)
        db().execute("UPDATE sthrEmployee SET sName=:n WHERE iEmplyID=:i", {{"n", QString::fromUtf8(name)}, {"i", id}});
    open();
    choose("财务部");
    const struct {
        const char *typed;
        bool fuzzy;
        QList<int> found;
    } cases[] = {
        {"李_", false, {1}}, {"李_", true, {1}}, {"_", true, {1}},  {"%", true, {}},        {"%", false, {}},
        {"李", true, {1, 2, 3}}, {"a\\b", false, {4}}, {"五\\", false, {6}}, {"\\", true, {4, 6}}, {"A\\B", false, {4}},
    };
    for (const auto &c : cases) {
        window->ChB_SearchEmLike->setChecked(c.fuzzy);
        window->CBB_SearchEm->setEditText(QString::fromUtf8(c.typed));
        window->SBtn_SearchEmClick();
        EXPECT_EQ(ids(), c.found) << c.typed << (c.fuzzy ? " 模糊" : "");
    }
    EXPECT_TRUE(dialogs.seen().empty()) << "no search ends in an error";

    // The title says what the rows are.
    window->ChB_SearchEmLike->setChecked(false);
    window->CBB_SearchEm->setEditText("李_");
    window->SBtn_SearchEmClick();
    BrowserPrintCapture prints(*window, dialogs, env.folder());
    const QString title = "查询结果(姓名或编号为“李_”)";
    EXPECT_EQ(prints.exported(), (QStringList{"建议文件名：" + title + ".xlsx", "工作簿【" + title + "】：李_"}));
}

} // namespace
