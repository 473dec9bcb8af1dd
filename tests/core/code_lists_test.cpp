/*
 * Drives the code list editor window and its kind table against a test database. Each editor test
 * first clears the education entries (type 104) and builds a fresh window, then seeds rows whose
 * ids come from counter 9. Every check compares three views of the result: the rows stored in
 * sthrmsBaseInfo, the entries listed in LV_InfoSet, and the dialogs the scripted dialog stub
 * recorded. Answers for message and input boxes are queued on the stub before the click that shows
 * them, in the order the boxes appear. Later tests cover the dispatcher opening a single editor,
 * and writes refused because another connection changed the row first.
 */
#include "support/refused_writes.h"
#include "core/codelists/code_list_kinds.h"
#include "core/codelists/frm_oa_info_set.h"
#include "core/core_windows.h"
#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_dispatcher.h"
#include "core/modules/module_registry.h"
#include "support/data_module_fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace testing_support;

namespace {

// Type number of the education kind, captioned 学历 in the kind box; every editor test works on this
// kind alone, so the deletes in SetUp and in the case loops touch no other list.
constexpr int kEducation = 104;

// One recorded dialog reduced to the fields the tests compare; the defaulted equality lets whole
// QList<Shown> values be compared with EXPECT_EQ.
struct Shown {
    SeenDialog::Kind kind;
    QString caption;
    QString text;
    bool operator==(const Shown &) const = default;
};

// Lets gtest print a Shown in a failed expectation as {kind number, caption, text}.
void PrintTo(const Shown &s, std::ostream *os)
{
    *os << "{" << int(s.kind) << ", " << s.caption.toStdString() << ", " << s.text.toStdString() << "}";
}

// Fixture for the editor tests; dm(), dialogs and env are used here without being declared, so
// they come from DataModuleTest.
class CodeListEditorTest : public ::testing::Test, public DataModuleTest {
protected:
    // Clearing type 104 before the window is built means each test starts with an empty education
    // list; FormShow completes the kind box, which a window built alone holds only 20 captions of.
    void SetUp() override
    {
        openDatabase();
        db().execute("DELETE FROM sthrmsBaseInfo WHERE iType=:t", {{"t", kEducation}});
        window = std::make_unique<TFrmOAInfoSet>();
        window->FormShow();
    }

    platform::Database &db() { return dm().ADOConnectionHrms; }

    // Choosing by caption is enough to set InfoType to 104, update the status panel and load the
    // list, as the kind-box test checks.
    void chooseEducation() { window->CbB_SetInfo->setCurrentText("学历"); }

    // Inserts straight into the table with an id from counter 9, the same counter the window draws
    // from, so seeded and added rows stay in insert order by id.
    void addRow(const QString &name)
    {
        const int id = dm().NextSerialNo(9);
        db().execute("INSERT INTO sthrmsBaseInfo (iBaseInfoID,iType,sName) VALUES (:id,:t,:n)",
                     {{"id", id}, {"t", kEducation}, {"n", name}});
    }

    // Reads the stored names ordered by id, which is the order they were added, independently of
    // what the window shows.
    QStringList stored()
    {
        QStringList out;
        platform::Query q(db());
        q.setSql("SELECT sName FROM sthrmsBaseInfo WHERE iType=:t ORDER BY iBaseInfoID");
        q.bind("t", kEducation);
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.asString("sName");
        return out;
    }

    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < window->LV_InfoSet->topLevelItemCount(); ++i)
            out << window->LV_InfoSet->topLevelItem(i)->text(0);
        return out;
    }

    // Marks one entry selected, which is how the edit, delete and double-click handlers find their
    // target.
    void select(int row) { window->LV_InfoSet->topLevelItem(row)->setSelected(true); }

    QList<Shown> shown() const
    {
        QList<Shown> out;
        for (const SeenDialog &d : dialogs.seen())
            out.append({d.kind, d.caption, d.text});
        return out;
    }

    // Current value of counter 9; NextSerialNo(9) stores and returns one more, so each successful
    // add raises this by exactly one.
    int counter9() { return db().scalar("SELECT iValue FROM sthrmsSerial WHERE iTypeId=9").toInt(); }

    std::unique_ptr<TFrmOAInfoSet> window;
};

