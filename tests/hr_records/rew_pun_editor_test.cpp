/*
 * Tests the reward and punishment editor TFmRewPun and its RewPunStore on top of
 * RecordEditorTest's database and scripted dialogs. The fixture seeds four employees: two share a
 * name, and one is marked deleted. withEditor opens the editor through dm().OpenRecordWindow and
 * runs each test body while the editor is modal. The store's topic lists, employee lookups, date
 * check and ordered save checks are tested directly. Loading, Enter-key lookups, pickers, refused
 * saves, inserts, updates and repeated saves are driven through the editor's own widgets.
 */
#include "record_editor_fixture.h"

#include "core/pickers/fm_emp_select.h"
#include "core/pickers/frm_dept_select.h"
#include "hr_records/rewpun/fm_rew_pun.h"
#include "hr_records/rewpun/rew_pun_store.h"
#include "platform/widgets/date_mask_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

using platform::DialogIcon;
using rewpun::RewPunRecord;

namespace {

class RewPunTest : public RecordEditorTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first so that the database exists before employees are added.
        RecordEditorTest::SetUp();
        addEmployee(1, "A001", "张三", "财务部");
        addEmployee(2, "A002", "李四", "车间");
        addEmployee(3, "A003", "王五", "车间", 1); // deleted
        addEmployee(4, "A004", "张三", "仓库");    // a second of that name
    }

    // A new store over the fixture's database on each call, so it reads whatever the test has run
    // so far.
    rewpun::RewPunStore store() { return rewpun::RewPunStore(db()); }

    // Every record gets the department text '旧部门', which no seeded employee has. Load tests can
    // therefore tell that the shown department comes from the record. The effective date is left
    // as EmptyDate, and so are the cancellation fields unless a case passes them.
    void addRecord(int id, int emplyId, int flag, int state, const QString &topic,
                   const QString &cancelTime = EmptyDate, const QString &cancelReason = {})
    {
        run(QStringLiteral("INSERT INTO sthrRewPun (iRecId,iEmplyId,sDept,iFlag,iStateFlag,sName,sContent,sReason,"
                           "sApprover,sApproveDept,sApproveTime,sEffectTime,sMemo,sCancelTime,sCancelReason) VALUES "
                           "(:i,:e,'旧部门',:f,:s,:n,'内容','原由','赵六','人事部','2005-01-05',:empty,'备注',:ct,:cr)"),
            {{"i", id}, {"e", emplyId}, {"f", flag}, {"s", state}, {"n", topic}, {"empty", EmptyDate},
             {"ct", cancelTime}, {"cr", cancelReason}});
    }

    // The modal answer is queued before the window opens, and the body runs inside it. The editor
    // is then rejected. ran proves the dialog really opened, and FmRewPun must point at the editor
    // while it is open and be null once it has closed.
    void withEditor(int recId, const std::function<void(TFmRewPun &)> &body)
    {
        bool ran = false;
        dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
            auto &editor = dynamic_cast<TFmRewPun &>(d);
            EXPECT_EQ(FmRewPun.data(), &editor);
            editor.show();
            body(editor);
            ran = true;
        });
        dm().OpenRecordWindow(QString(), 0, recId, 5);
        EXPECT_TRUE(ran);
        EXPECT_TRUE(FmRewPun.isNull());
    }

    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand to run the editor's handlers. A failed ASSERT returns only from
    // this helper.
    static void choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    // A valid reward for employee A001, found by number.
    void fillReward(TFmRewPun &e)
    {
        choose(e.CB_Type, "奖励");
        choose(e.CB_State, "有效");
        e.ChB_SearchByEmNo->setChecked(true);
        e.Ed_EmplyNo->setText("A001");
        EXPECT_TRUE(e.EnterPressed(e.Ed_EmplyNo));
        choose(e.CB_Name, "嘉奖");
        e.Ed_Content->setText("  出色完成任务  ");
    }
    // The Yes is queued for the confirmation question that each save asks first.
    void save(TFmRewPun &e)
    {
        dialogs.answer(platform::Yes);
        e.SBtn_Save->click();
    }
    int records() { return scalar("SELECT COUNT(*) FROM sthrRewPun").toInt(); }
};

