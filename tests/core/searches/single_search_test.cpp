/*
 * Checks the single-condition search: the Build*SQL functions for a field, an age or date, a name
 * and value pair and a layout column, each limited by a SearchScope of department prefix and
 * status. buildSingleSearch takes a SingleSearchForm, builds the active page's statement or
 * returns one of the SingleSearchMessages refusals, and the TFmsearchsingle dialog fills such a
 * form from its widgets. Results are checked as rendered text, as the set of bound values and by
 * running them against a small staff. RunSingleSearch and the data module's employee list show how
 * the statement leaves the dialog.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/searches/fm_search_single.h"
#include "core/searches/single_search.h"
#include "support/data_module_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;
using namespace searches;

namespace {

// Opens the database; each test adds its own rows.
class SingleSearchTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    platform::Database &db() { return dm().ADOConnectionHrms; }

    // The name is 员工 plus the number, and sInTime is stored as empty text.
    void addEmployee(int id, const QString &no, const QString &deptNo, int flag, const QString &birthday,
                     int workAge = 0)
    {
        db().execute("INSERT INTO sthrEmployee (iEmplyID,sName,sEmplyNo,sDeptNo,iflag,sBirthDay,iWorkAge,"
                     "sInTime) VALUES (:id,:n,:no,:dn,:f,:b,:w,'')",
                     {{"id", id}, {"n", "员工" + no}, {"no", no}, {"dn", deptNo}, {"f", flag}, {"b", birthday},
                      {"w", workAge}});
    }
    // Writes one sthrEmplyDefine row with names and values in sField01 and sValue01 onward; values
    // is read at the same index as names, so both lists need the same length.
    void addPairs(int id, const QStringList &names, const QStringList &values)
    {
        QString columns = "iEmplyID";
        QString places = ":id";
        QVariantMap params{{"id", id}};
        for (int i = 0; i < names.size(); ++i) {
            // Two digits with a leading zero: i = 0 gives 01, i = 9 gives 10.
            const QString n = QString("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            columns += ",sField" + n + ",sValue" + n;
            places += ",:f" + n + ",:v" + n;
            params.insert("f" + n, names.at(i));
            params.insert("v" + n, values.at(i));
        }
        db().execute("INSERT INTO sthrEmplyDefine (" + columns + ") VALUES (" + places + ")", params);
    }
    QStringList numbersOf(const platform::SqlStatement &statement)
    {
        platform::Query query(db());
        statement.applyTo(query);
        query.open();
        QStringList numbers;
        for (query.first(); !query.eof(); query.next())
            numbers << query.asString("sEmplyNo");
        return numbers;
    }
    // A small company: 0001 with 000101 below it, 0002 beside it.
    void addStaff()
    {
        // Flags here are 2 for E1, 3 for E2, 4 for E3, 0 for E4 and 1 for the deleted E5; search
        // statuses 1 to 4 pick iflag 2, 3, 4 and 0.
        addEmployee(1, "E1", "000101", 2, "1990-05-01", 10); // 35 in 2026
        addEmployee(2, "E2", "000101", 3, "2000-02-03", 3);  // 26
        addEmployee(3, "E3", "0002", 4, "1996-07-07", 0);    // 30
        addEmployee(4, "E4", "0001", 0, "", 0);              // no birthday
        addEmployee(5, "E5", "0001", 1, "1980-01-01", 20);   // deleted
    }
};

// Each case gives the expected rendered text and the values that must be bound, compared as sorted
// lists.
struct BuilderCase {
    const char *name;
    std::function<platform::SqlStatement()> build;
    const char *rendered;
    QStringList boundValues;
};

TEST(SingleSearchBuilders, RenderTheStatementsWithTheValuesBound)
{
    // The default scope is department 00 with status 0, rendered as sDeptNo LIKE '00%' and
    // iflag<>1.
    const SearchScope preset;
    // Department 01 with status 3, rendered as iflag=4.
    const SearchScope trialUnder01{"01", 3};
    // Age compares birth years: 2026 - 30 = 1996, and age below 30 is written with the mirrored
    // operator as birth year > '1996', ignoring the year 1999 in the request; work ages use the
    // first operator instead, as the > 2 beside < shows. Blank content becomes %%, and the pair
    // case binds each pattern once although it appears ten times.
    const std::vector<BuilderCase> cases{
        {"field", [&] { return BuildFieldSQL("sEmplyNo", " 01 ", preset); },
         "SELECT * FROM sthrEmployee WHERE sEmplyNo LIKE '%01%' ESCAPE '!' AND sDeptNo LIKE '00%' AND iflag<>1 ORDER BY sEmplyNo",
         {"%01%", "00%"}},
        {"number field, trial staff", [&] { return BuildFieldSQL("iWorkAge", "5", trialUnder01); },
         "SELECT * FROM sthrEmployee WHERE CAST(iWorkAge AS TEXT) LIKE '%5%' ESCAPE '!' AND sDeptNo LIKE '01%' AND iflag=4 "
         "ORDER BY sEmplyNo",
         {"%5%", "01%"}},
        {"blank content", [&] { return BuildFieldSQL("sName", "   ", SearchScope{"00", 1}); },
         "SELECT * FROM sthrEmployee WHERE sName LIKE '%%' ESCAPE '!' AND sDeptNo LIKE '00%' AND iflag=2 ORDER BY sEmplyNo",
         {"%%", "00%"}},
        {"left staff", [&] { return BuildFieldSQL("sName", "a", SearchScope{"00", 2}); },
         "SELECT * FROM sthrEmployee WHERE sName LIKE '%a%' ESCAPE '!' AND sDeptNo LIKE '00%' AND iflag=3 ORDER BY sEmplyNo",
         {"%a%", "00%"}},
        {"status not filled", [&] { return BuildFieldSQL("sName", "a", SearchScope{"00", 4}); },
         "SELECT * FROM sthrEmployee WHERE sName LIKE '%a%' ESCAPE '!' AND sDeptNo LIKE '00%' AND iflag=0 ORDER BY sEmplyNo",
         {"%a%", "00%"}},
        {"age", [&] { return BuildDateSQL({0, "<", ">", 30, 1999, "", ""}, 2026, preset); },
         "SELECT * FROM sthrEmployee as a where substr(a.sbirthday,1,4) >'1996' AND iflag<>1 AND a.sDeptNo LIKE "
         "'00%' and a.sbirthday<>'' ORDER BY sEmplyNo",
         {"1996", "00%"}},
        {"work age", [&] { return BuildDateSQL({1, "<>", "<>", 3, 0, "", ""}, 2026, trialUnder01); },
         "SELECT * FROM sthrEmployee as a where a.iWorkAge <>3 AND iflag=4 AND a.sDeptNo LIKE '01%' ORDER BY sEmplyNo",
         {"3", "01%"}},
        {"work age in the company", [&] { return BuildDateSQL({2, ">", "<", 2, 0, "", ""}, 2026, preset); },
         "SELECT * FROM sthrEmployee as a where a.iWorkAgeInCorp >2 AND iflag<>1 AND a.sDeptNo LIKE '00%' "
         "ORDER BY sEmplyNo",
         {"2", "00%"}},
        {"pair", [&] { return BuildPairSQL(" 爱好 ", "足球", preset); },
         "SELECT a.* FROM sthrEmployee as a,sthrEmplyDefine as b WHERE a.iEmplyID=b.iEmplyID AND ((b.sField01 LIKE "
         "'%爱好%' ESCAPE '!') or (b.sField02 LIKE '%爱好%' ESCAPE '!') or (b.sField03 LIKE '%爱好%' ESCAPE '!') or (b.sField04 LIKE '%爱好%' ESCAPE '!') or "
         "(b.sField05 LIKE '%爱好%' ESCAPE '!') or (b.sField06 LIKE '%爱好%' ESCAPE '!') or (b.sField07 LIKE '%爱好%' ESCAPE '!') or (b.sField08 "
         "LIKE '%爱好%' ESCAPE '!') or (b.sField09 LIKE '%爱好%' ESCAPE '!') or (b.sField10 LIKE '%爱好%' ESCAPE '!')) AND ((b.sValue01 LIKE "
         "'%足球%' ESCAPE '!') or (b.sValue02 LIKE '%足球%' ESCAPE '!') or (b.sValue03 LIKE '%足球%' ESCAPE '!') or (b.sValue04 LIKE '%足球%' ESCAPE '!') or "
         "(b.sValue05 LIKE '%足球%' ESCAPE '!') or (b.sValue06 LIKE '%足球%' ESCAPE '!') or (b.sValue07 LIKE '%足球%' ESCAPE '!') or (b.sValue08 "
         "LIKE '%足球%' ESCAPE '!') or (b.sValue09 LIKE '%足球%' ESCAPE '!') or (b.sValue10 LIKE '%足球%' ESCAPE '!')) AND iflag<>1 AND a.sDeptNo "
         "LIKE '00%' ORDER BY sEmplyNo",
         {"%爱好%", "%足球%", "00%"}},
        {"layout column", [&] { return BuildLayoutFieldSQL("sCustom1", "x", preset); },
         "SELECT * FROM sthrEmployee WHERE sCustom1 LIKE '%x%' ESCAPE '!' AND sDeptNo LIKE '00%' AND iflag<>1 ORDER BY sEmplyNo",
         {"%x%", "00%"}},
    };
    for (const BuilderCase &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::SqlStatement statement = c.build();
        EXPECT_EQ(statement.rendered(), QString::fromUtf8(c.rendered));
        QStringList bound;
        for (const QVariant &v : statement.values())
            bound << v.toString();
        // Sorting makes the comparison independent of the order in which values are bound.
        bound.sort();
        QStringList expected = c.boundValues;
        expected.sort();
        EXPECT_EQ(bound, expected);
        // No bound value may appear in the statement text itself.
        for (const QString &value : c.boundValues)
            EXPECT_FALSE(statement.text().contains(value)) << value.toStdString();
    }
}

TEST(SingleSearchBuilders, DateKindsCompareTheirOwnColumnAsText)
{
    // Date kinds 3 to 10 map, in order, to these columns.
    const QStringList columns{"a.sbirthday", "a.sInTime",   "a.sOutTime",       "a.sSignTime",
                              "a.sNoSignTime", "a.sWorkTime", "a.sSignTimeFirst", "a.sServer2"};
    const QStringList ops = dateOperators();
    for (int kind = 3; kind <= 10; ++kind) {
        for (const QString &op : ops) {
            const QString column = columns.at(kind - 3);
            SCOPED_TRACE(column.toStdString() + op.toStdString());
            // The fifth to seventh values are year, month and day; with month empty and day 09
            // they join with dashes into 2024--09, compared and bound as text.
            const auto statement = BuildDateSQL({kind, "<", op, 0, 2024, "", "09"}, 2026, SearchScope{});
            EXPECT_EQ(statement.rendered(), "SELECT * FROM sthrEmployee as a where " + column + op
                                                + "'2024--09' AND iflag<>1 AND a.sDeptNo LIKE '00%' and " + column
                                                + "<>'' ORDER BY sEmplyNo");
            EXPECT_EQ(statement.values().value("datetext"), "2024--09");
        }
    }
}

TEST_F(SingleSearchTest, SearchesFindTheExpectedEmployees)
{
    addStaff();
    // E1's pairs hold 围棋 for the name searched, so it does not match 足球.
    addPairs(1, {"爱好", "血型"}, {"围棋", "A"});
    addPairs(2, {"特长", "爱好"}, {"足球", "音乐"}); // the name in one pair, the value in another
    addPairs(5, {"爱好"}, {"足球"});                 // deleted
    const SearchScope all;
    // Age under 30 in 2026: born after 1996, birthday known.
    EXPECT_EQ(numbersOf(BuildDateSQL({0, "<", ">", 30, 0, "", ""}, 2026, all)), QStringList({"E2"}));
    // Older than 30 means born before 1996: E1, since E4 has no birthday and E5 is deleted.
    EXPECT_EQ(numbersOf(BuildDateSQL({0, ">", "<", 30, 0, "", ""}, 2026, all)), QStringList({"E1"}));
    // Exactly 30 is the birth year 1996: E3.
    EXPECT_EQ(numbersOf(BuildDateSQL({0, "=", "=", 30, 0, "", ""}, 2026, all)), QStringList({"E3"}));
    // Unequal to 30 keeps E1 and E2 but still skips E4 without a birthday.
    EXPECT_EQ(numbersOf(BuildDateSQL({0, "<>", "<>", 30, 0, "", ""}, 2026, all)), QStringList({"E1", "E2"}));
    // Work age 0 matches E3 and E4.
    EXPECT_EQ(numbersOf(BuildDateSQL({1, "=", "=", 0, 0, "", ""}, 2026, all)), QStringList({"E3", "E4"}));
    // Birthdays compare as text against '1996--', which of the live rows only 1990-05-01 is below.
    EXPECT_EQ(numbersOf(BuildDateSQL({3, "<", "<", 0, 1996, "", ""}, 2026, all)), QStringList({"E1"}));
    // Name and value may sit in different pairs of one row, so E2 matches; E5 is deleted.
    EXPECT_EQ(numbersOf(BuildPairSQL("爱好", "足球", all)), QStringList({"E2"}));
    // Department 0001 also covers 000101, giving E1, E2 and E4.
    EXPECT_EQ(numbersOf(BuildFieldSQL("sEmplyNo", "E", {"0001", 0})), QStringList({"E1", "E2", "E4"}));
    EXPECT_EQ(numbersOf(BuildFieldSQL("sEmplyNo", "E", {"000101", 0})), QStringList({"E1", "E2"}));
    // Work age is matched as text, so 1 is found inside E1's 10.
    EXPECT_EQ(numbersOf(BuildFieldSQL("iWorkAge", "1", all)), QStringList({"E1"}));
    // Status 0 keeps every live employee; 1 to 4 select iflag 2, 3, 4 and 0, one employee each.
    const std::vector<std::pair<int, QStringList>> statuses{
        {0, {"E1", "E2", "E3", "E4"}}, {1, {"E1"}}, {2, {"E2"}}, {3, {"E3"}}, {4, {"E4"}}};
    for (const auto &[status, expected] : statuses)
        EXPECT_EQ(numbersOf(BuildFieldSQL("sEmplyNo", "E", {"00", status})), expected) << status;
    // An empty department limits nothing.
    EXPECT_EQ(numbersOf(BuildFieldSQL("sEmplyNo", "E", {"", 0})), QStringList({"E1", "E2", "E3", "E4"}));
}

struct RefusalCase {
    const char *name;
    std::function<void(SingleSearchForm &)> change;
    QString refusal;
};

TEST_F(SingleSearchTest, OkChecksRefuseWithTheirNotices)
{
    // A layout entry naming a column that sthrEmployee lacks.
    db().execute("INSERT INTO sthrmsBaseInfo (iType,sName,sPara1) VALUES (32,'坏列','sNoSuchColumn')");
    // Each change breaks one thing in a form that otherwise passes; a single quote in any searched
    // text is refused as a bad statement.
    const std::vector<RefusalCase> cases{
        {"empty content", [](SingleSearchForm &f) { f.content.clear(); }, SingleSearchMessages::NoContent},
        {"no operator", [](SingleSearchForm &f) { f.page = 1; f.dateOperator.clear(); },
         SingleSearchMessages::NoOperator},
        {"no kind", [](SingleSearchForm &f) { f.page = 1; f.dateKind = -1; }, SingleSearchMessages::NoDateKind},
        {"no field on page 0", [](SingleSearchForm &f) { f.fieldIndex = -1; }, SingleSearchMessages::NoField},
        {"no field on page 2", [](SingleSearchForm &f) { f.page = 2; f.fieldIndex = -1; },
         SingleSearchMessages::NoField},
        {"quote in the content", [](SingleSearchForm &f) { f.content = "O'Neil"; },
         SingleSearchMessages::BadStatement},
        {"quote in a pair value", [](SingleSearchForm &f) { f.page = 2; f.pairValue = "a'b"; },
         SingleSearchMessages::BadStatement},
        {"quote in a layout text", [](SingleSearchForm &f) { f.page = 3; f.layoutText = "'"; },
         SingleSearchMessages::BadStatement},
        {"engine refuses the operator", [](SingleSearchForm &f) { f.page = 1; f.dateKind = 3; f.dateOperator = "=>"; },
         SingleSearchMessages::BadStatement},
        {"unknown layout column", [](SingleSearchForm &f) { f.page = 3; f.layoutColumn = "sNoSuchColumn"; },
         SingleSearchMessages::BadStatement},
        {"layout column that is SQL", [](SingleSearchForm &f) { f.page = 3; f.layoutColumn = "1=1 OR sName"; },
         SingleSearchMessages::BadStatement},
        {"no layout column", [](SingleSearchForm &f) { f.page = 3; f.layoutColumn.clear(); },
         SingleSearchMessages::BadStatement},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A form that passes on page 0: content x, both operators set, and sName as layout column.
        SingleSearchForm form;
        form.content = "x";
        form.numberOperator = "<";
        form.dateOperator = ">";
        form.year = 2026;
        form.layoutColumn = "sName";
        c.change(form);
        const SingleSearchOutcome outcome = buildSingleSearch(db(), form, 2026);
        EXPECT_EQ(outcome.refusal, c.refusal);
        // Each refusal comes with an empty statement.
        EXPECT_TRUE(outcome.statement.isEmpty());
    }
}

TEST_F(SingleSearchTest, OkBuildsTheActivePageWithALineBreakAtTheEnd)
{
    SingleSearchForm form;
    form.page = 1;
    form.dateKind = 1;
    form.numberOperator = "=";
    form.dateOperator = "=";
    form.numberText = "";
    // Empty number text on the work-age kind is bound as 0.
    const SingleSearchOutcome outcome = buildSingleSearch(db(), form, 2026);
    ASSERT_TRUE(outcome.refusal.isEmpty());
    EXPECT_TRUE(outcome.statement.text().endsWith('\n'));
    EXPECT_EQ(outcome.statement.values().value("workage"), 0);
    form.page = 3;
    form.layoutColumn = "sCustom1";
    form.layoutText = "x";
    // Page 3 with the layout column sCustom1 passes.
    EXPECT_TRUE(buildSingleSearch(db(), form, 2026).refusal.isEmpty());
}

TEST_F(SingleSearchTest, DialogPresetsAndStatusCaptions)
{
    // Adds the layout entry 自定义一 for sCustom1, which page 3's list then offers.
    db().execute("INSERT INTO sthrmsBaseInfo (iType,sName,sPara1) VALUES (32,'自定义一','sCustom1')");
    TFmsearchsingle dialog;
    EXPECT_EQ(dialog.windowTitle(), "单一条件查询");
    EXPECT_EQ(dialog.Lbl_DeptNo->text(), "00");
    EXPECT_EQ(dialog.CbB_Dept->text(), "所有人员");
    EXPECT_EQ(dialog.CbB_CondText->count(), 44);
    EXPECT_EQ(dialog.CbB_ContextDate->count(), 11);
    EXPECT_EQ(dialog.SpinEditYear->value(), 2026);
    EXPECT_EQ(dialog.CbB_Month->currentText(), "01");
    EXPECT_EQ(dialog.CbB_Day->currentText(), "15");
    EXPECT_EQ(dialog.CbB_CondText->itemText(25), "入单位日期");
    EXPECT_TRUE(dialog.CbB_EmCustInfoText->findText("自定义一") >= 0);

    dialog.CbB_CondText->setCurrentIndex(2);
    dialog.CbB_CondTextChange();
    // Field 2 offers two fixed choices.
    EXPECT_EQ(dialog.CbB_Name->count(), 2);
    dialog.CbB_CondText->setCurrentIndex(3);
    dialog.CbB_CondTextChange();
    EXPECT_GT(dialog.CbB_Name->count(), 0); // code list 104

    // Status 3 relabels entries 25 and 26 of the field list and 4 and 5 of the date kinds as trial
    // dates; status 1 relabels them as entry and leaving dates.
    dialog.CbB_postType->setCurrentIndex(3);
    dialog.CbB_postTypeChange();
    EXPECT_EQ(dialog.CbB_CondText->itemText(25), "试用开始日期");
    EXPECT_EQ(dialog.CbB_CondText->itemText(26), "试用到期日期");
    EXPECT_EQ(dialog.CbB_ContextDate->itemText(4), "试用开始日期");
    EXPECT_EQ(dialog.CbB_ContextDate->itemText(5), "试用到期日期");
    dialog.CbB_postType->setCurrentIndex(1);
    dialog.CbB_postTypeChange();
    EXPECT_EQ(dialog.CbB_CondText->itemText(25), "入本单位日期");
    EXPECT_EQ(dialog.CbB_CondText->itemText(26), "离职日期");
    EXPECT_EQ(dialog.CbB_ContextDate->itemText(4), "入本单位日期");
    EXPECT_EQ(dialog.CbB_ContextDate->itemText(5), "离职日期");

    // The compared columns stay the entry and leaving dates.
    dialog.PageControl1->setCurrentIndex(0);
    dialog.CbB_CondText->setCurrentIndex(25);
    dialog.CbB_Name->setEditText("2020");
    dialog.BBtn_OkClick();
    // Entry 25 still searches sInTime whatever its caption.
    EXPECT_TRUE(dialog.ResultSQL.text().contains("WHERE sInTime LIKE"));
    dialog.PageControl1->setCurrentIndex(1);
    dialog.CbB_ContextDate->setCurrentIndex(5);
    dialog.CbB_ContextDateChange();
    dialog.BBtn_OkClick();
    // Date kind 5 still compares a.sOutTime.
    EXPECT_TRUE(dialog.ResultSQL.text().contains("where a.sOutTime"));
}

TEST_F(SingleSearchTest, DateKindsResetTheOperatorsAndMirrorThem)
{
    TFmsearchsingle dialog;
    // A date kind such as 4 hides the number panel.
    dialog.CbB_ContextDate->setCurrentIndex(4);
    dialog.CbB_ContextDateChange();
    EXPECT_TRUE(dialog.Pnl_Number->isHidden());
    dialog.CbB_Sign->setCurrentIndex(2);
    // Kind 0 shows the number panel, hides the date panel and resets the operators to < and its
    // mirror >, dropping the index 2 chosen just before.
    dialog.CbB_ContextDate->setCurrentIndex(0);
    dialog.CbB_ContextDateChange();
    EXPECT_FALSE(dialog.Pnl_Number->isHidden());
    EXPECT_TRUE(dialog.Pnl_Date->isHidden());
    EXPECT_EQ(dialog.CbB_SignNum->currentText(), "<");
    EXPECT_EQ(dialog.CbB_Sign->currentText(), ">");
    dialog.CbB_SignNum->setCurrentIndex(2);
    // Changing the number operator copies its mirror into the date operator.
    dialog.CbB_SignNumChange();
    EXPECT_EQ(dialog.CbB_Sign->currentText(), "<");
}

TEST_F(SingleSearchTest, OkRefusalsKeepTheDialogOpenAndTheResultEmpty)
{
    TFmsearchsingle dialog;
    dialog.PageControl1->setCurrentIndex(0);
    // A quote in the content gives the syntax notice.
    dialog.CbB_Name->setEditText("O'Neil");
    dialogs.answer(platform::Ok);
    dialog.BBtn_OkClick();
    EXPECT_EQ(dialogs.last().caption, "提示");
    EXPECT_EQ(dialogs.last().text, "定义的表达式(SQL)语法错误！");
    EXPECT_TRUE(dialog.ResultSQL.isEmpty());
    EXPECT_EQ(dialog.result(), 0);

    // An emptied work-age spin is set to 0 and compared with it.
    dialog.PageControl1->setCurrentIndex(1);
    dialog.CbB_ContextDate->setCurrentIndex(1);
    dialog.CbB_ContextDateChange();
    // The empty spin text is kept until OK, which writes 0 back and binds workage 0.
    dialog.setNumberSpinText("");
    EXPECT_EQ(dialog.numberSpinText(), "");
    dialog.BBtn_OkClick();
    EXPECT_EQ(dialog.numberSpinText(), "0");
    EXPECT_EQ(dialog.ResultSQL.values().value("workage"), 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// What OK found is named as the title of its list names it, on each page.
TEST_F(SingleSearchTest, OkNamesWhatTheSearchLooksFor)
{
    db().execute("INSERT INTO sthrmsBaseInfo (iType,sName,sPara1) VALUES (32,'自定义一','sCustom1')");
    TFmsearchsingle dialog;
    struct Case {
        const char *what;
        std::function<void()> fill;
        QString condition;
    };
    // The cases share one dialog and run in order, so the date case stays on page 1 from the age
    // case.
    const Case cases[] = {
        {"field",
         [&] {
             dialog.PageControl1->setCurrentIndex(0);
             dialog.CbB_CondText->setCurrentIndex(0);
             // Content and pair values are trimmed in the condition text.
             dialog.CbB_Name->setEditText(" 五 ");
         },
         "员工姓名含“五”"},
        {"age",
         [&] {
             dialog.PageControl1->setCurrentIndex(1);
             dialog.CbB_ContextDate->setCurrentIndex(0);
             dialog.CbB_ContextDateChange();
             // The age case names the number operator, giving 年龄<30.
             dialog.Sedt_searchTextDate->setValue(30);
         },
         "年龄<30"},
        {"date",
         [&] {
             dialog.CbB_ContextDate->setCurrentIndex(3);
             dialog.CbB_ContextDateChange();
             dialog.SpinEditYear->setValue(1990);
             dialog.CbB_Month->setCurrentText("01");
             dialog.CbB_Day->setCurrentText("02");
         },
         "出生日期>1990-01-02"},
        {"pair",
         [&] {
             dialog.PageControl1->setCurrentIndex(2);
             dialog.CbB_EmExtraInfo->setEditText("学位");
             dialog.Edt_EmExtraInfo->setText("硕士 ");
         },
         "学位含“硕士”"},
        {"layout column",
         [&] {
             dialog.PageControl1->setCurrentIndex(3);
             dialog.CbB_EmCustInfoText->setCurrentText("自定义一");
             dialog.CbB_EmCustInfoSearch->setEditText("x");
         },
         "自定义一含“x”"},
    };
    for (const Case &c : cases) {
        c.fill();
        dialog.BBtn_OkClick();
        EXPECT_FALSE(dialog.ResultSQL.isEmpty()) << c.what;
        EXPECT_EQ(dialog.ResultCondition, c.condition) << c.what;
    }
    // A refusal names nothing.
    dialog.PageControl1->setCurrentIndex(0);
    dialog.CbB_Name->setEditText("O'Neil");
    dialogs.answer(platform::Ok);
    dialog.BBtn_OkClick();
    // A refused OK leaves ResultCondition empty even after earlier successes.
    EXPECT_TRUE(dialog.ResultCondition.isEmpty());
}

TEST_F(SingleSearchTest, CallingProtocolReturnsTheTrimmedStatementOrNothing)
{
    dialogs.answerModal(QDialog::Rejected);
    // Cancel gives no statement and clears Fmsearchsingle.
    EXPECT_FALSE(RunSingleSearch(nullptr).has_value());
    EXPECT_TRUE(Fmsearchsingle.isNull());

    dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
        auto &search = dynamic_cast<TFmsearchsingle &>(d);
        // Fmsearchsingle points at the dialog while it is modal.
        EXPECT_EQ(Fmsearchsingle.data(), &search);
        search.CbB_CondText->setCurrentIndex(1);
        search.CbB_Name->setEditText("01");
        search.BBtn_OkClick();
    });
    const auto statement = RunSingleSearch(nullptr);
    ASSERT_TRUE(statement.has_value());
    // Unlike the text buildSingleSearch returns, this statement has no trailing line break.
    EXPECT_EQ(statement->rendered(), "SELECT * FROM sthrEmployee WHERE sEmplyNo LIKE '%01%' ESCAPE '!' AND sDeptNo LIKE '00%' "
                                     "AND iflag<>1 ORDER BY sEmplyNo");
    EXPECT_TRUE(Fmsearchsingle.isNull());
}

TEST_F(SingleSearchTest, BrowserListTakesTheStatementWithItsValues)
{
    addStaff();
    QTreeWidget list;
    platform::SqlStatement shown;
    // The scope 000101 gives E1 and E2, and shown receives the statement with its bound department
    // pattern.
    dm().ListEmployeesByStatus(&list, BuildFieldSQL("sEmplyNo", "E", {"000101", 0}), 1, shown);
    EXPECT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(shown.values().value("deptno"), "000101%");
}

} // namespace
