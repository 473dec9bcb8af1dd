// The windows whose save of a new row first takes the row's number from the
// counters, when the server stops just as the number is taken: the number
// is part of the save, so the one box says that nothing was saved ("没有保存"),
// not that nothing was read, and nothing is stored.
#include "core/datamodule/dm_hrms.h"
#include "employees/departments/fm_dept_manage.h"
#include "employees/editor/frm_human_detail.h"
#include "employees/editor/frm_relation_ship.h"
#include "hr_records/evaluate/frm_edit_evaluate.h"
#include "hr_records/hr_records_windows.h"
#include "hr_records/training/frm_edit_train.h"
#include "payroll/options/frm_set_salary.h"
#include "platform/ui/guarded_slot.h"
#include "support/lost_server.h"
#include "wages_reports/piecework/frm_edit_product.h"
#include "wages_reports/piecework/frm_edt_count_salary.h"
#include "wages_reports/timewage/frm_edit_time_salary.h"
#include "wages_reports/timewage/frm_edit_time_salary_type.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <memory>
#include <ostream>

using namespace testing_support;

namespace {

// 张三 (A001) of 财务部, the topic lists as delivered, and the rights to add
// and edit the record windows' rows.
const char *const Office = "INSERT INTO sthrDept (iDeptID,sDeptNo,sDept) VALUES (1,'0001','财务部');"
                           "INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sSex,sDept,sDeptNo,iflag) "
                           "VALUES (1,'A001','张三','男','财务部','0001',2);"
                           "UPDATE tUserPower SET iNew=1, iEdit=1 WHERE uRes IN ('0103','0104')";

// One parameter of the suite: `name` becomes the test's name and what PrintTo shows, and `rows` is
// run once inside `arm`, just before the save, and again after the server restarts.
struct NumberTakingSave {
    const char *name;
    const char *window;
    // The rows of the kind the save adds, counted.
    const char *rows;
    // Opens the window and fills a new row in; then `arm` is called (from
    // which on the server stops at the number) and the save pressed as a
    // user's action (guarded), its box answered.
    std::function<void(ScriptedDialogs &, const std::function<void()> &arm)> save;
};

// GoogleTest calls this to print a parameter; printing only the name keeps a failing case
// readable, since the struct also holds a std::function.
void PrintTo(const NumberTakingSave &save, std::ostream *out) { *out << save.name; }

// A window the program shows modally (the record windows' editors), opened
// by `open` and filled and saved in its run.
template <typename Editor>
void inRecordEditor(ScriptedDialogs &dialogs, int kind, const std::function<void(Editor &)> &fillAndSave)
{
    // The handler is set before OpenRecordWindow because the editor exists only inside the
    // program's modal run, and it fills and saves from within that run. The dynamic_cast to a
    // reference throws std::bad_cast if the modal dialog is of another type, so the wrong window
    // is never filled.
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        auto &editor = dynamic_cast<Editor &>(d);
        editor.show();
        fillAndSave(editor);
    });
    RegisterHrRecordsWindows();
    DMhrms->OpenRecordWindow(QString(), 0, 0, kind);
}

template <typename Window>
std::unique_ptr<Window> shown()
{
    auto window = std::make_unique<Window>();
    window->show();
    return window;
}

