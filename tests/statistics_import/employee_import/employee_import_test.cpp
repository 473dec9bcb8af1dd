/*
 * Tests the employee import profile and its window, building on the Excel import fixture. Each
 * test starts from a department table seeded with two rows and an ExcelImportScheme built from the
 * employee profile, with new ids drawn from the data module's serial numbers. Workbooks are
 * written with the 76 template headings in row 1 and sparse data rows. Each one is imported with a
 * chosen mode, key and set of ticked columns. The tests then check the sthrEmployee rows, the
 * type-1 counter and the result's log, refusals and failure. Other tests cover the window's
 * layout, its help picture, department lookup, kept versus fresh module windows, and a second
 * database copy deleting a department during an import.
 */
#include "../excel_import/excel_import_fixture.h"

#include "core/modules/module_registry.h"
#include "employees/employee_table.h"
#include "platform/program_folder.h"
#include "platform/ui/desktop.h"
#include "statistics_import/employee_import/employee_import_profile.h"
#include "statistics_import/employee_import/fm_hum_data_inport.h"
#include "statistics_import/statistics_import_windows.h"
#include "support/another_copy_at_work.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace excel_import_testing;
using namespace statistics_import;

namespace {

// The template's headings in workbook order.
Row templateHeadings()
{
    // Only the headings are kept, in employeeTemplateColumns() order, so row 1 matches what the
    // scan compares against.
    Row row;
    for (const ImportColumn &c : employee_import::employeeTemplateColumns())
        row.push_back(c.heading);
    return row;
}

class EmployeeImportTest : public ExcelImportTest {
protected:
    void SetUp() override
    {
        ExcelImportTest::SetUp();
        // The table is emptied so lookups see only these two departments: '总部' with code 0001 and
        // '财务部' with code 000101. The tests expect code 0001 with '未分部门' whenever a cell names no
        // known department.
        db().execute("DELETE FROM sthrDept");
        db().execute("INSERT INTO sthrDept (iDeptID,sDeptNo,sDept) VALUES (1,'0001','总部'),(2,'000101','财务部')");
        // The scheme takes its ids from dm().NextSerialNo(type), so counter() in the fixture shows
        // how many ids an import drew.
        scheme = std::make_unique<ExcelImportScheme>(db(), employee_import::employeeImportProfile(db()),
                                                     [this](int type) { return dm().NextSerialNo(type); });
    }

    // A workbook of the template with data rows given as {column number, value} cells.
    QString workbook(const std::vector<std::vector<std::pair<int, QVariant>>> &data)
    {
        std::vector<Row> rows{templateHeadings()};
        for (const auto &cells : data) {
            // Every data row is padded to the template's 76 cells, and unset cells stay invalid
            // QVariants, which book() leaves empty. Column numbers are 1-based, so {12, "财务部"}
            // lands at index 11, the department column.
            Row row(76);
            for (const auto &[column, value] : cells)
                row[size_t(column - 1)] = value;
            rows.push_back(row);
        }
        return book("employees.xlsx", rows);
    }

    // Imports with only the given columns ticked (all when empty).
    ImportResult import(const QString &file, ImportMode mode, ImportKey by, const QList<int> &ticked = {})
    {
        // A fresh column list is ticked on each call. An empty list ticks every column, while {1,
        // 12} ticks just name and department.
        QList<ImportColumn> columns = scheme->FillColumnList();
        for (ImportColumn &c : columns)
            c.ticked = ticked.isEmpty() || ticked.contains(c.number);
        return scheme->ImportCheckedColumns(file, columns, mode, by);
    }

    QStringList rows(const char *columns)
    {
        // The column list is pasted into the SELECT as written, and each row comes back as one
        // text ordered by employee id, e.g. "甲|000101|财务部".
        return testing_support::rowTexts(
            db(), "SELECT " + QString::fromUtf8(columns) + " FROM sthrEmployee ORDER BY iEmplyID");
    }

