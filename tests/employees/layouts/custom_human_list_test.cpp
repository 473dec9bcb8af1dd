/*
 * Exercises the window that edits named column layouts for the employee list by calling its click
 * and mouse handlers directly against a test database that SetUp seeds with layout 1 (six columns)
 * and layout 4 (one column). Each test reads the window back through its widgets and
 * gridColumns(), and reads the store through cl::readLayoutColumns or queries of sthrmsBaseInfo
 * rows with iType=32, where fPara2 is the layout number. Answers to boxes are queued on the
 * fixture's dialogs before the click that raises them. Writes by another copy are made with runOn
 * on the environment's location between the window's read and its write.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/layouts/column_layout_store.h"
#include "employees/layouts/employee_field_catalog.h"
#include "employees/layouts/fm_custom_human_list.h"
#include "support/data_module_fixture.h"
#include "support/refused_writes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;
namespace cl = column_layouts;
using Column = TFmCustomHumanList::GridColumn;

namespace {

class CustomHumanListTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override
    {
        openDatabase();
        // Layout 1 has one column of each kind: the fixed sSex, a numeric fCustom1, a text
        // sCustom3 and a date sDCustCom2. Its widths 20 and 24 are read back as 68, while 25 is
        // kept.
        ASSERT_TRUE(cl::saveLayout(dm(), 1, "甲",
                                   {{0, "员工姓名", "sName", 0, 80},
                                    {0, "员工编号", "sEmplyNo", 1, 60},
                                    {0, "性别", "sSex", 2, 20},
                                    {0, "身高", "fCustom1", 3, 25},
                                    {0, "自定文字型3", "sCustom3", 4, 24},
                                    {0, "入社保", "sDCustCom2", 5, 90}}));
        // Layout 4 holds only sName. It is used to show that the last column is not deleted, and
        // it is the target of the rename and delete conflicts.
        ASSERT_TRUE(cl::saveLayout(dm(), 4, "乙", {{0, "员工姓名", "sName", 0, 80}}));
        // The window is built only after both layouts are stored, because it lists the layouts
        // when FormShow runs.
        window = std::make_unique<TFmCustomHumanList>(dm());
        window->FormShow();
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    // Finds the entry whose first column shows the layout number. It gives null when the layout is
    // not listed, which the deletion tests rely on.
    QTreeWidgetItem *row(int layout)
    {
        for (int i = 0; i < window->LV_left->topLevelItemCount(); ++i)
            if (window->LV_left->topLevelItem(i)->text(0).toInt() == layout)
                return window->LV_left->topLevelItem(i);
        return nullptr;
    }

    // Sets the current item and also calls the click handler, as a user's click would. ASSERT_NE
    // returns only from this helper, so a caller goes on after a missing layout.
    void choose(int layout)
    {
        QTreeWidgetItem *item = row(layout);
        ASSERT_NE(item, nullptr);
        window->LV_left->setCurrentItem(item);
        window->LV_leftClick(item);
    }

    QStringList fields()
    {
        QStringList out;
        for (const Column &c : window->gridColumns())
            out << c.field;
        return out;
    }

    QStringList titles()
    {
        QStringList out;
        for (const Column &c : window->gridColumns())
            out << c.title;
        return out;
    }

    std::unique_ptr<TFmCustomHumanList> window;
};

TEST_F(CustomHumanListTest, LayoutListNamesLayoutZeroAndRefusesBadNames)
{
    // Renames layout 0 in the store. The list still shows 本系统默认, so layout 0's name is not taken
    // from sPara2.
    db().execute("UPDATE sthrmsBaseInfo SET sPara2='改过' WHERE iType=32 AND fPara2=0");
    window->LoadLayouts();
    // The three entries are layout 0 plus the two layouts saved in SetUp.
    ASSERT_EQ(window->LV_left->topLevelItemCount(), 3);
    EXPECT_EQ(row(0)->text(1), "本系统默认");
    EXPECT_EQ(row(0)->data(0, TDMhrms::ImageIndexRole).toInt(), 50);
    EXPECT_EQ(window->Edt_Sort->text(), "列头分类别录入框");

    struct Case {
        QString typed;
        QString message;
    };
    // A name of spaces only and a name already listed are each refused with a box, so one Ok is
    // queued before each click.
    for (const Case &c : {Case{"  ", "请录入人员自定义列头分类的名称"}, Case{"乙", "已经由此人员自定义列头分类"}}) {
        window->Edt_Sort->setText(c.typed);
        dialogs.answer(platform::Ok);
        window->Btn_AddClick();
        EXPECT_EQ(dialogs.last().text, c.message);
    }
    // Surrounding spaces are trimmed, and the entry is numbered 5 while layouts 0, 1 and 4 are
    // listed.
    window->Edt_Sort->setText(" 丙 ");
    window->Btn_AddClick();
    ASSERT_EQ(window->LV_left->topLevelItemCount(), 4);
    EXPECT_EQ(window->LV_left->topLevelItem(3)->text(0), "5");
    EXPECT_EQ(window->LV_left->topLevelItem(3)->text(1), "丙");
    // Nothing is written until the columns are saved.
    EXPECT_EQ(scalarOn(env.location(), "SELECT COUNT(*) FROM sthrmsBaseInfo WHERE iType=32 AND fPara2=5").toInt(), 0);
}

TEST_F(CustomHumanListTest, RenameAndDeleteRefuseLayoutZeroAndWriteAtOnce)
{
    window->Edt_Sort->setText("新名");
    dialogs.answer(platform::Ok);
    window->Btn_ModifyClick();
    EXPECT_EQ(dialogs.last().text, "请先在左面选择人员自定义列头分类名称");
    choose(0);
    // Two answers are queued, one for the rename box and one for the delete box. Each box says
    // that layout 0 must stay.
    dialogs.answer(platform::Ok).answer(platform::Ok);
    window->Btn_ModifyClick();
    window->Btn_DeleteClick();
    EXPECT_EQ(dialogs.texts().count("本系统默认设置，必须保留"), 2);

    choose(1);
    // Cancel on the confirmation keeps the old name. Ok then renames both the entry and every
    // stored row of layout 1.
    dialogs.answer(platform::Cancel);
    window->Btn_ModifyClick();
    EXPECT_EQ(row(1)->text(1), "甲");
    dialogs.answer(platform::Ok);
    window->Btn_ModifyClick();
    EXPECT_EQ(dialogs.last().text, "您确要修改自定义类头分类名称？确定");
    EXPECT_EQ(row(1)->text(1), "新名");
    EXPECT_EQ(rowTexts(db(), "SELECT DISTINCT sPara2 FROM sthrmsBaseInfo WHERE iType=32 AND fPara2=1"),
              QStringList({"新名"}));

    // With DELETE on sthrmsBaseInfo refused, the queued answers cover the confirmation and then
    // the error box, and the entry stays listed.
    refuseWrites(db(), "keep", "DELETE", "sthrmsBaseInfo");
    dialogs.answer(platform::Ok).answer(platform::Ok);
    window->Btn_DeleteClick();
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_NE(row(1), nullptr);
    // Once writes are allowed, a single confirmation removes the entry. A query on its own
    // connection sees no rows left.
    allowWrites(db(), "keep", "sthrmsBaseInfo");
    dialogs.answer(platform::Ok);
    window->Btn_DeleteClick();
    EXPECT_EQ(row(1), nullptr);
    EXPECT_EQ(scalarOn(env.location(), "SELECT COUNT(*) FROM sthrmsBaseInfo WHERE iType=32 AND fPara2=1").toInt(), 0);
}

TEST_F(CustomHumanListTest, ColumnsLoadWithTheWidthBoundaryAndKinds)
{
    choose(1);
    EXPECT_EQ(window->currentLayout(), 1);
    // Choosing a layout gives its entry image 42 and clears layout 0's image 50 to -1.
    EXPECT_EQ(row(1)->data(0, TDMhrms::ImageIndexRole).toInt(), 42);
    EXPECT_EQ(row(0)->data(0, TDMhrms::ImageIndexRole).toInt(), -1);
    const std::vector<Column> columns = window->gridColumns();
    ASSERT_EQ(columns.size(), 6u);
    // The kind is a string: "0" for a fixed field, "1" for text, "2" for numbers and "3" for
    // dates.
    EXPECT_EQ(columns[2], (Column{"性别", "sSex", "0", 68}));
    EXPECT_EQ(columns[3], (Column{"身高", "fCustom1", "2", 25}));
    EXPECT_EQ(columns[4], (Column{"自定文字型3", "sCustom3", "1", 68}));
    EXPECT_EQ(columns[5].kind, "3");
    EXPECT_EQ(window->Lbl_Count->text(), "6");
    // Of the grid's rows, only row 0 stays visible after the load.
    EXPECT_TRUE(window->SG_Human->isRowHidden(1));
    EXPECT_TRUE(window->SG_Human->isRowHidden(2));
    EXPECT_FALSE(window->SG_Human->isRowHidden(0));
}

TEST_F(CustomHumanListTest, SelectingAColumnOfEachKind)
{
    choose(1);
    struct Case {
        int column;
        QString hint;
        QString title;
        bool canRetitle;
    };
    // Only the three custom kinds can be retitled. The fixed column shows an empty title and a
    // disabled button.
    const Case cases[] = {
        {2, "提示:系统提供标题，不能修改名称", "", false},
        {3, "提示:自定义标题：数字类型（如：身高：1.75）", "身高", true},
        {4, "提示:自定义标题：文字类型（如：员工技术:一级）", "自定文字型3", true},
        {5, "提示:自定义标题：日期类型（如：入社保时间：2003-11-03）", "入社保", true},
    };
    for (const Case &c : cases) {
        window->SG_HumanMouseDown(c.column);
        EXPECT_EQ(window->selectedColumn(), c.column);
        EXPECT_EQ(window->Lbl_Show->text(), c.hint);
        EXPECT_EQ(window->Edt_Title->text(), c.title);
        EXPECT_EQ(window->Btn_ModifyTitle->isEnabled(), c.canRetitle);
    }
    // The fixed columns cannot be selected.
    window->SG_HumanMouseDown(1);
    EXPECT_EQ(window->selectedColumn(), 5);
    window->SG_HumanMouseDown(4);
    // The new title is stored trimmed, as 技术等级.
    window->Edt_Title->setText("  技术等级 ");
    window->Btn_ModifyTitleClick();
    EXPECT_EQ(titles().at(4), "技术等级");
    // The selected column is painted apart.
    EXPECT_EQ(window->SG_Human->item(0, 4)->background().color(), QColor(0xF7, 0xC8, 0x9D));
    EXPECT_EQ(window->SG_Human->item(0, 3)->background().color(), QColor(0x75, 0xBA, 0xFF));
}

TEST_F(CustomHumanListTest, InsertRefusalsAndTheShiftToTheRight)
{
    // Insert asks for a layout first and then for a position, so each refusal gets one queued Ok.
    window->CbB_Title->setCurrentIndex(3);
    dialogs.answer(platform::Ok);
    window->Btn_InsertClick();
    EXPECT_EQ(dialogs.last().text, "请先在左面选择自定义列头分类名称");
    choose(1);
    dialogs.answer(platform::Ok);
    window->Btn_InsertClick();
    EXPECT_EQ(dialogs.last().text, "请先选择插入位置");

    window->SG_HumanMouseDown(3);
    // Catalogue index 44 is sCustom1, so sCustom3 sits at 46. Setting CbB_Title moves
    // CbB_FieldName to the same index.
    const int custom3 = 44 + 2;
    ASSERT_EQ(window->CbB_FieldName->itemText(custom3), "sCustom3");
    window->CbB_Title->setCurrentIndex(custom3);
    EXPECT_EQ(window->CbB_FieldName->currentIndex(), custom3);
    dialogs.answer(platform::Ok);
    window->Btn_InsertClick();
    // sCustom3 is already a column of layout 1, so the insert is refused.
    EXPECT_EQ(dialogs.last().text, "已有此标题！请重新选择");

    // The insert goes in at the selected column 3 and shifts fCustom1 and the columns after it one
    // place right. The new column has an empty kind and width 70.
    window->CbB_Title->setCurrentIndex(21); // sComputerLevel, listed as "计算机水平"
    window->Btn_InsertClick();
    EXPECT_EQ(fields(), QStringList({"sName", "sEmplyNo", "sSex", "sComputerLevel", "fCustom1", "sCustom3", "sDCustCom2"}));
    EXPECT_EQ(window->gridColumns()[3], (Column{"计算机水平", "sComputerLevel", "", 70}));
    EXPECT_EQ(window->Lbl_Count->text(), "7");
}

TEST_F(CustomHumanListTest, MovesStopAtTheFixedColumns)
{
    choose(1);
    window->SG_HumanMouseDown(3);
    // The selection follows the moved column from 3 to 2.
    window->SG_HumanColumnMoved(3, 2);
    EXPECT_EQ(window->selectedColumn(), 2);
    // A move to place 1 would put fCustom1 in front of the fixed sEmplyNo, so the order stays as
    // it was.
    window->SG_HumanColumnMoved(2, 1);
    EXPECT_EQ(fields().mid(0, 3), QStringList({"sName", "sEmplyNo", "fCustom1"}));
}

TEST_F(CustomHumanListTest, DeletingAColumnSparesTheFixedOnesAndStaleSelections)
{
    choose(1);
    // With nothing selected, the delete leaves all six columns.
    window->Btn_DeleteTitleClick(); // nothing selected
    EXPECT_EQ(fields().size(), 6);
    window->SG_HumanMouseDown(5);
    window->Btn_DeleteTitleClick();
    EXPECT_EQ(fields(), QStringList({"sName", "sEmplyNo", "sSex", "fCustom1", "sCustom3"}));
    EXPECT_EQ(window->Lbl_Count->text(), "5");
    // After the delete, index 5 no longer exists, so the second delete does nothing.
    window->Btn_DeleteTitleClick(); // the selection no longer exists
    EXPECT_EQ(fields().size(), 5);

    // In a one-column layout, the only column, sName, is kept.
    choose(4); // a layout of one column
    EXPECT_EQ(fields(), QStringList({"sName"}));
    window->Btn_DeleteTitleClick();
    EXPECT_EQ(fields(), QStringList({"sName"}));
}

TEST_F(CustomHumanListTest, ADragMovesTheDataAndTheSelection)
{
    choose(1);
    window->SG_HumanMouseDown(2);
    // The header drag of column 5 (a date column) to place 3.
    window->SG_Human->horizontalHeader()->moveSection(5, 3);
    EXPECT_EQ(fields(), QStringList({"sName", "sEmplyNo", "sSex", "sDCustCom2", "fCustom1", "sCustom3"}));
    for (int c = 0; c < window->SG_Human->columnCount(); ++c)
        EXPECT_EQ(window->SG_Human->horizontalHeader()->visualIndex(c), c);
    // The width, 90, travels with the dragged column.
    EXPECT_EQ(window->gridColumns()[3].width, 90);
    // The selection moves from sSex to the dropped column at 3, and the title and the retitle
    // button follow it.
    EXPECT_EQ(window->selectedColumn(), 3);
    EXPECT_EQ(window->Edt_Title->text(), "入社保");
    EXPECT_TRUE(window->Btn_ModifyTitle->isEnabled());
    window->Edt_Title->setText("参保");
    window->Btn_ModifyTitleClick();
    EXPECT_EQ(titles(), QStringList({"员工姓名", "员工编号", "性别", "参保", "身高", "自定文字型3"}));

    // Neither fixed column moves, and nothing moves in front of them.
    window->SG_Human->horizontalHeader()->moveSection(0, 3);
    // Neither the move of column 0 nor the move of a column to place 1 changes the order.
    window->SG_Human->horizontalHeader()->moveSection(4, 1);
    EXPECT_EQ(fields(), QStringList({"sName", "sEmplyNo", "sSex", "sDCustCom2", "fCustom1", "sCustom3"}));

    // The save reads the grid from left to right.
    window->SG_Human->setColumnWidth(2, 55);
    window->Btn_SaveClick();
    QStringList stored;
    for (const cl::LayoutColumn &c : cl::readLayoutColumns(dm(), 1))
        stored << QStringLiteral("%1:%2:%3").arg(c.position).arg(c.field).arg(c.width);
    EXPECT_EQ(stored, QStringList({"0:sName:80", "1:sEmplyNo:60", "2:sSex:55", "3:sDCustCom2:90", "4:fCustom1:25",
                                   "5:sCustom3:68"}));
}

TEST_F(CustomHumanListTest, InitialiseSetsTheCatalogueAndKeepsWidths)
{
    window->Edt_Sort->setText("新表");
    window->Btn_AddClick();
    // No answer is queued, since naming 新表 raises no box. The new layout 5 has no rows yet.
    choose(5);
    // A layout without rows starts with the two fixed columns.
    EXPECT_EQ(fields(), QStringList({"sName", "sEmplyNo"}));
    // The initialise button is enabled only while ChB_Init is checked.
    EXPECT_FALSE(window->Btn_InitOk->isEnabled());
    window->ChB_Init->setChecked(true);
    EXPECT_TRUE(window->Btn_InitOk->isEnabled());
    window->SG_Human->setColumnWidth(1, 33);
    // Initialising fills in all 75 catalogue fields. It keeps the 33 set on existing column 1 and
    // gives the new columns 70.
    window->Btn_InitOkClick();
    const std::vector<Column> columns = window->gridColumns();
    ASSERT_EQ(columns.size(), 75u);
    EXPECT_EQ(columns[1].width, 33);
    EXPECT_EQ(columns[2].width, 70);
    EXPECT_EQ(columns[74], (Column{"自定数字型4", "fCustom4", "2", 70}));
    EXPECT_EQ(columns[62].title, "自定日期型1");
    EXPECT_EQ(window->Lbl_Count->text(), "75");

    // The save stores all 75 columns under the name typed for layout 5.
    window->Btn_SaveClick();
    EXPECT_EQ(cl::readLayoutColumns(dm(), 5).size(), 75u);
    EXPECT_EQ(rowTexts(db(), "SELECT DISTINCT sPara2 FROM sthrmsBaseInfo WHERE iType=32 AND fPara2=5"),
              QStringList({"新表"}));
}

TEST_F(CustomHumanListTest, AFailedSaveIsToldAndKeepsTheLayout)
{
    dialogs.answer(platform::Ok);
    window->Btn_SaveClick();
    EXPECT_EQ(dialogs.last().text, "请先在左面选择人员自定义列头分类名称");
    choose(1);
    window->SG_HumanMouseDown(5);
    window->Btn_DeleteTitleClick();
    // After one column is removed, INSERT into sthrmsBaseInfo is refused. The error box shows, and
    // the stored layout still has all six columns.
    refuseWrites(db(), "no_insert", "INSERT", "sthrmsBaseInfo");
    dialogs.answer(platform::Ok);
    window->Btn_SaveClick();
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "更新数据库出现错误！");
    EXPECT_EQ(cl::readLayoutColumns(dm(), 1).size(), 6u);
}

TEST(EmployeeFieldCatalog, KindsAndInsertTitles)
{
    // Index 0 is sName and index 43 has different list and insert titles. Indexes 44–61 hold
    // sCustom1–18, 62–70 hold sDCustCom1–9 and 71–74 hold fCustom1–4.
    const QList<CatalogField> &catalog = EmployeeFieldCatalog();
    ASSERT_EQ(catalog.size(), 75);
    EXPECT_EQ(catalog[0].field, "sName");
    EXPECT_EQ(catalog[43].insertTitle, "银行卡号");
    EXPECT_EQ(catalog[43].title, "银行帐号");
    EXPECT_EQ(catalog[44].field, "sCustom1");
    EXPECT_EQ(catalog[61].title, "自定文字型18");
    EXPECT_EQ(catalog[62].field, "sDCustCom1");
    EXPECT_EQ(catalog[71].field, "fCustom1");
    // FieldKind matches field names without regard to case, and any other field is kind 0.
    EXPECT_EQ(FieldKind("SCUSTOM5"), 1);
    EXPECT_EQ(FieldKind("fCustom4"), 2);
    EXPECT_EQ(FieldKind("sDCustCom9"), 3);
    EXPECT_EQ(FieldKind("sName"), 0);
}

} // namespace

namespace {

// Another copy saves, renames or deletes a layout after this window read it,
// or stores a layout under the number of one added here: the window's write
// stores nothing, one box says so and the layouts are listed again as stored.
TEST_F(CustomHumanListTest, AWriteOverAnotherCopysChangeOfALayoutStoresNothing)
{
    // questions counts the confirmation boxes that are answered before the conflict box appears.
    struct Case {
        const char *what;
        std::function<void()> read;
        const char *otherCopy;
        int questions; // answered before the box
        std::function<void()> write;
    };
    const auto saveChosen = [this] { window->Btn_SaveClick(); };
    const auto rename4 = [this] {
        window->LV_left->setCurrentItem(row(4));
        window->Edt_Sort->setText("新名");
    };
    const Case cases[] = {
        {"save over another's save", [this] { choose(1); },
         "UPDATE sthrmsBaseInfo SET fPara1=99 WHERE iType=32 AND fPara2=1 AND sPara1='sSex'", 0, saveChosen},
        {"save of one another renamed", [this] { choose(1); },
         "UPDATE sthrmsBaseInfo SET sPara2='他们的' WHERE iType=32 AND fPara2=1", 0, saveChosen},
        {"save of one another deleted", [this] { choose(1); },
         "DELETE FROM sthrmsBaseInfo WHERE iType=32 AND fPara2=1", 0, saveChosen},
        {"first save of a number another took",
         [this] {
             window->Edt_Sort->setText("丙");
             window->Btn_AddClick();
             choose(5);
         },
         "INSERT INTO sthrmsBaseInfo (iBaseInfoID,sName,fValue,sPara1,fPara1,iType,sPara2,fPara2) "
         "VALUES (900,'员工姓名',0,'sName',80,32,'别人的',5)",
         0, saveChosen},
        {"rename of one another renamed", rename4, "UPDATE sthrmsBaseInfo SET sPara2='他们的' WHERE iType=32 AND fPara2=4",
         1, [this] { window->Btn_ModifyClick(); }},
        {"delete of one another deleted", [this] { window->LV_left->setCurrentItem(row(4)); },
         "DELETE FROM sthrmsBaseInfo WHERE iType=32 AND fPara2=4", 1, [this] { window->Btn_DeleteClick(); }},
    };
    const QString stored = QStringLiteral("SELECT iBaseInfoID, sName, fValue, sPara1, fPara1, sPara2, fPara2 FROM "
                                          "sthrmsBaseInfo WHERE iType=32 ORDER BY iBaseInfoID");
    const auto listedNames = [this] {
        QStringList out;
        for (int i = 0; i < window->LV_left->topLevelItemCount(); ++i)
            out << window->LV_left->topLevelItem(i)->text(0) + u'|' + window->LV_left->topLevelItem(i)->text(1);
        return out;
    };
    // Each case restores this snapshot and builds a new window, so no case sees what an earlier
    // case wrote.
    const QStringList original = rowTexts(db(), stored);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().execute("DELETE FROM sthrmsBaseInfo WHERE iType=32");
        for (const QString &row : original) {
            const QStringList v = row.split(u'|');
            db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID,sName,fValue,sPara1,fPara1,iType,sPara2,fPara2) "
                         "VALUES (:i,:n,:v,:f,:w,32,:l,:p)",
                         {{"i", v[0].toInt()}, {"n", v[1]}, {"v", v[2].toDouble()}, {"f", v[3]}, {"w", v[4].toDouble()},
                          {"l", v[5]}, {"p", v[6].toDouble()}});
        }
        window = std::make_unique<TFmCustomHumanList>(dm());
        window->FormShow();
        c.read();
        // The other copy writes after the window's read and before its write. The state right
        // after that write is what the refused write must leave.
        runOn(env.location(), QString::fromUtf8(c.otherCopy));
        const QStringList afterTheOther = rowTexts(db(), stored);
        for (int q = 0; q < c.questions; ++q)
            dialogs.answer(platform::Ok);
        dialogs.answer(platform::Ok);
        c.write();
        EXPECT_EQ(dialogs.last().text, QStringLiteral("数据已被其他用户修改或删除，请刷新后再试。"));
        EXPECT_EQ(rowTexts(db(), stored), afterTheOther);
        // The listing is taken before LoadLayouts and compared after it. Equality shows the window
        // had already listed the layouts again as stored.
        window->LV_left->clearSelection();
        const QStringList listed = listedNames();
        window->LoadLayouts();
        EXPECT_EQ(listed, listedNames()) << "the layouts were not listed again";
    }
}

// A layout saved here is saved again from what this window wrote, without a
// refusal of its own save.
TEST_F(CustomHumanListTest, ALayoutSavedHereIsSavedAgainOverItsOwnSave)
{
    // The window's own earlier save does not count as another copy's change. Two saves in a row
    // raise no box, both for layout 1 and for the new layout 5.
    choose(1);
    window->Btn_SaveClick();
    window->Btn_DeleteTitleClick();
    window->Btn_SaveClick();
    EXPECT_TRUE(dialogs.seen().empty());
    window->Edt_Sort->setText("丙");
    window->Btn_AddClick();
    choose(5);
    window->Btn_SaveClick();
    window->Btn_SaveClick();
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_EQ(rowTexts(db(), "SELECT DISTINCT sPara2 FROM sthrmsBaseInfo WHERE iType=32 AND fPara2=5"), QStringList{"丙"});
}

// Another copy saves layout 1 after this window read its columns: the save
// is refused with one box, writes nothing, and the layouts and the layout's
// columns are read again; saved again then, and once more without a read,
// it goes through.
TEST_F(CustomHumanListTest, ASaveOverAnotherCopysSaveOfTheLayoutIsRefusedAndReadAgain)
{
    choose(1);
    window->SG_HumanMouseDown(5);
    window->Btn_DeleteTitleClick();
    // The other copy retitles sSex and renumbers its row, so the window's read no longer matches
    // the store.
    runOn(env.location(), "UPDATE sthrmsBaseInfo SET sName='别处改的', iBaseInfoID=iBaseInfoID+100000 "
                          "WHERE iType=32 AND fPara2=1 AND sPara1='sSex'");
    const QStringList stored = rowTexts(db(), "SELECT * FROM sthrmsBaseInfo WHERE iType=32 ORDER BY iBaseInfoID");
    dialogs.answer(platform::Ok);
    window->Btn_SaveClick();
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    EXPECT_EQ(rowTexts(db(), "SELECT * FROM sthrmsBaseInfo WHERE iType=32 ORDER BY iBaseInfoID"), stored);
    // After the refusal, the columns are read again. The deleted column is back, with the other
    // copy's title.
    EXPECT_EQ(titles(), QStringList({"员工姓名", "员工编号", "别处改的", "身高", "自定文字型3", "入社保"}));
    EXPECT_NE(row(4), nullptr);

    // After the new read, the same delete saves without a box. A further delete and save with no
    // read in between also goes through, leaving 6 − 2 = 4 columns.
    choose(1);
    window->SG_HumanMouseDown(5);
    window->Btn_DeleteTitleClick();
    const size_t seen = dialogs.seen().size();
    window->Btn_SaveClick();
    window->SG_HumanMouseDown(4);
    window->Btn_DeleteTitleClick();
    window->Btn_SaveClick();
    EXPECT_EQ(dialogs.seen().size(), seen);
    EXPECT_EQ(cl::readLayoutColumns(dm(), 1).size(), 4u);
}

} // namespace