// Type 0 gives the reward topics and 1 the punishment topics, in exactly the order asserted. A
// type of -1 gets the punishment list.
TEST_F(RewPunTest, TopicsComeInTheOrderOfTheirChineseNames)
{
    EXPECT_EQ(store().topics(0), (QStringList{"记大功", "记功", "嘉奖", "年终奖励", "通报表扬", "先进个人", "优秀员工"}));
    EXPECT_EQ(store().topics(1), (QStringList{"撤职", "罚款", "记大过", "记过", "降级", "警告", "留用察看"}));
    EXPECT_EQ(store().topics(-1), store().topics(1));
}

// The number lookup trims its input, and the name lookup returns the lower id of the two employees
// called 张三. A name containing a quote finds nothing rather than failing.
TEST_F(RewPunTest, LookUpsNeverFindDeletedEmployeesAndBindWhatWasTyped)
{
    EXPECT_EQ(store().findByNumber(" A002 ")->name, QStringLiteral("李四"));
    EXPECT_EQ(store().findByName("张三")->id, 1);
    EXPECT_FALSE(store().findByNumber("A003"));
    EXPECT_FALSE(store().findByName("王五"));
    EXPECT_FALSE(store().findByName("O'Neil"));
    EXPECT_FALSE(store().findByNumber(""));
}

// 29 February passes only in a leap year. A month past 12, a day still blank in the mask, a
// single-digit month and empty text are all rejected.
TEST_F(RewPunTest, DatesMustBeRealCalendarDates)
{
    struct Case {
        const char *text;
        bool valid;
    };
    for (const Case &c : std::vector<Case>{{"2004-02-29", true},
                                           {"2005-02-29", false},
                                           {"2005-02-30", false},
                                           {"2005-13-01", false},
                                           {"2005-03-  ", false},
                                           {"2005-1-05", false},
                                           {"", false}})
        EXPECT_EQ(rewpun::isCalendarDateText(QString::fromUtf8(c.text)), c.valid) << c.text;
}

// Every missing field gives the same message, which comes before any date message. Dates are
// checked approval first, then effective, then cancellation. A revocation needs both a
// cancellation date and a reason, while a valid record passes with EmptyDate there.
TEST_F(RewPunTest, TheSaveChecksComeInOrder)
{
    RewPunRecord good;
    good.emplyId = 1;
    good.flag = 0;
    good.stateFlag = 0;
    good.name = "嘉奖";
    good.content = "内容";
    good.approveTime = good.effectTime = good.cancelTime = EmptyDate;
    const QString missing = QStringLiteral("基础的资料没有填写完成！");
    struct Case {
        const char *name;
        std::function<void(RewPunRecord &)> change;
        QString error; // empty: accepted
    };
    const std::vector<Case> cases = {
        {"complete", [](RewPunRecord &) {}, {}},
        {"no employee", [](RewPunRecord &r) { r.emplyId = -1; }, missing},
        {"no topic", [](RewPunRecord &r) { r.name = " "; }, missing},
        {"no content", [](RewPunRecord &r) { r.content = "  "; }, missing},
        {"no state", [](RewPunRecord &r) { r.stateFlag = -1; }, missing},
        {"no type", [](RewPunRecord &r) { r.flag = -1; }, missing},
        {"revoked without date", [](RewPunRecord &r) { r.stateFlag = 1; r.cancelReason = "错"; }, missing},
        {"revoked without reason", [](RewPunRecord &r) { r.stateFlag = 1; r.cancelTime = "2006-01-01"; }, missing},
        {"revoked and complete",
         [](RewPunRecord &r) {
             r.stateFlag = 1;
             r.cancelTime = "2006-01-01";
             r.cancelReason = "错";
         },
         {}},
        {"bad approval date first",
         [](RewPunRecord &r) {
             r.approveTime = "2005-02-30";
             r.effectTime = "2005-13-01";
         },
         "批准日期填写错误！"},
        {"bad effective date", [](RewPunRecord &r) { r.effectTime = "2005-03-  "; }, "生效日期填写错误！"},
        {"bad revocation date", [](RewPunRecord &r) { r.cancelTime = "2005-02-30"; }, "取消日期填写错误！"},
        {"missing before bad dates",
         [](RewPunRecord &r) {
             r.content.clear();
             r.approveTime = "2005-02-30";
         },
         missing},
    };
    for (const Case &c : cases) {
        RewPunRecord r = good;
        c.change(r);
        // The Done is true when the record is accepted. Only a refusal carries the notice checked
        // below.
        const platform::Done checked = rewpun::checkForSave(r);
        EXPECT_EQ(bool(checked), c.error.isEmpty()) << c.name;
        if (!checked) {
            EXPECT_EQ(checked.notice().text, c.error) << c.name;
            EXPECT_EQ(checked.notice().caption, QStringLiteral("错误！")) << c.name;
            EXPECT_EQ(checked.notice().kind, platform::NoticeKind::Error) << c.name;
        }
    }
}

