// The history page's print and workbook are titled after the read that
// filled the list: its department (or every department, or the search), its
// status class and its days. A date typed, a status chosen or
// "关联部门察看" unticked reads nothing and so retitles nothing.
#include "transfer_fixture.h"

#include "support/text_print_reading.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace testing_support;
using transfer_testing::TransferTest;

namespace {

constexpr int kOnTheJob = 1;
constexpr int kLeft = 2;

// 财务科 (with 出纳组 under it) and 销售部, each with changes in the last
// month; 财务科 also with one in March and one of an employee who left.
class HistoryTitleTest : public TransferTest {
protected:
    void SetUp() override
    {
        TransferTest::SetUp();
        platform::Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
        run("INSERT INTO sthrDept (sDeptNo, sDept, iDeptEmCount, iConFirmEC) VALUES ('000103','销售部',0,0)");
        run("UPDATE sthrEmployee SET sDeptNo='000103', sDept='销售部' WHERE iEmplyID=3");
        run("INSERT INTO sthrEmplyPosChange (iPosChangeID, iEmplyID, sDeptNo, sChangeType, sPriorDept, sDept, sTime) "
            "VALUES (20,1,'000101','平级','工厂','财务科','2026-03-10'),"
            "(21,1,'000101','平级','分公司','财务科','2026-11-20'),"
            "(22,2,'00010101','平级','工厂','出纳组','2026-12-01'),"
            "(23,3,'000103','平级','工厂','销售部','2026-11-25'),"
            "(24,3,'000103','晋升','销售部','销售部','2026-12-10'),"
            "(25,4,'000101','平级','工厂','财务科','2026-12-05')");
        window->FormShow(); // the last month up to the new day
        window->PageControl1->setCurrentWidget(window->TS_Change);
        chooseNode(QStringLiteral("财务科"));
        ASSERT_EQ(history(), (QList<int>{22, 21})); // 李四, then 张三 (GBK)
    }

    QList<int> history() const { return ids(window->LV_Change); }

    // The text print's names, the list's rows among its lines.
    text_print_reading::PrintNames printed(const QStringList &rows)
    {
        window->PrintTextClick();
        const QString text = FmLVDatePrint->REM_Date->toPlainText();
        for (const QString &row : rows)
            EXPECT_TRUE(text.contains(row)) << text.toStdString();
        return text_print_reading::previewNames(dialogs, env);
    }
    // The file name the workbook proposes (the save cancelled).
    QString proposedWorkbook()
    {
        dialogs.answerFile({});
        window->ExcelClick();
        return dialogs.last().text.section(u'/', -1);
    }
    static text_print_reading::PrintNames named(const char *title)
    {
        return text_print_reading::namedAs(QString::fromUtf8(title));
    }
};

TEST_F(HistoryTitleTest, ATypedBeginDateCountsOnceTheHistoryIsViewed)
{
    window->DateTimePicker1->setDate(QDate(2026, 1, 1));
    EXPECT_EQ(printed({"2026-11-20", "2026-12-01"}),
              named("财务科(在职人员)人员调动记录 共2条(2026-11-16至2026-12-16)"));

    window->ViewHistoryClick();
    EXPECT_EQ(history(), (QList<int>{22, 20, 21}));
    EXPECT_EQ(printed({"2026-03-10"}), named("财务科(在职人员)人员调动记录 共3条(2026-01-01至2026-12-16)"));
    EXPECT_EQ(proposedWorkbook(), "人员调动记录_财务科.xlsx");
}

TEST_F(HistoryTitleTest, AChosenStatusCountsOnceTheHistoryIsViewed)
{
    window->CbB_HumSort->setCurrentIndex(kLeft);
    EXPECT_EQ(history(), (QList<int>{22, 21}));
    EXPECT_EQ(printed({"张三", "李四"}), named("财务科(在职人员)人员调动记录 共2条(2026-11-16至2026-12-16)"));

    window->ViewHistoryClick();
    EXPECT_EQ(history(), QList<int>{25});
    EXPECT_EQ(printed({"赵六"}), named("财务科(离职人员)人员调动记录 共1条(2026-11-16至2026-12-16)"));
}

// Unticked, the history is of every department: its titles name none.
TEST_F(HistoryTitleTest, EveryDepartmentsHistoryNamesNoDepartment)
{
    window->ChB_ReDeptVEmDeploy->setChecked(false);
    EXPECT_EQ(printed({"张三", "李四"}), named("财务科(在职人员)人员调动记录 共2条(2026-11-16至2026-12-16)"));

    window->ViewHistoryClick();
    EXPECT_EQ(history(), (QList<int>{22, 23, 24, 21})); // 李四, 王五, 张三 (GBK)
    EXPECT_EQ(printed({"王五", "张三"}), named("全部部门(在职人员)人员调动记录 共4条(2026-11-16至2026-12-16)"));
    EXPECT_EQ(proposedWorkbook(), "人员调动记录_全部部门.xlsx");

    // The node still marked is no department of the list.
    window->CbB_HumSort->setCurrentIndex(kOnTheJob);
    EXPECT_EQ(printed({"王五"}), named("全部部门(在职人员)人员调动记录 共4条(2026-11-16至2026-12-16)"));
}

TEST_F(HistoryTitleTest, ASearchsHistoryIsTitledAfterWhatWasSearched)
{
    window->CbB_SListConText->setCurrentIndex(0); // 按姓名查询
    window->Edt_SearchList->setText(QStringLiteral(" 五 "));
    window->SearchListClick();
    EXPECT_EQ(history(), (QList<int>{23, 24}));
    EXPECT_EQ(printed({"王五"}), named("查询结果(姓名含“五”)人员调动记录 共2条"));
    EXPECT_EQ(proposedWorkbook(), "人员调动记录_查询结果(姓名含“五”).xlsx");

    window->ChB_FuzzyList->setChecked(false);
    window->CbB_SListConText->setCurrentText(QStringLiteral("调动后部门名"));
    window->Edt_SearchList->setText(QStringLiteral("财务科"));
    window->SearchListClick();
    EXPECT_EQ(history(), (QList<int>{20, 21, 25}));
    EXPECT_EQ(printed({"赵六"}), named("查询结果(调动后部门名为“财务科”)人员调动记录 共3条"));

    // The department marked in the tree is read again once it is clicked.
    chooseNode(QStringLiteral("财务科"));
    EXPECT_EQ(printed({"李四"}), named("财务科(在职人员)人员调动记录 共2条(2026-11-16至2026-12-16)"));
}

} // namespace
