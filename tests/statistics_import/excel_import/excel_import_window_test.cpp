/*
 * Drives TFmExcelImportBase through TestImportWindow the way a user would. A user chooses a file,
 * scans row 1 against the profile's headings, ticks columns, confirms the headings and imports, in
 * new or append mode, keyed by name or number. Helpers read the log memo, the tick states and the
 * refused list. Queued dialog answers stand in for the message boxes each path raises. The tests
 * cover file choice, scan rules, cell conversion, refusals, all-or-nothing rollback on unreadable
 * cells or database errors, progress reporting and the statements spent per row.
 */
#include "excel_import_fixture.h"

#include "platform/program_folder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace excel_import_testing;
using platform::DialogIcon;

namespace {

class ExcelImportWindowTest : public ExcelImportTest {
protected:
    void SetUp() override
    {
        ExcelImportTest::SetUp();
        window = std::make_unique<TestImportWindow>();
    }
    // The window is destroyed here, before the base fixture's own teardown.
    void TearDown() override { window.reset(); }

    QStringList log() { return window->Mm_hint->toPlainText().split(u'\n'); }
    std::vector<bool> ticks()
    {
        std::vector<bool> out;
        for (int i = 0; i < window->LV_InportFiled->topLevelItemCount(); ++i)
            out.push_back(window->LV_InportFiled->topLevelItem(i)->checkState(0) == Qt::Checked);
        return out;
    }
    // The column number is 1-based and maps to the list item at column - 1, with the check box in
    // tree column 0.
    void tick(int column, bool on)
    {
        window->LV_InportFiled->topLevelItem(column - 1)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    // Chooses the file, scans it (it must pass) and confirms the headings.
    void prepare(const QString &file)
    {
        window->Edt_FileName->setText(file);
        window->BitBtn_ScanTitleClick();
        ASSERT_TRUE(window->BitBtn_AddINportInfo->isEnabled());
        window->ChB_OkTitle->setChecked(true);
    }
    // Without arguments it imports new records keyed by name, which is the window's initial
    // choice.
    void import(bool append = false, bool byNumber = false)
    {
        (append ? window->RBtn_InportAddEmInfo : window->RBtn_InportNewEm)->setChecked(true);
        (byNumber ? window->RBtn_ByEmNo : window->RBtn_ByEmName)->setChecked(true);
        window->BitBtn_AddINportInfoClick();
    }
    QStringList refused()
    {
        QStringList out;
        for (int i = 0; i < window->LV_Refused->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = window->LV_Refused->topLevelItem(i);
            // Each refusal reads as sheet row | name | message.
            out << item->text(0) + "|" + item->text(1) + "|" + item->text(2);
        }
        return out;
    }

    std::unique_ptr<TestImportWindow> window;
};

TEST_F(ExcelImportWindowTest, OpensWithTheProfilesTemplateAllTicked)
{
    EXPECT_EQ(window->windowTitle(), "测试数据导入");
    EXPECT_EQ(window->RBtn_ByEmName->text(), "按姓名");
    EXPECT_TRUE(window->RBtn_ByEmName->isChecked());
    EXPECT_TRUE(window->RBtn_InportNewEm->isChecked());
    EXPECT_EQ(window->RBtn_InportAddEmInfo->text(), "追加导入信息");
    EXPECT_FALSE(window->BitBtn_AddINportInfo->isEnabled());
    EXPECT_FALSE(window->ChB_OkTitle->isChecked());
    EXPECT_TRUE(window->Pnl_Left->isHidden());
    EXPECT_TRUE(window->LV_Refused->isHidden());
    ASSERT_EQ(window->LV_InportFiled->topLevelItemCount(), 7);
    EXPECT_EQ(window->LV_InportFiled->topLevelItem(2)->text(0), "3");
    EXPECT_EQ(window->LV_InportFiled->topLevelItem(2)->text(1), "生日");
    EXPECT_EQ(ticks(), std::vector<bool>(7, true));
    // The second item is shaded light grey, as checked here on item index 1.
    EXPECT_EQ(window->LV_InportFiled->topLevelItem(1)->background(0).color(), QColor(238, 238, 238));
    EXPECT_EQ(window->PB_Main->maximum(), 100);
}

TEST_F(ExcelImportWindowTest, ChoosingAFileAcceptsOnlyWorkbookExtensionsAsWritten)
{
    const struct {
        const char *chosen; // empty: cancelled
        bool accepted;
        bool refused;
    } cases[] = {
        {"/data/a.xls", true, false}, {"/data/b.xlsx", true, false}, {"/data/c.XLS", false, true},
        {"/data/d.csv", false, true}, {"", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        window->Edt_FileName->setText("typed.xls");
        window->Mm_hint->setPlainText("old log");
        // An empty choice stands for a cancelled file dialog.
        dialogs.answerFile(c.chosen);
        if (c.refused)
            dialogs.answer(platform::Ok);
        const size_t before = dialogs.seen().size();
        window->BitBtn_OpenClick();
        // The log is reset to the profile's instructions on every open, even when the file dialog
        // is cancelled.
        EXPECT_EQ(window->Mm_hint->toPlainText(), "说明：测试模板\n第二行"); // also after a cancel
        EXPECT_EQ(window->Edt_FileName->text(), c.accepted ? QString(c.chosen) : QString("typed.xls"));
        const auto &seen = dialogs.seen();
        ASSERT_EQ(seen.size(), before + (c.refused ? 2 : 1));
        EXPECT_EQ(seen[before].kind, testing_support::SeenDialog::File);
        // The file dialog is expected to start in the program folder.
        EXPECT_EQ(seen[before].text, platform::ProgramFolder::path());
        if (c.refused) {
            EXPECT_EQ(seen.back().caption, "提示");
            EXPECT_EQ(seen.back().text, "测试数据导入指定为Excel格式!您选择的文件不符合格式要求");
        }
    }
}

// Only row 1 is compared. The '不是日期' cell in row 2 must not fail the scan.
TEST_F(ExcelImportWindowTest, ScanComparesTheTrimmedHeadingsOfRowOneOnly)
{
    const struct {
        const char *name;
        Row row1;
        QStringList lines; // empty: passes
        std::vector<bool> ticks;
    } cases[] = {
        {"exact", headings(), {}, std::vector<bool>(7, true)},
        {"blanks around", {" 员工姓名 ", "员工编号", "生日 ", "工龄", "岗位技能分数", "部门", "Email"}, {}, std::vector<bool>(7, true)},
        {"extra columns", {"员工姓名", "员工编号", "生日", "工龄", "岗位技能分数", "部门", "Email", "备注", 12.0}, {}, std::vector<bool>(7, true)},
        {"other case", {"员工姓名", "员工编号", "生日", "工龄", "岗位技能分数", "部门", "email"},
         {"第7列的email 必须改为[Email]"}, {true, true, true, true, true, true, false}},
        {"other text and an empty cell", {"员工姓名", "员工编号", "出生日期", QVariant(), "岗位技能分数", "部门", "Email"},
         {"第3列的出生日期 必须改为[生日]", "第4列的 必须改为[工龄]"}, {true, true, false, false, true, true, true}},
        {"wrong columns", {"员工姓名", "员工编号", "生日", "工龄", "部门", "岗位技能分数", "Email"},
         {"第5列的部门 必须改为[岗位技能分数]", "第6列的岗位技能分数 必须改为[部门]"},
         {true, true, true, true, false, false, true}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Select-all restores every tick before each case, since a failed heading unticks its
        // column.
        window->SBtn_SelectAllFieldClick();
        // The path is padded with blanks, which the scan is expected to trim.
        window->Edt_FileName->setText("  " + book("scan.xlsx", {c.row1, {"张三", "A001", "不是日期"}}) + " ");
        const bool passes = c.lines.isEmpty();
        if (!passes)
            dialogs.answer(platform::Ok);
        window->BitBtn_ScanTitleClick();
        EXPECT_EQ(window->BitBtn_AddINportInfo->isEnabled(), passes);
        EXPECT_EQ(ticks(), c.ticks);
        if (passes) {
            EXPECT_EQ(log(), QStringList{"====扫描结束，数据符合导入格式要求，可以导入===="});
            EXPECT_FALSE(window->Pnl_Left->isHidden());
        } else {
            EXPECT_EQ(log(), c.lines);
            EXPECT_EQ(dialogs.last().caption, "提示！");
            EXPECT_EQ(dialogs.last().text, "您要导入的数据不符合格式要求，请参见帮助和扫描结果，！");
            EXPECT_EQ(dialogs.last().icon, DialogIcon::Error);
        }
    }
    // The panel stays visible after later failed scans, and the scan never checks the confirmation
    // box.
    EXPECT_FALSE(window->Pnl_Left->isHidden()); // stays once shown
    EXPECT_FALSE(window->ChB_OkTitle->isChecked());
}

TEST_F(ExcelImportWindowTest, ScanAndImportRefuseWithoutFileOrConfirmation)
{
    // Four Ok answers are queued, one for each message box raised below, in the order they occur.
    dialogs.answer(platform::Ok).answer(platform::Ok).answer(platform::Ok).answer(platform::Ok);
    window->Edt_FileName->setText("   ");
    window->BitBtn_ScanTitleClick();
    EXPECT_EQ(dialogs.last().text, "请您先选择要导入的文档！");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Error);
    // With no confirmation, the import stops with a warning before it looks at the file name.
    window->BitBtn_AddINportInfoClick();
    EXPECT_EQ(dialogs.last().text, "请先在左下列头列表中选择[确定列头]！");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Warning);
    window->ChB_OkTitle->setChecked(true);
    window->BitBtn_AddINportInfoClick();
    EXPECT_EQ(dialogs.last().caption, "提示！");
    EXPECT_EQ(dialogs.last().text, "请您先选择要导入的文件！");
    window->Edt_FileName->setText(env.filePath("missing.xlsx"));
    // A file that cannot be read gives an error naming it, and the import button stays disabled.
    window->BitBtn_ScanTitleClick(); // an unreadable workbook names the file
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_TRUE(dialogs.last().text.contains("missing.xlsx"));
    EXPECT_FALSE(window->BitBtn_AddINportInfo->isEnabled());
}

TEST_F(ExcelImportWindowTest, NewRecordsGetIdsFixedValuesAndConvertedCells)
{
    addEmployee(5, "老员工", "A000");
    // Row 4 has a name padded with blanks, an empty date, an empty integer, the number text "2e1",
    // no department and an e-mail.
    prepare(dataBook({{"张三", "A001", QDate(1980, 5, 6), 12.0, 1.5, "总部", "z@x"},
                      {"李四", "0012", "1985-3-1", "3", QVariant(), "工厂", QVariant()},
                      {"老员工", "A009", "2005-03", 1.0, 2.0, "总部", "o@x"},
                      {" 王五 ", "A003", QVariant(), QVariant(), "2e1", QVariant(), "w@x"}}));
    import();
    // Ids continue after the seeded 5. The text "1985-3-1" is stored as 1985-03-01, empty numbers
    // become 0, "2e1" becomes 20, and the padded name is stored untrimmed. Both non-'总部' rows get
    // code 0002 from completeRow.
    EXPECT_EQ(employees(), QStringList({"5|2|老员工|A000|1990-01-01|7|2.5|||old@x",
                                        "6|2|张三|A001|1980-05-06|12|1.5|0001|总部|z@x",
                                        "7|2|李四|0012|1985-03-01|3|0|0002|工厂|",
                                        "8|2| 王五 |A003||0|20|0002||w@x"}));
    EXPECT_EQ(counter(), 8);
    // Each imported row is echoed as its raw cells, each with a leading space, so an empty cell
    // shows as two spaces. A refused row logs its refusal instead.
    EXPECT_EQ(log(), QStringList({"====扫描结束，数据符合导入格式要求，可以导入====",
                                  " 张三 A001 1980-05-06 12 1.5 总部 z@x",
                                  " 李四 0012 1985-3-1 3  工厂 ",
                                  "***档案中已经有[老员工]信息，未新增导入",
                                  "  王五  A003   2e1  w@x",
                                  "###导入结束###",
                                  "===== 记录数：4 ====="}));
    EXPECT_EQ(refused(), QStringList{"4|老员工|***档案中已经有[老员工]信息，未新增导入"});
    EXPECT_FALSE(window->LV_Refused->isHidden());
    EXPECT_EQ(window->LV_Refused->headerItem()->text(1), "员工姓名");
    // A finished import leaves the bar full.
    EXPECT_GT(window->PB_Main->maximum(), 0);
    EXPECT_EQ(window->PB_Main->value(), window->PB_Main->maximum());
    EXPECT_TRUE(window->BitBtn_AddINportInfo->isEnabled()); // left as it was
    // The column list still holds the last imported row's cell values.
    EXPECT_EQ(window->columns()[6].value, "w@x");           // the last row's values stay
    EXPECT_TRUE(dialogs.seen().empty());

    // The same file again: every row is on file now.
    import();
    EXPECT_EQ(counter(), 8);
    EXPECT_EQ(refused().size(), 4);
    // The memo keeps the first run's seven lines, so this run's four refusals start at index 7.
    EXPECT_EQ(log().mid(7, 5), QStringList({"***档案中已经有[张三]信息，未新增导入",
                                            "***档案中已经有[李四]信息，未新增导入",
                                            "***档案中已经有[老员工]信息，未新增导入",
                                            "***档案中已经有[ 王五 ]信息，未新增导入", "###导入结束###"}));
}

TEST_F(ExcelImportWindowTest, UntickedColumnsAreNotWrittenAndARepeatedKeyIsRefused)
{
    addEmployee(1, "张三", "A001");
    prepare(dataBook({{"李四", "A002", "1985-03-01", 4.0, 9.0, "总部", "l@x"},
                      {"李四", "A003", "1985-03-01", 5.0, 9.0, "总部", "l@x"},
                      {"张三", "A001", "2001-01-01", 8.0, 3.0, "工厂", "z@x"}}));
    tick(3, false);
    // Column 6 drives sDept and, through extraFields, sDeptNo as well, so both stay NULL below.
    tick(6, false); // the department and its code stay out
    import();
    // The second 李四 is refused because the first was inserted earlier in the same run. The
    // repeated '张三' clashes with the seeded one.
    EXPECT_EQ(employees(), QStringList({"1|2|张三|A001|1990-01-01|7|2.5|||old@x", "2|2|李四|A002||4|9|||l@x"}));
    EXPECT_EQ(refused(), QStringList({"3|李四|***档案中已经有[李四]信息，未新增导入",
                                      "4|张三|***档案中已经有[张三]信息，未新增导入"}));

    // Appending by name: the unticked columns keep their values; a missing name is refused.
    db().execute("DELETE FROM sthrEmployee WHERE iEmplyID=2");
    import(true);
    // The update writes only ticked columns: work age 8, score 3 and the e-mail. The birthday and
    // the department fields keep their old values.
    EXPECT_EQ(employees(), QStringList{"1|2|张三|A001|1990-01-01|8|3|||z@x"});
    EXPECT_EQ(refused(), QStringList({"2|李四|***档案中没有[李四]信息，未追加导入",
                                      "3|李四|***档案中没有[李四]信息，未追加导入"}));
    // The log echoes only the ticked cells.
    EXPECT_TRUE(log().contains(" 张三 A001 8 3 z@x"));
}

TEST_F(ExcelImportWindowTest, AnUpdateNeverChangesTheKeyColumnsItIsKeyedOn)
{
    addEmployee(1, "张三", "A001");
    addEmployee(2, "李四", "A002");
    addEmployee(3, "李四", "A003");
    const QString file = dataBook({{"张三改", "A001", "2001-02-03", 1.0, 1.0, "总部", "a@x"},
                                   {"李四", "B002", "2002-02-03", 2.0, 2.0, "工厂", "b@x"}});
    prepare(file);
    import(true, true); // by number: neither name nor number changes
    // Keyed by number, row 2 matches A001 and writes its cells, but the name '张三改' is not stored.
    // B002 matches no one and is refused.
    EXPECT_EQ(employees(), QStringList({"1|2|张三|A001|2001-02-03|1|1|0001|总部|a@x",
                                        "2|2|李四|A002|1990-01-01|7|2.5|||old@x",
                                        "3|2|李四|A003|1990-01-01|7|2.5|||old@x"}));
    EXPECT_EQ(refused(), QStringList{"3|李四|***档案中没有[李四]信息，未追加导入"});

    import(true, false); // by name: every 李四 takes the number
    // Keyed by name, '张三改' now matches no one. Both employees named 李四 take every ticked cell,
    // number B002 included.
    EXPECT_EQ(employees(), QStringList({"1|2|张三|A001|2001-02-03|1|1|0001|总部|a@x",
                                        "2|2|李四|B002|2002-02-03|2|2|0002|工厂|b@x",
                                        "3|2|李四|B002|2002-02-03|2|2|0002|工厂|b@x"}));
    EXPECT_EQ(refused(), QStringList{"2|张三改|***档案中没有[张三改]信息，未追加导入"});

    // Only the key columns ticked: nothing to set, the rows are logged, nothing changes.
    for (int column = 3; column <= 7; ++column)
        tick(column, false);
    const QStringList before = employees();
    const qint64 statements = db().statementCount();
    import(true, true);
    // Two rows, each with one existence test and no update, because no column is left to set.
    EXPECT_EQ(db().statementCount() - statements, 2); // the existence tests alone
    EXPECT_EQ(employees(), before);
    EXPECT_EQ(log().mid(log().size() - 4),
              QStringList({" 张三改 A001", " 李四 B002", "###导入结束###",
                           "===== 记录数：2 ====="}));
}

TEST_F(ExcelImportWindowTest, ABlankNameEndsTheDataAndLongSheetsImportWhole)
{
    // The third name is only blanks, which ends the data, so '丙' on the next row is never read.
    prepare(dataBook({{"甲", "1"}, {"乙", "2"}, {"  ", "3"}, {"丙", "4"}}));
    import();
    EXPECT_EQ(db().scalar("SELECT Count(*) FROM sthrEmployee").toInt(), 2);
    EXPECT_EQ(log().last(), "===== 记录数：2 =====");

    std::vector<Row> rows;
    for (int i = 1; i <= 4510; ++i)
        rows.push_back({QString("员工%1").arg(i), QString("N%1").arg(i)});
    const QString file = dataBook(rows, "long.xlsx");
    // Columns 3 to 7 are unticked so only name and number are written. The ticks and the
    // confirmation carry over from prepare() without a new scan.
    for (int column = 3; column <= 7; ++column)
        tick(column, false);
    int calls = 0, lastMaximum = 0;
    window->Edt_FileName->setText(file);
    QObject::connect(window->PB_Main, &QProgressBar::valueChanged, [&](int) {
        ++calls;
        lastMaximum = window->PB_Main->maximum();
    });
    import();
    // Adding 4510 new rows to the 2 from the first import gives 4512.
    EXPECT_EQ(db().scalar("SELECT Count(*) FROM sthrEmployee").toInt(), 4512);
    EXPECT_EQ(db().scalar("SELECT sEmplyNo FROM sthrEmployee WHERE sName='员工4510'").toString(), "N4510");
    EXPECT_EQ(log().last(), "===== 记录数：4510 =====");
    // The bar's maximum is the row count. Between 41 and 99 value changes over 4510 rows means it
    // moves in blocks.
    EXPECT_EQ(lastMaximum, 4510);
    EXPECT_GT(calls, 40); // in blocks, not once per row
    EXPECT_LT(calls, 100);
}

TEST_F(ExcelImportWindowTest, UnreadableCellsWriteNothingAndAreAllListed)
{
    addEmployee(1, "张三", "A001");
    // This file has four unreadable cells: 30 February, '四' as an integer, '9.x' as a number, and
    // '05-3-1' as a date.
    prepare(dataBook({{"李四", "A002", "1985-02-30", 4.0, 9.0, "总部"},
                      {"王五", "A003", "1985-02-03", "四", "9.x", "总部"},
                      {"赵六", "A004", "05-3-1", 4.0, 9.0, "总部"}}));
    dialogs.answer(platform::Ok);
    import();
    // A single bad cell stops the whole file: nothing is written and no id is drawn.
    EXPECT_EQ(employees(), QStringList{"1|2|张三|A001|1990-01-01|7|2.5|||old@x"});
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().icon, DialogIcon::Error);
    EXPECT_TRUE(dialogs.last().text.contains("4个单元格"));
    // Every bad cell gets its own refusal line, so row 3 appears twice.
    EXPECT_EQ(refused(), QStringList({"2|李四|[生日]的内容“1985-02-30”不是日期", "3|王五|[工龄]的内容“四”不是整数",
                                      "3|王五|[岗位技能分数]的内容“9.x”不是数字",
                                      "4|赵六|[生日]的内容“05-3-1”不是日期"}));
    EXPECT_EQ(log().last(), "====有无法读取的单元格，本次没有导入任何数据====");
    EXPECT_FALSE(log().contains("===== 记录数：3 ====="));
}

TEST_F(ExcelImportWindowTest, ADatabaseErrorAtALateRowUndoesTheWholeImport)
{
    addEmployee(1, "张三", "A001");
    // The trigger refuses only the insert of '王五', which is sheet row 5, after 李四 and 赵六 were
    // already inserted.
    testing_support::refuseWrites(db(), "refuse_wangwu", "INSERT", "sthrEmployee", "NEW.sName = '王五'",
                                  "no wangwu");
    prepare(dataBook({{"李四", "A002"}, {"张三", "A001"}, {"赵六", "A004"}, {"王五", "A003"}, {"孙七", "A005"}}));
    dialogs.answer(platform::Ok);
    import();
    // The rows inserted before row 5 and the ids they drew are all undone.
    EXPECT_EQ(employees(), QStringList{"1|2|张三|A001|1990-01-01|7|2.5|||old@x"});
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_TRUE(dialogs.last().text.startsWith("保存数据出现错误！\n第5行：")) << dialogs.last().text.toStdString();
    EXPECT_TRUE(dialogs.last().text.contains("no wangwu"));
    ASSERT_EQ(refused().size(), 2);
    EXPECT_EQ(refused()[0], "3|张三|***档案中已经有[张三]信息，未新增导入");
    EXPECT_TRUE(refused()[1].startsWith("5|王五|保存数据出现错误！"));
    EXPECT_EQ(log().last(), "====导入出错，本次导入已全部撤销，没有写入任何数据====");
    EXPECT_FALSE(log().join("\n").contains("记录数"));
    // After the rollback, the bar is back at 0 and the import button stays enabled for another
    // try.
    EXPECT_EQ(window->PB_Main->value(), 0);
    EXPECT_TRUE(window->BitBtn_AddINportInfo->isEnabled());

    // Once the table takes the row again, the same file imports.
    testing_support::allowWrites(db(), "refuse_wangwu", "sthrEmployee");
    import();
    // Once the trigger is dropped, 李四, 赵六, 王五 and 孙七 are added beside the seeded employee, with
    // ids 2 to 5.
    EXPECT_EQ(db().scalar("SELECT Count(*) FROM sthrEmployee").toInt(), 5);
    EXPECT_EQ(counter(), 5);
}

TEST_F(ExcelImportWindowTest, AMissingCounterOrExistenceFailureWritesNothing)
{
    // Without a type-1 counter row the first new record cannot get an id. The message names row 2.
    db().execute("DELETE FROM sthrmsSerial WHERE iTypeId=1");
    prepare(dataBook({{"李四", "A002"}, {"王五", "A003"}}));
    dialogs.answer(platform::Ok);
    import();
    EXPECT_EQ(db().scalar("SELECT Count(*) FROM sthrEmployee").toInt(), 0);
    EXPECT_EQ(dialogs.last().text, "数据库中没有编号计数器（类型1），不能新增记录！\n第2行");
    EXPECT_EQ(refused(), QStringList{"2|李四|数据库中没有编号计数器（类型1），不能新增记录！"});

    auto broken = testProfile();
    broken.existsByName = "SELECT iEmplyID FROM sthrEmployee WHERE sNoSuchColumn=:Name";
    window = std::make_unique<TestImportWindow>(broken);
    // The counter row is restored so that only the broken existence query can fail.
    db().execute("INSERT INTO sthrmsSerial (iTypeId,iValue) VALUES (1,0)");
    prepare(dataBook({{"李四", "A002"}}));
    dialogs.answer(platform::Ok);
    import();
    EXPECT_EQ(db().scalar("SELECT Count(*) FROM sthrEmployee").toInt(), 0);
    EXPECT_TRUE(dialogs.last().text.startsWith("访问数据出现错误！")) << dialogs.last().text.toStdString();
    dialogs.answer(platform::Ok);
    // Called directly, ItemExists answers false on a database error after showing the error
    // message.
    EXPECT_FALSE(window->ItemExists("李四", false));
    EXPECT_EQ(dialogs.last().text, "访问数据出现错误！");
}

TEST_F(ExcelImportWindowTest, EachRowCostsAFixedNumberOfStatements)
{
    auto rowsNamed = [](const QString &prefix, int count) {
        std::vector<Row> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({prefix + QString::number(i), QString("N%1").arg(i), "2000-01-01", 1.0, 2.0, "总部"});
        return rows;
    };
    prepare(dataBook(rowsNamed("甲", 3), "three.xlsx"));
    qint64 before = db().statementCount();
    import();
    const qint64 three = db().statementCount() - before;
    // A new file is taken without a new scan, since the headings and ticks stay as confirmed.
    window->Edt_FileName->setText(dataBook(rowsNamed("乙", 9), "nine.xlsx"));
    before = db().statementCount();
    import();
    const qint64 nine = db().statementCount() - before;
    // The linear cost is a + 9b = 3(a + 3b), which gives a = 0: there is no fixed cost per import,
    // only a constant cost per row.
    EXPECT_EQ(nine, 3 * three);
    // At most 12 statements for three rows, that is at most 4 per row.
    EXPECT_LE(three, 3 * 4); // existence test, two for the counter, the insert

    before = db().statementCount();
    import(true, true); // an update per row and its existence test
    EXPECT_EQ(db().statementCount() - before, 2 * 9);
}

} // namespace

namespace {

// A cell whose text holds NUL (Excel writes it as "_x0000_") is stored
// without it, on the file as on the server.
TEST_F(ExcelImportWindowTest, ACellTextWithNulIsStoredWithoutIt)
{
    // Both "_x0000_" markers, in the name and in the e-mail, are expected to vanish.
    prepare(dataBook({{"王_x0000_五", "A003", QVariant(), QVariant(), QVariant(), QVariant(), "w@x_x0000_"}}));
    import();
    // The empty date stays empty, empty numbers become 0, and the missing department still gets
    // code 0002.
    EXPECT_EQ(employees(), QStringList({"1|2|王五|A003||0|0|0002||w@x"}));
}

} // namespace
