/*
 * Tests the work-type store functions on their own and then the list window with its editor, all
 * against the fixture database. Store tests call ListWorkTypes, LoadWorkType, DeleteWorkType and
 * SaveWorkType directly and read the table back. Window tests drive the list's button handlers.
 * Modal editors and message boxes are answered in advance through dialogs, and their callbacks run
 * while the list waits. Several window tests change rows through another connection (runOn) to
 * check how the list reacts when a row changes or disappears under it.
 */
#include "core/modules/module_registry.h"
#include "platform/registry.h"
#include "support/refused_writes.h"
#include "time_wage_fixture.h"
#include "wages_reports/timewage/frm_edit_time_salary_type.h"
#include "wages_reports/timewage/frm_time_salary_type.h"
#include "wages_reports/timewage/time_wage_values.h"
#include "wages_reports/timewage/time_wage_windows.h"
#include "wages_reports/timewage/time_work_type_store.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using namespace testing_support;

namespace {

// SaveWorkType receives this as its id source and draws from it only for a new work type. With the
// counter at 200 the first draw gives 201.
int nextWorkTypeId() { return DMhrms->NextSerialNo(timewage::WorkTypeCounter); }

// Keeps only the names, in the order returned, so a test can compare both the rows matched and
// their order.
QStringList names(const QList<timewage::WorkType> &types)
{
    QStringList out;
    for (const timewage::WorkType &t : types)
        out << t.workType;
    return out;
}

class WorkTypeStoreTest : public TimeWageTest {
protected:
    void SetUp() override
    {
        TimeWageTest::SetUp();
        addStandardWorkTypes();
    }
    // All columns in id order. A price prints as the stored number with no mask, such as 180 or
    // 12.5.
    QStringList stored() { return rows("SELECT iD, sWorkType, sUnit, fPrice FROM stTimeWorkType ORDER BY iD"); }
    // Id 0 saves a new work type and any other id edits that row. The price is given as text and
    // read according to the mask, which defaults to four decimals.
    platform::Outcome<timewage::WorkType> save(int id, const QString &name, const QString &unit, const QString &price,
                                const QString &mask = "0.0000")
    {
        return timewage::SaveWorkType(db(), id, {name, unit, price}, mask, nextWorkTypeId);
    }
};

TEST_F(WorkTypeStoreTest, ListsEveryWorkTypeInIdOrder)
{
    // Ids 1, 2, 3 come out in that order even though the fixture inserted 3 first.
    EXPECT_EQ(names(timewage::ListWorkTypes(db())), QStringList({"电焊工", "搬运工", "焊工"}));
    const timewage::WorkType first = timewage::ListWorkTypes(db()).constFirst();
    EXPECT_EQ(first, (timewage::WorkType{1, "电焊工", "天", 180}));
}

// Field 0 searches the name, field 1 the price as text and field 2 the unit. A typed "_" or "%"
// matches only that character and acts as no wildcard.
TEST_F(WorkTypeStoreTest, SearchesEachFieldForTheTypedText)
{
    // A name containing "%" and a price of 1000, so "100" finds this row through its price and "%"
    // finds it through its name.
    addWorkType(4, "100%熟练工", "周", 1000);
    const struct {
        int field;
        QString text;
        QStringList found;
    } cases[] = {
        {0, "焊", {"电焊工", "焊工"}},
        {0, "工", {"电焊工", "搬运工", "焊工", "100%熟练工"}},
        {0, "电_工", {}},              // a typed "_" is what is looked for
        {0, "%", {"100%熟练工"}},      // and so is a typed "%"
        {1, "2.5", {"焊工"}},       // the price by its text
        {1, "18", {"电焊工"}},
        {1, "100", {"100%熟练工"}},
        {2, "小时", {"搬运工", "焊工"}},
        {2, "天", {"电焊工"}},
        {2, "月", {}},
    };
    // The streamed field and text name the failing case in the message.
    for (const auto &c : cases)
        EXPECT_EQ(names(timewage::ListWorkTypes(db(), c.field, c.text)), c.found)
            << c.field << " " << c.text.toStdString();
}

TEST_F(WorkTypeStoreTest, LoadsAndDeletesOneWorkType)
{
    EXPECT_EQ(timewage::LoadWorkType(db(), 3), (timewage::WorkType{3, "焊工", "小时", 12.5}));
    // A missing id gives an empty result rather than an error.
    EXPECT_FALSE(timewage::LoadWorkType(db(), 9));
    timewage::DeleteWorkType(db(), 3);
    EXPECT_FALSE(timewage::LoadWorkType(db(), 3));
    EXPECT_EQ(stored(), QStringList({"1|电焊工|天|180", "2|搬运工|小时|8"}));
}

TEST_F(WorkTypeStoreTest, ANewWorkTypeSavedTwiceGivesTwoRowsWithNewIds)
{
    // The spaces around each field are trimmed before storing, so both saves store the same
    // values.
    const auto first = save(0, " 钳工 ", " 小时 ", " 15.5 ");
    const auto second = save(0, "钳工", "小时", "15.5");
    ASSERT_TRUE(first && second);
    // 201 is counter 16 (200) plus one, and the second save draws 202. A repeated name is stored
    // again, not refused.
    EXPECT_EQ(*first, (timewage::WorkType{201, "钳工", "小时", 15.5})) << "as stored";
    EXPECT_EQ(second->id, 202);
    EXPECT_EQ(rows("SELECT iD, sWorkType, sUnit, fPrice FROM stTimeWorkType WHERE iD>200 ORDER BY iD"),
              QStringList({"201|钳工|小时|15.5", "202|钳工|小时|15.5"}));
}

TEST_F(WorkTypeStoreTest, AnEditKeepsItsIdAndAnEmptyPriceCostsNothing)
{
    // An empty price is stored as 0, and editing id 3 replaces that row in place.
    const auto saved = save(3, "焊工", "自定义单位", "", "0.00");
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, (timewage::WorkType{3, "焊工", "自定义单位", 0}));
    EXPECT_EQ(stored(), QStringList({"1|电焊工|天|180", "2|搬运工|小时|8", "3|焊工|自定义单位|0"}));
    // The counter stays at 200 because an edit keeps its id and draws none.
    EXPECT_EQ(counter(16), 200);
}