    std::unique_ptr<ExcelImportScheme> scheme;
};

// Checks the template with no database. There are 45 fixed columns, then 18 custom text, 4 custom
// number and 9 custom date columns, which makes 76.
TEST(EmployeeImportProfile, TheTemplateIsTheSeventySixColumnsOfTheEmployeeFile)
{
    const QList<ImportColumn> columns = employee_import::employeeTemplateColumns();
    ASSERT_EQ(columns.size(), 76);
    const QStringList fixed = {
        "员工姓名|sName", "员工编号|sEmplyNo", "性别|sSex", "学历|sEducate", "籍贯|sNative", "在职类别|sEmplyType",
        "婚否|sMarried", "生日|sBirthDay", "在职状况|sPost", "职务|sTitle", "行政级别|sOfficeRank", "部门|sDept",
        "职称|sTechTitle", "毕业学校|sCollege", "专业|sProfession", "电话|sPhone", "社保号|sInsuranceNo",
        "民族|sNation", "户口|sHuKou", "政治面貌|sPolity", "外语语种|sLanguage", "外语水平|sForeignLangLevel",
        "计算机水平|sComputerLevel", "特长|sSpecialSkill", "参加工作时间|sWorkTime", "工龄|iWorkAge",
        "入单位时间|sInTime", "离职时间|sOutTime", "本单位工龄|iWorkAgeInCorp", "签合同时间|sSignTime",
        "合同终止时间|sNoSignTime", "首次合同时间|sSignTimeFirst", "技能等级|sServer1", "岗位技能分数|fTitleCount",
        "技能鉴定时间|sServer2", "岗位类别|sServer3", "岗位名称|sServer4", "用工形式|sHireForm",
        "工资等级|sSalaryRank", "电子邮件|sEmail", "通讯地址|sPostAddress", "邮政编码|sPostCode",
        "身份证号码|sIDCard", "银行名称|sBankName", "银行卡号|sBankNo"};
    for (int i = 0; i < columns.size(); ++i) {
        const ImportColumn &c = columns[i];
        EXPECT_EQ(c.number, i + 1);
        // Index i is the column number minus one. i = 45 gives 自定义文字型1 (45 - 44), i = 63 gives
        // 自定义数字型1 (63 - 62), and i = 67 gives 自定义日期型1 (67 - 66).
        if (i < fixed.size())
            EXPECT_EQ(c.heading + "|" + c.field, fixed[i]);
        else if (i < 63)
            EXPECT_EQ(c.heading + "|" + c.field, QString("自定义文字型%1|sCustom%1").arg(i - 44));
        else if (i < 67)
            EXPECT_EQ(c.heading + "|" + c.field, QString("自定义数字型%1|fCustom%1").arg(i - 62));
        else
            EXPECT_EQ(c.heading + "|" + c.field, QString("自定义日期型%1|sDCustCom%1").arg(i - 66));
        // The kind follows the column's type in the employee file.
        const EmployeeColumn *described = FindEmployeeColumn(c.field);
        ASSERT_NE(described, nullptr) << qPrintable(c.field);
        // Integer, Number and Date columns of the employee file map to their own kinds, and every
        // other type maps to TextKind.
        const QString expected = described->type == EmployeeColumnType::Integer ? IntegerKind
                                 : described->type == EmployeeColumnType::Number ? NumberKind
                                 : described->type == EmployeeColumnType::Date   ? DateKind
                                                                                 : TextKind;
        EXPECT_EQ(c.kind, expected) << qPrintable(c.field);
    }
}

TEST_F(EmployeeImportTest, AWorkbookWithTheTemplateHeadingsPassesTheScan)
{
    // A single data row suffices. The scan reads only row 1's headings and, on passing, leaves all
    // columns ticked.
    const QString file = workbook({{{1, "张三"}}});
    QList<ImportColumn> columns = scheme->FillColumnList();
    EXPECT_TRUE(scheme->ScanHeader(file, columns).passed);
    for (const ImportColumn &c : columns)
        EXPECT_TRUE(c.ticked);
}

TEST_F(EmployeeImportTest, ANewEmployeeGetsStatusTwoAnIdAndOnlyTheTickedColumns)
{
    // Cells in columns 3, 9, 12 and 28 are filled but unticked. The expected row holds only name
    // and number, plus the fixed flag 2 and the first id. Sex, department code, department and
    // post stay NULL.
    const QString file = workbook({{{1, "张三"}, {2, "A001"}, {3, "男"}, {9, "离职"}, {12, "总部"}, {28, "2020-01-01"}}});
    const ImportResult result = import(file, ImportMode::NewRecords, ImportKey::ByName, {1, 2});
    ASSERT_FALSE(result.failure);
    EXPECT_EQ(rows("iEmplyID,iflag,sName,sEmplyNo,COALESCE(sSex,'-'),COALESCE(sDeptNo,'-'),COALESCE(sDept,'-'),"
                   "COALESCE(sPost,'-')"),
              QStringList{"1|2|张三|A001|-|-|-|-"});
    EXPECT_EQ(counter(), 1);
    EXPECT_TRUE(result.log.contains("###导入结束 >> 特别提示：请您到[人员调动]模块为导入的人员修改所属部门###"));
}

TEST_F(EmployeeImportTest, TheDepartmentColumnGivesTheCodeOrTheUnassignedDepartment)
{
    const QString file = workbook({{{1, "甲"}, {12, "财务部"}},
                                   {{1, "乙"}, {12, "不存在"}},
                                   {{1, "丙"}},
                                   {{1, "丁"}, {12, "财务部"}}});
    const ImportResult result = import(file, ImportMode::NewRecords, ImportKey::ByName, {1, 12});
    ASSERT_FALSE(result.failure);
    // A known department gets its code. An unknown department ('不存在') or a missing one ('丙' has no
    // column 12) gets code 0001 and '未分部门'.
    EXPECT_EQ(rows("sName,sDeptNo,sDept"),
              (QStringList{"甲|000101|财务部", "乙|0001|未分部门", "丙|0001|未分部门", "丁|000101|财务部"}));
    // The log keeps the cell as written.
    EXPECT_TRUE(result.log.contains(" 乙 不存在")) << qPrintable(result.log.join('\n'));

    // Unticked, an append leaves the department alone.
    db().execute("UPDATE sthrEmployee SET sDeptNo='0009', sDept='旧' WHERE sName='甲'");
    // Department ticked off, sex ticked on. The append must write sex only, leaving the manual
    // '0009'/'旧' in place.
    const QString again = workbook({{{1, "甲"}, {3, "女"}, {12, "财务部"}}});
    ASSERT_FALSE(import(again, ImportMode::Append, ImportKey::ByName, {1, 3}).failure);
    EXPECT_EQ(rows("sName,sDeptNo,sDept,sSex").first(), "甲|0009|旧|女");
}

TEST_F(EmployeeImportTest, AFailingDepartmentLookUpUndoesTheImport)
{
    // Renaming the table makes the department lookup fail mid-import. It is renamed back before
    // any ASSERT, so a failed assertion cannot leave the table missing for later statements.
    db().execute("ALTER TABLE sthrDept RENAME TO sthrDeptGone");
    const QString file = workbook({{{1, "甲"}, {12, "财务部"}}});
    const ImportResult result = import(file, ImportMode::NewRecords, ImportKey::ByName, {1, 12});
    db().execute("ALTER TABLE sthrDeptGone RENAME TO sthrDept");
    ASSERT_TRUE(result.failure);
    // The failure names sheet row 2, the first data row. No employee is left behind, and the
    // counter is back at 0, so the id drawn was undone too.
    EXPECT_TRUE(result.failure->text.startsWith("访问数据库出现错误！\n第2行")) << qPrintable(result.failure->text);
    EXPECT_TRUE(rows("sName").isEmpty());
    EXPECT_EQ(counter(), 0);
}

TEST_F(EmployeeImportTest, AppendsByNumberOrByName)
{
    addEmployee(1, "张三", "A001");
    addEmployee(2, "李四", "A002");
    addEmployee(3, "李四", "A003");
    // Employee 4 has flag 1, which the expectations below treat as deleted.
    addEmployee(4, "王五", "A004", 1); // deleted

    // By number: name and number stay, the bank number arrives.
    ASSERT_FALSE(import(workbook({{{1, "张三丰"}, {2, "a001"}, {45, "6222 0001"}}}), ImportMode::Append,
                        ImportKey::ByNumber, {1, 2, 45})
                     .failure);
    // The workbook's lowercase 'a001' is expected to find 'A001'. The key columns are untouched
    // while column 45, the bank number, is written.
    EXPECT_EQ(rows("sName,sEmplyNo,COALESCE(sBankNo,'-')")[0], "张三|A001|6222 0001");

    // By name: the number may change, and both namesakes change.
    ASSERT_FALSE(import(workbook({{{1, "李四"}, {2, "B9"}}}), ImportMode::Append, ImportKey::ByName, {1, 2}).failure);
    // Rows 1 and 2 of the id-ordered list are employees 2 and 3, both named 李四, and both take the
    // new number.
    EXPECT_EQ(rows("sName,sEmplyNo").mid(1, 2), (QStringList{"李四|B9", "李四|B9"}));

    // A deleted namesake blocks no new employee, and is no one to append to.
    const ImportResult added = import(workbook({{{1, "王五"}, {2, "C1"}}}), ImportMode::NewRecords, ImportKey::ByName,
                                      {1, 2});
    ASSERT_FALSE(added.failure);
    // The flag-1 王五 stays as it was, and a new flag-2 王五 is added with the next id.
    EXPECT_EQ(rows("iflag,sName,sEmplyNo").mid(3), (QStringList{"1|王五|A004", "2|王五|C1"}));
}

TEST_F(EmployeeImportTest, RefusalLinesNameTheEmployee)
{
    addEmployee(1, "张三", "A001");
    const ImportResult fresh =
        import(workbook({{{1, "张三"}}, {{1, "新人"}}}), ImportMode::NewRecords, ImportKey::ByName, {1});
    // Row numbers count the heading row, so the first data row is 2. '新人' is not refused and does
    // not appear.
    EXPECT_EQ(fresh.refused, (QList<RefusedRow>{{2, "张三", "***档案中已经有[张三]信息，未新增导入"}}));
    const ImportResult append =
        import(workbook({{{1, "无名"}, {2, "Z9"}}}), ImportMode::Append, ImportKey::ByNumber, {1, 2});
    EXPECT_EQ(append.refused, (QList<RefusedRow>{{2, "无名", "***档案中没有[无名]信息，未追加导入"}}));
}

TEST_F(EmployeeImportTest, ALargeWorkbookImportsWholeOrNotAtAll)
{
    const int count = 1500;
    // Seeding id 1 raises the counter to 1. Data row 8, '员工00008', will clash with this employee,
    // and it sits on sheet row 9.
    addEmployee(1, "员工00008", "X");
    std::vector<std::vector<std::pair<int, QVariant>>> data;
    for (int i = 1; i <= count; ++i)
        data.push_back({{1, QString("员工%1").arg(i, 5, 10, QChar('0'))},
                        {2, QString("N%1").arg(i)},
                        {12, QVariant(i % 2 ? QString("财务部") : QString("部门%1").arg(i % 7))},
                        {26, double(i % 40)},
                        {43, QString("1101011990%1").arg(i, 8, 10, QChar('0'))}});
    const QString file = workbook(data);

    // The last row cannot be written: nothing stays, counter included.
    testing_support::refuseWrites(db(), "refuse_last", "INSERT", "sthrEmployee", "NEW.sName = '员工01500'",
                                  "last refused");
    const ImportResult failed = import(file, ImportMode::NewRecords, ImportKey::ByName);
    ASSERT_TRUE(failed.failure);
    EXPECT_EQ(rows("iEmplyID").size(), 1);
    EXPECT_EQ(counter(), 1);
    testing_support::allowWrites(db(), "refuse_last", "sthrEmployee");

    // Second run, with all writes allowed. 1499 rows are inserted beside the seeded one, making
    // 1500 rows. The counter goes from 1 to 1500, and the 750 odd rows carry code 000101.
    const ImportResult result = import(file, ImportMode::NewRecords, ImportKey::ByName);
    ASSERT_FALSE(result.failure) << qPrintable(result.failure->text);
    EXPECT_EQ(result.rowsRead, count);
    EXPECT_EQ(result.refused, (QList<RefusedRow>{{9, "员工00008", "***档案中已经有[员工00008]信息，未新增导入"}}));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sthrEmployee").toInt(), count);
    EXPECT_EQ(counter(), count);
    // arg(1500, 8, 10, '0') gives "00001500", so the stored ID card is the text prefix followed by
    // those eight digits.
    EXPECT_EQ(db().scalar("SELECT sIDCard FROM sthrEmployee WHERE sEmplyNo='N1500'").toString(),
              "110101199000001500");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sthrEmployee WHERE sDeptNo='000101'").toInt(), count / 2);
}

class EmployeeImportWindowTest : public EmployeeImportTest {};

// Runs the window on the seeded departments. It expects 76 template items, a four-line instruction
// memo with a line of 174 dashes as its second line, and a fixed size.
TEST_F(EmployeeImportWindowTest, ShowsTheEmployeeTemplateAndItsHelpPicture)
{
    TFmHumDataInport window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "人员档案数据导入");
    EXPECT_EQ(window.size(), QSize(750, 500));
    EXPECT_EQ(window.LV_InportFiled->topLevelItemCount(), 76);
    EXPECT_EQ(window.Memo1->toPlainText().split('\n').size(), 4);
    EXPECT_EQ(window.Memo1->toPlainText().split('\n')[1], QString(174, '-'));
    EXPECT_EQ(window.Lbl_selfinphelp->text(), "自定义信息导入说明");
    EXPECT_EQ(window.Pnl_LeftHeader->height(), 37);

