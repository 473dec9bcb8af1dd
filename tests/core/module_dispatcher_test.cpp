/*
 * Checks how the data module's OpenModule, OpenRecordWindow and the other openers turn a form name
 * or tree node into a module window. It watches visible top-level ModulePlaceholder widgets and
 * the dialogs recorded by the test dialog service. Some tests swap in their own window factories
 * with RegisterModuleWindow, and the fixture's tear-down removes them again. Tests share the
 * record-window list, the evaluation record set and the database. Every window a test leaves open
 * is closed and deleted before the next test runs.
 */
#include "core/datamodule/dm_hrms.h"
#include "core/modules/module_dispatcher.h"
#include "core/modules/module_placeholder.h"
#include "core/resource_tree.h"
#include "support/data_module_fixture.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A closed placeholder is hidden at once even while its deletion is still pending, so the
// isVisible check drops it from the count straight away.
QList<ModulePlaceholder *> openPlaceholders()
{
    QList<ModulePlaceholder *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<ModulePlaceholder *>(w); p && p->isVisible())
            out << p;
    return out;
}

// Returns the first visible match or nullptr; the tests keep at most one window per class open, so
// "first" is the only one.
ModulePlaceholder *openPlaceholder(const QString &className)
{
    for (ModulePlaceholder *p : openPlaceholders())
        if (p->className() == className)
            return p;
    return nullptr;
}

// Runs pending deleteLater events now, so windows with WA_DeleteOnClose are really destroyed and
// any QPointer to them reads null in the next check.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Each test starts on an opened database. Tear-down closes every placeholder, flushes their
// deletion and unregisters the three classes that later tests register factories for, so no window
// or factory leaks into the next test.
class DispatcherTest : public ::testing::Test, public DataModuleTest {
protected:
    void SetUp() override { openDatabase(); }
    void TearDown() override
    {
        // close only posts the deletion of a WA_DeleteOnClose window; flushDeletes below carries
        // it out.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ModulePlaceholder *>(w))
                w->close();
        flushDeletes();
        for (const char *cls : {"TFmHumDataInport", "TFmBackup", "TFrmStatHuman"})
            UnregisterModuleWindow(cls);
    }
};

TEST_F(DispatcherTest, EveryFormNameOpensItsWindowTheWayTheTableSays)
{
    // One row per form name: the class and title it must open with, whether it runs modal through
    // the dialog service, and whether a non-modal one is shown maximised.
    struct Case {
        QString formName;
        QString className;
        QString caption;
        bool modal;
        bool maximised;
    };
    // FmRewPunMg and FrmEvaluates both map to TFmMyFormModal_f, so the class alone does not tell
    // these modules apart; the caption does.
    const QList<Case> cases = {
        {"FrmHuman", "TFrmHuman", "人员档案管理", false, true},
        {"FmRedeploy", "TFmRedeploy", "人员调动管理", false, true},
        {"FmRewPunMg", "TFmMyFormModal_f", "奖惩管理", false, true},
        {"FrmEvaluates", "TFmMyFormModal_f", "考评管理", false, true},
        {"FrmTrains", "TFmTrains_f", "培训管理", false, true},
        {"FmHumDataInport", "TFmHumDataInport", "人员档案数据导入", true, false},
        {"FmHumanWork", "TFmHumanWork", "人事工作提醒", false, false},
        {"FmDeptManage", "TFmDeptManage", "部门组织机构管理", false, false},
        {"FmCertifManage", "TFmCertifManage", "证照管理", false, false},
        {"FmInsDataManage", "TFmInsDataManage", "社保数据管理", false, false},
        {"FmInsManManage", "TFmInsManManage", "投保人管理", false, false},
        {"FmResOutManage", "TFmResOutManage", "物品领用管理", false, false},
        {"FrmOAInfoSet", "TFrmOAInfoSet", "信息设置", false, false},
        {"FmSystemInit", "TFmSystemInit", "系统初始化", true, false},
        {"FmBackup", "TFmBackup", "数据库工具", true, false},
        {"FmAccount", "TFmAccount", "登录用户管理", false, false},
        {"FrmSalaryManage", "TFrmSalaryManage", "工资管理", false, true},
        {"FrmSuit", "TFrmSuit", "工资账套维护", false, true},
        {"FrmCountSalary", "TFrmCountSalary", "计件工资管理", false, true},
        {"FrmTimeSalary", "TFrmTimeSalary", "计时工资管理", false, true},
        {"FmSuitAgent", "TFmSuitAgent", "员工账套设定", false, true},
        {"FmSalaryPayOut", "TFmSalaryPayOut", "工资发放", false, true},
    };
    // A modal row queues an Accepted answer first. It passes when exactly one more dialog is
    // recorded, with the row's caption, and no placeholder stays open. A non-modal row must leave
    // exactly one window open. That window is closed and deleted before the next row, so each row
    // counts from zero.
    for (const Case &c : cases) {
        if (c.modal)
            dialogs.answerModal(QDialog::Accepted);
        const size_t seenBefore = dialogs.seen().size();
        // Node "9999" is not the rights node 1002, so the form name alone picks the window.
        dm().OpenModule(c.formName, "9999");
        if (c.modal) {
            ASSERT_EQ(dialogs.seen().size(), seenBefore + 1) << c.formName.toStdString();
            EXPECT_EQ(dialogs.last().caption, c.caption);
            EXPECT_TRUE(openPlaceholders().isEmpty()) << c.formName.toStdString();
        } else {
            const auto open = openPlaceholders();
            ASSERT_EQ(open.size(), 1) << c.formName.toStdString();
            EXPECT_EQ(open[0]->className(), c.className);
            EXPECT_EQ(open[0]->windowTitle(), c.caption);
            EXPECT_EQ(open[0]->isMaximized(), c.maximised) << c.formName.toStdString();
            EXPECT_TRUE(open[0]->testAttribute(Qt::WA_DeleteOnClose));
            open[0]->close();
            flushDeletes();
        }
    }
}