// With inserts refused, editing id 3 fails yet row 3 keeps its old values. The row is replaced as
// one unit that is undone on failure, and a failed new save writes nothing.
TEST_F(WorkTypeStoreTest, AFailedInsertKeepsTheStoredRow)
{
    refuseWrites(db(), "no_insert", "INSERT", "stTimeWorkType");
    const auto edited = save(3, "焊工", "天", "99");
    ASSERT_FALSE(edited);
    EXPECT_EQ(edited.notice(), (platform::Notice{"错误", "保存数据库出现错误！", platform::NoticeKind::DatabaseError, true}));
    const auto added = save(0, "钳工", "天", "99");
    ASSERT_FALSE(added);
    allowWrites(db(), "no_insert", "stTimeWorkType");
    EXPECT_EQ(stored(), QStringList({"1|电焊工|天|180", "2|搬运工|小时|8", "3|焊工|小时|12.5"}));
    // The new save drew 201 before its insert failed, and the counter is back at 200 afterwards.
    EXPECT_EQ(counter(16), 200) << "the id drawn is given back";
}

TEST_F(WorkTypeStoreTest, AFailedDeleteIsAnAccessError)
{
    // With deletes refused, the edit of id 3 fails with the access notice rather than the save
    // notice, so an edit removes the old row before inserting the new one.
    refuseWrites(db(), "no_delete", "DELETE", "stTimeWorkType");
    const auto saved = save(3, "焊工", "天", "99");
    allowWrites(db(), "no_delete", "stTimeWorkType");
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.notice().text, "访问数据库出现错误！");
    EXPECT_EQ(stored().last(), "3|焊工|小时|12.5");
}

TEST_F(WorkTypeStoreTest, AMissingCounterOrAPriceThatIsNoNumberWritesNothing)
{
    // Without counter row 16 a new save has no id to draw, so it fails with the save notice before
    // writing anything.
    db().execute("DELETE FROM sthrmsSerial WHERE iTypeId=16");
    const auto noCounter = save(0, "钳工", "天", "5");
    ASSERT_FALSE(noCounter);
    EXPECT_EQ(noCounter.notice().text, "保存数据库出现错误！");
    // Each price is saved twice: EXPECT_THROW checks the exception type, and the try block reads
    // its message, which quotes the typed text.
    for (const QString price : {"1-2", "-", "."}) {
        EXPECT_THROW(save(3, "焊工", "天", price), timewage::NumberConversionError);
        try {
            save(3, "焊工", "天", price);
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), "“" + price + "”不是有效的数值");
        }
    }
    // These texts are numbers, but they lie outside the range of a double, so they raise a range
    // error instead of a conversion error.
    for (const QString price : {"1e400", "-1e999"})
        EXPECT_THROW(save(3, "焊工", "天", price), platform::NumberRangeError) << price.toStdString();
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(stored().last(), "3|焊工|小时|12.5");
}

