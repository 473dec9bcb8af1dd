/*
 * Checks the simple combined find: the SQL that GetFindSQL builds from a fixed grid of lines, the
 * rules for which grid cell may be entered and when OK is enabled, and the TFrmFindStat dialog
 * with its RunFindStat entry point. The fixture loads the find fields of object 1, and the helpers
 * use them to turn a column name and captions into a FindLine. Statements are checked as rendered
 * text and by running them against inserted rows. In those rows iflag 1 marks a deleted employee.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/searches/find_stat.h"
#include "core/searches/frm_find_stat.h"
#include "support/data_module_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace searches;

namespace {

class FindStatTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        fields = loadFindFields(db(), 1);
    }
    platform::Database &db() { return dm().ADOConnectionHrms; }

    // Returns the index of the field with this name, or -1; line() hands that index straight to
    // fields.at, so it must be given a column that object 1 loads.
    int fieldPosition(const QString &column) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields.at(i).name == column)
                return i;
        return -1;
    }
    // A complete line: field, comparison caption, value, link caption.
    FindLine line(const QString &column, const QString &comparison, const QString &value, const QString &link = "无")
    {
        FindLine l;
        l.field = fieldPosition(column);
        l.kind = fields.at(l.field).kind;
        // The comparison is stored as the caption's index in findComparisons for this field's
        // kind, not as the caption text.
        l.comparison = int(findComparisons(l.kind).indexOf(comparison));
        // Links are stored one above their index in findLinks, so a caption that list lacks gives
        // -1 + 1 = 0, the same 0 that FillOrderAndOkRules sets by hand.
        l.link = int(findLinks().indexOf(link)) + 1;
        l.cells = {fields.at(l.field).caption, comparison, value, link};
        return l;
    }
    FindGridLines grid(std::initializer_list<FindLine> lines)
    {
        // Lines fill slots 0, 1, 2 in order; slots not reached keep a default-constructed
        // FindLine.
        FindGridLines g;
        int i = 0;
        for (const FindLine &l : lines)
            g.at(size_t(i++)) = l;
        return g;
    }
    void addEmployee(int id, const QString &name, int flag, int workAge)
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,iflag,iWorkAge) VALUES (:id,:n,:no,:f,:w)",
                     {{"id", id}, {"n", name}, {"no", QString::number(id)}, {"f", flag}, {"w", workAge}});
    }

    QList<FindField> fields;
};

TEST_F(FindStatTest, StatementsAsATable)
{
    // The link on the last used line is never written, as the trailing 而且 of the fourth case
    // shows, and Like patterns wrap the value in % with '!' as escape character.
    const std::vector<std::pair<FindGridLines, const char *>> cases{
        {grid({line("sName", "包含", "王")}),
         "select * from sthrEmployee where  (iflag<>1) AND ( (sName Like '%王%' ESCAPE '!'))"},
        {grid({line("sName", "不包含", "王")}),
         "select * from sthrEmployee where  (iflag<>1) AND ( not (sName Like '%王%' ESCAPE '!'))"},
        {grid({line("sName", "等于", "王", "或者"), line("iWorkAge", "大于等于", "3")}),
         "select * from sthrEmployee where  (iflag<>1) AND ( (sName='王') or  (iWorkAge>=3))"},
        {grid({line("sName", "不等于", "王", "而且"), line("sBirthDay", "不等于", "1990-01-01", "而且")}),
         "select * from sthrEmployee where  (iflag<>1) AND ( (sName<>'王') and  (sBirthDay<>'1990-01-01'))"},
        {grid({line("iWorkAge", "小于", "2.5")}),
         "select * from sthrEmployee where  (iflag<>1) AND ( (iWorkAge<2.5))"},
    };
    for (const auto &[lines, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(GetFindSQL(db(), "sthrEmployee", fields, lines).rendered(), QString::fromUtf8(expected));
    }
    const auto comparisons = std::vector<std::pair<QString, QString>>{
        {"等于", "="}, {"不等于", "<>"}, {"大于", ">"}, {"大于等于", ">="}, {"小于", "<"}, {"小于等于", "<="}};
    for (const auto &[caption, op] : comparisons)
        EXPECT_EQ(GetFindSQL(db(), "sthrEmployee", fields, grid({line("iWorkAge", caption, "7")})).rendered(),
                  "select * from sthrEmployee where  (iflag<>1) AND ( (iWorkAge" + op + "7))");
    // Values are bound, never written.
    const auto statement = GetFindSQL(db(), "sthrEmployee", fields, grid({line("sName", "等于", "王")}));
    // text() keeps placeholders while rendered() puts the bound values back, so only rendered()
    // shows 王.
    EXPECT_FALSE(statement.text().contains("王"));
}

TEST_F(FindStatTest, OtherTablesHaveNoStatusFilterAndNamesAreChecked)
{
    db().execute("INSERT INTO sthrmsObjectInfo (iObjectID,sDisplayName,sObjectName) VALUES (2,'部门','sthrDept')");
    db().execute("INSERT INTO sthrmsFieldInfo (iFieldID,iObjectID,sFieldName,sDisplayName,iFieldType) VALUES "
                 "(100,2,'sDept','部门名称',2)");
    const QList<FindField> deptFields = loadFindFields(db(), 2);
    ASSERT_EQ(deptFields.size(), 1);
    FindGridLines lines;
    // Built by hand because line() only looks up object 1's fields; the empty fourth cell leaves
    // nothing after the condition.
    lines.at(0).field = 0;
    lines.at(0).kind = 2;
    lines.at(0).comparison = 0;
    lines.at(0).cells = {"部门名称", "等于", "办公室", ""};
    // Unlike sthrEmployee, sthrDept gets no (iflag<>1) part, only the user's condition.
    EXPECT_EQ(GetFindSQL(db(), "sthrDept", deptFields, lines).rendered(),
              "select * from sthrDept where  (sDept='办公室')");
    // Table and column names are checked: a table name carrying a statement separator, or a column
    // the table lacks, throws DbError instead of giving a statement.
    EXPECT_THROW(GetFindSQL(db(), "sthrDept; DROP TABLE x", deptFields, lines), platform::DbError);
    const QList<FindField> unknown{FindField{1, "?", "sNoSuchColumn", 2}};
    EXPECT_THROW(GetFindSQL(db(), "sthrEmployee", unknown, lines), platform::DbError);
}

TEST_F(FindStatTest, RunningFindsTheExpectedRowsAndUnfitValuesFail)
{
    addEmployee(1, "王一", 2, 5);
    addEmployee(2, "王二", 1, 5); // deleted
    addEmployee(3, "李三", 3, 1);
    const auto run = [&](const FindGridLines &lines) {
        platform::Query query(db());
        GetFindSQL(db(), "sthrEmployee", fields, lines).applyTo(query);
        query.open();
        QStringList names;
        for (query.first(); !query.eof(); query.next())
            names << query.asString("sName");
        return names;
    };
    // 王一 matches the Like, 李三 has work age 1 < 3 so the or lets it in, and 王二 matches too but has
    // iflag 1.
    EXPECT_EQ(run(grid({line("sName", "包含", "王", "或者"), line("iWorkAge", "小于", "3")})),
              QStringList({"王一", "李三"}));
    EXPECT_EQ(run(grid({line("sName", "不包含", "王")})), QStringList({"李三"}));
    EXPECT_THROW(run(grid({line("iWorkAge", "等于", "abc")})), platform::DbError);
    EXPECT_THROW(run(grid({line("sName", "等于", "O'Neil")})), platform::DbError);
    // Only rows not marked deleted are counted: ids 1 and 3 make 2.
    EXPECT_EQ(countFindRows(db(), "sthrEmployee"), 2);
}

TEST_F(FindStatTest, FillOrderAndOkRules)
{
    FindGridLines lines;
    // On an empty grid the value cell of row 0 is refused by naming the missing comparison cell,
    // counted from one as row 1, column 2, while the field cell of row 0 may be entered.
    EXPECT_EQ(findCellRefusal(lines, 0, 2), QString("1 行,2 列内容不能为空！"));
    EXPECT_EQ(findCellRefusal(lines, 0, 0), std::nullopt);
    lines.at(0) = line("sName", "包含", "王", "");
    lines.at(0).link = 0;
    // Moving to row 1 needs row 0's link; with link 0 and an empty link cell the refusal names row
    // 1, column 4.
    EXPECT_EQ(findCellRefusal(lines, 1, 0), QString("1 行,4 列内容不能为空！"));
    EXPECT_EQ(findCellRefusal(lines, 0, 3), std::nullopt);
    EXPECT_TRUE(findOkEnabled(lines, 0, 3));
    EXPECT_FALSE(findOkEnabled(lines, 1, 0));
    lines.at(0).cells.at(3) = "而且";
    // Once the link cell holds text, OK is enabled at the start of row 1 although link is still 0;
    // at row 1's comparison, with no field there, it is not.
    EXPECT_TRUE(findOkEnabled(lines, 1, 0));
    EXPECT_FALSE(findOkEnabled(lines, 1, 1));
}

TEST_F(FindStatTest, DialogChoosesATableFillsLinesAndEmptiesBelowNone)
{
    addEmployee(1, "王一", 2, 5);
    addEmployee(2, "王二", 1, 5);
    TFrmFindStat dialog;
    EXPECT_EQ(dialog.windowTitle(), "简单组合查询");
    EXPECT_EQ(dialog.size(), QSize(542, 311));
    EXPECT_EQ(dialog.cbDBObject->currentIndex(), -1);
    EXPECT_FALSE(dialog.BtnOk->isEnabled());
    dialog.cbDBObject->setCurrentIndex(0);
    dialog.cbDBObjectChange();
    // Choosing table 0 counts its employees: of the two added, 王二 has iflag 1, leaving 1.
    EXPECT_EQ(dialog.lblRecCount->text(), "1");

    // The value cell before a comparison is refused with its place.
    dialogs.answer(platform::Ok);
    // A refused cell returns false and shows the notice in a box.
    EXPECT_FALSE(dialog.EnterCell(0, 2));
    EXPECT_EQ(dialogs.last().text, "1 行,2 列内容不能为空！");

    const auto fill = [&](int row, const QString &field, const QString &comparison, const QString &value,
                          const QString &link) {
        ASSERT_TRUE(dialog.EnterCell(row, 0));
        dialog.cbFieldName->setCurrentIndex(dialog.cbFieldName->findText(field));
        dialog.cbFieldNameChange();
        ASSERT_TRUE(dialog.EnterCell(row, 1));
        dialog.cbCompSym->setCurrentIndex(dialog.cbCompSym->findText(comparison));
        dialog.cbCompSymChange();
        ASSERT_TRUE(dialog.EnterCell(row, 2));
        dialog.edtValue->setText(value);
        dialog.edtValueExit();
        ASSERT_TRUE(dialog.EnterCell(row, 3));
        dialog.cbLogicName->setCurrentIndex(dialog.cbLogicName->findText(link));
        dialog.cbLogicNameChange();
    };
    fill(0, "员工姓名", "包含", "王", "而且");
    EXPECT_TRUE(dialog.BtnOk->isEnabled());
    fill(1, "工龄", "大于", "1", "而且");
    fill(2, "性别", "等于", "男", "而且");
    // Setting row 1's link to 无 empties every row below it, here row 2.
    dialog.EnterCell(1, 3);
    dialog.cbLogicName->setCurrentIndex(dialog.cbLogicName->findText("无"));
    dialog.cbLogicNameChange();
    EXPECT_TRUE(dialog.FindGrid->item(2, 0)->text().isEmpty());
    EXPECT_FALSE(dialog.lines().at(2).hasField());

    platform::SqlStatement statement;
    // Row 2 is gone, so the statement joins rows 0 and 1 with row 0's link, and row 1's link is
    // not written.
    dialog.GetFindSQL(statement);
    EXPECT_EQ(statement.rendered(),
              "select * from sthrEmployee where  (iflag<>1) AND ( (sName Like '%王%' ESCAPE '!') and  (iWorkAge>1))");

    dialog.BtnClearClick();
    EXPECT_TRUE(dialog.FindGrid->item(0, 0)->text().isEmpty());
    EXPECT_FALSE(dialog.lines().at(0).hasField());
}

TEST_F(FindStatTest, CallingProtocolGivesTheStatementAfterOkOnly)
{
    dialogs.answerModal(QDialog::Rejected);
    // Cancel gives no statement.
    EXPECT_FALSE(RunFindStat(nullptr).has_value());
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &find = dynamic_cast<TFrmFindStat &>(d);
        // While the dialog is modal, FrmFindStat points at it.
        EXPECT_EQ(FrmFindStat.data(), &find);
        find.cbDBObject->setCurrentIndex(0);
        find.cbDBObjectChange();
        find.EnterCell(0, 0);
        find.cbFieldName->setCurrentIndex(0);
        find.cbFieldNameChange();
        find.EnterCell(0, 1);
        find.cbCompSym->setCurrentIndex(0);
        find.cbCompSymChange();
    });
    const auto statement = RunFindStat(nullptr);
    ASSERT_TRUE(statement.has_value());
    // Field 0 is sName and comparison 0 is equality; the value was never entered, so it compares
    // with an empty string.
    EXPECT_EQ(statement->rendered(), "select * from sthrEmployee where  (iflag<>1) AND ( (sName=''))");
    EXPECT_TRUE(FrmFindStat.isNull());
}

} // namespace
