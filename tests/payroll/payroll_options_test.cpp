/*
 * Drives the salary options dialog through its three pages and checks what each page leaves in
 * storage. Those are per-user option rows in stIni, print settings in the Registry, and the pay
 * cutoff day as an iType 30 row of sthrmsBaseInfo. Each test opens the dialog through open, which
 * passes the page as PC_Main.ActivePageIndex before FormShow. The test then edits controls and
 * calls BBtn_SaveClick or PC_MainChange directly. Rows are read back as pipe-joined text through
 * rowTexts, and message boxes and beeps are read from the dialogs recorder.
 */
#include "payroll/options/frm_set_salary.h"
#include "payroll/options/payroll_options.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/registry.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
using platform::Registry;

namespace {

// CurrentUser is global, so SetUp saves it after opening the database and TearDown restores it for
// the tests that change it.
class PayrollOptionsTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        savedUser = CurrentUser;
    }
    void TearDown() override { CurrentUser = savedUser; }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    // The dialog opened at a page, as the payroll window opens it.
    std::unique_ptr<TFrmSetSalary> open(int page)
    {
        auto dialog = std::make_unique<TFrmSetSalary>();
        // Sets the starting page before FormShow, because the dialog loads only the page that is
        // active.
        dialog->applyArgs({{QStringLiteral("PC_Main.ActivePageIndex"), page}});
        dialog->FormShow();
        return dialog;
    }
    QStringList iniRows(const QString &user)
    {
        // Doubles single quotes before splicing the user into the SQL literal, so o'neil becomes
        // 'o''neil'. Ordering by type and sParaValue keeps the comparison independent of insert
        // order.
        return rowTexts(db(), QStringLiteral("SELECT iTypeID, sParaValue, sparaName, ifFlag FROM stIni WHERE sUserId='")
                                  + QString(user).replace(u'\'', QStringLiteral("''"))
                                  + QStringLiteral("' ORDER BY iTypeID, sParaValue"));
    }
    QStringList cutoffRows()
    {
        return rowTexts(db(), QStringLiteral("SELECT iBaseInfoID, sPara1 FROM sthrmsBaseInfo WHERE iType=30 "
                                             "ORDER BY iBaseInfoID"));
    }
    int counter30() { return db().scalar(QStringLiteral("SELECT iValue FROM sthrmsSerial WHERE iTypeId=30")).toInt(); }

    QString savedUser;
};