TEST_F(DispatcherTest, NamesAreTrimmedAndComparedExactly)
{
    // The surrounding spaces are trimmed, so "  FrmSuit " finds FrmSuit even with an empty node
    // argument.
    dm().OpenModule("  FrmSuit ", "");
    EXPECT_NE(openPlaceholder("TFrmSuit"), nullptr);
    openPlaceholder("TFrmSuit")->close();
    flushDeletes();
    // Wrong letter case, an empty name and an unknown name all open nothing and show no message,
    // so matching is case-sensitive and a miss is silent.
    for (const QString &name : {QString("frmsuit"), QString(), QString("FrmNothing")})
        dm().OpenModule(name, "0301");
    EXPECT_TRUE(openPlaceholders().isEmpty());
    EXPECT_TRUE(dialogs.seen().empty());
}

TEST_F(DispatcherTest, NodeRightsOpensTheRightsWindowWhateverTheName)
{
    // The node id is trimmed as well, and node 1002 opens TfrmPower even though the form name is
    // empty.
    dm().OpenModule("", " 1002 ");
    ASSERT_NE(openPlaceholder("TfrmPower"), nullptr);
    EXPECT_EQ(openPlaceholder("TfrmPower")->windowTitle(), "用户组权限设定");
    dm().OpenModule("FrmSuit", "1002");
    EXPECT_EQ(openPlaceholders().size(), 2);
}

TEST_F(DispatcherTest, ASingleInstanceIsReusedWhileItLivesAndMadeAnewAfterClose)
{
    // While the first FrmHuman window lives, a second open gives back the same widget, which the
    // pointer comparison checks. After close and deferred delete the QPointer is null, and the
    // third open builds a new window.
    dm().OpenModule("FrmHuman", "0101");
    QPointer<ModulePlaceholder> first = openPlaceholder("TFrmHuman");
    dm().OpenModule("FrmHuman", "0101");
    EXPECT_EQ(openPlaceholders().size(), 1);
    EXPECT_EQ(openPlaceholder("TFrmHuman"), first.data());
    first->close();
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    dm().OpenModule("FrmHuman", "0101");
    EXPECT_NE(openPlaceholder("TFrmHuman"), nullptr);
}

// A module opened from the main window comes to the front with the focus,
// also when it was open behind; closing it gives the focus back.
TEST_F(DispatcherTest, AModuleWindowComesToTheFrontAndClosingItHandsTheFocusBack)
{
    // processEvents after each step lets window activation settle before activeWindow is read.
    QWidget main;
    main.showMaximized();
    main.activateWindow();
    QCoreApplication::processEvents();
    dm().OpenModule("FmResOutManage", "0501");
    QCoreApplication::processEvents();
    QPointer<ModulePlaceholder> module = openPlaceholder("TFmResOutManage");
    ASSERT_TRUE(module);
    EXPECT_EQ(QApplication::activeWindow(), module.data());

    // With main active again, the module sits behind it. Reopening must raise and activate the
    // existing window instead of making a second one.
    main.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &main);
    dm().OpenModule("FmResOutManage", "0501");
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), module.data());

    // The module is deleted before the check, so the focus can only come back to main.
    module->close();
    flushDeletes();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
}

