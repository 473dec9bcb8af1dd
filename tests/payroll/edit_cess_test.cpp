/*
 * Tests the tax bracket edit dialog and the cess store helpers against a database opened per test
 * with one bracket row, id 900, in table 800. A row is loaded by putting its id in Lbl_ID before
 * FormShow, and an id of 0 opens a new row. Saving writes the edit boxes back to sthrmsBaseInfo,
 * and a failure shows the save error instead. The last test uses the store directly to list table
 * names, load brackets and delete one.
 */
#include "payroll/tax/frm_edit_cess.h"

#include "core/datamodule/dm_hrms.h"
#include "payroll/tax/cess_store.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

class EditCessTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // Row fields as the dialog shows them: sName is the table name, fValue the level, fPara1
        // the rate and fPara2 the quick deduction. sPara1 and sPara2 are the begin and end
        // amounts.
        db().execute(QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue, fPara1, fPara2, "
                                    "sPara1, sPara2) VALUES (900, 202, '800', 2, 10, 25, '500', '')"));
        window = std::make_unique<TFrmEditCess>();
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }
    // Each new row's id is drawn from the serial row with iTypeId 9.
    int counter() { return db().scalar(QStringLiteral("SELECT iValue FROM sthrmsSerial WHERE iTypeId=9")).toInt(); }
    // Rows are joined by |, sorted by level then id; table 5000 is left out since the database
    // already holds it.
    QStringList cessRows()
    {
        return rowTexts(db(), QStringLiteral("SELECT iBaseInfoID, sName, fValue, fPara1, fPara2, sPara1, sPara2 "
                                             "FROM sthrmsBaseInfo WHERE iType=202 AND sName<>'5000' "
                                             "ORDER BY fValue, iBaseInfoID"));
    }
    void editRow(int id)
    {
        window->Lbl_ID->setText(QString::number(id));
        window->FormShow();
    }

    std::unique_ptr<TFrmEditCess> window;
};

TEST_F(EditCessTest, LoadsTheRowFormatted)
{
    editRow(900);
    EXPECT_EQ(window->Edt_ini->text(), "800");
    EXPECT_EQ(window->Edt_begin->text(), "500");
    EXPECT_EQ(window->Edt_End->text(), "");
    EXPECT_EQ(window->Edt_cess->text(), "10.00");
    EXPECT_EQ(window->Edt_QuickDec->text(), "25.00");
    EXPECT_EQ(window->SE_Rank->value(), 2);
}

// The end amount " 3000 " is saved trimmed, and the second save replaces row 900 instead of adding
// one. New then draws the next id and clears begin, end and rate but keeps quick deduction, level
// and name, so the added row lands in table 800. Its empty end is stored as empty text.
TEST_F(EditCessTest, SavingReplacesTheRowAndNewAddsOne)
{
    editRow(900);
    window->Edt_cess->setText(QStringLiteral("12.5"));
    window->BBtn_SaveClick();
    window->Edt_End->setText(QStringLiteral(" 3000 "));
    window->BBtn_SaveClick();
    EXPECT_EQ(cessRows(), (QStringList{"900|800|2|12.5|25|500|3000"}));

    const int before = counter();
    window->BBtn_NewClick();
    EXPECT_EQ(counter(), before + 1);
    EXPECT_EQ(window->Lbl_ID->text(), QString::number(before + 1));
    EXPECT_EQ(window->Edt_begin->text(), "0");
    EXPECT_EQ(window->Edt_End->text(), "0");
    EXPECT_EQ(window->Edt_cess->text(), "0");
    EXPECT_EQ(window->Edt_QuickDec->text(), "25.00"); // kept, as are level and name
    window->SE_Rank->setValue(3);
    window->Edt_begin->setText(QStringLiteral("3000"));
    window->Edt_End->clear();
    window->Edt_cess->setText(QStringLiteral("20"));
    window->Edt_QuickDec->setText(QStringLiteral("-5"));
    window->BBtn_SaveClick();
    EXPECT_EQ(cessRows(), (QStringList{"900|800|2|12.5|25|500|3000",
                                       QString::number(before + 1) + QStringLiteral("|800|3|20|-5|3000|")}));
    EXPECT_TRUE(dialogs.seen().empty());
}

// Opening with id 0 takes an id from the counter at once, leaves the name box as typed and writes
// nothing.
TEST_F(EditCessTest, ANewDialogDrawsTheCounterEvenWithoutASave)
{
    const int before = counter();
    window->Edt_ini->setText(QStringLiteral("3500"));
    editRow(0);
    EXPECT_EQ(counter(), before + 1);
    EXPECT_EQ(window->Edt_ini->text(), "3500");
    EXPECT_EQ(cessRows(), (QStringList{"900|800|2|10|25|500|"}));
}