const NumberTakingSave Saves[] = {
    {"Evaluation", "考评", "SELECT COUNT(*) FROM sthrEvaluate",
     [](ScriptedDialogs &dialogs, const std::function<void()> &arm) {
         inRecordEditor<TFrmEditEvaluate_f>(dialogs, 10, [&](TFrmEditEvaluate_f &e) {
             e.Edt_EmNo->setText(QStringLiteral("A001"));
             // setText emits no editing signal, so the lookup of employee A001 (seeded by Office)
             // is called by hand, before `arm`, while the server still runs.
             e.Edt_EmNoEnter();
             e.DBEvaluateTopic->setCurrentIndex(0);
             // setCurrentIndex does not emit activated, which QComboBox sends only for a user's
             // choice, so the signal is emitted here to run the window's own reaction to the
             // topic.
             emit e.DBEvaluateTopic->activated(0);
             e.DBEvaluateContent->setPlainText(QStringLiteral("出勤"));
             e.Edt_EvaluateMan->setEditText(QStringLiteral("赵六"));
             // Armed only after filling, so reads made by the lookups above do not trip the stop.
             // The answer is given before the click because the box comes up while the click runs.
             arm();
             dialogs.answer(platform::Ok);
             e.btnOK->click();
         });
     }},
    {"TrainingItem", "培训", "SELECT COUNT(*) FROM sthrTrains",
     [](ScriptedDialogs &dialogs, const std::function<void()> &arm) {
         inRecordEditor<TFrmEditTrain>(dialogs, 4, [&](TFrmEditTrain &e) {
             e.edtTrainTitle->setText(QStringLiteral("安全培训"));
             e.memTrainContent->setPlainText(QStringLiteral("消防演练"));
             arm();
             dialogs.answer(platform::Ok);
             e.btnOK->click();
         });
     }},
    {"Employee", "人员档案", "SELECT COUNT(*) FROM sthrEmployee",
     [](ScriptedDialogs &dialogs, const std::function<void()> &arm) {
         auto w = std::make_unique<TFrmHumanDetail>();
         w->setRecordId(0);
         w->show();
         w->edtEmplyNo->setText(QStringLiteral("900001"));
         w->edtName->setText(QStringLiteral("王五"));
         w->setBoxText(QStringLiteral("sSex"), QStringLiteral("男"));
         w->edtDept->setText(QStringLiteral("财务部"));
         w->Lbl_sSortNo->setText(QStringLiteral("0001"));
         arm();
         dialogs.answer(platform::Ok);
         // The save slot is called directly, not through a button, so it is wrapped in RunGuarded
         // as a user's action would be.
         RunGuarded([&] { w->SBtn_SaveClick(); });
     }},
    {"Relation", "社会关系", "SELECT COUNT(*) FROM sthrEmplyRelationShip",
     [](ScriptedDialogs &dialogs, const std::function<void()> &arm) {
         auto d = std::make_unique<TFrmRelationShip>();
         d->setRowId(-1);
         // Ties the new relation to employee 1, the one Office seeds.
         d->EmplyID = 1;
         d->show();
         d->setBoxText(QStringLiteral("sRName"), QStringLiteral("王五"));
         d->setBoxText(QStringLiteral("sRelationShip"), QStringLiteral("兄弟"));
         arm();
         dialogs.answer(platform::Ok);
         RunGuarded([&] { d->SBtn_SaveClick(); });
     }},
    {"Department", "部门机构", "SELECT COUNT(*) FROM sthrDept",
     [](ScriptedDialogs &dialogs, const std::function<void()> &arm) {
         auto w = shown<TFmDeptManage>();
         // Selects the seeded department as the parent of the one being added. Every item is
         // visited, so with several matches the last one stays current.
         for (QTreeWidgetItemIterator it(w->TV_left); *it; ++it)
             if ((*it)->text(0) == QStringLiteral("财务部"))
                 w->TV_left->setCurrentItem(*it);
         arm();
         // The name answers the input the add asks for, and Ok answers the box that follows.
         dialogs.answerInput(QStringLiteral("会计组")).answer(platform::Ok);
         RunGuarded([&] { w->TBtn_AddDeptClick(); });
     }},
    {"PieceRateCard", "员工计件记录卡", "SELECT COUNT(*) FROM stCountSalary",
     [](ScriptedDialogs &dialogs, const std::function<void()> &arm) {
         auto card = shown<TFrmEdtCountSalary>();
         card->Edt_EmNo->setText(QStringLiteral("A001"));
         card->Edt_EmNoExit();
         card->Edt_Price->setText(QStringLiteral("2"));
         card->Edt_Amount->setText(QStringLiteral("5"));
         card->Edt_iGetmatrl->setText(QStringLiteral("5"));
         arm();
         dialogs.answer(platform::Ok);
         RunGuarded([&] { card->BBtn_OKClick(); });
     }},
    {"TimeWageCard", "计时工资记录卡", "SELECT COUNT(*) FROM sttimesalary",
     [](ScriptedDialogs &dialogs, const std::function<void()> &arm) {
         auto card = shown<TFrmEditTimeSalary>();
         card->Edt_EmNo->setText(QStringLiteral("A001"));
         card->Edt_EmNoExit();
         card->Edt_WorkType->setText(QStringLiteral("电工"));
         card->Edt_TimeUnit->setText(QStringLiteral("天"));
         card->Edt_Price->setText(QStringLiteral("2"));
         card->Edt_TimeCount->setText(QStringLiteral("3"));
         arm();
         dialogs.answer(platform::Ok);
         RunGuarded([&] { card->BBtn_OKClick(); });
     }},
    {"Product", "产品录入", "SELECT COUNT(*) FROM stProduct",
     [](ScriptedDialogs &dialogs, const std::function<void()> &arm) {
         auto editor = shown<TFrmEditProduct>();
         editor->Edt_ProductNo->setText(QStringLiteral("P-1"));
         editor->Edt_ProductName->setText(QStringLiteral("齿轮"));
         arm();
         dialogs.answer(platform::Ok);
         editor->Btn_Save->click();
     }},
    {"WorkType", "工种维护", "SELECT COUNT(*) FROM stTimeWorkType",
     [](ScriptedDialogs &dialogs, const std::function<void()> &arm) {
         auto editor = shown<TFrmEditTimeSalaryType>();
         editor->Edt_WorkType->setText(QStringLiteral("电工"));
         editor->Edt_Price->setText(QStringLiteral("3"));
         arm();
         dialogs.answer(platform::Ok);
         editor->Btn_Save->click();
     }},
    // 工资选项's cutoff day where none is stored yet.
    {"CutoffDay", "工资选项", "SELECT COUNT(*) FROM sthrmsBaseInfo WHERE iType=30",
     [](ScriptedDialogs &dialogs, const std::function<void()> &arm) {
         // Deleted while the server runs, so the save must add the cutoff row instead of changing
         // one, and `rows` counts 0 just before the save.
         DMhrms->ADOConnectionHrms.execute(QStringLiteral("DELETE FROM sthrmsBaseInfo WHERE iType=30"));
         auto options = std::make_unique<TFrmSetSalary>();
         options->applyArgs({{QStringLiteral("PC_Main.ActivePageIndex"), TFrmSetSalary::CutoffPage}});
         options->show();
         options->Edt_MonthDay->setValue(20);
         arm();
         dialogs.answer(platform::Ok);
         options->BBtn_Save->click();
     }},
};

