// The text prints of 86 employees (or departments, or people's ledgers) with
// ten-digit amounts, written by their own producers, printed through the
// text preview on A4 portrait and landscape and read back with pdftotext:
// every page carries the heading lines and its number, no pay slip or
// person's ledger is parted from its heading, and the columns that name a
// row stand on every page across.
#include "core/datamodule/dm_hrms.h"
#include "core/text_print_preview.h"
#include "core/text_table.h"
#include "payroll/manage/salary_text_print.h"
#include "wages_reports/ledger/ledger_summary.h"
#include "support/data_module_fixture.h"
#include "support/text_print_reading.h"

#include <QMap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <set>

using namespace testing_support;

namespace {

constexpr int kRows = 86;
const QString kAmount = QStringLiteral("1,234,567,890.12");
const QString kDate = QStringLiteral("2026-12-31");
const QString kMakerLine = QStringLiteral("   制表人：admin") + QString(23, u' ') + QStringLiteral("制表日期：") + kDate;

QString employeeNo(int e) { return QStringLiteral("%1").arg(100 + e, 6, 10, QLatin1Char('0')); }
QString employeeName(int e) { return QStringLiteral("欧阳长孙%1").arg(QChar(u'甲' + e)); }

QStringList amounts(int count) { return QStringList(count, kAmount); }

QStringList itemCaptions(const QString &prefix, int count)
{
    QStringList captions;
    for (int k = 1; k <= count; ++k)
        captions << QStringLiteral("%1%2").arg(prefix).arg(k, 2, 10, QLatin1Char('0'));
    return captions;
}

// The payroll window's list: the employee's number and name, the
// department, 20 items; the "合计" row last.
payroll::SalaryTextPrint salaryList()
{
    payroll::SalaryTextPrint print;
    print.captions = QStringList{"员工编号", "员工姓名", "部门"} + itemCaptions("工资项目", 20);
    for (int e = 1; e <= kRows; ++e)
        print.rows << QStringList{employeeNo(e), employeeName(e), "华东区第一销售分公司财务部"} + amounts(20);
    print.rows << QStringList{"合计", "", ""} + QStringList(20, "99,999,999,999.99");
    print.title = QStringLiteral("全体人员2026年12月工资(套帐) 工资  共计86 条记录");
    print.date = kDate;
    print.user = "admin";
    return print;
}

QStringList fromList(const QStringList &captions, const QList<QStringList> &rows, const QString &title)
{
    return textTableLines(title, kDate, "admin", captions, rows);
}

QStringList pieceWages()
{
    const QStringList captions{"员工编号", "员工姓名", "部门", "生产单号", "批次", "日期", "产品编号", "产品名称",
                               "规格型号", "工序号", "工序名称", "工序类别", "合计金额", "单价", "合格数",
                               "次品数", "次品是否折算", "次品折算率(%)", "领料数", "工废数", "料废数"};
    QList<QStringList> rows;
    for (int e = 1; e <= kRows; ++e)
        rows << QStringList{employeeNo(e), employeeName(e), "机加工车间", "SC2026120001", "1", "2026-12-15", "CP001",
                            "精密轴承外圈", "ZC-6205-2RS", "GX01", "车削外圆", "机加工", kAmount, "12.3456", "1200",
                            "3", "否", "0", "1250", "2", "1"};
    return fromList(captions, rows, QStringLiteral("机加工车间计件工资(2026-12-01至2026-12-31)"));
}

QStringList timeWages()
{
    const QStringList captions{"员工编号", "员工姓名", "部门", "单据编号", "日期",
                               "工种", "计时单位", "时间", "计时单价", "计时工资"};
    QList<QStringList> rows;
    for (int e = 1; e <= kRows; ++e)
        rows << QStringList{employeeNo(e), employeeName(e), "机加工车间", "JS2026120001", "2026-12-15",
                            "数控车床操作工", "小时", "176.0000", "1,234.5678", kAmount};
    return fromList(captions, rows, QStringLiteral("机加工车间计时工资(2026-12-01至2026-12-31)"));
}

QStringList yearIncomes()
{
    QStringList captions{"编号", "姓名", "部门"};
    for (int m = 1; m <= 12; ++m)
        captions << QString::number(m) + QStringLiteral("月份");
    QList<QStringList> rows;
    for (int e = 1; e <= kRows; ++e)
        rows << QStringList{employeeNo(e), employeeName(e), "华东区第一销售分公司财务部"} + amounts(12);
    return fromList(captions, rows, QStringLiteral("员工个人收入汇总表(2026年)"));
}

QStringList departmentLedger()
{
    QList<QStringList> rows;
    for (int d = 1; d <= kRows; ++d)
        rows << QStringList{QStringLiteral("华东区第%1销售分公司财务部(12人)").arg(d)} + amounts(20);
    return fromList(QStringList{"部门"} + itemCaptions("医疗保险", 20), rows,
                    QStringLiteral("公司(2026年12)月工资统计"));
}

// "打印合计-本部门所有人员台账": each person's months and their "合计", as
// the ledger window appends them.
QStringList peopleLedger()
{
    QStringList lines{kMakerLine, QString()};
    const QStringList captions = QStringList{"日期"} + itemCaptions("工资项目", 12);
    for (int e = 1; e <= kRows; ++e) {
        QList<QStringList> rows;
        for (int m = 1; m <= 12; ++m)
            rows << QStringList{QStringLiteral("2026-%1").arg(m, 2, 10, QLatin1Char('0'))} + amounts(12);
        rows << QStringList{"合计"} + QStringList(12, "14,814,814,681.44");
        ledger::appendLedgerText(lines, QStringLiteral(" [%1]编号：%2姓名：%3").arg(e).arg(employeeNo(e), employeeName(e)),
                                 captions, rows);
    }
    return lines;
}

class TextPrintsOnPaperTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    void TearDown() override { delete FmLVDatePrint; }