// Expected boxes as kind, caption and text, reused by several cases below.
const Shown kChooseKindFirst{SeenDialog::Message, "提示", "请先在上面下拉框中选择信息类别！"};
const Shown kEnterData{SeenDialog::Message, "增加数据", "请输入数据！"};
const Shown kAlreadyListed{SeenDialog::Message, "增加数据", "此数据已经存在，请重新输入！"};
const Shown kSaveFailed{SeenDialog::Message, "错误", "保存数据库出现错误！"};

// Checks the whole kind table in box order, then the lookups: a caption matches after its blanks
// are trimmed, an unknown caption gives no type, and 257, absent from the table, gives an empty
// caption.
TEST(CodeListKinds, EveryKindWithItsNumberInTheOrderOfTheKindBox)
{
    const QList<std::pair<int, QString>> expected = {
        {101, "职务"},         {100, "职称"},         {151, "人员调动"},       {115, "奖励"},
        {116, "处罚"},         {117, "考评"},         {107, "民族"},           {108, "籍贯"},
        {121, "户口类型"},     {201, "工资项目"},     {150, "工资等级"},       {109, "银行卡名"},
        {102, "专业"},         {103, "政治面貌"},     {104, "学历"},           {105, "电脑水平"},
        {111, "外语语种"},     {106, "外语水平"},     {118, "行政级别"},       {119, "员工个人自定义信息"},
        {50, "在职类别"},      {51, "离职类别"},      {52, "试用期员工类别"},  {130, "岗位技能等级"},
        {131, "岗位类别"},     {132, "岗位名称"},     {133, "用工形式"},       {134, "部门机构及领导变动类型"},
        {252, "证照获得方式"}, {253, "证照名称"},     {272, "物品领用状态"},   {273, "领用物品名称"},
        {256, "投保基数"},     {258, "投保比率(单位/个人)"},
    };
    QList<std::pair<int, QString>> actual;
    for (const CodeListKind &kind : CodeListKinds())
        actual.append({kind.type, kind.caption});
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(CodeListTypeOfCaption(" 学历 "), 104);
    EXPECT_EQ(CodeListTypeOfCaption("商业保险"), std::nullopt);
    EXPECT_EQ(CodeListCaptionOfType(257), QString());
}