    // The recording opener takes the URL the window opens, so the test can see each click's effect
    // without launching anything.
    platform::RecordingUrlOpener opener;
    window.Lbl_selfinphelpClick(); // no picture: nothing happens
    EXPECT_TRUE(opener.opened().isEmpty());
    // An empty file in the program folder is enough for the help picture to count as present.
    QFile picture(platform::ProgramFolder::file("selfinphelp.jpg"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    window.Lbl_selfinphelpClick();
    EXPECT_EQ(opener.opened(), QList<QUrl>{QUrl::fromLocalFile(picture.fileName())});
    {
        // The failing opener lives only inside this block. Its refusal is expected to raise a
        // message, which the queued Ok answers, with the text from cannotOpenText.
        platform::RecordingUrlOpener noLauncher(platform::RecordingUrlOpener::Fails);
        dialogs.answer(platform::Ok);
        window.Lbl_selfinphelpClick();
        EXPECT_EQ(dialogs.last().text, platform::cannotOpenText(QUrl::fromLocalFile(picture.fileName())));
    }

    QString dept = "不存在", code;
    // FindDeptNo rewrites both arguments. An unknown name becomes '未分部门' with code 0001, and a
    // known one keeps its name and gets its code.
    window.FindDeptNo(dept, code);
    EXPECT_EQ(dept + "|" + code, "未分部门|0001");
    dept = "财务部";
    window.FindDeptNo(dept, code);
    EXPECT_EQ(dept + "|" + code, "财务部|000101");
}

TEST_F(EmployeeImportWindowTest, TheKeptWindowKeepsItsStateTheBrowsersStartsAfresh)
{
    // The first modal run is rejected after typing 'kept.xlsx'. ModalKept must leave that window
    // in FmHumDataInport.
    RegisterStatisticsImportWindows();
    dialogs.answerModal(QDialog::Rejected, [](QDialog &d) {
        static_cast<TFmHumDataInport &>(d).Edt_FileName->setText("kept.xlsx");
    });
    ShowModuleWindow("TFmHumDataInport", "人员档案数据导入", ShowMode::ModalKept);
    ASSERT_TRUE(FmHumDataInport);
    QPointer<TFmHumDataInport> kept = FmHumDataInport;

    // The browser's window is a new one, released afterwards.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        EXPECT_NE(&d, kept.data());
        EXPECT_EQ(static_cast<TFmHumDataInport &>(d).Edt_FileName->text(), "");
    });
    ShowModuleWindow("TFmHumDataInport", "人员档案数据导入", ShowMode::ModalNew);
    EXPECT_EQ(FmHumDataInport.data(), kept.data());