TEST_F(DispatcherTest, ModalWindowsAreKeptOrReleasedAsTheirRowSays)
{
    // keptFactory reports its instance through living, which lets the dispatcher reuse it. made
    // counts the real creations.
    int made = 0;
    QPointer<QDialog> kept;
    ModuleWindowFactory keptFactory;
    keptFactory.living = [&]() -> QWidget * { return kept.data(); };
    keptFactory.create = [&](const ModuleArgs &) -> QWidget * {
        ++made;
        kept = new QDialog;
        kept->setObjectName("FmHumDataInport");
        return kept.data();
    };
    RegisterModuleWindow("TFmHumDataInport", keptFactory);

    QList<QPointer<QDialog>> released;
    ModuleWindowFactory newFactory;
    // newFactory has no living function, so each open of FmBackup calls create and builds a fresh
    // dialog.
    newFactory.create = [&](const ModuleArgs &) -> QWidget * {
        auto *d = new QDialog;
        d->setObjectName("FmBackup");
        released << d;
        return d;
    };
    RegisterModuleWindow("TFmBackup", newFactory);

    // One queued answer per open. The second open reuses the kept dialog, so made stays 1, and the
    // dialog outlives its modal run. It is deleted here because no one else owns it.
    dialogs.answerModal(QDialog::Accepted).answerModal(QDialog::Rejected);
    dm().OpenModule("FmHumDataInport", "0106");
    dm().OpenModule("FmHumDataInport", "0106");
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(kept.isNull());
    delete kept.data();

    // Both FmBackup dialogs are gone by the time the calls return, even though no flushDeletes
    // ran. The last recorded text equals the object name the factory gave the dialog.
    dialogs.answerModal(QDialog::Accepted).answerModal(QDialog::Accepted);
    dm().OpenModule("FmBackup", "1003");
    dm().OpenModule("FmBackup", "1003");
    ASSERT_EQ(released.size(), 2);
    EXPECT_TRUE(released[0].isNull());
    EXPECT_TRUE(released[1].isNull());
    EXPECT_EQ(dialogs.seen().back().text, "FmBackup");
}

TEST_F(DispatcherTest, OneRecordListPerKindUntilItsWindowIsDestroyed)
{
    // RecordWindowKinds holds, in opening order, the kind of each open list window as a string.
    // Opening kind 5 twice keeps one entry, and kind 10 adds a second. The kind-5 window is named
    // "My_Fm5" and carries RecKind 5.
    dm().OpenModule("FmRewPunMg", "0103");
    dm().OpenModule("FmRewPunMg", "0103");
    dm().OpenModule("FrmEvaluates", "0104");
    EXPECT_EQ(openPlaceholders().size(), 2);
    EXPECT_EQ(*RecordWindowKinds, QStringList({"5", "10"}));

    ModulePlaceholder *rewards = nullptr;
    for (ModulePlaceholder *p : openPlaceholders())
        if (p->objectName() == "My_Fm5")
            rewards = p;
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->args().value("RecKind").toInt(), 5);
    // Destroying the kind-5 window drops its entry and leaves {"10"}.
    rewards->close();
    flushDeletes();
    EXPECT_EQ(*RecordWindowKinds, QStringList({"10"}));
    // recId -1 reopens the kind-5 list window without a modal answer, bringing the count back to
    // two.
    dm().OpenRecordWindow("", 0, -1, 5);
    EXPECT_EQ(openPlaceholders().size(), 2);
}

TEST_F(DispatcherTest, ForgetRemovesOnlyTheFirstEntryAndOnlyWithFlagZero)
{
    *RecordWindowKinds = {"5", "10", "5"};
    // A non-zero flag leaves the list untouched. With 0, only the first "5" is removed, so
    // {"5","10","5"} becomes {"10","5"} and the order of the rest is kept.
    dm().ForgetRecordWindow("x", 5, 1);
    EXPECT_EQ(RecordWindowKinds->size(), 3);
    dm().ForgetRecordWindow("x", 5, 0);
    EXPECT_EQ(*RecordWindowKinds, QStringList({"10", "5"}));
}