TEST_F(PayrollOptionsTest, ANewUserGetsTheEightOptionsAllOn)
{
    // The apostrophe checks that rows are written and found for a name that needs quoting.
    CurrentUser = QStringLiteral("o'neil");
    auto dialog = open(TFrmSetSalary::ListPage);
    // Opening the list page alone creates the eight rows, each flagged 1.
    EXPECT_EQ(iniRows(CurrentUser),
              QStringList({"201|sBankName|开户银行|1", "201|sBankNo|银行帐号|1", "201|sDept|部门|1",
                           "201|sIDCard|身份证号|1", "201|sTechTitle|职称|1", "201|sTitle|职务|1",
                           "202|sNewSEmS|新建工资时选择员工|1", "203|SalaryGrid|查看工资显示表格|1"}));
    for (QCheckBox *box : dialog->OptionBoxes)
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();

    // Unticking 职称 and saving changes that row only.
    dialog->findChild<QCheckBox *>(QStringLiteral("ChB_sTechTitle"))->setChecked(false);
    dialog->BBtn_SaveClick();
    EXPECT_FALSE(dm().GetIniFlag(CurrentUser, QStringLiteral("sTechTitle")));
    EXPECT_TRUE(dm().GetIniFlag(CurrentUser, QStringLiteral("sTitle")));
    // Saving updates rows in place, so there are still eight rows and no message box is shown.
    EXPECT_EQ(iniRows(CurrentUser).size(), 8);
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(PayrollOptionsTest, RowsMadeElsewhereAreUpdatedAndAMissingOptionStaysOff)
{
    CurrentUser = QStringLiteral("clerk");
    // Stores sDept switched off and under a different caption, so the test can tell an update from
    // an insert.
    dm().AddIniSetting(CurrentUser, 201, QStringLiteral("部门名称"), QStringLiteral("sDept"), 0);
    dm().AddIniSetting(CurrentUser, 203, QStringLiteral("查看工资显示表格"), QStringLiteral("SalaryGrid"), 1);
    auto dialog = open(TFrmSetSalary::ListPage);
    EXPECT_EQ(iniRows(CurrentUser).size(), 2); // nothing added
    // Box 0 follows the stored 0 flag, box 1 has no row and starts off, and box 7 follows the
    // SalaryGrid row.
    EXPECT_FALSE(dialog->OptionBoxes[0]->isChecked());
    EXPECT_FALSE(dialog->OptionBoxes[1]->isChecked());
    EXPECT_TRUE(dialog->OptionBoxes[7]->isChecked());

    for (QCheckBox *box : dialog->OptionBoxes)
        box->setChecked(true);
    dialog->BBtn_SaveClick();
    // Saving with every box ticked sets the sDept flag to 1 but keeps its caption. It creates no
    // rows for the six options that have none.
    EXPECT_EQ(iniRows(CurrentUser), QStringList({"201|sDept|部门名称|1", "203|SalaryGrid|查看工资显示表格|1"}));
    // Reloading reads only stored rows, so the tick given to box 1 is lost.
    dialog->PC_MainChange();
    EXPECT_FALSE(dialog->OptionBoxes[1]->isChecked()); // no row: off
}

TEST_F(PayrollOptionsTest, PrintSettingsShowTheDefaultsAndSaveThem)
{
    auto dialog = open(TFrmSetSalary::PrintPage);
    // With nothing in the Registry, the print page shows its defaults, and both combo boxes start
    // with no selection.
    EXPECT_EQ(dialog->SE_P_sItemwidth->value(), 55);
    EXPECT_EQ(dialog->SE_P_sItemHeight->value(), 23);
    EXPECT_EQ(dialog->SE_P_sItemNewline->value(), 16);
    EXPECT_EQ(dialog->SE_P_sItemFont->value(), 8);
    EXPECT_EQ(dialog->Edt_P_TitleCM->text(), QStringLiteral("      签字：人事        财务       领导"));
    EXPECT_EQ(dialog->SE_Space->value(), 5);
    EXPECT_TRUE(dialog->ChB_SysSalaryPrint->isChecked());
    EXPECT_EQ(dialog->Edt_Point->currentText(), QStringLiteral("0.00"));
    EXPECT_EQ(dialog->CbB_CondText->currentIndex(), -1);
    EXPECT_EQ(dialog->CbB_Desc->currentIndex(), -1);

    // Saving writes every print key, storing each combo index as -1 when nothing is selected.
    dialog->BBtn_SaveClick();
    const QList<std::pair<const char *, const char *>> expected{
        {"printsw", "55"}, {"printsh", "23"}, {"printsic", "16"}, {"printsfont", "8"},
        {"printst", "      签字：人事        财务       领导"}, {"printsp", "5"}, {"SysSalaryPrint", "1"},
        {"SSPPoint", "0.00"}, {"pritorder", "-1"}, {"pritdesc", "-1"}};
    for (const auto &[name, value] : expected)
        EXPECT_EQ(Registry::value(QString::fromUtf8(name)), QString::fromUtf8(value)) << name;
}

TEST_F(PayrollOptionsTest, StoredPrintSettingsLoadAndDefaultsRestoreSixOfThem)
{
    const QList<std::pair<const char *, const char *>> stored{
        {"printsw", "70"}, {"printsh", "30"}, {"printsic", "10"}, {"printsfont", "12"}, {"printst", "审核"},
        {"printsp", "55"}, {"SysSalaryPrint", "0"}, {"SSPPoint", "0.0"}, {"pritorder", "2"}, {"pritdesc", "1"}};
    for (const auto &[name, value] : stored)
        Registry::setValue(QString::fromUtf8(name), QString::fromUtf8(value));
    auto dialog = open(TFrmSetSalary::PrintPage);
    EXPECT_EQ(dialog->SE_P_sItemwidth->value(), 70);
    EXPECT_EQ(dialog->Edt_P_TitleCM->text(), QStringLiteral("审核"));
    EXPECT_FALSE(dialog->ChB_SysSalaryPrint->isChecked());
    EXPECT_EQ(dialog->Edt_Point->currentText(), QStringLiteral("0.0"));
    // The stored pritorder 2 selects 员工部门, and pritdesc 1 selects 降序.
    EXPECT_EQ(dialog->CbB_CondText->currentText(), QStringLiteral("员工部门"));
    EXPECT_EQ(dialog->CbB_Desc->currentText(), QStringLiteral("降序"));

    dialog->Btn_DefaultClick();
    EXPECT_EQ(Registry::value(QStringLiteral("printsw")), QStringLiteral("70")); // nothing written yet
    dialog->BBtn_SaveClick();
    // After the save, six keys hold defaults, while SysSalaryPrint, SSPPoint, pritorder and
    // pritdesc keep their stored values.
    const QList<std::pair<const char *, const char *>> expected{
        {"printsw", "55"}, {"printsh", "23"}, {"printsic", "16"}, {"printsfont", "8"},
        {"printst", "      签字：人事        财务       领导"}, {"printsp", "5"}, {"SysSalaryPrint", "0"},
        {"SSPPoint", "0.0"}, {"pritorder", "2"}, {"pritdesc", "1"}};
    for (const auto &[name, value] : expected)
        EXPECT_EQ(Registry::value(QString::fromUtf8(name)), QString::fromUtf8(value)) << name;
}

TEST_F(PayrollOptionsTest, AnEmptyNumberFormatIsSavedAsTwoDecimalsAndOnlyDigitsAndOneDotAreAccepted)
{
    auto dialog = open(TFrmSetSalary::PrintPage);
    // An empty number format is saved as 0.00.
    dialog->Edt_Point->setEditText(QString());
    dialog->BBtn_SaveClick();
    EXPECT_EQ(Registry::value(QStringLiteral("SSPPoint")), QStringLiteral("0.00"));

    QLineEdit *edit = dialog->Edt_Point->lineEdit();
    edit->clear();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(edit, &key); // an empty box becomes "0.00" at the next key
    EXPECT_EQ(dialog->Edt_Point->currentText(), QStringLiteral("0.00"));
    edit->clear();
    // Text that breaks the format is rejected whole, leaving the box empty: a second dot or a
    // letter fails, while 0.000 is taken.
    edit->insert(QStringLiteral("0.0.0"));
    EXPECT_EQ(edit->text(), QString());
    edit->insert(QStringLiteral("0.0a"));
    EXPECT_EQ(edit->text(), QString());
    edit->insert(QStringLiteral("0.000"));
    EXPECT_EQ(edit->text(), QStringLiteral("0.000"));
}

TEST_F(PayrollOptionsTest, TheCutoffDayIsReadSavedAndReplaced)
{
    auto dialog = open(TFrmSetSalary::CutoffPage);
    EXPECT_EQ(dialog->Edt_MonthDay->value(), 25); // the delivered row
    // The label shows the id of the cutoff row, 900001 for the delivered one.
    EXPECT_EQ(dialog->Lbl_CountSalaryMonthDay->text(), QStringLiteral("900001"));

    db().execute(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iType=30"));
    // With no type 30 row, reloading falls back to day 1 and id 0.
    dialog->PC_MainChange();
    EXPECT_EQ(dialog->Edt_MonthDay->value(), 1);
    EXPECT_EQ(dialog->Lbl_CountSalaryMonthDay->text(), QStringLiteral("0"));

    dialog->Edt_MonthDay->setValue(20);
    dialog->BBtn_SaveClick();
    // The first save inserts a row under the next id, 900002.
    EXPECT_EQ(cutoffRows(), QStringList({"900002|20"}));
    dialog->Edt_MonthDay->setValue(15);
    dialog->BBtn_SaveClick();
    EXPECT_EQ(cutoffRows(), QStringList({"900002|15"})); // the same row replaced

    // Clearing the spin box's text makes the save store day 1.
    dialog->Edt_MonthDay->findChild<QLineEdit *>()->clear();
    dialog->BBtn_SaveClick();
    EXPECT_EQ(cutoffRows(), QStringList({"900002|1"}));
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(PayrollOptionsTest, ANewCutoffIdAlreadyHeldIsDrawnAgain)
{
    db().execute(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iType=30"));
    db().execute(QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName) VALUES (900002, 9, 'x')"));
    db().execute(QStringLiteral("INSERT INTO sthrmsBaseInfo (iBaseInfoID, iType, sName) VALUES (900003, 9, 'y')"));
    auto dialog = open(TFrmSetSalary::CutoffPage);
    dialog->Edt_MonthDay->setValue(10);
    dialog->BBtn_SaveClick();
    // Ids 900002 and 900003 are already held by rows of another type. The new row passes over both
    // and takes 900004, which the label then shows.
    EXPECT_EQ(cutoffRows(), QStringList({"900004|10"}));
    EXPECT_EQ(dialog->Lbl_CountSalaryMonthDay->text(), QStringLiteral("900004"));
}

TEST_F(PayrollOptionsTest, AFailingCutoffSaveKeepsTheOldRow)
{
    struct Case {
        const char *event;
        const char *message;
    };
    // Each case refuses one statement kind on sthrmsBaseInfo. Whichever is refused, 900001|25
    // remains, an 错误 box shows the matching message, and the label keeps the old id.
    for (const Case &c : {Case{"INSERT", "保存数据库出现错误！"}, Case{"DELETE", "删除数据库出现错误！"}}) {
        SCOPED_TRACE(c.event);
        auto dialog = open(TFrmSetSalary::CutoffPage);
        const QString refusal = QStringLiteral("no_cutoff_") + QString::fromUtf8(c.event).toLower();
        refuseWrites(db(), refusal, QString::fromUtf8(c.event), QStringLiteral("sthrmsBaseInfo"));
        // Queues Ok as the answer to the error box.
        dialogs.answer(platform::Ok);
        dialog->Edt_MonthDay->setValue(3);
        dialog->BBtn_SaveClick();
        // Lifts the refusal before the next iteration adds its own.
        allowWrites(db(), refusal, QStringLiteral("sthrmsBaseInfo"));
        EXPECT_EQ(cutoffRows(), QStringList({"900001|25"}));
        ASSERT_FALSE(dialogs.seen().empty());
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误"));
        EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialog->Lbl_CountSalaryMonthDay->text(), QStringLiteral("900001"));
    }
    // One beep per failing save, two in all.
    EXPECT_EQ(dialogs.beeps, 2);
}

TEST_F(PayrollOptionsTest, OnlyTheActivePageIsReadAndWritten)
{
    // A user with no rows shows whether opening the cutoff page creates option rows.
    CurrentUser = QStringLiteral("nobody");
    Registry::setValue(QStringLiteral("printsw"), QStringLiteral("99"));
    auto dialog = open(TFrmSetSalary::CutoffPage);
    EXPECT_TRUE(iniRows(CurrentUser).isEmpty());
    EXPECT_EQ(dialog->SE_P_sItemwidth->value(), 55); // not loaded
    dialog->BBtn_SaveClick();
    // Saving from the cutoff page leaves the print keys untouched: printsw keeps 99 and printsh is
    // never written.
    EXPECT_EQ(Registry::value(QStringLiteral("printsw")), QStringLiteral("99"));
    EXPECT_FALSE(Registry::contains(QStringLiteral("printsh")));
    EXPECT_EQ(cutoffRows(), QStringList({"900001|25"}));

    dialog->PC_Main->setCurrentIndex(TFrmSetSalary::PrintPage); // changing the page loads it
    EXPECT_EQ(dialog->SE_P_sItemwidth->value(), 99);
    // Switching to the print page creates no option rows either.
    EXPECT_TRUE(iniRows(CurrentUser).isEmpty());
    dialog->Edt_MonthDay->setValue(7);
    dialog->BBtn_SaveClick();
    // The day edited on the cutoff page, no longer active, is not saved, while the print page's
    // save writes printsh.
    EXPECT_EQ(cutoffRows(), QStringList({"900001|25"}));
    EXPECT_EQ(Registry::value(QStringLiteral("printsh")), QStringLiteral("23"));
}

} // namespace
