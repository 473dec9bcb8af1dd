/*
 * Builds the work-experience editor by handing SubRecordDialog the WorkExpTable description, its
 * captions and one box spec per column, with both dates as masked date boxes; the base dialog does
 * all loading and saving.
 */
#include "employees/editor/frm_work_exp.h"

namespace {

constexpr int JobTitles = 101;

const QList<SubRecordDialog::BoxSpec> &workExpBoxes()
{
    using K = SubRecordDialog::BoxKind;
    // The spec order sets the grid order, and sBeginDate coming first makes it the date box that
    // gets focus and the caret on first show.
    static const QList<SubRecordDialog::BoxSpec> boxes = {
        {"sBeginDate", "DBBeginDate", "开始时间：", K::Date},
        {"sEndDate", "DBEndDate", "结束时间：", K::Date},
        {"sWorkCorp", "DBWorkCorp", "工作单位：", K::Edit},
        {"sTitle", "DBTitle", "担任职务：", K::CodeList, JobTitles},
        {"sDept", "DBDept", "所在部门：", K::DeptNames},
        {"sRank", "DBRank", "级    别：", K::Edit},
        {"sMemo", "DBMemo", "附加说明：", K::Memo},
    };
    return boxes;
}

} // namespace

TFrmWorkExp::TFrmWorkExp(QWidget *parent)
    : SubRecordDialog(sub_records::WorkExpTable(), QStringLiteral("编辑 - [工作经历]"),
                      QStringLiteral("人员工作经历记录"), workExpBoxes(), parent)
{
    setObjectName(QStringLiteral("FrmWorkExp"));
}