TEST_F(CodeListEditorTest, TheKindBoxIsFilledOnceAndChoosingAKindShowsItsList)
{
    // A window built without FormShow holds 20 captions and none chosen; FormShow completes the
    // box to all 34, and calling it again adds nothing, so the fill happens once.
    TFrmOAInfoSet fresh;
    EXPECT_EQ(fresh.CbB_SetInfo->count(), 20);
    EXPECT_EQ(fresh.CbB_SetInfo->currentIndex(), -1);
    fresh.FormShow();
    fresh.FormShow();
    ASSERT_EQ(fresh.CbB_SetInfo->count(), 34);
    for (int i = 0; i < 34; ++i)
        EXPECT_EQ(fresh.CbB_SetInfo->itemText(i), CodeListKinds().at(i).caption);

    addRow("本科");
    addRow("大专");
    chooseEducation();
    EXPECT_EQ(window->InfoType, kEducation);
    EXPECT_EQ(window->SB_InfosetPanel0->text(), "当前设置项");
    EXPECT_EQ(window->SB_InfosetPanel1->text(), "学历");
    EXPECT_EQ(listed(), QStringList({"本科", "大专"}));
    // The first entry carries image 78 and a grey background while the second has no brush, so
    // rows alternate in shading; selecting the second switches its image to 25.
    const QTreeWidgetItem *first = window->LV_InfoSet->topLevelItem(0);
    EXPECT_EQ(first->data(0, TDMhrms::ImageIndexRole).toInt(), 78);
    EXPECT_EQ(first->background(0).color(), QColor(238, 238, 238));
    EXPECT_EQ(window->LV_InfoSet->topLevelItem(1)->background(0).style(), Qt::NoBrush);
    select(1);
    EXPECT_EQ(window->LV_InfoSet->topLevelItem(1)->data(0, TDMhrms::ImageIndexRole).toInt(), 25);

    // A caption the table does not know keeps the kind and reloads its list.
    window->CbB_SetInfo->addItem("商业保险");
    // A caption missing from the kind table leaves InfoType at 104, yet the status panel still
    // shows the caption and the same list is read again, with no dialog.
    window->CbB_SetInfo->setCurrentText("商业保险");
    EXPECT_EQ(window->InfoType, kEducation);
    EXPECT_EQ(window->SB_InfosetPanel1->text(), "商业保险");
    EXPECT_EQ(listed(), QStringList({"本科", "大专"}));
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(CodeListEditorTest, AddingFromTheButtonThePopupAndADoubleClick)
{
    enum Way { Button, Popup, DoubleClick };
    // kindChosen decides whether 学历 is chosen first, typed feeds the edit or answers the input
    // box, expectedDialogs is both queued and compared, added holds names expected after the two
    // seeded rows, and beeps counts expected beeps.
    struct Case {
        const char *name;
        bool kindChosen;
        Way way;
        std::optional<QString> typed; // the edit's text, or the input box's answer
        QList<Shown> expectedDialogs;
        QStringList added;
        int beeps = 0;
    };
    const Shown popupBox{SeenDialog::Input, "输入信息", " "};
    const Shown newBox{SeenDialog::Input, "新增", " "};
    const QList<Case> cases = {
        {"no kind, button", false, Button, "硕士", {kChooseKindFirst}, {}},
        {"no kind, popup", false, Popup, "硕士", {popupBox, kChooseKindFirst}, {}},
        {"no kind, double-click", false, DoubleClick, std::nullopt, {kChooseKindFirst}, {}},
        {"empty text", true, Button, "", {kEnterData}, {}},
        {"blank text", true, Button, "   ", {kEnterData}, {}},
        {"blank answer of the new-entry box", true, DoubleClick, "  ", {newBox, kEnterData}, {}},
        {"duplicate apart from blanks", true, Button, " 本科  ", {kAlreadyListed}, {}},
        {"duplicate from the new-entry box", true, DoubleClick, "本科 ", {newBox, kAlreadyListed}, {}},
        {"cancelled popup box", true, Popup, std::nullopt, {popupBox}, {}},
        {"new text stored as typed", true, Button, " 硕士 ", {}, {" 硕士 "}},
        {"popup answer trimmed into the edit", true, Popup, " 博士 ", {popupBox}, {"博士"}},
        {"new-entry box stored as typed", true, DoubleClick, " 大专", {newBox}, {" 大专"}},
        {"a quote is refused", true, Button, "O'Neil", {kSaveFailed}, {}, 1},
        {"another letter case is no duplicate", true, Button, "mba", {}, {"mba"}},
    };
    // Each case rebuilds the window over exactly 本科 and MBA, so no case sees another's additions.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db().execute("DELETE FROM sthrmsBaseInfo WHERE iType=:t", {{"t", kEducation}});
        addRow("本科");
        addRow("MBA");
        window = std::make_unique<TFrmOAInfoSet>();
        if (c.kindChosen)
            chooseEducation();
        // Snapshots taken before the action, so only this case's counter steps, dialogs and beeps
        // are compared.
        const int counterBefore = counter9();
        const std::size_t seenBefore = dialogs.seen().size();
        const int beepsBefore = dialogs.beeps;
        // Each expected input box is answered with the case's text (nullopt cancels it) and each
        // message box with Ok, queued in the order the boxes will show.
        for (const Shown &d : c.expectedDialogs) {
            if (d.kind == SeenDialog::Input)
                dialogs.answerInput(c.typed);
            else
                dialogs.answer(platform::Ok);
        }
        // Three entry points: BitBtnAddClick reads the edit, N_AddClick asks through 输入信息 and
        // trims the answer into the edit, and LV_InfoSetDblClick with nothing selected asks
        // through 新增 and stores the answer untrimmed.
        switch (c.way) {
        case Button:
            window->EdtInput->setText(c.typed.value_or(QString()));
            window->BitBtnAddClick();
            break;
        case Popup:
            window->N_AddClick();
            break;
        case DoubleClick:
            window->LV_InfoSetDblClick();
            break;
        }
        QList<Shown> seen;
        for (std::size_t i = seenBefore; i < dialogs.seen().size(); ++i)
            seen.append({dialogs.seen()[i].kind, dialogs.seen()[i].caption, dialogs.seen()[i].text});
        EXPECT_EQ(seen, c.expectedDialogs);
        // Worked case: ' 本科  ' trims to the seeded 本科, so the window reports 已经存在 and the store
        // stays {本科, MBA}; 'mba' differs from MBA only in letter case, so it is added, giving {本科,
        // MBA, mba}.
        const QStringList expectedStored = QStringList({"本科", "MBA"}) + c.added;
        EXPECT_EQ(stored(), expectedStored);
        // Without a chosen kind nothing is listed, even though the rows exist.
        EXPECT_EQ(listed(), c.kindChosen ? expectedStored : QStringList());
        EXPECT_EQ(dialogs.beeps - beepsBefore, c.beeps);
        // The counter moves only for rows actually added; refused, cancelled, blank and quoted
        // cases draw no id.
        EXPECT_EQ(counter9(), counterBefore + int(c.added.size()));
        // A successful add through the button or popup empties the edit; the double-click path is
        // not checked here.
        if (!c.added.isEmpty() && c.way != DoubleClick) {
            EXPECT_EQ(window->EdtInput->text(), QString());
        }
    }
}

