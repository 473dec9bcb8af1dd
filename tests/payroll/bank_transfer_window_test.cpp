/*
 * Drives the salary management window's bank export menu end to end. The fixture's month 2024-03
 * is shown for 总部, and each of the four menu items writes that month's rows into the single text
 * preview held in the global FmLVDatePrint. Saving from the preview writes GBK bytes to a file.
 * The tests also cover a selector without a month, a year changed after reading, a failing
 * database read and a preview opened beforehand.
 */
#include "payroll/manage/frm_salary_manage.h"

#include "core/text_print_preview.h"
#include "platform/text/gbk.h"
#include "salary_manage_fixture.h"
#include "support/key_presses.h"
#include "support/text_print_reading.h"

#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString spacesOf(int n)
{
    return QString(n, u' ');
}

// The month 2024-03 of 总部: 李四 (A001) and 张三 (A002, in the sub-department
// 财务科); 王五 of 工厂 stays out.
class BankTransferWindowTest : public SalaryManageFixture {
protected:
    // Bank numbers are set for three employees; ids 2 and 1 get the ...0001 and ...0002 numbers
    // that the expected lines list first and second.
    void SetUp() override
    {
        SalaryManageFixture::SetUp();
        standardMonth();
        setBankNo(2, QStringLiteral("6217000010001"));
        setBankNo(1, QStringLiteral("6217000010002"));
        setBankNo(3, QStringLiteral("6217000010003"));
    }
    void TearDown() override
    {
        window.reset(); // takes the preview it owns along
        delete FmLVDatePrint;
    }

    void setBankNo(int employee, const QString &bankNo)
    {
        db().execute(QStringLiteral("UPDATE sthrEmployee SET sBankNo=:b WHERE iEmplyID=:i"),
                     {{"b", bankNo}, {"i", employee}});
    }
    void open()
    {
        window = std::make_unique<TFrmSalaryManage>();
        window->FormShow();
    }
    // Picks year 2024, clicks the 总部 node wherever it sits in the tree, then reads the salaries,
    // so the export has a month and rows to write. ASSERT_FALSE only leaves this helper, so the
    // caller runs on if the node is missing.
    void showHeadOffice()
    {
        open();
        window->SpinEditYear->setValue(2024);
        const auto found = window->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty());
        window->TViewMainClick(found.first());
        window->SBtnViewSalaryClick();
    }
    QList<QAction *> bankItems() { return window->MenuBankFiles->actions(); }
    QString previewText() { return FmLVDatePrint->REM_Date->toPlainText(); }

    std::unique_ptr<TFrmSalaryManage> window;
};

// Menu order differs from the layout numbers: item 0 is the PudongBoc layout and item 1
// HongkouIcbc. The two rows, 260050 and 320000 fen, add up to the 580050 in the ZhuzhouIcbc
// closing line and the ShanghaiCcb header.
TEST_F(BankTransferWindowTest, ExportMenuOffersTheFourLayoutsAndWritesTheShownMonth)
{
    showHeadOffice();
    EXPECT_TRUE(window->MenuExport->actions().contains(window->MenuBankFiles->menuAction()));
    EXPECT_EQ(window->MenuBankFiles->title(), QStringLiteral("系统预制一些银行导出格式"));
    QStringList captions;
    for (QAction *item : bankItems())
        captions.append(item->text());
    EXPECT_EQ(captions, QStringList({"固定格式1-上海浦东新区中国银行", "固定格式2-上海虹口区工商银行",
                                     "固定格式3-工商银行湖南株洲董家段支行", "固定格式4-上海建行01"}));

    const struct {
        int item;
        QStringList lines;
    } cases[] = {
        {0,
         {"银行卡号          实发工资(右对齐，千位与银行卡号空4格，无小数点)  此格式用于上海浦东新区中国银行 "
          "此处说明在使用时直接删除即可",
          "6217000010001    260050", "6217000010002    320000"}},
        {1,
         {"银行卡号          实发工资(共7位不足补零，工资与银行卡号空1格，无小数点)  此格式用于上海虹口区工商银行 "
          "此处说明在使用时直接删除即可",
          "6217000010001 0260050", "6217000010002 0320000"}},
        {2, {"     A001李四    260050" + spacesOf(30), "     A002张三    320000" + spacesOf(30), "        2        580050"}},
        {3,
         {"银行卡号          实发工资(个人帐号19位,括号内为实发金额9位,后跟9个0一个3)  此格式用于中国建设银行 "
          "此处说明在使用时直接删除即可",
          "", "中国建设银行===================", "000002=========================",
          "000000580050===================", "================***************", "",
          "62170000100010002600500000000003", "62170000100020003200000000000003"}},
    };
    // Remembers the first preview so each later item can be checked to reuse it.
    TFmLVDatePrint *first = nullptr;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        bankItems().at(c.item)->trigger();
        ASSERT_NE(FmLVDatePrint, nullptr);
        if (!first)
            first = FmLVDatePrint;
        EXPECT_EQ(FmLVDatePrint, first); // one preview, reused
        EXPECT_EQ(FmLVDatePrint->parentWidget(), window.get());
        EXPECT_TRUE(FmLVDatePrint->isVisible());
        EXPECT_EQ(text_print_reading::previewNames(dialogs, env),
                  text_print_reading::namedAs(QStringLiteral("总部2024-03银行转帐盘")));
        EXPECT_EQ(previewText().split(u'\n'), c.lines);
    }
}

