/*
 * List-test base on top of the editor fixture. It seeds a small department tree and three
 * employees, and offers inserts for rewards and punishments and evaluations with fixed department
 * text and content, so each test varies only ids, owner, state, topic and time.
 */
#pragma once

#include "record_editor_fixture.h"

#include <QString>

// Departments 01 总部 with 0101 财务部, and 02 销售部; three employees (the
// third deleted) with rewards and punishments and evaluations.
class RecordListTest : public RecordEditorTest {
protected:
    void SetUp() override
    {
        RecordEditorTest::SetUp();
        // Departments are inserted without ids; the employees refer to them only by number.
        for (const auto &d : {std::pair{"01", "总部"}, {"0101", "财务部"}, {"02", "销售部"}})
            run("INSERT INTO sthrDept (sDeptNo, sDept) VALUES (:No, :Name)", {{"No", d.first}, {"Name", d.second}});
        // 张三 sits under 财务部, 李四 under 销售部 with a memo, and O'Brien has flag 1 and an apostrophe in
        // his name.
        employee(1, "A001", "张三", "0101", 2, {});
        employee(2, "A002", "李四", "02", 2, "优秀");
        employee(3, "A003", "O'Brien", "01", 1, {});
    }

    void employee(int id, const QString &number, const QString &name, const QString &deptNo, int flag,
                  const QVariant &memo)
    {
        run("INSERT INTO sthrEmployee (iEmplyID,sEmplyNo,sName,sSex,sDeptNo,iflag,sMemo) "
            "VALUES (:i,:no,:n,'男',:d,:f,:m)",
            {{"i", id}, {"no", number}, {"n", name}, {"d", deptNo}, {"f", flag}, {"m", memo}});
    }
    void reward(int id, int emplyId, int state, const QString &topic, const QString &effect,
                const QString &content = QStringLiteral("内容"))
    {
        // Every reward is stored with iFlag 0 and department 部门; the state is taken as given, and
        // usualRewards uses 0 and 1.
        run("INSERT INTO sthrRewPun (iRecId,iEmplyId,sDept,iFlag,iStateFlag,sName,sContent,sEffectTime) "
            "VALUES (:i,:e,'部门',0,:s,:n,:c,:t)",
            {{"i", id}, {"e", emplyId}, {"s", state}, {"n", topic}, {"c", content}, {"t", effect}});
    }
    void evaluation(int id, int emplyId, const QString &topic, const QString &time, const QString &memo)
    {
        // Evaluations fix the content, result 合格 and evaluator, leaving topic, time and memo to
        // vary.
        run("INSERT INTO sthrEvaluate (iEvaluateID,iEmplyID,sDept,sEvaluateTopic,sEvaluateContent,"
            "sEvaluateResult,sEvaluateMan,sEvaluateTime,sMemo) VALUES (:i,:e,'部门',:t,'内容','合格','王经理',:d,:m)",
            {{"i", id}, {"e", emplyId}, {"t", topic}, {"d", time}, {"m", memo}});
    }
    // The three usual rewards: 1 张三 valid 嘉奖 in March, 2 李四 revoked
    // 罚款 in April, 3 O'Brien (deleted) valid 嘉奖 with quotes in the content.
    void usualRewards()
    {
        reward(1, 1, 0, "嘉奖", "2026-03-05 00:00:00");
        reward(2, 2, 1, "罚款", "2026-04-01 00:00:00");
        reward(3, 3, 0, "嘉奖", "2026-03-20 00:00:00", "O'Brien's 'quote'");
    }
    void manyRewards(int count)
    {
        // All rewards go to 张三 on the same day with ids 1 to count; a count of 0 inserts none.
        for (int i = 1; i <= count; ++i)
            reward(i, 1, 0, "嘉奖", "2026-03-05 00:00:00");
    }
};