class NumberTakenServerLoss : public LostServerTest, public ::testing::WithParamInterface<NumberTakingSave> {
protected:
    // Each case starts from the Office rows: one department, employee A001, and add and edit
    // rights on two resources.
    void SetUp() override { setUpWith(QString::fromUtf8(Office)); }
    // The hook is cleared here as well, should the test body end before its own clearing; a hook
    // left in place would stop the server in the next case.
    void TearDown() override { dm().ADOConnectionHrms.setBeforeStatement({}); }

    // Runs the case's COUNT query on the live connection, so it is only called while the server
    // runs.
    int rows() { return dm().ADOConnectionHrms.scalar(QString::fromUtf8(GetParam().rows)).toInt(); }
};

TEST_P(NumberTakenServerLoss, TheSaveSaysNothingWasSavedAndStoresNothing)
{
    // Stays -1 unless `arm` runs; in that case `stopped` also stays false, and the assertion below
    // fails before any count is compared.
    int before = -1;
    // Boxes seen before this save are skipped below, so only the save's own boxes are checked.
    const size_t shown = dialogs.seen().size();
    bool stopped = false;
    GetParam().save(dialogs, [&] {
        before = rows();
        // The hook sees each statement before it runs. The first one naming sthrmsSerial, in any
        // letter case, stops the server, so that statement meets a stopped server. `stopped` keeps
        // later statements from stopping it again; if stop() reports failure, the next such
        // statement tries again.
        dm().ADOConnectionHrms.setBeforeStatement([&](const QString &statement) {
            if (!stopped && statement.contains(QStringLiteral("sthrmsSerial"), Qt::CaseInsensitive))
                stopped = server->stop();
        });
    });
    // Cleared before the count and the restart below, so their own statements are not intercepted.
    dm().ADOConnectionHrms.setBeforeStatement({});
    ASSERT_TRUE(stopped) << "no number was taken";

    QStringList lost;
    // Keeps the boxes whose explanation mentions the database server. Exactly one must appear, so
    // the loss is reported once, and as a failed save.
    for (size_t i = shown; i < dialogs.seen().size(); ++i)
        if (const SeenDialog &box = dialogs.seen()[i]; box.explanation.contains(QStringLiteral("数据库服务器")))
            lost << box.text + u' ' + box.explanation;
    ASSERT_EQ(lost.size(), 1);
    EXPECT_TRUE(lost.front().contains(QStringLiteral("没有保存"))) << lost.front().toStdString();

    // The server must be back before `rows` can count; an unchanged count shows the save stored no
    // row.
    ASSERT_TRUE(server->start());
    EXPECT_EQ(rows(), before);
}

INSTANTIATE_TEST_SUITE_P(, NumberTakenServerLoss, ::testing::ValuesIn(Saves),
                         [](const ::testing::TestParamInfo<NumberTakingSave> &info) { return std::string(info.param.name); });

} // namespace