    QStringList editorLines() const { return FmLVDatePrint->REM_Date->toPlainText().split(u'\n'); }

    // 奖惩管理's "导文本" in 可固定列模式: the grid's row 0 holds the captions,
    // its column 0 the row numbers.
    QStringList rewardsGrid()
    {
        const QStringList captions{"状态", "编号", "姓名", "性别", "人员所属部门", "奖惩主题名称", "奖惩具体内容",
                                   "奖惩的原由", "批准人", "批准部门", "签发时间", "生效时间", "撤消时间", "撤消原由"};
        QTableWidget grid(kRows + 1, int(captions.size()) + 1);
        for (int c = 0; c < captions.size(); ++c)
            grid.setItem(0, c + 1, new QTableWidgetItem(captions[c]));
        for (int e = 1; e <= kRows; ++e) {
            const QStringList cells{e % 2 ? "有效" : "撤消", employeeNo(e), employeeName(e), "男",
                                    "华东区第一销售分公司财务部", "年度先进个人", "奖励现金壹万元并通报表扬",
                                    "全年销售业绩名列第一", "司马", "总经理办公室", "2026-01-15", "2026-02-01",
                                    "2026-06-30", "调离本单位后撤消该项奖励"};
            grid.setItem(e, 0, new QTableWidgetItem(QString::number(e)));
            for (int c = 0; c < cells.size(); ++c)
                grid.setItem(e, c + 1, new QTableWidgetItem(cells[c]));
        }
        QPlainTextEdit edit;
        dm().PrintStringGrid(&grid, &edit, "奖惩管理", kDate, "admin");
        return edit.toPlainText().split(u'\n');
    }

    // 人员档案管理's text print of the employee list, in its own columns.
    QStringList employeeList()
    {
        QTreeWidget list;
        list.setHeaderLabels({"员工姓名", "员工编号", "部门", "在职状态", "职务", "职称", "联系电话", "电子邮件",
                              "毕业院校", "专业", "身份证号码", "计算机水平", "出生年月"});
        for (int e = 1; e <= kRows; ++e)
            new QTreeWidgetItem(&list, QStringList{employeeName(e), employeeNo(e), "华东区第一销售分公司财务部", "在职",
                                                   "高级会计师", "会计师", "021-12345678", "ouyang@example.com",
                                                   "上海财经大学", "会计学", "11010119900101123X", "二级",
                                                   "1990-01"});
        QPlainTextEdit edit;
        dm().PrintListView(&list, &edit, "全体员工人员档案", kDate, "admin");
        return edit.toPlainText().split(u'\n');
    }
};

// What a printed print must show, line by line as pdftotext reads it.
struct PrintCase {
    const char *what;
    QStringList lines;
    QString captions;        // how every caption line starts: the captions of the naming columns
    QString row;             // how every row starts, the part naming it captured
    QString blockTitle = {}; // a person's "编号/姓名" line, its number captured
    bool slips = false;      // a caption line above every row
};

// What the pages of a print say, line by line.
struct ReadPrint {
    QStringList faults;         // one line for each page or line not as it should be
    QMap<QString, int> named;   // how often each row's name is printed
    QSet<QString> people;       // the numbers of the people's "编号/姓名" lines printed
};