// Flag 0 and state 0 show as 奖励 and 有效, and the department shown is the record's '旧部门', not the
// employee's 车间. The cancellation boxes stay disabled while the record is valid, and the
// department box cannot be edited.
TEST_F(RewPunTest, ARewardLoadsWithItsTopicAndLockedRevocation)
{
    addRecord(7, 2, 0, 0, "记功");
    withEditor(7, [&](TFmRewPun &e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("编辑奖惩记录"));
        EXPECT_EQ(e.RecId, 7);
        EXPECT_EQ(e.EmplyID, 2);
        EXPECT_EQ(e.CB_Type->currentText(), QStringLiteral("奖励"));
        EXPECT_EQ(e.CB_State->currentText(), QStringLiteral("有效"));
        EXPECT_EQ(e.Ed_EmplyNo->text(), QStringLiteral("A002"));
        EXPECT_EQ(e.Ed_EmplyName->text(), QStringLiteral("李四"));
        EXPECT_EQ(e.Ed_Dept->text(), QStringLiteral("旧部门"));
        EXPECT_EQ(e.CB_Name->count(), 7);
        EXPECT_EQ(e.CB_Name->currentText(), QStringLiteral("记功"));
        EXPECT_EQ(e.Ed_Content->text(), QStringLiteral("内容"));
        EXPECT_EQ(e.Ed_Reason->text(), QStringLiteral("原由"));
        EXPECT_EQ(e.Ed_Approver->text(), QStringLiteral("赵六"));
        EXPECT_EQ(e.Ed_ApproveDept->text(), QStringLiteral("人事部"));
        EXPECT_EQ(e.Ed_ApproveTime->editText(), QStringLiteral("2005-01-05"));
        EXPECT_EQ(e.Ed_EffectTime->editText(), EmptyDate);
        EXPECT_EQ(e.RE_Remark->toPlainText(), QStringLiteral("备注"));
        EXPECT_FALSE(e.Ed_CancelTime->isEnabled());
        EXPECT_FALSE(e.Ed_CancelReason->isEnabled());
        EXPECT_FALSE(e.Ed_Dept->isEnabled());
        EXPECT_TRUE(e.Ed_Dept->isReadOnly());
        EXPECT_FALSE(e.ChB_SearchByEmNo->isChecked());
        EXPECT_FALSE(e.ChB_SearchByEmName->isChecked());
    });
}

