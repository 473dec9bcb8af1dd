/*
 * Checks the general query: buildQueryStatement turns grid lines against a field catalogue into a
 * statement or a refusal, and saved conditions are stored, loaded and deleted per user. The tests
 * drive the TFmQuery grid dialog, its TFmSelectRec list of saved conditions and the
 * RunGeneralQuery entry point. Each grid line is a set of cells indexed by the Qc columns, and the
 * QcPosition cell ties a line to a catalogue field. Statements are checked as rendered text and by
 * running them against inserted employees.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/searches/fm_query.h"
#include "core/searches/fm_select_rec.h"
#include "core/searches/query_condition.h"
#include "core/searches/saved_queries.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace searches;

namespace {

// Signs in as admin and loads catalogue 1, whose fields the helpers find by column name or by
// position.
class GeneralQueryTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        CurrentUser = "admin";
        catalogue = loadQueryCatalogue(db(), 1);
    }
    platform::Database &db() { return dm().ADOConnectionHrms; }

    // A line on the catalogue field with the given column.
    QueryGridLine line(const QString &column, const QString &op, const QString &value, const QString &link = "None",
                       const QString &notCell = "", const QString &open = "", const QString &close = "",
                       int subType = -1)
    {
        QueryGridLine l;
        l[QcCaption] = "条件";
        // Takes the first catalogue field with this column, narrowed to a sub-type when subType is
        // 0 or more; with no match the field and position cells stay empty.
        for (const TFieldInfo &f : catalogue.fields) {
            if (f.sFieldName == column && (subType < 0 || f.iSubType == subType)) {
                l[QcField] = f.sDisplayName;
                l[QcPosition] = QString::number(f.position);
                break;
            }
        }
        l[QcNot] = notCell;
        l[QcOpen] = open;
        l[QcOperator] = op;
        l[QcValue] = value;
        l[QcClose] = close;
        l[QcLink] = link;
        return l;
    }
    // Appends a field whose position is its index in catalogue.fields; the returned reference
    // points into that list, and a later append may reallocate it.
    TFieldInfo &addField(int id, const QString &column, int kind, int subType = 0)
    {
        TFieldInfo f;
        f.iFieldId = id;
        f.iFieldType = kind;
        f.iSubType = subType;
        f.sDisplayName = "F" + QString::number(id);
        f.sFieldName = column;
        f.position = int(catalogue.fields.size());
        catalogue.fields << f;
        return catalogue.fields.last();
    }
    // Addresses the field by its position, so an added field can be chosen even where another
    // field has the same column.
    QueryGridLine lineAt(const TFieldInfo &f, const QString &op, const QString &value)
    {
        QueryGridLine l;
        l[QcField] = f.sDisplayName;
        l[QcPosition] = QString::number(f.position);
        l[QcOperator] = op;
        l[QcValue] = value;
        l[QcLink] = "None";
        return l;
    }
    // A refusal turns into the word refused so a case can expect it as text.
    QString rendered(const QList<QueryGridLine> &lines)
    {
        const QueryBuildOutcome outcome = buildQueryStatement(db(), lines, catalogue);
        return outcome.refused ? QString("refused") : outcome.statement.rendered();
    }
    void addEmployee(int id, const QString &name, int flag, const QString &birthday, int workAge)
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,iflag,sBirthDay,iWorkAge) VALUES "
                     "(:id,:n,:no,:f,:b,:w)",
                     {{"id", id}, {"n", name}, {"no", QString::number(id)}, {"f", flag}, {"b", birthday}, {"w", workAge}});
    }
    QStringList namesOf(const platform::SqlStatement &statement)
    {
        platform::Query query(db());
        statement.applyTo(query);
        query.open();
        QStringList names;
        for (query.first(); !query.eof(); query.next())
            names << query.asString("sName");
        return names;
    }

    QueryCatalogue catalogue;
};

// lines is a function, so each case's lines are made when the loop calls it, after all the
// addField calls above.
struct QueryCase {
    const char *name;
    std::function<QList<QueryGridLine>()> lines;
    const char *rendered;
};

TEST_F(GeneralQueryTest, BuilderWritesEachKindWithItsValuesBound)
{
    const TFieldInfo kind4 = addField(901, "sPost", 4);
    const TFieldInfo kind5 = addField(902, "sInTime", 5);
    // The kind-8 cases expect a number in place of the value: '1' for 处罚, '-1' for an empty value,
    // and unquoted 0 on the number column iWorkAge.
    const TFieldInfo kind8 = addField(903, "sServer5", 8, 2);
    const TFieldInfo kind3 = addField(904, "fTitleCount", 3);
    const TFieldInfo kind8Number = addField(905, "iWorkAge", 8, 2);
    // Spaces around values and the Not cell are trimmed, numbers are written unquoted, and the
    // last line's link is left out; for sub-type 1 of sBirthDay the value is matched after five
    // single-character wildcards, so '05' meets '1990-05-12' because '1990-' fills the five
    // places, and <> becomes not Like.
    const std::vector<QueryCase> cases{
        {"empty grid", [&] { return QList<QueryGridLine>{QueryGridLine{}}; },
         "Select * from sthrEmployee WHERE iflag<>1"},
        {"not, parentheses, like", [&] { return QList{line("sName", "Like", " 张 ", "None", " Not", "(", ")")}; },
         "Select * from sthrEmployee where (  Not ( sName Like '%张%' ESCAPE '!'  ) ) AND iflag<>1"},
        {"like in small letters", [&] { return QList{line("sName", "like", "张")}; },
         "Select * from sthrEmployee where (   sName like '%张%' ESCAPE '!'   ) AND iflag<>1"},
        {"text equal", [&] { return QList{line("sSex", "=", "男")}; },
         "Select * from sthrEmployee where (   sSex = '男'   ) AND iflag<>1"},
        {"number", [&] { return QList{line("iWorkAge", ">=", " 5 ")}; },
         "Select * from sthrEmployee where (   iWorkAge >=5  ) AND iflag<>1"},
        {"real number", [&] { return QList{lineAt(kind3, "<", "7.5")}; },
         "Select * from sthrEmployee where (   fTitleCount <7.5  ) AND iflag<>1"},
        {"date text", [&] { return QList{line("sWorkTime", ">", "2000-01-01")}; },
         "Select * from sthrEmployee where (   sWorkTime > '2000-01-01'   ) AND iflag<>1"},
        {"kind 4", [&] { return QList{lineAt(kind4, "<>", "在职")}; },
         "Select * from sthrEmployee where (   sPost <> '在职'   ) AND iflag<>1"},
        {"kind 5", [&] { return QList{lineAt(kind5, "<", "2020-02-02")}; },
         "Select * from sthrEmployee where (   sInTime < '2020-02-02'   ) AND iflag<>1"},
        {"kind 8 position", [&] { return QList{lineAt(kind8, "<>", "处罚")}; },
         "Select * from sthrEmployee where (   sServer5 <>'1'  ) AND iflag<>1"},
        {"kind 8 absent", [&] { return QList{lineAt(kind8, "=", "")}; },
         "Select * from sthrEmployee where (   sServer5 ='-1'  ) AND iflag<>1"},
        {"kind 8 on a number column", [&] { return QList{lineAt(kind8Number, "=", "奖励")}; },
         "Select * from sthrEmployee where (   iWorkAge =0  ) AND iflag<>1"},
        {"month", [&] { return QList{line("sBirthDay", "=", "05", "None", "", "", "", 1)}; },
         "Select * from sthrEmployee where (   sBirthDay  Like '_____05%' ESCAPE '!'  ) AND iflag<>1"},
        {"not the month", [&] { return QList{line("sBirthDay", "<>", "05", "None", "", "", "", 1)}; },
         "Select * from sthrEmployee where (   sBirthDay  not Like '_____05%' ESCAPE '!'  ) AND iflag<>1"},
        {"listed title", [&] { return QList{line("sTitle", "=", "经理")}; },
         "Select * from sthrEmployee where (   sTitle ='经理'  ) AND iflag<>1"},
        {"links, last ignored",
         [&] { return QList{line("sName", "Like", "a", "And"), line("sSex", "=", "男", "Or")}; },
         "Select * from sthrEmployee where (   sName Like '%a%' ESCAPE '!'    And    sSex = '男'   ) AND iflag<>1"},
        {"line without field dropped with its link",
         [&] { return QList{line("sName", "Like", "a", "And"), QueryGridLine{}, line("sSex", "=", "男")}; },
         "refused"},
        {"no operator", [&] { return QList{line("sName", "", "a")}; }, "refused"},
    };
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rendered(c.lines()), QString::fromUtf8(c.rendered));
    }
    // The values are bound, never written: the kind-5 value under ":Dt" + line.
    const auto outcome = buildQueryStatement(db(), {QueryGridLine{}, lineAt(kind5, "=", "2020-02-02")}, catalogue);
    EXPECT_TRUE(outcome.statement.text().contains(":Dt1"));
    EXPECT_EQ(outcome.statement.values().value("dt1"), "2020-02-02");
    EXPECT_FALSE(outcome.statement.text().contains("2020"));
}

TEST_F(GeneralQueryTest, RefusesWhatTheEngineOrTheCatalogueCannotTake)
{
    // Clearing the position stands for a field that left the catalogue; the display name alone
    // does not bring it back.
    QueryGridLine lostField = line("sName", "=", "a");
    lostField[QcPosition].clear();
    QueryGridLine badPrefix = line("sName", "=", "a");
    // A second sName field with the prefix x., which the statement's from clause does not name.
    TFieldInfo &outside = addField(905, "sName", 1);
    outside.sPreFix = "x.";
    badPrefix[QcPosition] = QString::number(outside.position);
    TFieldInfo &unknown = addField(906, "sNoSuchColumn", 1);
    const TFieldInfo unknownCopy = unknown;
    // Operators, links and parenthesis cells must come from their fixed lists, parentheses must
    // balance and number kinds need a number, or the whole build is refused.
    const std::vector<std::pair<const char *, QList<QueryGridLine>>> cases{
        {"number kind with text", {line("iWorkAge", "=", "abc")}},
        {"number kind empty", {line("iWorkAge", "=", "")}},
        {"unbalanced parentheses", {line("sName", "Like", "a", "None", "", "((", ")")}},
        {"field left the catalogue", {lostField}},
        {"prefix outside the frame", {badPrefix}},
        {"unknown column", {lineAt(unknownCopy, "=", "a")}},
        {"operator not from the list", {line("sName", "= 1 OR 1 =", "a")}},
        {"link not from the list", {line("sName", "=", "a", "; DROP"), line("sSex", "=", "男")}},
        {"parenthesis text", {line("sName", "=", "a", "None", "", "(1=1) OR (")}},
    };
    for (const auto &[name, lines] : cases) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(buildQueryStatement(db(), lines, catalogue).refused);
    }
}

TEST_F(GeneralQueryTest, StatementsFindTheExpectedEmployees)
{
    // Employee 3 has iflag 1 and must be left out of every result; O'Neil lets a quote be searched
    // for as a bound value.
    addEmployee(1, "张三", 2, "1990-05-12", 10);
    addEmployee(2, "李四", 2, "1985-11-05", 3);
    addEmployee(3, "张五", 1, "1991-05-01", 12); // deleted
    addEmployee(4, "O'Neil", 3, "1970-05-30", 30);
    const auto names = [&](const QList<QueryGridLine> &lines) {
        return namesOf(buildQueryStatement(db(), lines, catalogue).statement);
    };
    // Month 05 holds 张三 and O'Neil; 张五 shares the month but is deleted.
    EXPECT_EQ(names({line("sBirthDay", "=", "05", "None", "", "", "", 1)}), QStringList({"张三", "O'Neil"}));
    EXPECT_EQ(names({line("sName", "Like", "张")}), QStringList({"张三"}));
    // Both lines must hold: only O'Neil has work age above 5 and a quote in the name.
    EXPECT_EQ(names({line("iWorkAge", ">", "5", "And"), line("sName", "Like", "'")}), QStringList({"O'Neil"}));
    // The or brings in 李四 with work age 3 and 张三 by name.
    EXPECT_EQ(names({line("iWorkAge", "<", "5", "Or"), line("sName", "=", "张三")}), QStringList({"张三", "李四"}));
}

TEST_F(GeneralQueryTest, SaveAndLoadKeepLinesNumbersAndOneMoment)
{
    // The empty middle line is not saved, but the third line keeps sort index 2.
    const QList<QueryGridLine> grid{line("sName", "Like", " 张 ", "And", " Not", "(", ")"), QueryGridLine{},
                                    line("iWorkAge", ">", "3")};
    const QDateTime moment(QDate(2026, 1, 15), QTime(9, 30, 0, 123));
    // The name is trimmed before it is stored, and the moment keeps its milliseconds.
    const int id = saveQueryCondition(db(), " 我的条件 ", "admin", 1, grid, catalogue, moment);
    EXPECT_EQ(rowTexts(db(), "SELECT sName,sOwner,iQueryId,sOperator,dOperateDt FROM sthrQueryCustomMaster"),
              QStringList({"我的条件|admin|1|admin|2026-01-15 09:30:00.123"}));
    // Per line: sItem01 holds the trimmed Not, 02 the opening parenthesis, 03 the field's display
    // name, 05 the trimmed value, 06 the closing one, 07 the link, and iFieldId the field id, 1
    // and 26 here.
    EXPECT_EQ(rowTexts(db(), "SELECT iMasterId,iSortIndex,sItem01,sItem02,sItem03,sItem05,sItem06,sItem07,iFieldId,"
                             "dOperateDt FROM sthrQueryCustomDetail ORDER BY iSortIndex"),
              QStringList({QString::number(id) + "|0|Not|(|员工姓名|张|)|And|1|2026-01-15 09:30:00.123",
                           QString::number(id) + "|2|||工龄|3||None|26|2026-01-15 09:30:00.123"}));
    // A second save under the same name is a new condition with its own id.
    const int second = saveQueryCondition(db(), "我的条件", "admin", 1, grid, catalogue, moment);
    // Names are not unique: the second save gets a larger id.
    EXPECT_GT(second, id);

    // Only the two saved lines come back, with their values as stored and the position found again
    // from the field id.
    const QList<QueryGridLine> loaded = loadQueryCondition(db(), id, catalogue);
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.at(0)[QcValue], "张");
    EXPECT_EQ(loaded.at(0)[QcPosition], grid.at(0)[QcPosition]);
    EXPECT_EQ(loaded.at(1)[QcField], "工龄");

    // A field that left the catalogue keeps no position and is refused.
    db().execute("DELETE FROM sthrQueryField WHERE iQueryID=1 AND iFieldId=26");
    const QueryCatalogue changed = loadQueryCatalogue(db(), 1);
    const QList<QueryGridLine> orphaned = loadQueryCondition(db(), id, changed);
    // With field 26 gone from catalogue 1, the second line loads without a position, and building
    // refuses it.
    EXPECT_TRUE(orphaned.at(1)[QcPosition].isEmpty());
    EXPECT_TRUE(buildQueryStatement(db(), orphaned, changed).refused);

    // Deleting as another user reports Gone and removes nothing; the owner's delete removes the
    // master and its details.
    EXPECT_EQ(deleteSavedQuery(db(), id, "other"), SavedQueryDeletion::Gone); // not the other user's
    EXPECT_EQ(deleteSavedQuery(db(), id, "admin"), SavedQueryDeletion::Deleted);
    EXPECT_EQ(scalarOn(env.location(), "SELECT COUNT(*) FROM sthrQueryCustomDetail WHERE iMasterId=:m", {{"m", id}}),
              0);
    // One master is left: the second save.
    EXPECT_EQ(scalarOn(env.location(), "SELECT COUNT(*) FROM sthrQueryCustomMaster"), 1);
}

TEST_F(GeneralQueryTest, FailingDetailInsertLeavesNoMaster)
{
    // Inserts into sthrQueryCustomDetail are made to fail.
    testing_support::refuseWrites(db(), "no_details", "INSERT", "sthrQueryCustomDetail");
    EXPECT_THROW(saveQueryCondition(db(), "x", "admin", 1, {line("sName", "Like", "a")}, catalogue,
                                    QDateTime(QDate(2026, 1, 1), QTime(0, 0))),
                 platform::DbError);
    // No master row survives a failed detail insert, so a save stores all or nothing.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sthrQueryCustomMaster").toInt(), 0);
}

TEST_F(GeneralQueryTest, DialogSavesLoadsAndRefusesWithItsNotices)
{
    TFmQuery dialog;
    dialog.FormShow();
    EXPECT_EQ(dialog.windowTitle(), "人员档案综合查询");
    EXPECT_EQ(dialog.SGrid1->rowCount(), 1);
    EXPECT_EQ(dialog.gridLines().at(0)[QcCaption], " 条件1 ");
    EXPECT_EQ(dialog.gridLines().at(0)[QcOperator], "Like");

    // Choosing a number field sets "=" and "0"; "And" on the last line adds one.
    dialog.chooseField(0, catalogue.positionOfField(26));
    EXPECT_EQ(dialog.gridLines().at(0)[QcOperator], "=");
    EXPECT_EQ(dialog.gridLines().at(0)[QcValue], "0");
    dialog.chooseLink(0, "And");
    ASSERT_EQ(dialog.SGrid1->rowCount(), 2);
    // The added line's caption has no trailing space, unlike the first line's.
    EXPECT_EQ(dialog.gridLines().at(1)[QcCaption], " 条件2");
    dialog.chooseField(1, catalogue.positionOfField(1));
    dialog.chooseLink(1, "Or");
    EXPECT_EQ(dialog.SGrid1->rowCount(), 3);
    // None on the first line removes every line below it, three rows back to one.
    dialog.chooseLink(0, "None");
    EXPECT_EQ(dialog.SGrid1->rowCount(), 1);

    // Enter writes the value and moves on; past the link of the last line it stays.
    dialog.SGrid1->setCurrentCell(0, QcValue);
    dialog.EdtValue->setText("7");
    dialog.EditorEnter();
    EXPECT_EQ(dialog.gridLines().at(0)[QcValue], "7");
    // After the value, Enter moves to the closing-parenthesis column of the same line.
    EXPECT_EQ(dialog.SGrid1->currentColumn(), int(QcClose));
    dialog.SGrid1->setCurrentCell(0, QcLink);
    dialog.EditorEnter();
    EXPECT_EQ(dialog.SGrid1->currentRow(), 0);
    EXPECT_EQ(dialog.SGrid1->currentColumn(), int(QcLink));

    // A blank name, then a save.
    dialogs.answerInput("  ").answer(platform::Ok);
    // A name of spaces counts as blank and nothing is saved; the list later shows only the one
    // saved here.
    dialog.BtnSaveClick();
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().text, "您没有输入名称，无法保存自定义查询条件！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    dialogs.answerInput("工龄").answer(platform::Ok);
    dialog.BtnSaveClick();
    EXPECT_EQ(dialogs.last().text, "您的自定义查询条件已成功保存！");
    EXPECT_EQ(dialogs.last().caption, "提示！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Information);

    // A number field with text is refused with the condition notice.
    QueryGridLine bad = dialog.gridLines().at(0);
    bad[QcValue] = "abc";
    dialog.setGridLine(0, bad);
    dialogs.answer(platform::Ok);
    // The check runs on OK: the number field holding abc is refused and the dialog is not
    // accepted.
    dialog.BtnOkClick();
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(dialogs.last().text, "您输入的条件不正确，请您检查后重试！");
    EXPECT_EQ(dialogs.last().icon, platform::DialogIcon::Error);
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // Loading through the list brings the saved line back with an empty line after it.
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &list = dynamic_cast<TFmSelectRec &>(d);
        // Only the condition saved above is listed.
        ASSERT_EQ(list.LVQuery->topLevelItemCount(), 1);
        list.LVQuery->setCurrentItem(list.LVQuery->topLevelItem(0));
        list.BtnOkClick();
    });
    dialog.BtnLoadClick();
    // The loaded grid is the single saved line plus an empty line for a new condition.
    ASSERT_EQ(dialog.SGrid1->rowCount(), 2);
    EXPECT_EQ(dialog.gridLines().at(0)[QcValue], "7");
    EXPECT_TRUE(dialog.gridLines().at(1)[QcField].isEmpty());
}

TEST_F(GeneralQueryTest, CallingProtocolLoadsBySavedIdAndReturnsTheStatement)
{
    const int id = saveQueryCondition(db(), "x", "admin", 1, {line("sName", "Like", "张")}, catalogue,
                                      QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &query = dynamic_cast<TFmQuery &>(d);
        EXPECT_EQ(FmQuery.data(), &query);
        // Given a saved id, the dialog opens with that condition loaded and an empty line after
        // it.
        EXPECT_EQ(query.SGrid1->rowCount(), 2);
        query.BtnOkClick();
    });
    const auto statement = RunGeneralQuery(nullptr, id);
    ASSERT_TRUE(statement.has_value());
    // OK returns the built statement, and FmQuery is cleared once the dialog closes.
    EXPECT_EQ(statement->rendered(), "Select * from sthrEmployee where (   sName Like '%张%' ESCAPE '!'   ) AND iflag<>1");
    EXPECT_TRUE(FmQuery.isNull());
    dialogs.answerModal(QDialog::Rejected);
    // Without an id and with Cancel, nothing comes back.
    EXPECT_FALSE(RunGeneralQuery(nullptr).has_value());
}

TEST_F(GeneralQueryTest, SavedListShowsTheUsersOwnInNameOrderAndDeletes)
{
    const QDateTime moment(QDate(2026, 1, 1), QTime(0, 0));
    for (const char *name : {"张", "王", "李"})
        saveQueryCondition(db(), name, "admin", 1, {line("sName", "Like", "a")}, catalogue, moment);
    // A condition owned by another user is saved alongside but must not show.
    saveQueryCondition(db(), "别人的", "other", 1, {line("sName", "Like", "a")}, catalogue, moment);
    TFmSelectRec list;
    QStringList shown;
    for (int i = 0; i < list.LVQuery->topLevelItemCount(); ++i)
        shown << list.LVQuery->topLevelItem(i)->text(0);
    // The list holds only admin's three, sorted by name.
    EXPECT_EQ(shown, QStringList({"李", "王", "张"}));

    dialogs.answer(platform::Ok);
    // OK with nothing selected is refused and the list dialog keeps result 0.
    list.BtnOkClick();
    EXPECT_EQ(dialogs.last().text, "您还没有选择查询！");
    EXPECT_EQ(dialogs.last().caption, "错误！");
    EXPECT_EQ(list.result(), 0);

    list.LVQuery->setCurrentItem(list.LVQuery->topLevelItem(1));
    dialogs.answer(platform::No);
    list.BtnDeleteClick();
    EXPECT_EQ(dialogs.last().caption, "请您确认！");
    EXPECT_EQ(dialogs.last().text, "您确认要删除选中的自定义查询条件吗？\n【王】");
    // The confirmation defaults to No, and answering No keeps all three.
    EXPECT_EQ(dialogs.last().defaultButton, platform::No);
    EXPECT_EQ(list.LVQuery->topLevelItemCount(), 3);
    dialogs.answer(platform::Yes);
    list.BtnDeleteClick();
    EXPECT_EQ(list.LVQuery->topLevelItemCount(), 2);
    // Four saves with one detail each, minus the deleted one's, leave 3 detail rows.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sthrQueryCustomDetail").toInt(), 3);
}

} // namespace

namespace {

// Another copy deletes a saved condition after the list was read: deleting
// it shows one box and reads the list again.
TEST_F(GeneralQueryTest, ADeleteOfAConditionDeletedElsewhereIsRefusedAndTheListReadAgain)
{
    const QDateTime moment(QDate(2026, 1, 1), QTime(0, 0));
    for (const char *name : {"张", "王"})
        saveQueryCondition(db(), name, "admin", 1, {line("sName", "Like", "a")}, catalogue, moment);
    TFmSelectRec list;
    // Removes 王 through env.location() after the list has been read.
    runOn(env.location(), "DELETE FROM sthrQueryCustomMaster WHERE sName='王'");
    // Name order puts 王 before 张, so item 0 is the row that is already gone.
    list.LVQuery->setCurrentItem(list.LVQuery->topLevelItem(0)); // 王
    dialogs.answer(platform::Yes).answer(platform::Ok);
    list.BtnDeleteClick();
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    ASSERT_EQ(list.LVQuery->topLevelItemCount(), 1);
    EXPECT_EQ(list.LVQuery->topLevelItem(0)->text(0), "张");
    // Only the master of 张 remains.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sthrQueryCustomMaster").toInt(), 1);
}

} // namespace