ReadPrint readPrint(const PrintCase &c, const QList<QStringList> &pages)
{
    // pdftotext's text is read in compatibility form (a full-width colon as ':').
    const auto readBack = [](const QString &text) { return text.normalized(QString::NormalizationForm_KC); };
    const QRegularExpression row(readBack(c.row));
    const QRegularExpression blockTitle(c.blockTitle.isEmpty() ? QStringLiteral("(?!)") : readBack(c.blockTitle));
    QStringList titles;
    for (qsizetype i = 0; i < c.lines.size() && !c.lines[i].startsWith(u'-'); ++i)
        if (!c.lines[i].trimmed().isEmpty())
            titles << readBack(c.lines[i]).simplified();
    ReadPrint read;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        QStringList lines = pages[p];
        const QString where = QStringLiteral("page %1: ").arg(p + 1);
        if (!lines.isEmpty() && lines.last() == text_print_reading::pageNumber(p + 1, pages.size()))
            lines.removeLast();
        else
            read.faults << where + "no page number";
        bool captioned = false; // a caption line stands above on this page
        bool titled = false;    // a person's line stands above on this page
        QString previous;       // the line above, rules left out
        for (const QString &line : std::as_const(lines)) {
            if (line.count(u'-') == line.size())
                continue;
            const QRegularExpressionMatch named = row.match(line);
            const QRegularExpressionMatch person = blockTitle.match(line);
            if (line.startsWith(c.captions)) {
                captioned = true;
            } else if (person.hasMatch()) {
                titled = true;
                captioned = false;
                read.people.insert(person.captured(1));
            } else if (named.hasMatch()) {
                ++read.named[named.captured(1)];
                if (!captioned)
                    read.faults << where + "a row without its captions above: " + line;
                if (!c.blockTitle.isEmpty() && !titled)
                    read.faults << where + "a person's row without the person: " + line;
                if (c.slips && !previous.startsWith(c.captions))
                    read.faults << where + "a slip without its caption line: " + line;
            } else if (!(p == 0 && titles.contains(line))) {
                read.faults << where + "a line that names no row: " + line;
            }
            previous = line;
        }
    }
    return read;
}

TEST_F(TextPrintsOnPaperTest, EveryPageHasItsHeadingItsNumberWholeBlocksAndTheRowsNames)
{
    const QString numbered = QStringLiteral("^(\\d{6} \\S+|合计)");
    const PrintCase cases[] = {
        {"3、工资单(文本)", payroll::salaryTextLines(payroll::SalaryTextKind::SalarySheet, salaryList()),
         "员工编号 员工姓名", numbered},
        {"4、工资条(文本)", payroll::salaryTextLines(payroll::SalaryTextKind::PaySlips, salaryList()),
         "员工编号 员工姓名", numbered, {}, true},
        {"计件工资", pieceWages(), "员工编号 员工姓名", numbered},
        {"计时工资", timeWages(), "员工编号 员工姓名", numbered},
        {"员工个人收入汇总表(单年多人)", yearIncomes(), "编号 姓名", numbered},
        {"工资台帐统计 打印(文本)", departmentLedger(), "部门", "^(华东区第\\d+销售分公司财务部\\(12人\\))"},
        {"打印合计-本部门所有人员台账", peopleLedger(), "日期", "^(2026-\\d\\d|合计)", "^\\[(\\d+)\\]编号："},
        {"奖惩 导文本(可固定列模式)", rewardsGrid(), "状态 编号 姓名", "^((?:有效|撤消) \\d{6} \\S+)"},
        {"人员档案 文本打印", employeeList(), "员工姓名 员工编号", "^(\\S+ \\d{6})"},
    };
    FmLVDatePrint = new TFmLVDatePrint;
    int printed = 0;
    for (const PrintCase &c : cases) {
        for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
            SCOPED_TRACE(std::string(c.what) + (orientation == QPageLayout::Portrait ? ", portrait" : ", landscape"));
            const QString pdf = env.filePath(QStringLiteral("print%1.pdf").arg(++printed));
            text_print_reading::printThroughPreview(*FmLVDatePrint, dialogs, c.lines.join(u'\n'), pdf, orientation);
            const QList<QStringList> pages = text_print_reading::pages(pdf);
            if (pages.isEmpty())
                GTEST_SKIP() << "pdftotext is not installed";
            ASSERT_GT(pages.size(), 1);

            const ReadPrint read = readPrint(c, pages);
            EXPECT_EQ(read.faults.mid(0, 5), QStringList()) << read.faults.size() << " faults";
            // Every row on every page across, each as often as the others.
            std::set<int> timesNamed;
            for (const int times : read.named)
                timesNamed.insert(times);
            EXPECT_EQ(timesNamed.size(), 1u);
            if (!c.blockTitle.isEmpty())
                EXPECT_EQ(read.people.size(), kRows);
            else
                EXPECT_GE(read.named.size(), kRows);
        }
    }
}

} // namespace