// The list window and its editor.
class WorkTypeWindowTest : public TimeWageTest {
protected:
    void SetUp() override
    {
        TimeWageTest::SetUp();
        addStandardWorkTypes();
    }
    // The window is shown, and its rows are already listed by the time it returns, as the first
    // window test expects.
    std::unique_ptr<TFrmTimeSalaryType> openList()
    {
        auto list = std::make_unique<TFrmTimeSalaryType>();
        list->show();
        return list;
    }
    // The selection is cleared first so exactly one row is selected.
    static void select(TFrmTimeSalaryType &list, int row)
    {
        list.LV_Main->clearSelection();
        list.LV_Main->topLevelItem(row)->setSelected(true);
    }
    // The editor the list opens: filled in by `fill` while it is shown.
    void expectEditor(const QString &caption, const std::function<void(TFrmEditTimeSalaryType &)> &fill)
    {
        // Queues a Rejected answer for the next modal dialog. The callback checks that the dialog
        // is the editor the global points to, shows it and runs fill before the modal call
        // returns, so the list sees every save fill made.
        dialogs.answerModal(QDialog::Rejected, [=](QDialog &d) {
            auto &editor = dynamic_cast<TFrmEditTimeSalaryType &>(d);
            EXPECT_EQ(editor.windowTitle(), caption);
            EXPECT_EQ(FrmEditTimeSalaryType.data(), &editor);
            editor.show();
            fill(editor);
        });
    }
};

TEST_F(WorkTypeWindowTest, ShowsEveryWorkTypeWithPricesInTheMask)
{
    auto list = openList();
    EXPECT_EQ(listTexts(list->LV_Main),
              QStringList({"电焊工|天|180.0000", "搬运工|小时|8.0000", "焊工|小时|12.5000"}));
    // Column 0 of each row holds the work type's id in its user role. The third row is id 3.
    EXPECT_EQ(list->LV_Main->topLevelItem(2)->data(0, Qt::UserRole).toInt(), 3);

    // The registry value sets the price mask, and only windows opened afterwards use it, so 180
    // now shows with one decimal.
    platform::Registry::setValue("tSPPoint", "0.0");
    auto other = openList();
    EXPECT_EQ(listTexts(other->LV_Main).constFirst(), "电焊工|天|180.0");
}

TEST_F(WorkTypeWindowTest, RefusesWithoutASelectionOrSearchInput)
{
    auto list = openList();
    const struct {
        std::function<void()> action;
        QString caption;
        QString text;
    } cases[] = {
        {[&] { list->BBtn_OKClick(); }, "提示", "请选择工种！"},
        {[&] { list->BBtn_EditClick(); }, "提醒", "请您选择要编辑的工种！"},
        {[&] { list->BBtn_DeletClick(); }, "提醒", "请您选择要删除的工种！"},
        {[&] { list->BitBtn_SearchClick(); }, "提醒", "请录入查询内容！"},
        {[&] {
             // A padded search text gets past the empty-text check, but with no field chosen the
             // search stops at the next message.
             list->Edt_SearchN->setText(" 焊 ");
             list->BitBtn_SearchClick();
         },
         "提醒", "请选择查询条件！"},
    };
    // Each message box is answered with Ok before its action runs. The list ends up neither
    // accepted nor changed.
    for (const auto &c : cases) {
        dialogs.answer(platform::Ok);
        c.action();
        EXPECT_EQ(dialogs.last().caption, c.caption);
        EXPECT_EQ(dialogs.last().text, c.text);
    }
    EXPECT_EQ(list->result(), 0);
    EXPECT_EQ(list->LV_Main->topLevelItemCount(), 3);
}

TEST_F(WorkTypeWindowTest, SearchesTheChosenFieldAndRefreshesToAll)
{
    auto list = openList();
    list->Edt_SearchN->setText("小时");
    // Index 2 in the field box searches the unit, the same field 2 the store uses.
    list->Edt_SearchT->setCurrentIndex(2);
    list->BitBtn_SearchClick();
    EXPECT_EQ(listTexts(list->LV_Main), QStringList({"搬运工|小时|8.0000", "焊工|小时|12.5000"}));
    list->BBtn_RushClick();
    EXPECT_EQ(list->LV_Main->topLevelItemCount(), 3);
}

