/*
 * Checks the plain-text table print: textTableLines lays out a title, an operator and date line,
 * dash rules, captions and rows, measuring widths in code-page 936 byte places. The data module's
 * Print* calls fill an edit with such a table, and its Preview* calls do the same into one preview
 * window that the global FmLVDatePrint points to and that is reused across calls. Further tests
 * cover how a print names the preview, its save file and its printed document; saving as GBK text
 * with CRLF line ends; and printing through the print dialog. The on-paper tests print the text to
 * PDF, read the words back and check that every word appears whole, once, inside the paper's width
 * and at a single size.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/text_print_preview.h"
#include "core/text_table.h"
#include "platform/registry.h"
#include "platform/text/gbk.h"
#include "platform/ui/window_front.h"
#include "support/blocked_windows.h"
#include "support/data_module_fixture.h"
#include "support/qt_printers.h"
#include "support/report_pdf_reading.h"
#include "support/text_print_reading.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMap>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

class TextPrintTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    // Deletes whatever preview the global still points to, so no preview outlives its test;
    // deleting the preview resets the global to null, as one test checks.
    void TearDown() override { delete FmLVDatePrint; }

    // Splits on '\n' so an edit's text compares line by line with textTableLines.
    static QStringList lines(const QPlainTextEdit &edit) { return edit.toPlainText().split(u'\n'); }
};

TEST(TextTableTest, ColumnsAreAsWideAsTheirWidestTextInCodePage936Places)
{
    // Two columns with two-character captions; a row of two Chinese
    // characters and the digits 001: four places, cells of five.
    const QStringList out = textTableLines("人员档案", "2026-01-15", "admin", {"姓名", "工号"}, {{"张三", "001"}});
    const QString rule(11, u'-');
    // Each cell is a blank plus four places, so the header takes 10 GBK bytes while the rule is 11
    // dashes, one past the last cell.
    EXPECT_EQ(out, QStringList({"   人员档案",
                                "   制表人：admin" + QString(23, u' ') + "制表日期：2026-01-15",
                                rule, " 姓名 工号", rule, " 张三  001", rule}));
    EXPECT_EQ(platform::gbkByteWidth(out[3]), 10);

    // Widths follow the widest cell; Latin text takes one place a letter.
    const QStringList wide = textTableLines("", "", "", {"A", "部门"}, {{"Zhang San", "办"}, {"李", ""}});
    // Column A widens to "Zhang San" (9 places) and the second column to 部门 (4), so the rule is
    // 1+9+1+4+1 = 16. 李 takes 2 places and is padded with 7 blanks, then 1 separator and 4 for the
    // empty cell: 12 blanks.
    EXPECT_EQ(wide, QStringList({QString(16, u'-'), " A         部门", QString(16, u'-'), " Zhang San 办  ",
                                 " 李" + QString(12, u' '), QString(16, u'-')}));
}

TEST(TextTableTest, TextsAlignLeftAndNumbersRight)
{
    const QStringList out = textTableLines("", "", "", {"项目名称", "金额", "工号"},
                                           {{"基本工资", "2,500.50", "7"}, {"奖金", "-80", "12"}, {"税", "", ""}});
    // 金额 and 工号 hold numbers, so their captions and values are right-aligned while 项目名称 stays
    // left.
    EXPECT_EQ(out.mid(1, 4), QStringList({" 项目名称     金额 工号", QString(24, u'-'),
                                          " 基本工资 2,500.50    7", " 奖金          -80   12"}));
}

TEST(TextTableTest, BlankTitleOrDateLeaveTheirLineOut)
{
    // A title of blanks counts as empty and drops its line. With no rows the closing rules stay,
    // each 1+1+1 = 3 dashes wide.
    const QStringList noTitle = textTableLines("  ", "2026-01-15", "张", {"a"}, {});
    ASSERT_EQ(noTitle.size(), 5);
    EXPECT_TRUE(noTitle[0].startsWith("   制表人：张"));
    EXPECT_EQ(noTitle, QStringList({noTitle[0], "---", " a", "---", "---"})); // no rows: the rules stay

    // A blank date drops the operator line as well, even though an operator is given.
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
    // The earlier text "old" is replaced. A row with fewer sub-items gets empty cells for the
    // missing columns.
    EXPECT_TRUE(dm().PrintListView(&list, &edit, "办公室人员档案", "2026-01-15", "admin"));
    EXPECT_EQ(lines(edit), textTableLines("办公室人员档案", "2026-01-15", "admin", {"姓名", "工号", "部门"},
                                          {{"张三", "1", "办公室"}, {"欧阳修文", "22", ""}}));

    QTableWidget grid(3, 4);
    const QStringList cells[] = {{"", "姓名", "金额", "备注"}, {"1", "张三", "100.00", ""}, {"2", "李四", "5", "x"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            grid.setItem(r, c, new QTableWidgetItem(cells[r][c]));
    // For a grid, row 0 gives the captions and column 0 is left out, as the expected lines show.
    EXPECT_TRUE(dm().PrintStringGrid(&grid, &edit, "", "2026-01-15", "admin"));
    const QStringList out = lines(edit);
    // With an empty title the first line is the operator line, so the rule width is read from it
    // and not written out.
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
    EXPECT_EQ(first->windowTitle(), "第一次");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->REM_Date->font().pointSize(), 9);
    EXPECT_EQ(first->REM_Date->lineWrapMode(), QPlainTextEdit::NoWrap);
    const QFontMetrics metrics(first->REM_Date->font());
    // A Chinese character is exactly two Latin widths, which keeps columns measured in GBK places
    // lined up.
    EXPECT_EQ(metrics.horizontalAdvance("张"), 2 * metrics.horizontalAdvance("a"));

    QTableWidget grid(1, 2);
    grid.setItem(0, 1, new QTableWidgetItem("列"));
    dm().PreviewStringGrid(&grid, "第二次", "", "admin");
    EXPECT_EQ(FmLVDatePrint, first);
    EXPECT_EQ(first->windowTitle(), "第二次");
    // A grid with only its caption row yields captions between rules, and the blank date leaves
    // out the operator line.
    EXPECT_EQ(lines(*first->REM_Date), QStringList({"   第二次", "----", " 列", "----", "----"}));

    first->SE_FontSize->setValue(1);
    EXPECT_EQ(first->REM_Date->font().pointSize(), 1);
    first->SE_FontSize->setValue(14);
    // The chosen size is stored under prtxtfs, and a preview created later starts from it.
    EXPECT_EQ(platform::Registry::value("prtxtfs"), "14");
    delete first;
    EXPECT_EQ(FmLVDatePrint, nullptr);

    dm().PreviewListView(&list, "", "", "");
    ASSERT_NE(FmLVDatePrint, nullptr);
    EXPECT_EQ(FmLVDatePrint->SE_FontSize->value(), 14);
    EXPECT_EQ(FmLVDatePrint->REM_Date->font().pointSize(), 14);
}

// A preview left open by one window's print (owned by it, captioned with
// its title) is reused by a print asked for from a modal window: it comes up
// active above that window and usable, captioned as a print of its own, and
// 保存 proposes that caption; it outlives the modal window.
TEST_F(TextPrintTest, APreviewReusedFromAModalWindowComesUpInFrontUnderItsOwnCaption)
{
    QTreeWidget list;
    list.setHeaderLabels({"部门", "实发工资"});
    new QTreeWidgetItem(&list, QStringList{"财务部", "3200.00"});
    QTableWidget grid(2, 2);
    grid.setItem(0, 1, new QTableWidgetItem("实发工资"));
    grid.setItem(1, 1, new QTableWidgetItem("3200.00"));
    struct Case {
        const char *what;
        std::function<void()> print;
    } cases[] = {
        {"a list", [&] { dm().PreviewListView(&list, "台帐", "2026-01-15", "admin"); }},
        {"a string grid", [&] { dm().PreviewStringGrid(&grid, "台帐", "2026-01-15", "admin"); }},
    };
    for (const Case &c : cases) {
        QWidget payroll(nullptr, Qt::Window);
        payroll.show();
        // As the payroll window shows its salary sheet.
        QPointer<TFmLVDatePrint> preview = FmLVDatePrint = new TFmLVDatePrint(&payroll);
        preview->setWindowTitle("全体人员2026年1月工资");
        platform::showInFront(preview, &payroll);
        auto ledger = std::make_unique<QDialog>(&payroll);
        testing_support::BlockedWindows blocked;
        ledger->setWindowModality(Qt::ApplicationModal); // as it runs
        ledger->show();
        ledger->activateWindow();
        QCoreApplication::processEvents();
        // This confirms the setup: before the print, the modal ledger blocks the preview.
        ASSERT_TRUE(blocked.contains(preview.data())) << c.what;

        c.print();
        QCoreApplication::processEvents();
        ASSERT_EQ(FmLVDatePrint, preview.data()) << c.what; // reused
        EXPECT_TRUE(preview->isVisible()) << c.what;
        EXPECT_EQ(QApplication::activeWindow(), preview.data()) << c.what;
        EXPECT_FALSE(blocked.contains(preview.data())) << c.what;
        EXPECT_FALSE(blocked.contains(preview->windowHandle())) << c.what;
        EXPECT_TRUE(preview->REM_Date->toPlainText().startsWith("   台帐\n")) << c.what;
        EXPECT_EQ(preview->windowTitle(), "台帐") << c.what;
        // The empty answer cancels the save; only the proposed name, which lands in the dialog's
        // text, is checked.
        dialogs.answerFile("");
        preview->TBtn_Save->trigger();
        EXPECT_EQ(dialogs.last().text, "台帐.txt") << c.what;

        // Closing the modal window must leave the preview alive and visible.
        ledger.reset();
        QCoreApplication::processEvents();
        ASSERT_TRUE(preview) << c.what;
        EXPECT_TRUE(preview->isVisible()) << c.what;
        delete preview.data();
    }
}

// Each print names the preview: its caption, the file its 保存 proposes (as a
// file may be named) and the title of the document its 打印 prints, whatever
// print had the preview before; "数据打印" only for a print without a name.
TEST_F(TextPrintTest, APrintNamesThePreviewItsSaveAndItsPrintedDocument)
{
    using text_print_reading::namedAs;
    QTreeWidget list;
    list.setHeaderLabels({"姓名", "部门"});
    new QTreeWidgetItem(&list, QStringList{"张三", "办公室"});
    QTableWidget grid(2, 2);
    grid.setItem(0, 1, new QTableWidgetItem("姓名"));
    grid.setItem(1, 1, new QTableWidgetItem("张三"));
    // listName puts the second part in parentheses, and a blank second part is dropped.
    const QString listed = TFmLVDatePrint::listName("奖惩管理", "总部");
    EXPECT_EQ(listed, "奖惩管理(总部)");
    EXPECT_EQ(TFmLVDatePrint::listName("员工账套设定", " "), "员工账套设定");
    struct Case {
        const char *what;
        std::function<void()> print;
        text_print_reading::PrintNames names;
        QString heading; // the text begins so
    } cases[] = {
        {"a list by its title", [&] { dm().PreviewListView(&list, "办公室人员档案", "2026-01-15", "admin"); },
         namedAs("办公室人员档案"), "   办公室人员档案\n"},
        {"a string grid by its title", [&] { dm().PreviewStringGrid(&grid, "总部奖惩", "2026-01-15", "admin"); },
         namedAs("总部奖惩"), "   总部奖惩\n"},
        {"a list by its own name",
         [&] { dm().PreviewListView(&list, "总部", "2026-01-15", "admin", nullptr, listed); },
         namedAs("奖惩管理(总部)"), "   总部\n"},
        {"a string grid by its own name",
         [&] { dm().PreviewStringGrid(&grid, "总部", "2026-01-15", "admin", nullptr, listed); },
         namedAs("奖惩管理(总部)"), "   总部\n"},
        {"a list without a heading, by its name",
         [&] { dm().PreviewListView(&list, "", "2026-01-15", "admin", nullptr, "导入补贴"); }, namedAs("导入补贴"),
         "   制表人：admin"},
        {"a title a file cannot be named",
         [&] { dm().PreviewListView(&list, " 研发/测试:2026年*统计? ", "", ""); },
         namedAs("研发/测试:2026年*统计?", "研发_测试_2026年_统计_.txt"), "    研发/测试:2026年*统计? "},
        {"a text of its own",
         [] { TFmLVDatePrint::forPrint(nullptr, "财务部所有人员2026年工资台账")->REM_Date->setPlainText("x"); },
         namedAs("财务部所有人员2026年工资台账"), "x"},
        {"a print without a name", [&] { dm().PreviewListView(&list, " ", "2026-01-15", "admin"); },
         namedAs("数据打印"), "   制表人：admin"},
    };
    int printed = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.print();
        ASSERT_TRUE(FmLVDatePrint);
        EXPECT_TRUE(FmLVDatePrint->REM_Date->toPlainText().startsWith(c.heading))
            << FmLVDatePrint->REM_Date->toPlainText().left(30).toStdString();
        const QString pdf = env.filePath(QStringLiteral("named%1.pdf").arg(++printed));
        // Goes through save and print with the queued dialogs, writing a numbered PDF so that
        // cases don't overwrite one another.
        EXPECT_EQ(text_print_reading::printNames(*FmLVDatePrint, dialogs, pdf), c.names);
    }
}

TEST_F(TextPrintTest, SavingWritesGbkLinesEndedByCrLfUnderATxtName)
{
    EXPECT_EQ(TFmLVDatePrint::textFileName("/a/list.txt"), "/a/list.txt");
    // Only a lower-case ".txt" is kept as is; any other ending, ".TXT" included, gets ".txt"
    // appended.
    EXPECT_EQ(TFmLVDatePrint::textFileName("/a/list.TXT"), "/a/list.TXT.txt");
    EXPECT_EQ(TFmLVDatePrint::textFileName("/a/list"), "/a/list.txt");
    EXPECT_EQ(TFmLVDatePrint::textFileName("/a/list.csv"), "/a/list.csv.txt");

    TFmLVDatePrint *preview = FmLVDatePrint = new TFmLVDatePrint;
    preview->REM_Date->setPlainText("   张三\n-- 1");
    const QString chosen = env.filePath("列表");
    dialogs.answerFile(chosen);
    preview->TBtn_Save->trigger();
    // A preview given no name proposes 数据打印.txt.
    EXPECT_EQ(dialogs.last().text, "数据打印.txt");
    QFile file(chosen + ".txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each line is GBK-encoded and ends in CRLF, the last one included.
    EXPECT_EQ(file.readAll(), platform::gbkEncode("   张三") + "\r\n-- 1\r\n");

    dialogs.answerFile(""); // cancelled
    preview->TBtn_Save->trigger();

    // Writing into a missing folder shows an error box that begins with the path and leaves the
    // text as it was.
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
    // A rejected print dialog prints nothing.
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

// --- printing the text on paper

// A salary sheet as the payroll window writes it: title, operator line, then
// a rule before the captions and before every row; the employee's number and
// name first, a department and `items` amounts of up to ten digits.
QStringList salarySheetText(int items, int rows)
{
    // With items 10 and rows 4 the captions run 项目01 to 项目10, and row 0's first amount is
    // "1234570201.01" (12345702, then k as 01, then k % 100 as 01).
    QStringList captions{"员工编号", "员工姓名", "部门"};
    for (int k = 1; k <= items; ++k)
        captions << QStringLiteral("项目%1").arg(k, 2, 10, QLatin1Char('0'));
    QList<QStringList> values;
    for (int r = 0; r < rows; ++r) {
        QStringList row{QStringLiteral("B%1").arg(r + 1, 3, 10, QLatin1Char('0')),
                        QStringLiteral("欧阳长孙%1").arg(QChar(u'甲' + r)), "财务部"};
        for (int k = 1; k <= items; ++k)
            row << QStringLiteral("%1%2.%3").arg(12345702 + r).arg(k, 2, 10, QLatin1Char('0')).arg(k % 100, 2, 10,
                                                                                                     QLatin1Char('0'));
        values << row;
    }
    const TextTableBody body = textTableBody(captions, values);
    QStringList lines{"   全体人员2026年12月工资(套帐) 工资  共计" + QString::number(rows) + " 条记录",
                      "   操作员:admin" + QString(23, u' ') + "日期:2026-12-31", body.rule, body.header};
    // The sheet has no rule after its last row, unlike textTableLines.
    for (const QString &row : body.rows)
        lines << body.rule << row;
    return lines;
}

// The words of a text, and how often each stands in it.
QMap<QString, int> wordCounts(const QStringList &words)
{
    QMap<QString, int> counts;
    for (const QString &word : words)
        ++counts[word];
    return counts;
}

// The words `counts` holds more often than `other`, with how many more.
QStringList wordsBeyond(const QMap<QString, int> &counts, const QMap<QString, int> &other)
{
    // Keys missing from `other` count as 0; for example counts {a:3} against {a:1} gives "a×2".
    QStringList out;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        if (it.value() > other.value(it.key()))
            out << QStringLiteral("%1×%2").arg(it.key()).arg(it.value() - other.value(it.key()));
    return out;
}

bool isRuleWord(const QString &word)
{
    // True for a nonempty word made only of dashes, which is how rules read back from the PDF.
    return !word.isEmpty() && word.count(u'-') == word.size();
}

class TextPrintOnPaperTest : public TextPrintTest {
protected:
    // Prints the preview's text through the print dialog to a PDF on A4 and
    // gives the words poppler reads from it.
    std::vector<report_pdf_reading::PdfWord> print(const QString &text, QPageLayout::Orientation orientation)
    {
        // Reuses the current preview or creates one and stores it in the global, so TearDown
        // deletes it.
        TFmLVDatePrint *preview = FmLVDatePrint ? FmLVDatePrint : (FmLVDatePrint = new TFmLVDatePrint);
        pdf = env.filePath(QStringLiteral("text%1.pdf").arg(++printed));
        text_print_reading::printThroughPreview(*preview, dialogs, text, pdf, orientation);
        return report_pdf_reading::words(pdf);
    }

    QString pdf;
    int printed = 0;
};

TEST_F(TextPrintOnPaperTest, EveryCharacterOfTheTextIsPrintedOnThePaper)
{
    struct Case {
        const char *what;
        QStringList lines;
        QPageLayout::Orientation orientation;
        double pointSize; // the size printed, 0: the readable minimum, over pages across
    };
    // 4 + 40×10 = 404 characters with no blank, too long for one line on the paper.
    const QString account = "6222" + QString("0123456789").repeated(40); // a line without a blank
    const Case cases[] = {
        {"a narrow list keeps its size", textTableLines("人员档案", "2026-01-15", "admin", {"姓名", "工号"},
                                                         {{"张三", "001"}, {"欧阳修文", "1002"}}),
         QPageLayout::Portrait, 9},
        {"ten amounts, portrait: made smaller", salarySheetText(10, 4), QPageLayout::Portrait, -1},
        {"ten amounts, landscape: as it is", salarySheetText(10, 4), QPageLayout::Landscape, 9},
        {"22 amounts, portrait", salarySheetText(22, 5), QPageLayout::Portrait, 0},
        {"22 amounts, landscape", salarySheetText(22, 5), QPageLayout::Landscape, 0},
        {"a bank line of 404 digits", {"   银行转帐", account, "0001"}, QPageLayout::Portrait, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<report_pdf_reading::PdfWord> words = print(c.lines.join(u'\n'), c.orientation);
        // An empty result is taken to mean pdftotext is missing, so the test is skipped rather
        // than failed.
        if (words.empty())
            GTEST_SKIP() << "pdftotext is not installed";
        // A4 width in 96-per-inch units: 210 mm ≈ 793.7 portrait, 297 mm ≈ 1122.5 landscape.
        const double paperWidth = (c.orientation == QPageLayout::Portrait ? 210 : 297) / 25.4 * 96;
        // A place is half the point size wide: 96/72/2 ≈ 0.667 units per point, so at 9 pt a place
        // is 6 units.
        const double placeUnitsPerPoint = 96.0 / 72 / 2; // a place is half as wide as the size
        QStringList printedWords;
        QStringList textWords;
        for (const QString &line : c.lines)
            textWords += line.normalized(QString::NormalizationForm_KC).split(u' ', Qt::SkipEmptyParts);
        // A line without a blank goes on over the pages in pieces.
        const bool bank = textWords.removeOne(account);
        const auto isPiece = [bank](const QString &word) {
            static const QRegularExpression digits("^\\d+$");
            // In the bank case any all-digit word except 0001 is taken as a piece of the account
            // line.
            return bank && word != "0001" && digits.match(word).hasMatch();
        };
        if (bank) {
            QString pieces;
            for (const report_pdf_reading::PdfWord &word : words)
                if (isPiece(word.text))
                    pieces += word.text;
            // Joined in reading order, the pieces must rebuild the account exactly, with no digit
            // lost or repeated across pages.
            EXPECT_EQ(pieces, account);
        }
        int pagesAcross = 0;
        double smallest = 1e9;
        double largest = 0;
        QStringList offThePaper;
        for (const report_pdf_reading::PdfWord &word : words) {
            if (word.box.left() < 0 || word.box.right() > paperWidth)
                offThePaper << word.text;
            if (text_print_reading::isPageNumber(word.text))
                continue; // under the text, not of it
            // 员工编号 is printed once on each page across, so counting it counts those pages.
            if (word.text == "员工编号")
                ++pagesAcross;
            if (!isRuleWord(word.text)) {
                if (!isPiece(word.text))
                    printedWords << word.text;
                // Latin letters and digits take a place each.
                if (std::all_of(word.text.begin(), word.text.end(), [](QChar ch) { return ch.unicode() < 0x80; })) {
                    // Example: "B001" at 9 pt is 4 × 6 = 24 units wide, and 24 / 4 / 0.667 = 9.
                    const double size = word.box.width() / word.text.size() / placeUnitsPerPoint;
                    smallest = std::min(smallest, size);
                    largest = std::max(largest, size);
                }
            }
        }
        EXPECT_EQ(offThePaper, QStringList());
        // Every word whole, once; the employee's number and name once on each page across.
        QMap<QString, int> expected = wordCounts(textWords);
        expected.removeIf([](const auto &word) { return isRuleWord(word.key()); });
        // When columns split over pages, the number and name columns repeat on each page, so their
        // expected counts are multiplied.
        if (pagesAcross > 1)
            for (auto it = expected.begin(); it != expected.end(); ++it)
                if (it.key() == "员工编号" || it.key() == "员工姓名" || it.key().startsWith("B0")
                    || it.key().startsWith("欧阳长孙"))
                    it.value() *= pagesAcross;
        const QMap<QString, int> found = wordCounts(printedWords);
        EXPECT_EQ(wordsBeyond(expected, found), QStringList()) << "not printed";
        EXPECT_EQ(wordsBeyond(found, expected), QStringList()) << "printed more often";

        // The whole print must use a single size, within 0.05 pt.
        EXPECT_NEAR(smallest, largest, 0.05); // one size
        if (c.pointSize > 0) {
            EXPECT_NEAR(smallest, c.pointSize, 0.05);
        } else if (c.pointSize == 0) {
            // A case marked 0 must drop to the 6 pt minimum and need more than one page; without
            // the bank line, each page is one page across.
            EXPECT_NEAR(smallest, 6, 0.05);
            EXPECT_GT(report_pdf_reading::pageCount(pdf), 1);
            if (!bank) {
                EXPECT_EQ(pagesAcross, report_pdf_reading::pageCount(pdf));
            }
        } else {
            // Made smaller but still readable: between the 6 pt minimum and the 9 pt default.
            EXPECT_GT(smallest, 6);
            EXPECT_LT(smallest, 9);
        }
    }
}

} // namespace