TEST_F(CodeListEditorTest, ANewEntryTakesItsIdFromCounter9AndFillsOnlyThreeColumns)
{
    chooseEducation();
    // The new row's id is one past the counter's current value.
    const int next = counter9() + 1;
    window->EdtInput->setText("中专");
    Q_EMIT window->EdtInput->returnPressed(); // Enter in the edit adds
    platform::Query q(db());
    q.setSql("SELECT * FROM sthrmsBaseInfo WHERE iBaseInfoID=:id");
    q.bind("id", next);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.asInt("iType"), kEducation);
    EXPECT_EQ(q.asString("sName"), "中专");
    // Only iBaseInfoID, iType and sName are written; the other columns stay NULL.
    for (const char *column : {"fValue", "fPara1", "fPara2", "sPara1", "sPara2"})
        EXPECT_TRUE(q.isNull(column)) << column;
    // The listed entry keeps its row id under Qt::UserRole.
    EXPECT_EQ(window->LV_InfoSet->topLevelItem(0)->data(0, Qt::UserRole).toInt(), next);

    // Without the counter row nothing is stored under an id of -1.
    db().execute("DELETE FROM sthrmsSerial WHERE iTypeId=9");
    // With the counter row gone, NextSerialNo yields -1; the add then reports a save error with
    // one beep and stores nothing, so no row appears under id -1.
    dialogs.answer(platform::Ok);
    window->EdtInput->setText("小学");
    window->BitBtnAddClick();
    EXPECT_EQ(dialogs.last().text, "保存数据库出现错误！");
    EXPECT_EQ(dialogs.last().caption, "错误");
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(stored(), QStringList({"中专"}));
    EXPECT_EQ(db().scalar("SELECT count(*) FROM sthrmsBaseInfo WHERE iBaseInfoID=-1").toInt(), 0);
}