// A lone point as rate and a lone minus as quick deduction both fail, as does an insert the
// database refuses. Each failure shows one error box, and after all three, row 900 is still as
// loaded.
TEST_F(EditCessTest, ALonePointOrAFailingInsertKeepsTheOldRow)
{
    editRow(900);
    window->Edt_cess->setText(QStringLiteral("."));
    dialogs.answer(platform::Ok);
    window->BBtn_SaveClick();
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    EXPECT_EQ(dialogs.last().caption, "错误");

    window->Edt_cess->setText(QStringLiteral("30"));
    window->Edt_QuickDec->setText(QStringLiteral("-"));
    dialogs.answer(platform::Ok);
    window->BBtn_SaveClick();
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");

    window->Edt_QuickDec->setText(QStringLiteral("0"));
    refuseWrites(db(), "no_brackets", "INSERT", "sthrmsBaseInfo");
    dialogs.answer(platform::Ok);
    window->BBtn_SaveClick();
    allowWrites(db(), "no_brackets", "sthrmsBaseInfo");
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    EXPECT_EQ(dialogs.seen().size(), 3u);
    EXPECT_EQ(cessRows(), (QStringList{"900|800|2|10|25|500|"}));
}

TEST_F(EditCessTest, AMissingCounterStoresNothing)
{
    // Without the serial row the new id reads -1 and saving fails.
    db().execute(QStringLiteral("DELETE FROM sthrmsSerial WHERE iTypeId=9"));
    editRow(0);
    EXPECT_EQ(window->Lbl_ID->text(), "-1");
    dialogs.answer(platform::Ok);
    window->BBtn_SaveClick();
    EXPECT_EQ(dialogs.last().text, "保存数据出现错误！");
    EXPECT_EQ(cessRows(), (QStringList{"900|800|2|10|25|500|"}));
}

TEST_F(EditCessTest, EntryFilters)
{
    struct FilterCase {
        QLineEdit *box;
        const char *typed;
        bool accepted;
    };
    // Begin and end take unsigned decimals, the rate takes a trailing point and the quick
    // deduction a sign. Spaces, commas, letters, two points and full-width digits are refused, and
    // a refused insertion leaves the box empty.
    const QList<FilterCase> cases{
        {window->Edt_begin, "1200.5", true},  {window->Edt_begin, "1.2.3", false},
        {window->Edt_begin, "-5", false},     {window->Edt_End, "12a", false},
        {window->Edt_cess, "3.", true},       {window->Edt_ini, "1 600", false},
        {window->Edt_QuickDec, "-25.5", true}, {window->Edt_QuickDec, "2,5", false},
        {window->Edt_ini, "１６００", false},
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.typed);
        c.box->clear();
        c.box->insert(QString::fromUtf8(c.typed)); // typed or pasted: one insertion
        EXPECT_EQ(c.box->text(), c.accepted ? QString::fromUtf8(c.typed) : QString());
    }
    // A box left empty gets "0.00"; the end amount may stay empty.
    for (QLineEdit *box : {window->Edt_begin, window->Edt_cess, window->Edt_QuickDec, window->Edt_ini, window->Edt_End}) {
        box->clear();
        emit box->editingFinished();
    }
    EXPECT_EQ(window->Edt_begin->text(), "0.00");
    EXPECT_EQ(window->Edt_cess->text(), "0.00");
    EXPECT_EQ(window->Edt_QuickDec->text(), "0.00");
    EXPECT_EQ(window->Edt_ini->text(), "0.00");
    EXPECT_EQ(window->Edt_End->text(), "");
}

TEST(CessStore, TablesInNameOrderAndBracketsByLevel)
{
    DataModuleTest t;
    t.openDatabase();
    platform::Database &db = t.dm().ADOConnectionHrms;
    db.execute(QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName, fValue, fPara1, fPara2, sPara1, "
                              "sPara2) VALUES (903, 202, '800', 2, 10, 25, '500', ''), "
                              "(901, 202, '800', 1, 5, 0, '0', '500'), (902, 202, '800', 1, 2.5, 0, '0', '500'), "
                              "(904, 202, '1200', 1, 3, 0, '0', '')"));
    // Names sort as text, so 1200 comes before 5000 and 800.
    EXPECT_EQ(payroll::tax::loadCessTableNames(db), (QStringList{"1200", "5000", "800"}));
    // Brackets come by level, then id: 901 and 902 at level 1, then 903 at level 2.
    const QList<payroll::tax::TaxBracket> brackets = payroll::tax::loadCessTable(db, QStringLiteral("800"));
    ASSERT_EQ(brackets.size(), 3);
    EXPECT_EQ(brackets[0].id, 901);
    EXPECT_EQ(brackets[1].id, 902);
    EXPECT_EQ(double(brackets[1].rate), 2.5);
    EXPECT_EQ(brackets[2].id, 903);
    EXPECT_EQ(brackets[2].end, "");
    // Removing the only 1200 bracket also drops 1200 from the names.
    EXPECT_TRUE(bool(payroll::tax::deleteCessRow(db, payroll::tax::loadCessTable(db, QStringLiteral("1200")).value(0))));
    EXPECT_EQ(payroll::tax::loadCessTableNames(db), (QStringList{"5000", "800"}));
}

} // namespace
