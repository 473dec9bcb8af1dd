/*
 * Tests the fixed-template Excel data import. For each mode (products, work procedures, employee
 * custom fields), data_import supplies an ImportProfile naming its table, columns, serial counter,
 * SQL fragments and messages. ExcelImportScheme uses that profile to check a workbook's heading
 * row, then either inserts new records or appends the ticked columns to existing ones, keyed by
 * name or by number. DataImportTest builds workbooks whose first row is the mode's headings and
 * takes ids from the data module's serial counters. The window tests open TFmHumDataInportCur
 * through the data module, and the last tests use a second connection to check that concurrent
 * writes wait for an import's commit.
 */
#include "../excel_import/excel_import_fixture.h"

#include "core/modules/module_registry.h"
#include "employees/photo/fm_show_picture.h"
#include "platform/program_folder.h"
#include "statistics_import/data_import/data_import_profiles.h"
#include "statistics_import/data_import/fm_hum_data_inport_cur.h"
#include "statistics_import/excel_import/excel_import_scheme.h"
#include "statistics_import/statistics_import_windows.h"
#include "support/another_copy_at_work.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

using namespace excel_import_testing;
using namespace statistics_import;

namespace {

// Dereferences without a check, so only modes that importProfileFor knows may be passed; 100002,
// for example, has no profile.
ImportProfile profileOf(int mode) { return *data_import::importProfileFor(mode); }

// The heading row a correct workbook starts with, in the profile's column order.
Row headingsOf(int mode)
{
    Row row;
    for (const ImportColumn &c : profileOf(mode).columns)
        row.push_back(c.heading);
    return row;
}

// One line per column as number|heading|field|kind, e.g. "5|单价|fPrice|3" for the product price.
QStringList templateOf(const ImportProfile &p)
{
    QStringList out;
    for (const ImportColumn &c : p.columns)
        out << QString::number(c.number) + "|" + c.heading + "|" + c.field + "|" + c.kind;
    return out;
}

TEST(DataImportProfiles, EachModeHasItsTemplateStatementsAndCaptions)
{
    struct Case {
        int mode;
        QStringList columns;
        QString table;
        int counter;
        QString fixedColumns, fixedParameters, idParameter, nameParameter;
        QString existsByName, existsByNumber;
        QString updateByName, keyByName, updateByNumber, keyByNumber;
        QStringList captions; // window, key by name, key by number, new, append
    };
    // The custom-field case leaves its columns empty because they are checked one by one after the
    // loop.
    const std::vector<Case> cases = {
        {data_import::Products,
         {"1|产品名称|sName|0", "2|编号|sNo|0", "3|类别|sSort|0", "4|规格型号|sType|0", "5|单价|fPrice|3"},
         "stProduct", 13, "iProdID,sName", ":aiProdID,:asName", "aiProdID", "asName",
         "SELECT * FROM stProduct WHERE sName=:Name", "SELECT * FROM stProduct WHERE sNo=:Name",
         " WHERE sName=:asName", "asName", " WHERE sNo=:asNo", "asNo",
         {"计件工资产品数据导入", "按产品名称", "按编号", "新导入产品信息", "已有产品追加导入信息"}},
        {data_import::WorkProcedures,
         {"1|工序名称|sName|0", "2|工序号|sWorkProNo|0", "3|类别|sSort|0", "4|单价|fPrice|3"},
         "stWorkProcedure", 14, "iWorkProID,sName", ":aiWorkProID,:asName", "aiWorkProID", "asName",
         "SELECT * FROM stWorkProcedure WHERE sName=:Name", "SELECT * FROM  stWorkProcedure WHERE sWorkProNo=:Name",
         " WHERE sName=:asName", "asName", " WHERE sWorkProNo=:asWorkProNo", "asWorkProNo",
         {"计件工资工序数据导入", "按工序名称", "按工序号", "新导入工序信息", "已有工序追加导入信息"}},
        {data_import::CustomFields,
         {},
         "sthrEmployee", 1, "iflag,iEmplyID,sName", ":Flag,:EmplyID,:Name", "EmplyID", "Name",
         "SELECT * FROM sthrEmployee WHERE iFlag<>1 AND sName=:Name",
         "SELECT * FROM sthrEmployee WHERE iFlag<>1 AND sEmplyNo=:Name", " WHERE sName=:Name", "Name",
         " WHERE sEmplyNo=:asEmplyNo", "asEmplyNo",
         {"人员档案自定义信息数据导入", "按人员姓名", "按人员编号", "新导入人员信息", "已有人员追加导入信息"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        const ImportProfile p = profileOf(c.mode);
        if (!c.columns.isEmpty()) {
            EXPECT_EQ(templateOf(p), c.columns);
        }
        EXPECT_EQ(p.table, c.table);
        EXPECT_EQ(p.counterType, c.counter);
        EXPECT_EQ(p.fixedColumns, c.fixedColumns);
        EXPECT_EQ(p.fixedParameters, c.fixedParameters);
        EXPECT_EQ(p.idParameter, c.idParameter);
        EXPECT_EQ(p.nameParameter, c.nameParameter);
        EXPECT_EQ(p.existsByName, c.existsByName);
        EXPECT_EQ(p.existsByNumber, c.existsByNumber);
        EXPECT_EQ(p.updateWhereByName, c.updateByName);
        EXPECT_EQ(p.updateKeyByName, c.keyByName);
        EXPECT_EQ(p.updateWhereByNumber, c.updateByNumber);
        EXPECT_EQ(p.updateKeyByNumber, c.keyByNumber);
        EXPECT_EQ(QStringList({p.caption, p.keyByNameCaption, p.keyByNumberCaption, p.newRecordsCaption,
                               p.appendCaption}),
                  c.captions);
        EXPECT_TRUE(p.extraFields.isEmpty());
        EXPECT_FALSE(p.completeRow);
        EXPECT_EQ(p.fileTypeNotice, "数据导入指定为Excel格式!您选择的文件不符合格式要求");
        EXPECT_EQ(p.refusedNewLine("甲"), "***已经有[甲]信息，未新增导入");
        EXPECT_EQ(p.refusedMissingLine("甲"), "***没有[甲]信息，未追加导入");
        EXPECT_EQ(p.endOfDataLine, "###导入结束###");
        // The instructions are six lines; the second is a rule of 174 dashes, and the text uses
        // "XX" for whatever the mode imports.
        const QStringList memo = p.instructions.split('\n');
        ASSERT_EQ(memo.size(), 6);
        EXPECT_EQ(memo[1], QString(174, '-'));
        EXPECT_EQ(memo[2], "1、新导入XX信息：如果没有将要导入的信息，请用[新导入XX信息]");
        EXPECT_EQ(memo[5], "\"XX\"代表您要导入的产品或工序,人员等.");
    }
    const ImportProfile custom = profileOf(data_import::CustomFields);
    // 33 columns: name and number, 18 custom texts, 4 custom numbers and 9 custom dates, whose
    // kinds are 0, 3 and 1 respectively.
    ASSERT_EQ(custom.columns.size(), 33);
    // Every new employee gets the fixed Flag value 2.
    EXPECT_EQ(custom.fixedValues.value("Flag"), QVariant(2));
    const QStringList columns = templateOf(custom);
    EXPECT_EQ(columns[0], "1|员工姓名|sName|0");
    EXPECT_EQ(columns[1], "2|员工编号|sEmplyNo|0");
    EXPECT_EQ(columns[2], "3|自定义文字型1|sCustom1|0");
    EXPECT_EQ(columns[11], "12|自定义文字型10|sCustom10|0");
    EXPECT_EQ(columns[19], "20|自定义文字型18|sCustom18|0");
    EXPECT_EQ(columns[20], "21|自定义数字型1|fCustom1|3");
    EXPECT_EQ(columns[23], "24|自定义数字型4|fCustom4|3");
    EXPECT_EQ(columns[24], "25|自定义日期型1|sDCustCom1|1");
    EXPECT_EQ(columns[32], "33|自定义日期型9|sDCustCom9|1");
    EXPECT_FALSE(data_import::importProfileFor(100002));
}

class DataImportTest : public ExcelImportTest {
protected:
    ExcelImportScheme scheme(int mode)
    {
        // Ids come from the data module's NextSerialNo, which advances the counter that serial()
        // reads from sthrmsSerial.
        return ExcelImportScheme(db(), profileOf(mode), [this](int type) { return dm().NextSerialNo(type); });
    }
    ImportResult import(int mode, const QString &file, ImportMode how, ImportKey by, const QList<int> &ticked = {})
    {
        return importWith(mode, file, how, by, ticked, {});
    }
    // The import with `between` run for each row between its check on file
    // and its write.
    ImportResult importWith(int mode, const QString &file, ImportMode how, ImportKey by, const QList<int> &ticked,
                            const std::function<void(const RowValues &)> &between)
    {
        // profileOf returns a copy, so the hook set below stays local to this import.
        ImportProfile profile = profileOf(mode);
        // completeRow is set only when a hook is given; otherwise the profile's own value is kept.
        if (between)
            profile.completeRow = [between](RowValues &row) { between(row); };
        ExcelImportScheme s(db(), profile, [this](int type) { return dm().NextSerialNo(type); });
        QList<ImportColumn> columns = s.FillColumnList();
        for (ImportColumn &c : columns)
            c.ticked = ticked.isEmpty() || ticked.contains(c.number);
        return s.ImportCheckedColumns(file, columns, how, by);
    }
    QString modeBook(int mode, const std::vector<Row> &data, const QString &name = "book.xlsx")
    {
        // The mode's headings are sheet row 1, so data starts at row 2, the numbering used in
        // refusals and by hooks.
        std::vector<Row> rows{headingsOf(mode)};
        rows.insert(rows.end(), data.begin(), data.end());
        return book(name, rows);
    }
    int serial(int type)
    {
        return db().scalar("SELECT iValue FROM sthrmsSerial WHERE iTypeId=:t", {{"t", type}}).toInt();
    }
    QStringList products()
    {
        return testing_support::rowTexts(db(), "SELECT iProdID,sName,sNo,sSort,sType,fPrice FROM stProduct "
                                               "ORDER BY iProdID");
    }
};

TEST_F(DataImportTest, ScansNameEveryWrongHeadingOfTheModesTemplate)
{
    // Column 5 reads "计件单价" instead of "单价": the scan fails and names the position, the heading
    // found and the one expected.
    Row wrongPrice = headingsOf(data_import::Products);
    wrongPrice[4] = "计件单价";
    QList<ImportColumn> columns = profileOf(data_import::Products).columns;
    const ScanResult price = scheme(data_import::Products).ScanHeader(book("price.xlsx", {wrongPrice}), columns);
    EXPECT_FALSE(price.passed);
    EXPECT_EQ(price.lines, QStringList{ImportTexts::wrongHeadingLine(5, "计件单价", "单价")});

    // A product workbook offered to the procedure import: its fifth column is never read.
    Row productHeadings = headingsOf(data_import::Products);
    productHeadings[4] = "anything";
    // Procedures have four columns; column 3 is 类别 in both templates, so only columns 1, 2 and 4
    // are reported.
    QList<ImportColumn> procedureColumns = profileOf(data_import::WorkProcedures).columns;
    const ScanResult procedures =
        scheme(data_import::WorkProcedures).ScanHeader(book("products.xlsx", {productHeadings}), procedureColumns);
    EXPECT_FALSE(procedures.passed);
    EXPECT_EQ(procedures.lines, QStringList({ImportTexts::wrongHeadingLine(1, "产品名称", "工序名称"),
                                             ImportTexts::wrongHeadingLine(2, "编号", "工序号"),
                                             ImportTexts::wrongHeadingLine(4, "规格型号", "单价")}));
}

TEST_F(DataImportTest, NewProductsTakeIdsFromTheirCounterAndAppendsKeepNameAndNumber)
{
    // Counter 13 is the product counter, so the new ids are before + 1 and before + 2 in file
    // order.
    const int before = serial(13);
    // The second row lacks sort, type and price, which are stored as empty text and 0.
    const QString file = modeBook(data_import::Products, {{"螺母", "P01", "五金", "M6", 0.5}, {"垫片", "P02"}});
    const ImportResult added = import(data_import::Products, file, ImportMode::NewRecords, ImportKey::ByName);
    ASSERT_FALSE(added.failure);
    EXPECT_EQ(products(), QStringList({QString("%1|螺母|P01|五金|M6|0.5").arg(before + 1),
                                       QString("%1|垫片|P02|||0").arg(before + 2)}));
    EXPECT_EQ(serial(13), before + 2);
    EXPECT_TRUE(added.log.contains("###导入结束###"));

    // The same file again: every row is on file already.
    const ImportResult again = import(data_import::Products, file, ImportMode::NewRecords, ImportKey::ByName);
    // Each refusal carries the sheet row, the name and the log line.
    EXPECT_EQ(again.refused, (QList<RefusedRow>{{2, "螺母", "***已经有[螺母]信息，未新增导入"},
                                                {3, "垫片", "***已经有[垫片]信息，未新增导入"}}));
    EXPECT_EQ(products().size(), 2);

    // An append by number writes the ticked columns, never the name or the number.
    const QString prices = modeBook(data_import::Products, {{"新名字", "p01", "标准件", "M8", 0.75}, {"x", "P09"}},
                                    "prices.xlsx");
    // Columns 1 and 2 are ticked, yet the name and number stay; column 4 is not ticked, so M6
    // stays, and "p01" still finds "P01".
    const ImportResult appended =
        import(data_import::Products, prices, ImportMode::Append, ImportKey::ByNumber, {1, 2, 3, 5});
    ASSERT_FALSE(appended.failure);
    EXPECT_EQ(products()[0], QString("%1|螺母|P01|标准件|M6|0.75").arg(before + 1));
    // The refusal names the row by its name "x", even though the key was its number P09.
    EXPECT_EQ(appended.refused, (QList<RefusedRow>{{3, "x", "***没有[x]信息，未追加导入"}}));
}

TEST_F(DataImportTest, WorkProceduresAreKeyedByTheirOwnColumns)
{
    db().execute("INSERT INTO stWorkProcedure (iWorkProID,sWorkProNo,sName,sSort,fPrice) VALUES (5,'G1','车','机加',1)");
    const QString file = modeBook(data_import::WorkProcedures, {{"车", "G1", "机加", 2.5}, {"铣", "G2", "机加", 3.0}});
    // By name with columns 1 and 4 ticked: 车's price becomes 2.5, and 铣, not on file, is refused.
    const ImportResult appended =
        import(data_import::WorkProcedures, file, ImportMode::Append, ImportKey::ByName, {1, 4});
    ASSERT_FALSE(appended.failure);
    EXPECT_EQ(appended.refused, (QList<RefusedRow>{{3, "铣", "***没有[铣]信息，未追加导入"}}));
    // By number, 车 is already on file as G1 and is not added again; only 铣 is inserted.
    const ImportResult added = import(data_import::WorkProcedures, file, ImportMode::NewRecords, ImportKey::ByNumber);
    ASSERT_FALSE(added.failure);
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT sName,sWorkProNo,fPrice FROM stWorkProcedure ORDER BY sWorkProNo"),
              QStringList({"车|G1|2.5", "铣|G2|3"}));
}

TEST_F(DataImportTest, EveryRowOfALongWorkbookIsImportedOrNoneOnAFailure)
{
    std::vector<Row> data;
    // 4600 rows with empty sort and type, each priced at its own index.
    for (int i = 1; i <= 4600; ++i)
        data.push_back({QString("产品%1").arg(i), QString("N%1").arg(i), {}, {}, double(i)});
    const QString file = modeBook(data_import::Products, data);
    const int before = serial(13);
    // A trigger refuses only the last insert, 产品4600, so the failure comes after 4599 rows were
    // already written by this import.
    testing_support::refuseWrites(db(), "refuse_last", "INSERT", "stProduct", "NEW.sName = '产品4600'",
                                  "last refused");
    const ImportResult failed = import(data_import::Products, file, ImportMode::NewRecords, ImportKey::ByName);
    ASSERT_TRUE(failed.failure);
    // None of the 4599 rows and none of the counter's advances remain, so the whole import is
    // undone.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM stProduct").toInt(), 0);
    EXPECT_EQ(serial(13), before);
    // With the trigger removed, the same file goes through in full.
    testing_support::allowWrites(db(), "refuse_last", "stProduct");

    const ImportResult result = import(data_import::Products, file, ImportMode::NewRecords, ImportKey::ByName);
    ASSERT_FALSE(result.failure);
    // rowsRead counts the data rows only, 4600 here, not the heading.
    EXPECT_EQ(result.rowsRead, 4600);
    EXPECT_EQ(db().scalar("SELECT fPrice FROM stProduct WHERE sNo='N4600'").toDouble(), 4600.0);
}

TEST_F(DataImportTest, CustomFieldsMakeEmployeesOnTheJobOrAppendToThem)
{
    auto customRow = [](const QString &name, const QString &number) {
        Row row(33);
        row[0] = name;
        row[1] = number;
        row[2] = "文字一";
        row[11] = "财务部"; // a custom text, never a department
        row[20] = 12.5;
        // The date cell in column 25 is stored as the text "2026-03-01".
        row[24] = QDate(2026, 3, 1);
        return row;
    };
    const QString file = modeBook(data_import::CustomFields, {customRow("张三", "A001")});
    const int before = serial(1);
    // A new employee gets an id from counter 1, flag 2 and no department; COALESCE shows those
    // nulls as '-'.
    const ImportResult added = import(data_import::CustomFields, file, ImportMode::NewRecords, ImportKey::ByName);
    ASSERT_FALSE(added.failure);
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT iEmplyID,iflag,sName,sEmplyNo,sCustom1,sCustom10,fCustom1,"
                                              "sDCustCom1,COALESCE(sDeptNo,'-') AS d1,COALESCE(sDept,'-') AS d2 "
                                              "FROM sthrEmployee"),
              QStringList{QString("%1|2|张三|A001|文字一|财务部|12.5|2026-03-01|-|-").arg(before + 1)});