// Record 8 loads its revocation into enabled boxes. Choosing 有效 clears the boxes and disables
// them, and choosing 撤消 enables them again. Changing the type reloads the topic list and leaves no
// topic chosen. Record 9 checks a stored topic that no longer exists.
TEST_F(RewPunTest, ARevokedPunishmentLoadsEditableAndTheStateEmptiesItAgain)
{
    addRecord(8, 1, 1, 1, "记过", "2006-02-01", "已改正");
    addRecord(9, 1, 1, 0, "不再有的处分");
    withEditor(8, [&](TFmRewPun &e) {
        EXPECT_EQ(e.CB_Type->currentText(), QStringLiteral("处罚"));
        EXPECT_EQ(e.CB_State->currentText(), QStringLiteral("撤消"));
        EXPECT_EQ(e.CB_Name->currentText(), QStringLiteral("记过"));
        EXPECT_TRUE(e.Ed_CancelTime->isEnabled());
        EXPECT_TRUE(e.Ed_CancelReason->isEnabled());
        EXPECT_EQ(e.Ed_CancelTime->editText(), QStringLiteral("2006-02-01"));
        EXPECT_EQ(e.Ed_CancelReason->text(), QStringLiteral("已改正"));

        choose(e.CB_State, "有效");
        EXPECT_FALSE(e.Ed_CancelTime->isEnabled());
        EXPECT_FALSE(e.Ed_CancelReason->isEnabled());
        EXPECT_EQ(e.Ed_CancelTime->editText(), EmptyDate);
        EXPECT_TRUE(e.Ed_CancelReason->text().isEmpty());
        choose(e.CB_State, "撤消");
        EXPECT_TRUE(e.Ed_CancelTime->isEnabled());
        EXPECT_TRUE(e.Ed_CancelReason->isEnabled());

        choose(e.CB_Type, "奖励");
        EXPECT_EQ(e.CB_Name->itemText(0), QStringLiteral("记大功"));
        EXPECT_EQ(e.CB_Name->currentIndex(), -1);
    });
    withEditor(9, [&](TFmRewPun &e) {
        EXPECT_EQ(e.CB_Name->currentIndex(), -1); // the topic is gone from the list
        EXPECT_EQ(e.CB_Name->count(), 7);
    });
}

// Id 0 opens empty. Id 99 has no row and also opens as new, with RecId -1. After the table is
// dropped, opening record 7 shows the database error while RecId is still 7.
TEST_F(RewPunTest, ANewOrGoneRecordOpensEmptyAndAFailedReadIsTold)
{
    withEditor(0, [&](TFmRewPun &e) {
        EXPECT_EQ(e.RecId, -1);
        EXPECT_EQ(e.EmplyID, -1);
        EXPECT_EQ(e.CB_Type->currentIndex(), -1);
        EXPECT_EQ(e.CB_State->currentIndex(), -1);
        EXPECT_EQ(e.CB_Name->count(), 0);
        EXPECT_EQ(e.Ed_ApproveTime->editText(), EmptyDate);
        EXPECT_FALSE(e.Ed_CancelTime->isEnabled());
    });
    withEditor(99, [&](TFmRewPun &e) {
        EXPECT_EQ(e.RecId, -1); // a save adds it anew
        EXPECT_TRUE(e.Ed_EmplyNo->text().isEmpty());
    });
    run("DROP TABLE sthrRewPun");
    dialogs.answerModal(QDialog::Rejected, [&](QDialog &d) {
        // The Ok is queued from inside the modal run, where the error box about the failed read
        // appears.
        dialogs.answer(platform::Ok);
        d.show();
        EXPECT_EQ(dynamic_cast<TFmRewPun &>(d).RecId, 7); // the boxes stay as they were
    });
    dm().OpenRecordWindow(QString(), 0, 7, 5);
    const testing_support::SeenDialog &told = dialogs.last();
    EXPECT_EQ(told.caption, QStringLiteral("错误"));
    EXPECT_EQ(told.text, QStringLiteral("访问数据库出现错误！"));
}

