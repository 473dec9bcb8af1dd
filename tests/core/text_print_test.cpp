#include "core/datamodule/dm_hrms.h"
#include "core/text_print_preview.h"
#include "core/text_table.h"
#include "platform/registry.h"
#include "platform/text/gbk.h"
#include "support/data_module_fixture.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class TextPrintTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    void TearDown() override { delete FmLVDatePrint; }

    static QStringList lines(const QPlainTextEdit &edit) { return edit.toPlainText().split(u'\n'); }
};

TEST(TextTableTest, ColumnsAreAsWideAsTheirWidestTextInCodePage936Places)
{
    // Two columns with two-character captions; a row of two Chinese
    // characters and the digits 001: four places, cells of five.
    const QStringList out = textTableLines("人员档案", "2026-01-15", "admin", {"姓名", "工号"}, {{"张三", "001"}});
    const QString rule(11, u'-');
    EXPECT_EQ(out, QStringList({"   人员档案",
                                "   制表人：admin" + QString(23, u' ') + "制表日期：2026-01-15",
                                rule, " 姓名 工号", rule, " 张三  001", rule}));
    EXPECT_EQ(platform::gbkByteWidth(out[3]), 10);

    // Widths follow the widest cell; Latin text takes one place a letter.
    const QStringList wide = textTableLines("", "", "", {"A", "部门"}, {{"Zhang San", "办"}, {"李", ""}});
    EXPECT_EQ(wide, QStringList({QString(16, u'-'), " A         部门", QString(16, u'-'), " Zhang San 办  ",
                                 " 李" + QString(12, u' '), QString(16, u'-')}));
}

TEST(TextTableTest, TextsAlignLeftAndNumbersRight)
{
    const QStringList out = textTableLines("", "", "", {"项目名称", "金额", "工号"},
                                           {{"基本工资", "2,500.50", "7"}, {"奖金", "-80", "12"}, {"税", "", ""}});
    EXPECT_EQ(out.mid(1, 4), QStringList({" 项目名称     金额 工号", QString(24, u'-'),
                                          " 基本工资 2,500.50    7", " 奖金          -80   12"}));
}

TEST(TextTableTest, BlankTitleOrDateLeaveTheirLineOut)
{
    const QStringList noTitle = textTableLines("  ", "2026-01-15", "张", {"a"}, {});
    ASSERT_EQ(noTitle.size(), 5);
    EXPECT_TRUE(noTitle[0].startsWith("   制表人：张"));
    EXPECT_EQ(noTitle, QStringList({noTitle[0], "---", " a", "---", "---"})); // no rows: the rules stay

    const QStringList noDate = textTableLines("标题", " ", "admin", {"a"}, {{"b"}});
    EXPECT_EQ(noDate, QStringList({"   标题", "---", " a", "---", " b", "---"}));
}