TEST_F(CodeListEditorTest, EntriesAreListedAndFilledInTheOrderTheyWereAdded)
{
    chooseEducation();
    for (const char *name : {"乙", "甲", "丙"}) {
        window->EdtInput->setText(name);
        window->BitBtnAddClick();
    }
    // The rename moves nothing: the order is the order of adding.
    window->LV_InfoSet->topLevelItem(0)->setSelected(true);
    dialogs.answerInput("丁");
    window->BitBtnEditClick();
    // Renaming the first entry 乙 to 丁 keeps it first: entries are listed in the order they were
    // added, not sorted by name.
    EXPECT_EQ(listed(), QStringList({"丁", "甲", "丙"}));

    // A second window and the data module's combo fill read the same order back from the database.
    TFrmOAInfoSet reopened;
    reopened.FormShow();
    reopened.CbB_SetInfo->setCurrentText("学历");
    QStringList again;
    for (int i = 0; i < reopened.LV_InfoSet->topLevelItemCount(); ++i)
        again << reopened.LV_InfoSet->topLevelItem(i)->text(0);
    EXPECT_EQ(again, QStringList({"丁", "甲", "丙"}));

    QComboBox combo;
    dm().FillBaseInfoCombo(&combo, kEducation);
    QStringList filled;
    for (int i = 0; i < combo.count(); ++i)
        filled << combo.itemText(i);
    EXPECT_EQ(filled, QStringList({"丁", "甲", "丙"}));
}

TEST_F(CodeListEditorTest, RenamingAsksForTheNewTextAndAlwaysReloads)
{
    addRow("本科");
    addRow("大专");
    chooseEducation();

    // With nothing selected, editing only reports 请选择要编辑的数据！ and asks for nothing.
    dialogs.answer(platform::Ok);
    window->BitBtnEditClick();
    EXPECT_EQ(dialogs.last().caption, "编辑数据");
    EXPECT_EQ(dialogs.last().text, "请选择要编辑的数据！");

    // The answer is trimmed; an empty one is stored as it is.
    select(0);
    dialogs.answerInput("  本科生 ");
    window->BitBtnEditClick();
    EXPECT_EQ(dialogs.last().caption, "编辑");
    EXPECT_EQ(stored(), QStringList({"本科生", "大专"}));
    select(1);
    dialogs.answerInput("   ");
    // A blank-only answer trims to empty and is stored as an empty name, whereas an empty add is
    // refused.
    window->LV_InfoSetDblClick(); // a double-click on an entry renames it
    EXPECT_EQ(stored(), QStringList({"本科生", ""}));

    // Cancelled: nothing renamed, but the list is read again.
    addRow("研究生");
    select(0);
    // Cancelling renames nothing, but the list is still read again, which is why the row added
    // behind the window's back now appears in it.
    dialogs.answerInput(std::nullopt);
    window->BitBtnEditClick();
    EXPECT_EQ(stored(), QStringList({"本科生", "", "研究生"}));
    EXPECT_EQ(listed(), stored());
}