    // A second ModalKept shows the same kept window, file name included.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        EXPECT_EQ(&d, kept.data());
        EXPECT_EQ(static_cast<TFmHumDataInport &>(d).Edt_FileName->text(), "kept.xlsx");
    });
    ShowModuleWindow("TFmHumDataInport", "人员档案数据导入", ShowMode::ModalKept);
    // The kept window outlives its modal runs, so the test deletes it itself.
    delete kept.data();
}

} // namespace

namespace {

// Another copy deletes a department the import has looked up for an employee
// it files there: the delete waits until the import has committed, so that
// no employee is filed under a department gone before him.
TEST_F(EmployeeImportTest, AnotherCopysDeleteOfADepartmentLookedUpWaitsForTheImport)
{
    // Two rows look up the finance department and then the head office, so the second lookup
    // against sthrDept comes after the first one is held.
    const QString file = workbook({{{1, "甲"}, {12, "财务部"}}, {{1, "乙"}, {12, "总部"}}});
    QString otherFailure;
    // The other copy opens its own connection at the test database's location. A database error
    // from its delete is kept as engine text instead of ending the test.
    testing_support::AnotherCopyAtWork other(env.location(), [&](platform::Database &own) {
        try {
            own.execute("DELETE FROM sthrDept WHERE sDept='财务部'");
        } catch (const platform::DbError &e) {
            otherFailure = e.engineText();
        }
    });
    // The second row's look-up comes after the first row's was held.
    int lookUps = 0;
    bool otherWaited = false;
    // The hook runs before each statement on the import's connection. On the second sthrDept
    // statement it releases the other copy and records whether the delete was made to wait.
    db().setBeforeStatement([&](const QString &statement) {
        if (statement.contains("FROM sthrDept") && ++lookUps == 2)
            otherWaited = other.goAndSeeItWait();
    });
    const ImportResult result = import(file, ImportMode::NewRecords, ImportKey::ByName, {1, 12});
    // The hook is cleared before finish(), so the counting and the release happen only once,
    // inside the import.
    db().setBeforeStatement({});
    other.finish();
    EXPECT_TRUE(otherWaited) << "the other copy's delete did not wait for the import";
    ASSERT_FALSE(result.failure);
    EXPECT_EQ(otherFailure, QString());
    // Both employees keep the department looked up for them, with '乙' under code 0001, '总部'.
    EXPECT_EQ(rows("sName,sDeptNo,sDept"), (QStringList{"甲|000101|财务部", "乙|0001|总部"}));
}

} // namespace
