/*
 * Holds the captions, notices and questions that the department window and the change editor show,
 * as inline constants shared by every file that includes this header. Two builders put department
 * names and an employee count into their texts.
 */
#pragma once

#include <QString>

// The texts the department window and the change editor show.
namespace DeptMessages {
inline const QString ErrorCaption = QStringLiteral("错误");
inline const QString NoticeCaption = QStringLiteral("提示");
inline const QString ReadFailed = QStringLiteral("访问数据库出现错误！");
inline const QString SaveFailed = QStringLiteral("保存数据库出现错误！");
inline const QString DeleteFailed = QStringLiteral("删除数据库出现错误！");

inline const QString NewDeptCaption = QStringLiteral("新增部门机构");
inline const QString NewDeptPrompt = QStringLiteral(" ");
inline const QString NewDeptPreset = QStringLiteral("请输部门机构名称");
inline const QString NewDeptEmpty = QStringLiteral("部门机构不能为空，请重新输入！");
inline const QString NoParentCaption = QStringLiteral("增加部门");
inline const QString NoParent = QStringLiteral("请在右面选择要增加部门机构的上级部门！");
inline const QString TooManyChildren = QStringLiteral("已经超出100个的限制！");
inline const QString TooDeep = QStringLiteral("已经超出部门级数的限制！");

inline const QString SaveRefusedCaption = QStringLiteral("提示:保存失败");
inline const QString NumberMissing = QStringLiteral("请录入部门编号");
inline const QString DeptMissing = QStringLiteral("请录入部门");
inline const QString NoDeptShown =
    QStringLiteral("请先在右面部门机构树中建立或选择部门机构，然后再填写其详细信息");
inline const QString DetailSaved = QStringLiteral("部门机构信息更新成功");
inline const QString LimitNotice =
    QStringLiteral("特别提示：对于机构编制人数限定，考虑部门直属情况，请将有下属机构的部门\r"
                   "也要设定编制，以免通过增加下级的人数绕过上级部门的编制设定");

inline const QString RemindCaption = QStringLiteral("提醒");
inline const QString NoDeptSelected = QStringLiteral("请选择您要删除的部门！");
// The department and those below it, named as the delete will take them.
inline QString ConfirmDeleteDept(const QString &dept, const QString &below)
{
    // The part for the departments below is bracketed only when there is something below. For an
    // empty `below` the fixed words go straight to the question mark, so a department without
    // children is not followed by empty brackets.
    return QStringLiteral("请确信要删除此部门【") + dept + QStringLiteral("】及下属部门")
           + (below.isEmpty() ? QString() : u'【' + below + u'】') + u'?';
}
// Employees would otherwise move silently to a department that gets the code again.
inline QString DeptStillHasEmployees(int count)
{
    // The count fills %1 through arg, so a refusal for 3 employees shows the number 3 in the first
    // sentence. The callers pass the NotDeleted count of the whole subtree.
    return QStringLiteral("此部门及其下属部门还有%1名员工（含离职、试用人员），不能删除！\r"
                          "请先将这些员工调到其他部门或删除其档案，然后再删除部门。")
        .arg(count);
}

inline const QString NoChangeSelected = QStringLiteral("请在底部部门及领导变动列表中选择记录");
inline const QString ConfirmDeleteChange = QStringLiteral("请确信要删除此部门及领导变动记录，删除后不能恢复?确定");
inline const QString DeptUnit = QStringLiteral("个");
} // namespace DeptMessages