// With neither search box ticked, Enter is ignored and returns false. With search by number
// ticked, Enter in any of the listed boxes looks the number up. A miss shows 没有此员工！ and clears the
// name and department. It also keeps the typed text and moves the focus to the box the lookup
// used.
TEST_F(RewPunTest, EnterLooksEmployeesUpByNumberFromAnyBoxOrByName)
{
    withEditor(0, [&](TFmRewPun &e) {
        QApplication::setActiveWindow(&e);
        e.activateWindow();
        // Unticked: Enter does nothing.
        e.Ed_EmplyNo->setText("A002");
        EXPECT_FALSE(e.EnterPressed(e.Ed_Content));
        EXPECT_EQ(e.EmplyID, -1);

        e.ChB_SearchByEmNo->setChecked(true);
        for (QWidget *box : std::initializer_list<QWidget *>{e.Ed_EmplyNo, e.Ed_Content, e.Ed_ApproveTime, e.CB_Name}) {
            // EmplyID is reset before each box, so each pass proves a fresh lookup found employee
            // 2.
            e.EmplyID = -1;
            EXPECT_TRUE(e.EnterPressed(box)) << box->objectName().toStdString();
            EXPECT_EQ(e.EmplyID, 2) << box->objectName().toStdString();
            EXPECT_EQ(e.Ed_EmplyName->text(), QStringLiteral("李四"));
            EXPECT_EQ(e.Ed_Dept->text(), QStringLiteral("车间"));
        }

        // A miss from the content box: the number box keeps its text and takes the focus.
        e.Ed_EmplyNo->setText("A003");
        e.Ed_Content->setFocus();
        dialogs.answer(platform::Ok);
        EXPECT_TRUE(e.EnterPressed(e.Ed_Content));
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("提示"));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("没有此员工！"));
        EXPECT_EQ(e.EmplyID, -1);
        EXPECT_EQ(e.Ed_EmplyNo->text(), QStringLiteral("A003"));
        EXPECT_TRUE(e.Ed_EmplyName->text().isEmpty());
        EXPECT_TRUE(e.Ed_Dept->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), e.Ed_EmplyNo);

        // The name box looks up by name only while "按姓名" is ticked.
        e.Ed_EmplyName->setText("张三");
        EXPECT_FALSE(e.EnterPressed(e.Ed_EmplyName));
        e.ChB_SearchByEmName->setChecked(true);
        EXPECT_TRUE(e.EnterPressed(e.Ed_EmplyName));
        EXPECT_EQ(e.EmplyID, 1); // the first of that name
        EXPECT_EQ(e.Ed_EmplyNo->text(), QStringLiteral("A001"));

        e.Ed_EmplyName->setText("O'Neil");
        dialogs.answer(platform::Ok);
        EXPECT_TRUE(e.EnterPressed(e.Ed_EmplyName));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("没有此员工！"));
        EXPECT_EQ(e.Ed_EmplyName->text(), QStringLiteral("O'Neil"));
        EXPECT_TRUE(e.Ed_EmplyNo->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), e.Ed_EmplyName);
    });
}

TEST_F(RewPunTest, ThePickersFillEmployeeApprovingDepartmentAndApprover)
{
    // Gives the department picker one node, 人事部, to choose.
    run("INSERT INTO sthrDept (iDeptID, sDeptNo, sDept) VALUES (1, '0001', '人事部')");
    withEditor(0, [&](TFmRewPun &e) {
        dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
            auto &picker = dynamic_cast<TFmEmpSelect &>(d);
            // The employee picker must be opened with AddAllNode set to 1.
            EXPECT_EQ(picker.AddAllNode, 1);
            picker.EmplyID = 2;
            picker.EmplyNo = "A002";
            picker.EmplyName = "李四";
            picker.EmplyDept = "车间";
        });
        e.SBT_Select->click();
        EXPECT_EQ(e.EmplyID, 2);
        EXPECT_EQ(e.Ed_EmplyNo->text(), QStringLiteral("A002"));
        EXPECT_EQ(e.Ed_EmplyName->text(), QStringLiteral("李四"));
        EXPECT_EQ(e.Ed_Dept->text(), QStringLiteral("车间"));

        dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
            auto &picker = dynamic_cast<TFrmDeptSelect &>(d);
            // FormShow fills the tree, which must happen before the node can be found and
            // selected.
            picker.FormShow();
            const auto found = picker.tvDept->findItems("人事部", Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            picker.tvDept->setCurrentItem(found.first());
        });
        e.SBT_ApproveDept->click();
        EXPECT_EQ(e.Ed_ApproveDept->text(), QStringLiteral("人事部"));

        dialogs.answerModal(QDialog::Accepted, [](QDialog &d) {
            dynamic_cast<TFmEmpSelect &>(d).EmplyName = "赵六";
        });
        e.SBT_Approver->click();
        EXPECT_EQ(e.Ed_Approver->text(), QStringLiteral("赵六"));

        // A rejected picker leaves the approver as it was.
        dialogs.answerModal(QDialog::Rejected);
        e.SBT_Approver->click();
        EXPECT_EQ(e.Ed_Approver->text(), QStringLiteral("赵六"));
    });
}