    // The number is given in lower case and the name differs; appending by number still finds 张三.
    Row changed = customRow("李四", "a001");
    changed[2] = "文字二";
    const ImportResult appended =
        import(data_import::CustomFields, modeBook(data_import::CustomFields, {changed}, "again.xlsx"),
               ImportMode::Append, ImportKey::ByNumber);
    ASSERT_FALSE(appended.failure);
    // The name and flag stay as they were, while the custom text changes.
    EXPECT_EQ(testing_support::rowTexts(db(), "SELECT sName,sEmplyNo,sCustom1,iflag FROM sthrEmployee"),
              QStringList{"张三|A001|文字二|2"});
}

class DataImportWindowTest : public DataImportTest {
protected:
    void SetUp() override
    {
        DataImportTest::SetUp();
        // Registers the windows before each test, since openImport opens them through the data
        // module.
        RegisterStatisticsImportWindows();
    }
    // Removes the help picture one test creates, so the other tests start without it.
    void TearDown() override { QFile::remove(platform::ProgramFolder::file("calventoweb/images/selfinphelp.jpg")); }

    // Opens the window of the mode as the data module does and looks at it
    // while it is up (shown, as a modal run shows it).
    void openImport(int mode, const std::function<void(TFmHumDataInportCur &)> &look)
    {
        // The modal run is answered by showing the window, running look on it and closing with
        // Rejected, so nothing is imported.
        dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
            auto &window = dynamic_cast<TFmHumDataInportCur &>(d);
            window.show();
            look(window);
        });
        dm().OpenDataImport(mode);
    }
};