// A write after a search reads the search again, its text as searched: an
// edit keeps the search's rows, a delete then leaves its other row; never
// every work type nor what the box holds now.
TEST_F(WorkTypeWindowTest, AWriteAfterASearchReadsTheSearchAgain)
{
    const struct {
        const char *write;
        std::function<void(TFrmTimeSalaryType &)> take;
        QStringList listed;
    } writes[] = {
        {"编辑",
         [&](TFrmTimeSalaryType &list) {
             select(list, 1);
             expectEditor("编辑工种", [](TFrmEditTimeSalaryType &editor) {
                 editor.Edt_Price->setText("13");
                 editor.Btn_SaveClick();
             });
             list.BBtn_EditClick();
         },
         {"搬运工|小时|8.0000", "焊工|小时|13.0000"}},
        {"删除",
         [&](TFrmTimeSalaryType &list) {
             select(list, 0);
             list.BBtn_DeletClick();
         },
         {"焊工|小时|13.0000"}},
    };
    // Both writes run in one test against one database: the delete case lists 13.0000 because the
    // edit case stored it first. Before each write the search box is changed to a different text
    // and field without searching, and the re-read still uses the search that ran.
    for (const auto &w : writes) {
        SCOPED_TRACE(w.write);
        auto list = openList();
        list->Edt_SearchN->setText("小时");
        list->Edt_SearchT->setCurrentIndex(2);
        list->BitBtn_SearchClick();
        ASSERT_EQ(list->LV_Main->topLevelItemCount(), 2);
        list->Edt_SearchN->setText("天");
        list->Edt_SearchT->setCurrentIndex(0);
        w.take(*list);
        EXPECT_EQ(listTexts(list->LV_Main), w.listed);
    }
}

TEST_F(WorkTypeWindowTest, ThePickerClosesWithTheSelectedRow)
{
    auto list = openList();
    select(*list, 2);
    list->BBtn_OKClick();
    EXPECT_EQ(list->result(), QDialog::Accepted);
    // After OK the window is accepted, and selectedRow still returns the chosen row.
    ASSERT_TRUE(list->selectedRow());
    EXPECT_EQ(list->selectedRow()->text(0), "焊工");
}

TEST_F(WorkTypeWindowTest, MaintenanceFromTheDispatcherDisablesThePick)
{
    RegisterTimeWageWindows();
    // Only the window created with Maintenance set disables OK. Without arguments it works as a
    // picker.
    std::unique_ptr<QWidget> kept(CreateModuleWindow("TFrmTimeSalaryType", {}, {{"Maintenance", true}}));
    std::unique_ptr<QWidget> picker(CreateModuleWindow("TFrmTimeSalaryType", {}, {}));
    EXPECT_FALSE(static_cast<TFrmTimeSalaryType *>(kept.get())->BBtn_OK->isEnabled());
    EXPECT_TRUE(static_cast<TFrmTimeSalaryType *>(picker.get())->BBtn_OK->isEnabled());
}

TEST_F(WorkTypeWindowTest, NewSavesFromTheEditorAndTheListShowsThem)
{
    auto list = openList();
    // Lbl_ID shows 0 for a new work type and stays 0 after each save, so each save in the editor
    // adds another row.
    expectEditor("新增工种", [](TFrmEditTimeSalaryType &editor) {
        EXPECT_EQ(editor.Lbl_ID->text(), "0");
        editor.Edt_WorkType->setText("钳工");
        editor.Edt_TimeUnit->setEditText("半天");
        editor.Edt_Price->setText("20");
        editor.Btn_SaveClick();
        EXPECT_EQ(editor.Lbl_ID->text(), "0") << "a new work type stays new";
        // New empties every field, the price included, so the second save stores an empty unit and
        // a price of 0.
        editor.Btn_NewClick();
        EXPECT_EQ(editor.Edt_WorkType->text(), "");
        EXPECT_EQ(editor.Edt_TimeUnit->currentText(), "");
        EXPECT_EQ(editor.Edt_Price->text(), "") << "emptied, not the mask";
        editor.Edt_WorkType->setText("杂工");
        editor.Btn_SaveClick();
    });
    list->BBtn_NewClick();
    // The two new rows get ids 201 and 202, so in id order they follow the three existing rows.
    EXPECT_EQ(listTexts(list->LV_Main).mid(3), QStringList({"钳工|半天|20.0000", "杂工||0.0000"}));
}