TEST_F(CodeListEditorTest, DeletingConfirmsBeforeLookingAtTheSelection)
{
    addRow("本科");
    addRow("大专");
    chooseEducation();

    // The confirm box comes first even when nothing is selected; answering Yes then leads to
    // 请选择要删除的数据！, two boxes in all.
    dialogs.answer(platform::Yes).answer(platform::Ok);
    window->BitBtnDeletClick();
    ASSERT_EQ(dialogs.seen().size(), 2u);
    const SeenDialog &confirm = dialogs.seen()[0];
    EXPECT_EQ(confirm.text, "请确定要删除此信息,删除后无法恢复?");
    EXPECT_EQ(confirm.buttons, platform::Yes | platform::No);
    EXPECT_EQ(dialogs.seen()[1].caption, "删除数据");
    EXPECT_EQ(dialogs.seen()[1].text, "请选择要删除的数据！");

    select(0);
    // Answering No to the confirm deletes nothing.
    dialogs.answer(platform::No);
    window->BitBtnDeletClick();
    EXPECT_EQ(stored(), QStringList({"本科", "大专"}));

    select(0);
    dialogs.answer(platform::Yes);
    window->BitBtnDeletClick();
    // With a selection, the confirm text gets the entry's name in 【】 on a new line.
    EXPECT_EQ(dialogs.last().text, "请确定要删除此信息,删除后无法恢复?\n【本科】");
    EXPECT_EQ(stored(), QStringList({"大专"}));
    EXPECT_EQ(listed(), QStringList({"大专"}));
    // Four boxes in all: two from the first attempt and one confirm from each later attempt.
    EXPECT_EQ(dialogs.seen().size(), 4u);
}

TEST_F(CodeListEditorTest, EachStatementReportsItsOwnFailureAndTheWindowStaysUsable)
{
    addRow("本科");
    chooseEducation();
    // Makes each kind of write to sthrmsBaseInfo fail with the message broken, so every editor
    // statement fails while reads still work.
    for (const char *event : {"INSERT", "UPDATE", "DELETE"})
        testing_support::refuseWrites(db(), QString("broken_%1").arg(event), event, "sthrmsBaseInfo", {}, "broken");

    window->EdtInput->setText("大专");
    dialogs.answer(platform::Ok);
    // Add, rename and delete each report their own text (保存, 更新, 删除) with one beep apiece, and the
    // stored row is left untouched.
    window->BitBtnAddClick();
    EXPECT_EQ(dialogs.last().text, "保存数据库出现错误！");

    select(0);
    dialogs.answerInput("本科生").answer(platform::Ok);
    window->BitBtnEditClick();
    EXPECT_EQ(dialogs.last().text, "更新数据库出现错误！");

    select(0);
    dialogs.answer(platform::Yes).answer(platform::Ok);
    window->BitBtnDeletClick();
    EXPECT_EQ(dialogs.last().text, "删除数据库出现错误！");
    EXPECT_EQ(dialogs.beeps, 3);
    EXPECT_EQ(stored(), QStringList({"本科"}));

    // A failed read leaves the list as it was.
    db().execute("ALTER TABLE sthrmsBaseInfo RENAME TO sthrmsBaseInfoGone");
    dialogs.answer(platform::Ok);
    window->BitBtnRushClick();
    EXPECT_EQ(dialogs.last().text, "访问数据库出现错误！");
    EXPECT_EQ(listed(), QStringList({"本科"}));
    EXPECT_EQ(dialogs.beeps, 3);
    // Every database error box, whichever statement failed, uses the caption 错误 and a single Ok
    // button.
    for (const SeenDialog &d : dialogs.seen())
        if (d.kind == SeenDialog::Message && d.text.contains("数据库")) {
            EXPECT_EQ(d.caption, "错误");
            EXPECT_EQ(d.buttons, platform::Ok);
        }
}

TEST_F(CodeListEditorTest, TheDispatcherOpensOneEditorThatKeepsItsKinds)
{
    // Leave the registry as found, so that other tests still see placeholders.
    QStringList classes{"TfrmPower"};
    // Collects every class the dispatch table names plus TfrmPower and remembers which ones were
    // not registered yet, so the cleanup unregisters only what RegisterCoreWindows added.
    for (const DispatchRow &row : DispatchTable())
        classes << row.className;
    QStringList added;
    for (const QString &cls : classes)
        if (!IsModuleWindowRegistered(cls))
            added << cls;
    RegisterCoreWindows();
    window.reset();
    // Opening the module creates and shows the editor behind the global FrmOAInfoSet pointer with
    // InfoType 0; a second open reuses the same window, whose kind box by then holds all 34 kinds.
    dm().OpenModule("FrmOAInfoSet", "0301");
    ASSERT_FALSE(FrmOAInfoSet.isNull());
    TFrmOAInfoSet *first = FrmOAInfoSet.data();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), "信息设置");
    EXPECT_EQ(first->size(), QSize(412, 461));
    EXPECT_EQ(first->InfoType, 0);
    dm().OpenModule("FrmOAInfoSet", "0301");
    EXPECT_EQ(FrmOAInfoSet.data(), first);
    EXPECT_EQ(first->CbB_SetInfo->count(), 34);

    // Closing schedules the window's deletion; flushing DeferredDelete events destroys it, and the
    // guarded pointer turns null.
    first->BitBtn_CloseClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(FrmOAInfoSet.isNull());
    for (const QString &cls : added)
        UnregisterModuleWindow(cls);
}

} // namespace