TEST_F(DataImportWindowTest, TheWindowTakesItsModesProfileWhenShown)
{
    openImport(data_import::WorkProcedures, [](TFmHumDataInportCur &w) {
        EXPECT_EQ(w.InportMode, data_import::WorkProcedures);
        EXPECT_EQ(w.windowTitle(), "计件工资工序数据导入");
        EXPECT_EQ(w.RBtn_ByEmNo->text(), "按工序号");
        EXPECT_EQ(w.RBtn_InportAddEmInfo->text(), "已有工序追加导入信息");
        ASSERT_EQ(w.LV_InportFiled->topLevelItemCount(), 4);
        EXPECT_EQ(w.LV_InportFiled->topLevelItem(1)->text(1), "工序号");
        EXPECT_TRUE(w.Memo1->toPlainText().startsWith("说明：从Excel导入数据采用固定模板模式"));
        EXPECT_TRUE(w.Lbl_selfinphelp->isHidden());
    });
    EXPECT_TRUE(FmHumDataInportCur.isNull()); // released afterwards
}

TEST_F(DataImportWindowTest, TheHelpLinkShowsOnlyForCustomFieldsWithThePicture)
{
    openImport(data_import::CustomFields, [](TFmHumDataInportCur &w) {
        EXPECT_EQ(w.LV_InportFiled->topLevelItemCount(), 33);
        EXPECT_TRUE(w.Lbl_selfinphelp->isHidden());
    });
    // The help link depends on this file existing; an empty file is enough.
    const QString picture = platform::ProgramFolder::file("calventoweb/images/selfinphelp.jpg");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(picture).path()));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Even with the picture present, the link stays hidden for products.
    openImport(data_import::Products, [](TFmHumDataInportCur &w) { EXPECT_TRUE(w.Lbl_selfinphelp->isHidden()); });
    openImport(data_import::CustomFields, [this](TFmHumDataInportCur &w) {
        EXPECT_FALSE(w.Lbl_selfinphelp->isHidden());
        EXPECT_EQ(w.Lbl_selfinphelp->text(), "自定义信息导入帮助");
        int tag = 0;
        dialogs.answerModal(QDialog::Rejected,
                            [&](QDialog &d) { tag = dynamic_cast<TFmShowPicture &>(d).tag(); });
        w.Lbl_selfinphelpClick();
        // Clicking the link opened TFmShowPicture with tag -1.
        EXPECT_EQ(tag, -1);
    });
}

} // namespace