// Rights are checked first, with the 提示 caption, and then the content, with the 错误！ caption and an
// error icon. No refusal writes a row or advances the serial at iTypeId 5, so only record 7 exists
// and the serial stays at 0.
TEST_F(RewPunTest, SavingIsRefusedWithTheMessagesInOrder)
{
    addRecord(7, 2, 0, 0, "记功");
    struct Case {
        const char *name;
        int recId;
        int canNew, canEdit;
        std::function<void(TFmRewPun &)> change;
        QString caption, text;
    };
    const std::vector<Case> cases = {
        {"no right to add", 0, 0, 1, {}, "提示", "您没有被授予[新增]的权限！"},
        {"no right to edit", 7, 1, 0, {}, "提示", "您没有被授予[编辑]的权限！"},
        {"no topic", 0, 1, 1, [](TFmRewPun &e) { e.CB_Name->setCurrentIndex(-1); }, "错误！",
         "基础的资料没有填写完成！"},
        {"no content", 0, 1, 1, [](TFmRewPun &e) { e.Ed_Content->setText(" "); }, "错误！",
         "基础的资料没有填写完成！"},
        {"type never chosen", 0, 1, 1, [](TFmRewPun &e) { e.CB_Type->setCurrentIndex(-1); }, "错误！",
         "基础的资料没有填写完成！"},
        {"revoked without a date", 0, 1, 1,
         [](TFmRewPun &e) {
             choose(e.CB_State, "撤消");
             e.Ed_CancelReason->setText("错");
         },
         "错误！", "基础的资料没有填写完成！"},
        {"the 30th of February", 0, 1, 1, [](TFmRewPun &e) { e.Ed_EffectTime->setText("2005-02-30"); }, "错误！",
         "生效日期填写错误！"},
        {"a month without a day", 0, 1, 1, [](TFmRewPun &e) { e.Ed_ApproveTime->setText("2005-03"); }, "错误！",
         "批准日期填写错误！"},
    };
    for (const Case &c : cases) {
        // The rights are set again before each case, because each case opens its own editor.
        setRights("0103", c.canNew, c.canEdit);
        withEditor(c.recId, [&](TFmRewPun &e) {
            // New records are filled with a valid reward before the change. Record 7 is changed as
            // loaded.
            if (c.recId == 0)
                fillReward(e);
            if (c.change)
                c.change(e);
            dialogs.answer(platform::Ok);
            e.SBtn_Save->click();
            EXPECT_EQ(dialogs.last().caption, c.caption) << c.name;
            EXPECT_EQ(dialogs.last().text, c.text) << c.name;
            if (c.caption == QStringLiteral("错误！")) {
                EXPECT_EQ(dialogs.last().icon, DialogIcon::Error) << c.name;
            }
        });
    }
    EXPECT_EQ(records(), 1);
    EXPECT_EQ(scalar("SELECT iValue FROM sthrmsSerial WHERE iTypeId=5").toInt(), 0);
}