TEST_F(DispatcherTest, EditorsOpenWithTheValuesOfTheirKind)
{
    // Kind 4 with an employee passes TrainID, EmplyID and EmplyName under the employee title;
    // without an employee it passes only TrainID. Kinds 5 and 10 pass RecId. The interceptor
    // copies the args while the dialog runs.
    struct Case {
        int kind, emplyId, recId;
        QString title;
        ModuleArgs expected;
    };
    const QList<Case> cases = {
        {4, 12, 3, "编辑 - [员工培训记录]", {{"TrainID", 3}, {"EmplyID", 12}, {"EmplyName", "张三"}}},
        {4, 0, 3, "编辑 - [培训记录]", {{"TrainID", 3}}},
        {5, 0, 0, "编辑奖惩记录", {{"RecId", 0}}},
        {10, 0, 0, "编辑 - [考评记录]", {{"RecId", 0}}},
    };
    for (const Case &c : cases) {
        ModuleArgs seen;
        dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) { seen = static_cast<ModulePlaceholder &>(d).args(); });
        dm().OpenRecordWindow("张三", c.emplyId, c.recId, c.kind);
        EXPECT_EQ(dialogs.last().caption, c.title);
        EXPECT_EQ(seen, c.expected) << c.title.toStdString();
    }
    // No wait cursor is left set. The last case, a new evaluation with recId 0, leaves
    // ADOQryEvaluate with one row that has the iEvaluateID field.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The new evaluation gets an empty record to fill in.
    EXPECT_EQ(dm().ADOQryEvaluate.recordCount(), 1);
    EXPECT_TRUE(dm().ADOQryEvaluate.hasField("iEvaluateID"));
}

TEST_F(DispatcherTest, AnExistingEvaluationIsReadWithItsEmployee)
{
    // Evaluation 21 belongs to employee 7. Opening recId 21 reads the joined row, so sName comes
    // from sthrEmployee, and the set is left browsing, not editing.
    dm().ADOConnectionHrms.execute("INSERT INTO sthrEmployee (iEmplyID, sName, sEmplyNo, iFlag) VALUES (7, '李四', 'E7', 2)");
    dm().ADOConnectionHrms.execute("INSERT INTO sthrEvaluate (iEvaluateID, iEmplyID, sEvaluateTopic) VALUES (21, 7, '年度考核')");
    dialogs.answerModal(QDialog::Accepted);
    dm().OpenRecordWindow("", 0, 21, 10);
    ASSERT_EQ(dm().ADOQryEvaluate.recordCount(), 1);
    EXPECT_EQ(dm().ADOQryEvaluate.asString("sName"), "李四");
    EXPECT_EQ(dm().ADOQryEvaluate.asString("sEvaluateTopic"), "年度考核");
    EXPECT_EQ(dm().ADOQryEvaluate.state(), platform::RecordSet::State::Browse);
}

TEST_F(DispatcherTest, TheEvaluationRecordSetWritesItsTableWithTheDateRules)
{
    // Covers both write paths: an insert whose date box was never touched, then an edit over the
    // join.
    dm().ADOConnectionHrms.execute("INSERT INTO sthrEmployee (iEmplyID, sName, sEmplyNo, iFlag) VALUES (7, '李四', 'E7', 2)");
    dialogs.answerModal(QDialog::Accepted);
    dm().OpenRecordWindow("", 0, 0, 10);
    platform::RecordSet &set = dm().ADOQryEvaluate;
    // A new evaluation is a row being inserted, its date box masked.
    EXPECT_EQ(set.state(), platform::RecordSet::State::Insert);
    EXPECT_EQ(set.editMask("sEvaluateTime"), "0000-00-00; ");
    set.setValue("iEvaluateID", 31);
    set.setValue("iEmplyID", 7);
    // A masked box nobody typed in yields this blank pattern; the scalar check below shows post
    // stores it as an empty string.
    set.setValue("sEvaluateTime", "    -  -  "); // the box left untouched
    ASSERT_TRUE(set.post());
    EXPECT_EQ(dm().ADOConnectionHrms.scalar("SELECT sEvaluateTime FROM sthrEvaluate WHERE iEvaluateID=31").toString(),
              "");

    // Read again over the join, a change posts to sthrEvaluate alone.
    dialogs.answerModal(QDialog::Accepted);
    // Reading again loads the row through the join. Changing sName has no effect on the stored
    // rows: the expected join row keeps the original employee name while the date is written.
    dm().OpenRecordWindow("", 0, 31, 10);
    ASSERT_EQ(set.recordCount(), 1);
    set.setValue("sEvaluateTime", "2026-01-15");
    set.setValue("sName", "王五");
    ASSERT_TRUE(set.post());
    EXPECT_EQ(rowTexts(dm().ADOConnectionHrms, "SELECT a.sEvaluateTime, b.sName FROM sthrEvaluate a, sthrEmployee b "
                                               "WHERE a.iEmplyID = b.iEmplyID"),
              QStringList({"2026-01-15|李四"}));
}