// Another copy of the program (a connection of its own) renames or deletes
// the entry after this window listed it: neither a rename nor a delete of
// the listed entry writes over it.
TEST_F(CodeListEditorTest, ARenameOrDeleteOverAnotherCopysChangeIsRefused)
{
    // otherCopy is the statement another connection runs after the window listed its entries;
    // stays is what both the store and the list must hold after the refused write.
    struct Case {
        const char *otherCopy;
        bool rename; // else delete
        QStringList stays;
    };
    const Case cases[] = {
        {"UPDATE sthrmsBaseInfo SET sName='本科(全日制)' WHERE sName='本科'", true, {"本科(全日制)", "大专"}},
        {"UPDATE sthrmsBaseInfo SET sName='BK' WHERE sName='本科'", false, {"BK", "大专"}},
        {"UPDATE sthrmsBaseInfo SET sName='Bk' WHERE sName='bk'", true, {"Bk", "大专"}}, // letter case only
        {"DELETE FROM sthrmsBaseInfo WHERE sName='本科'", true, {"大专"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.otherCopy);
        db().execute("DELETE FROM sthrmsBaseInfo WHERE iType=:t", {{"t", kEducation}});
        // The letter-case case seeds bk, so the other copy's rename to Bk changes only letter case
        // and must still count as a change.
        addRow(QString(c.otherCopy).contains("'bk'") ? "bk" : "本科");
        addRow("大专");
        chooseEducation();
        // Refreshing and then selecting fixes the entry as it stood before the other copy's
        // change.
        window->BitBtnRushClick();
        select(0);
        runOn(env.location(), c.otherCopy);
        if (c.rename) {
            dialogs.answerInput("研究生").answer(platform::Ok);
            window->BitBtnEditClick();
        } else {
            dialogs.answer(platform::Yes).answer(platform::Ok);
            window->BitBtnDeletClick();
        }
        EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
        EXPECT_EQ(stored(), c.stays);
        EXPECT_EQ(listed(), c.stays); // read again after the refusal
    }
}

namespace {

// Another copy adds the same text after this window listed the entries:
// the add is refused like any write over another copy's change, nothing is
// stored twice, and the list read again shows the other copy's entry.
TEST_F(CodeListEditorTest, AnAddOfATextAnotherCopyAddedMeanwhileIsRefused)
{
    addRow("本科");
    chooseEducation();
    // The other copy stores ' 硕士' with a leading blank; '硕士 ' trims to the same text, and the
    // window reports the changed-by-others message instead of the duplicate box.
    runOn(env.location(), "INSERT INTO sthrmsBaseInfo (iBaseInfoID,iType,sName) VALUES (9001,104,' 硕士')");
    window->EdtInput->setText("硕士 ");
    dialogs.answer(platform::Ok);
    window->BitBtnAddClick();
    EXPECT_EQ(dialogs.last().text, "数据已被其他用户修改或删除，请刷新后再试。");
    EXPECT_EQ(stored(), QStringList({"本科", " 硕士"}));
    EXPECT_EQ(listed(), stored());
}

} // namespace