TEST_F(TextPrintTest, ListViewsAndStringGridsBecomeTextTables)
{
    QTreeWidget list;
    list.setHeaderLabels({"姓名", "工号", "部门"});
    new QTreeWidgetItem(&list, QStringList{"张三", "1", "办公室"});
    new QTreeWidgetItem(&list, QStringList{"欧阳修文", "22"}); // a row short of sub-items
    QPlainTextEdit edit;
    edit.setPlainText("old");
    EXPECT_TRUE(dm().PrintListView(&list, &edit, "办公室人员档案", "2026-01-15", "admin"));
    EXPECT_EQ(lines(edit), textTableLines("办公室人员档案", "2026-01-15", "admin", {"姓名", "工号", "部门"},
                                          {{"张三", "1", "办公室"}, {"欧阳修文", "22", ""}}));

    QTableWidget grid(3, 4);
    const QStringList cells[] = {{"", "姓名", "金额", "备注"}, {"1", "张三", "100.00", ""}, {"2", "李四", "5", "x"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            grid.setItem(r, c, new QTableWidgetItem(cells[r][c]));
    EXPECT_TRUE(dm().PrintStringGrid(&grid, &edit, "", "2026-01-15", "admin"));
    const QStringList out = lines(edit);
    const QString rule(out[1].size(), u'-');
    EXPECT_EQ(out, QStringList({out[0], rule, " 姓名   金额 备注", rule, " 张三 100.00     ", " 李四      5 x   ", rule}));
}

TEST_F(TextPrintTest, OnePreviewIsReusedAndKeepsItsFontSize)
{
    QTreeWidget list;
    list.setHeaderLabels({"姓名"});
    new QTreeWidgetItem(&list, QStringList{"张三"});
    dm().PreviewListView(&list, "第一次", "2026-01-15", "admin");
    ASSERT_NE(FmLVDatePrint, nullptr);
    TFmLVDatePrint *first = FmLVDatePrint;
    EXPECT_EQ(first->windowTitle(), "数据打印");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->REM_Date->font().pointSize(), 9);
    EXPECT_EQ(first->REM_Date->lineWrapMode(), QPlainTextEdit::NoWrap);
    const QFontMetrics metrics(first->REM_Date->font());
    EXPECT_EQ(metrics.horizontalAdvance("张"), 2 * metrics.horizontalAdvance("a"));

    QTableWidget grid(1, 2);
    grid.setItem(0, 1, new QTableWidgetItem("列"));
    dm().PreviewStringGrid(&grid, "第二次", "", "admin");
    EXPECT_EQ(FmLVDatePrint, first);
    EXPECT_EQ(lines(*first->REM_Date), QStringList({"   第二次", "----", " 列", "----", "----"}));

    first->SE_FontSize->setValue(1);
    EXPECT_EQ(first->REM_Date->font().pointSize(), 1);
    first->SE_FontSize->setValue(14);
    EXPECT_EQ(platform::Registry::value("prtxtfs"), "14");
    delete first;
    EXPECT_EQ(FmLVDatePrint, nullptr);

    dm().PreviewListView(&list, "", "", "");
    ASSERT_NE(FmLVDatePrint, nullptr);
    EXPECT_EQ(FmLVDatePrint->SE_FontSize->value(), 14);
    EXPECT_EQ(FmLVDatePrint->REM_Date->font().pointSize(), 14);
}

TEST_F(TextPrintTest, SavingWritesGbkLinesEndedByCrLfUnderATxtName)
{
    EXPECT_EQ(TFmLVDatePrint::textFileName("/a/list.txt"), "/a/list.txt");
    EXPECT_EQ(TFmLVDatePrint::textFileName("/a/list.TXT"), "/a/list.TXT.txt");
    EXPECT_EQ(TFmLVDatePrint::textFileName("/a/list"), "/a/list.txt");
    EXPECT_EQ(TFmLVDatePrint::textFileName("/a/list.csv"), "/a/list.csv.txt");

    TFmLVDatePrint *preview = FmLVDatePrint = new TFmLVDatePrint;
    preview->REM_Date->setPlainText("   张三\n-- 1");
    const QString chosen = env.filePath("列表");
    dialogs.answerFile(chosen);
    preview->TBtn_Save->trigger();
    EXPECT_EQ(dialogs.last().text, "数据打印.txt");
    QFile file(chosen + ".txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), platform::gbkEncode("   张三") + "\r\n-- 1\r\n");

    dialogs.answerFile(""); // cancelled
    preview->TBtn_Save->trigger();

    dialogs.answerFile(env.filePath("no/such/folder/x.txt")).answer(platform::Ok);
    preview->TBtn_Save->trigger();
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_TRUE(dialogs.last().text.startsWith(env.filePath("no/such/folder/x.txt")));
    EXPECT_EQ(preview->REM_Date->toPlainText(), "   张三\n-- 1");
}

TEST_F(TextPrintTest, PrintingGoesThroughThePrintChoice)
{
    TFmLVDatePrint *preview = FmLVDatePrint = new TFmLVDatePrint;
    preview->REM_Date->setPlainText("   张三");
    const QString pdf = env.filePath("out.pdf");
    dialogs.answerModal(QDialog::Rejected);
    preview->TBtn_Print->trigger();
    EXPECT_FALSE(QFile::exists(pdf));

    dialogs.answerModal(QDialog::Accepted, [&](QDialog &dialog) {
        auto *print = qobject_cast<QPrintDialog *>(&dialog);
        ASSERT_NE(print, nullptr);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
    });
    preview->TBtn_Print->trigger();
    EXPECT_TRUE(QFile::exists(pdf));
}

} // namespace