// The save button takes the focus first, so a focus left on a required box can only come from the
// refusal. When both the topic and the content are empty, the topic box gets the focus, since it
// comes first.
TEST_F(RewPunTest, ARefusedSavePutsTheCursorIntoTheFirstEmptyRequiredBox)
{
    setRights("0103", 1, 1);
    struct Case {
        const char *name;
        std::function<void(TFmRewPun &)> change;
        QString box;
    };
    const std::vector<Case> cases = {
        {"no employee", [](TFmRewPun &e) { e.EmplyID = -1; }, "Ed_EmplyNo"},
        {"no topic", [](TFmRewPun &e) { e.CB_Name->setCurrentIndex(-1); }, "CB_Name"},
        {"no content", [](TFmRewPun &e) { e.Ed_Content->setText(" "); }, "Ed_Content"},
        {"type never chosen", [](TFmRewPun &e) { e.CB_Type->setCurrentIndex(-1); }, "CB_Type"},
        {"topic and content",
         [](TFmRewPun &e) {
             e.Ed_Content->clear();
             e.CB_Name->setCurrentIndex(-1);
         },
         "CB_Name"},
        {"revoked without a date",
         [](TFmRewPun &e) {
             choose(e.CB_State, "撤消");
             e.Ed_CancelReason->setText("错");
         },
         "Ed_CancelTime"},
        {"revoked without a reason",
         [](TFmRewPun &e) {
             choose(e.CB_State, "撤消");
             e.Ed_CancelTime->setText("2005-03-01");
         },
         "Ed_CancelReason"},
    };
    for (const Case &c : cases) {
        withEditor(0, [&](TFmRewPun &e) {
            fillReward(e);
            c.change(e);
            e.SBtn_Save->setFocus();
            dialogs.answer(platform::Ok);
            e.SBtn_Save->click();
            EXPECT_EQ(dialogs.last().text, "基础的资料没有填写完成！") << c.name;
            const QWidget *box = e.findChild<QWidget *>(c.box);
            ASSERT_NE(box, nullptr) << c.name;
            // An editable list's own edit line takes the focus for it.
            EXPECT_TRUE(e.focusWidget() == box || box->isAncestorOf(e.focusWidget())) << c.name;
        });
    }
    EXPECT_EQ(records(), 0);
}

// The confirmation defaults to No, and answering No writes nothing. With the serial row deleted,
// the insert fails with 新增奖惩记录失败001, and RecId stays -1.
TEST_F(RewPunTest, NoOnTheConfirmationOrAMissingCounterWritesNothing)
{
    withEditor(0, [&](TFmRewPun &e) {
        fillReward(e);
        dialogs.answer(platform::No);
        e.SBtn_Save->click();
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("请您确认！"));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("您确认要保存记录吗？"));
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Question);
        EXPECT_EQ(dialogs.last().buttons, platform::Yes | platform::No);
        EXPECT_EQ(dialogs.last().defaultButton, platform::No);

        run("DELETE FROM sthrmsSerial WHERE iTypeId=5");
        dialogs.answer(platform::Yes).answer(platform::Ok);
        e.SBtn_Save->click();
        EXPECT_EQ(dialogs.last().caption, QStringLiteral("错误！"));
        EXPECT_EQ(dialogs.last().text, QStringLiteral("新增奖惩记录失败001！"));
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Error);
        EXPECT_EQ(e.RecId, -1);
    });
    EXPECT_EQ(records(), 0);
}