TEST_F(WorkTypeWindowTest, EditLoadsTheRowAndDoubleClickEditsOrAdds)
{
    auto list = openList();
    select(*list, 2);
    // Double-clicking with a row selected opens the editor on that row, with its price in the
    // list's mask.
    expectEditor("编辑工种", [](TFrmEditTimeSalaryType &editor) {
        EXPECT_EQ(editor.Lbl_ID->text(), "3");
        EXPECT_EQ(editor.Edt_WorkType->text(), "焊工");
        EXPECT_EQ(editor.Edt_TimeUnit->currentText(), "小时");
        EXPECT_EQ(editor.Edt_Price->text(), "12.5000");
        editor.Edt_Price->setText("13");
        editor.Btn_SaveClick();
    });
    list->LV_MainDblClick();
    EXPECT_EQ(rows("SELECT iD, fPrice FROM stTimeWorkType WHERE sWorkType='焊工'"), QStringList({"3|13"}));

    list->LV_Main->clearSelection();
    // With no selection, double-clicking opens the editor to add. The empty fill only lets the
    // title check run.
    expectEditor("新增工种", [](TFrmEditTimeSalaryType &) {});
    list->LV_MainDblClick();
}

TEST_F(WorkTypeWindowTest, DeleteRemovesTheSelectedRowAtOnce)
{
    auto list = openList();
    select(*list, 0);
    list->BBtn_DeletClick();
    EXPECT_EQ(listTexts(list->LV_Main), QStringList({"搬运工|小时|8.0000", "焊工|小时|12.5000"}));
    // Delete asks no confirmation, so no dialog is recorded.
    EXPECT_TRUE(dialogs.seen().empty());
}

// A work type another computer changed or deleted since the list showed
// it: 编辑's save stores nothing over it (a deleted one is not brought back),
// 删除 deletes nothing; each says so once, and the list is read again.
TEST_F(WorkTypeWindowTest, WritesOverAWorkTypeChangedOrDeletedElsewhereAreToldAndTheListReadAgain)
{
    auto list = openList();
    select(*list, 0); // 电焊工
    expectEditor("编辑工种", [this](TFrmEditTimeSalaryType &editor) {
        // The price is changed through another connection after the editor loaded 180. Saving 190
        // is refused with one notice, and the list is read again and shows 200.
        runOn(env.location(), "UPDATE stTimeWorkType SET fPrice=200 WHERE iD=1");
        editor.Edt_Price->setText("190");
        dialogs.answer(platform::Ok);
        editor.Btn_SaveClick();
    });
    list->BBtn_EditClick();
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    EXPECT_EQ(listTexts(list->LV_Main).constFirst(), "电焊工|天|200.0000");

    // After the row is deleted elsewhere, the edit's save does not insert it again: the table has
    // no id 1 and the list re-read drops it.
    runOn(env.location(), "DELETE FROM stTimeWorkType WHERE iD=1");
    select(*list, 0);
    expectEditor("编辑工种", [this](TFrmEditTimeSalaryType &editor) {
        editor.Edt_WorkType->setText("电焊工");
        editor.Edt_Price->setText("190");
        dialogs.answer(platform::Ok);
        editor.Btn_SaveClick();
    });
    list->BBtn_EditClick();
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM stTimeWorkType WHERE iD=1").toInt(), 0);
    EXPECT_EQ(listTexts(list->LV_Main), QStringList({"搬运工|小时|8.0000", "焊工|小时|12.5000"}));

    // The row at index 0 is now id 2. Deleting it elsewhere first makes the list's delete report
    // the same notice, and the re-read leaves only id 3.
    runOn(env.location(), "DELETE FROM stTimeWorkType WHERE iD=2");
    select(*list, 0);
    dialogs.answer(platform::Ok);
    list->BBtn_DeletClick();
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    EXPECT_EQ(listTexts(list->LV_Main), QStringList({"焊工|小时|12.5000"}));
}

TEST_F(WorkTypeWindowTest, ASaveThatFailsTellsItWithABeep)
{
    // An editor opened without a list, holding id 3 and empty fields. The refused insert gives one
    // error box and one beep.
    TFrmEditTimeSalaryType editor;
    editor.Lbl_ID->setText("3");
    editor.show();
    refuseWrites(db(), "no_insert", "INSERT", "stTimeWorkType");
    dialogs.answer(platform::Ok);
    editor.Btn_SaveClick();
    allowWrites(db(), "no_insert", "stTimeWorkType");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.last().text, "保存数据库出现错误！");
    EXPECT_EQ(dialogs.beeps, 1);
}

} // namespace