// Year 2019 has no months, so the selector reads 无 and no preview appears. An empty selector and
// one holding only blanks are refused too.
TEST_F(BankTransferWindowTest, NothingHappensWithoutAMonthInTheSelector)
{
    open();
    window->SpinEditYear->setValue(2019);
    ASSERT_EQ(window->CoBoxMonth->currentText(), QStringLiteral("无"));
    bankItems().at(0)->trigger();
    EXPECT_EQ(FmLVDatePrint, nullptr);

    for (const QString &blank : {QString(), QStringLiteral("  ")}) {
        window->CoBoxMonth->clear();
        if (!blank.isEmpty())
            window->CoBoxMonth->addItem(blank);
        bankItems().at(3)->trigger();
        EXPECT_EQ(FmLVDatePrint, nullptr);
    }
}

TEST_F(BankTransferWindowTest, EscClosesThePreview)
{
    showHeadOffice();
    bankItems().at(1)->trigger();
    ASSERT_NE(FmLVDatePrint, nullptr);
    QPointer<TFmLVDatePrint> preview = FmLVDatePrint;
    testing_support::pressEscape(preview);
    // Flushes deleteLater requests so a preview closed by deletion is already gone; the check
    // accepts either a deleted or a hidden preview.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull() || !preview->isVisible());
}

// A preview made outside the window is taken over: its title is set and its old text is replaced
// by the note and two rows, three lines in all.
TEST_F(BankTransferWindowTest, APreviewAlreadyOpenIsReusedAndItsTextReplaced)
{
    showHeadOffice();
    auto *open = FmLVDatePrint = new TFmLVDatePrint;
    open->REM_Date->setPlainText(QStringLiteral("人员档案列表"));
    bankItems().at(1)->trigger();
    EXPECT_EQ(FmLVDatePrint, open);
    EXPECT_EQ(open->windowTitle(), QStringLiteral("总部2024-03银行转帐盘"));
    EXPECT_EQ(previewText().split(u'\n').size(), 3);
    EXPECT_TRUE(previewText().endsWith(QStringLiteral("6217000010002 0320000")));
}

// The year turned without a read: rows and caption are the month listed.
TEST_F(BankTransferWindowTest, RowsAndCaptionComeFromTheMonthListed)
{
    // A 2023-06 row gives year 2023 a month to list.
    addRow(2, payroll::SalaryMonth{2, 1, QStringLiteral("2023-06")}, {1});
    showHeadOffice();
    // Changing the year refills the selector with 06 without reading that month, so the export
    // still writes the 2024-03 rows and caption.
    window->SpinEditYear->setValue(2023);
    ASSERT_EQ(window->CoBoxMonth->currentText(), QStringLiteral("06"));
    bankItems().at(1)->trigger();
    EXPECT_EQ(FmLVDatePrint->windowTitle(), QStringLiteral("总部2024-03银行转帐盘"));
    EXPECT_EQ(previewText().split(u'\n').mid(1), QStringList({"6217000010001 0260050", "6217000010002 0320000"}));
}

TEST_F(BankTransferWindowTest, FailingReadShowsItsMessageAndKeepsTheText)
{
    showHeadOffice();
    bankItems().at(2)->trigger();
    const QString written = previewText();
    // Dropping the detail table after one good export makes the next read fail. The queued Ok
    // answers its error box, and the preview keeps the earlier text.
    db().execute(QStringLiteral("DROP TABLE stsySalaryDetail"));
    dialogs.answer(platform::Ok);
    bankItems().at(3)->trigger();
    EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("访问数据库出现错误！"));
    EXPECT_EQ(previewText(), written);
}

TEST_F(BankTransferWindowTest, SavedTransferFileHoldsGbkLinesEndedByCrLf)
{
    showHeadOffice();
    bankItems().at(2)->trigger();
    // The chosen file is given without an extension; the dialog proposes the caption plus .txt,
    // and .txt is added to the chosen path. Each line, the last included, ends in CR LF, and the
    // Chinese names are stored as GBK.
    const QString chosen = env.filePath(QStringLiteral("转帐盘"));
    dialogs.answerFile(chosen);
    FmLVDatePrint->TBtn_Save->trigger();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("总部2024-03银行转帐盘.txt"));
    QFile file(chosen + QStringLiteral(".txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), platform::gbkEncode("     A001李四    260050" + spacesOf(30)) + "\r\n"
                                  + platform::gbkEncode("     A002张三    320000" + spacesOf(30)) + "\r\n"
                                  + "        2        580050\r\n");
}

} // namespace