namespace {

// Another copy deletes a product after the append found it on file and before
// it is written: the delete waits until the import has committed, so that the
// row the log names as imported was written (and is deleted only after).
TEST_F(DataImportTest, AnotherCopysDeleteOfARowAnAppendFoundWaitsForTheImport)
{
    // Both products are on file before the append.
    db().execute("INSERT INTO stProduct (iProdID,sName,sNo,fPrice) VALUES (1,'螺母','P01',1), (2,'垫片','P02',1)");
    const QString file = modeBook(data_import::Products, {{"螺母", "P01", {}, {}, 2.0}, {"垫片", "P02", {}, {}, 3.0}});
    QString otherFailure;
    testing_support::AnotherCopyAtWork other(env.location(), [&](platform::Database &own) {
        try {
            own.execute("DELETE FROM stProduct WHERE sName='垫片'");
        } catch (const platform::DbError &e) {
            otherFailure = e.engineText();
        }
    });
    bool otherWaited = false;
    // By name, with name and price ticked; the hook runs for sheet row 3 (垫片) after it was found
    // and before its write.
    const ImportResult result = importWith(
        data_import::Products, file, ImportMode::Append, ImportKey::ByName, {1, 5}, [&](const RowValues &row) {
            if (row.row == 3)
                otherWaited = other.goAndSeeItWait(); // 垫片 found on file, not yet written
        });
    other.finish();
    EXPECT_TRUE(otherWaited) << "the other copy's delete did not wait for the import";
    ASSERT_FALSE(result.failure);
    EXPECT_TRUE(result.refused.isEmpty());
    EXPECT_EQ(otherFailure, QString());
    // 垫片 was written with 3.0 and deleted only once the import committed; 螺母 keeps its new price
    // 2.
    EXPECT_EQ(products(), QStringList({"1|螺母|P01|||2"}));
}

// Two copies import the same new products at once: the second waits for the
// first and then finds every row on file, so that nothing is stored twice.
TEST_F(DataImportTest, ASecondCopysImportOfTheSameNewRowsWaitsAndFindsThemOnFile)
{
    const QString file = modeBook(data_import::Products, {{"螺母", "P01"}, {"垫片", "P02"}});
    ImportResult second;
    testing_support::AnotherCopyAtWork other(env.location(), [&](platform::Database &own) {
        // The second copy's counter callback returns -1; it never needs an id, since every row is
        // found on file once the first import commits.
        ExcelImportScheme scheme(own, profileOf(data_import::Products), [](int) { return -1; });
        QList<ImportColumn> columns = scheme.FillColumnList();
        second = scheme.ImportCheckedColumns(file, columns, ImportMode::NewRecords, ImportKey::ByName);
    });
    bool otherWaited = false;
    const ImportResult first = importWith(data_import::Products, file, ImportMode::NewRecords, ImportKey::ByName, {},
                                          [&](const RowValues &row) {
                                              // At sheet row 2 the first import has looked for 螺母
                                              // and not found it; the second copy starts there and
                                              // must block.
                                              if (row.row == 2)
                                                  otherWaited = other.goAndSeeItWait(); // 螺母 not on file
                                          });
    other.finish();
    EXPECT_TRUE(otherWaited) << "the second import did not wait for the first";
    ASSERT_FALSE(first.failure);
    EXPECT_FALSE(second.failure);
    // The second import refuses both rows, each with its sheet row, once the first has committed.
    EXPECT_EQ(second.refused, (QList<RefusedRow>{{2, "螺母", "***已经有[螺母]信息，未新增导入"},
                                                 {3, "垫片", "***已经有[垫片]信息，未新增导入"}}));
    // Only the first import's two products exist.
    EXPECT_EQ(products().size(), 2);
}

} // namespace