TEST_F(RewPunTest, InsertThenUpdateStoreTrimmedTextsDatesAsTypedAndTheOperator)
{
    // With the serial at 20, the first insert takes id 21.
    run("UPDATE sthrmsSerial SET iValue=20 WHERE iTypeId=5");
    withEditor(0, [&](TFmRewPun &e) {
        fillReward(e);
        e.Ed_Reason->setText(" 表现好 ");
        e.Ed_Approver->setText(" 赵六 ");
        e.Ed_ApproveDept->setText(" 人事部 ");
        e.RE_Remark->setPlainText(" 备注 ");
        e.Ed_ApproveTime->setText("2005-01-05");
        save(e);
        EXPECT_EQ(e.RecId, 21);
        EXPECT_TRUE(e.isVisible()); // the editor stays open

        // Later revoked, on the same record.
        choose(e.CB_State, "撤消");
        e.Ed_CancelTime->setText("2006-02-01");
        e.Ed_CancelReason->setText(" 撤回 ");
        // The second save updates row 21 rather than adding a row, and stores this user as the
        // operator.
        CurrentUser = "张经理";
        save(e);
        EXPECT_EQ(e.RecId, 21);
    });
    // Texts are stored trimmed. The effective date is stored as the blank mask it was left in, and
    // the cancellation fields show the later revocation.
    EXPECT_EQ(rows("SELECT iRecId,iEmplyId,sDept,iFlag,iStateFlag,sName,sContent,sReason,sApprover,sApproveDept,"
                   "sApproveTime,sEffectTime,sMemo,sCancelTime,sCancelReason,sOperator,sOperateTime FROM sthrRewPun"),
              QStringList{"21|1|财务部|0|1|嘉奖|出色完成任务|表现好|赵六|人事部|2005-01-05|    -  -  |备注|2006-02-01|撤回|"
                          "张经理|2026-01-15 09:30:00"});
    withEditor(21, [&](TFmRewPun &e) {
        EXPECT_EQ(e.CB_State->currentText(), QStringLiteral("撤消"));
        EXPECT_EQ(e.Ed_CancelReason->text(), QStringLiteral("撤回"));
    });
}

// With CHB_SaveInfoNew ticked, a save clears the employee and RecId but keeps the topic and
// content. The next save for A002 therefore adds a second row with 车间 as its department.
TEST_F(RewPunTest, KeepingTheTextsAddsOneRowPerEmployee)
{
    withEditor(0, [&](TFmRewPun &e) {
        fillReward(e);
        e.CHB_SaveInfoNew->setChecked(true);
        save(e);
        EXPECT_EQ(e.RecId, -1);
        EXPECT_EQ(e.EmplyID, -1);
        EXPECT_TRUE(e.Ed_EmplyNo->text().isEmpty());
        EXPECT_TRUE(e.Ed_EmplyName->text().isEmpty());
        EXPECT_TRUE(e.Ed_Dept->text().isEmpty());
        EXPECT_EQ(e.CB_Name->currentText(), QStringLiteral("嘉奖"));

        e.Ed_EmplyNo->setText("A002");
        e.EnterPressed(e.Ed_EmplyNo);
        save(e);
    });
    EXPECT_EQ(rows("SELECT iRecId,iEmplyId,sDept,sName,sContent FROM sthrRewPun ORDER BY iRecId"),
              (QStringList{"1|1|财务部|嘉奖|出色完成任务", "2|2|车间|嘉奖|出色完成任务"}));
}

// A refused insert keeps RecId at -1 and the typed texts, so the next save inserts again. The
// serial was still advanced by the failed try, which is why the one stored row has id 2.
TEST_F(RewPunTest, AFailedInsertLeavesTheRecordNewSoTheNextSaveStoresIt)
{
    refuse("INSERT", "sthrRewPun");
    withEditor(0, [&](TFmRewPun &e) {
        fillReward(e);
        dialogs.answer(platform::Yes).answer(platform::Ok);
        e.SBtn_Save->click();
        EXPECT_EQ(dialogs.last().icon, DialogIcon::Error);
        EXPECT_EQ(e.RecId, -1);
        EXPECT_EQ(e.Ed_Content->text(), QStringLiteral("  出色完成任务  "));

        allow("INSERT", "sthrRewPun");
        save(e);
        EXPECT_EQ(e.RecId, 2); // the first id went with the failed insert
    });
    EXPECT_EQ(rows("SELECT iRecId, iEmplyId FROM sthrRewPun"), QStringList{"2|1"});
}

} // namespace