TEST_F(DispatcherTest, OtherOpenersSetTheirModeBeforeTheShow)
{
    // The pointer kept from the first call shows that the second OpenStatHuman changed StatMode on
    // the same window. OpenDataImport and OpenWageStatistics run modal. Queued answers are used in
    // call order, so the first interceptor sees the import args and the second the statistics
    // args.
    dm().OpenStatHuman(4);
    ModulePlaceholder *stat = openPlaceholder("TFrmStatHuman");
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->args().value("StatMode").toInt(), 4);
    dm().OpenStatHuman(10); // a living window takes the new mode
    EXPECT_EQ(openPlaceholders().size(), 1);
    EXPECT_EQ(stat->args().value("StatMode").toInt(), 10);

    ModuleArgs importArgs, statArgs;
    dialogs.answerModal(QDialog::Accepted, [&](QDialog &d) { importArgs = static_cast<ModulePlaceholder &>(d).args(); })
        .answerModal(QDialog::Accepted, [&](QDialog &d) { statArgs = static_cast<ModulePlaceholder &>(d).args(); });
    dm().OpenDataImport(120001);
    dm().OpenWageStatistics(13);
    EXPECT_EQ(importArgs.value("InportMode").toInt(), 120001);
    EXPECT_EQ(statArgs.value("StatKind").toInt(), 13);
}

// The examples show ParentCode dropping the last two characters ("0101" to "01", "01" to empty)
// and InBranch matching by code prefix. GrantedCode strips the trailing "a" from "0101a".
TEST(ResourceTreeCodes, ParentsBranchesAndFlags)
{
    EXPECT_EQ(ResourceTree::ParentCode("0101"), "01");
    EXPECT_EQ(ResourceTree::ParentCode("01"), "");
    EXPECT_TRUE(ResourceTree::InBranch("010203", "0102"));
    EXPECT_FALSE(ResourceTree::InBranch("0103", "0102"));
    EXPECT_EQ(ResourceTree::GrantedCode("0101"), "0101");
    EXPECT_EQ(ResourceTree::GrantedCode("0101a"), "0101");
}

TEST_F(DispatcherTest, TheDeliveredTreeHoldsEveryModuleAndAdminMaySeeAll)
{
    // Checks the delivered tree. Every node's parent exists, and the form names on the nodes
    // (except the rights node) equal the DispatchTable names in both directions. The codes in
    // relied exist, with the given form where one is listed (nullptr checks existence only). The
    // admin login's group has exactly one tUserPower row per node code.
    const QList<ModuleNode> nodes = ResourceTree::AllNodes(dm().ADOConnectionHrms);
    QSet<QString> codes, forms;
    for (const ModuleNode &n : nodes)
        codes.insert(n.code);
    QSet<QString> known;
    for (const DispatchRow &row : DispatchTable())
        known.insert(row.formName);
    for (const ModuleNode &n : nodes) {
        const QString parent = ResourceTree::ParentCode(n.code);
        EXPECT_TRUE(parent.isEmpty() || codes.contains(parent)) << n.code.toStdString();
        if (!n.formName.isEmpty() && n.code != RightsNodeId) {
            EXPECT_TRUE(known.contains(n.formName)) << n.formName.toStdString();
            forms.insert(n.formName);
        }
    }
    EXPECT_EQ(forms, known);
    const struct {
        const char *code, *form;
    } relied[] = {{"0101", "FrmHuman"}, {"0103", "FmRewPunMg"}, {"0104", "FrmEvaluates"},
                  {"0105", "FrmTrains"}, {"0107", nullptr},      {"0201", "FrmSalaryManage"},
                  {"1002", nullptr}};
    for (const auto &r : relied) {
        const auto node = ResourceTree::FindNode(dm().ADOConnectionHrms, r.code);
        ASSERT_TRUE(node.has_value()) << r.code;
        if (r.form) {
            EXPECT_EQ(node->formName, r.form);
        }
    }
    const QString adminGroup = dm().ADOConnectionHrms.scalar("SELECT uGroup FROM tLogin WHERE uID='admin'").toString();
    for (const QString &code : codes)
        EXPECT_EQ(dm().ADOConnectionHrms
                      .scalar("SELECT count(*) FROM tUserPower WHERE uID=:g AND uRes=:c", {{"g", adminGroup}, {"c", code}})
                      .toInt(),
                  1)
            << code.toStdString();
}

} // namespace
