/*
 * Builds the family-relations editor by handing SubRecordDialog the RelationShipTable description,
 * its two captions and one box spec per column; all loading, clearing and saving is done by the
 * base dialog.
 */
#include "employees/editor/frm_relation_ship.h"

namespace {

constexpr int JobTitles = 101;
constexpr int PoliticalStatuses = 103;

const QList<SubRecordDialog::BoxSpec> &relationShipBoxes()
{
    using K = SubRecordDialog::BoxKind;
    // Built once and returned by reference. Each spec's column must be one of RelationShipTable's
    // columns, since the dialog finds boxes by column name and box() returns null for a column
    // with no spec.
    static const QList<SubRecordDialog::BoxSpec> boxes = {
        {"sRName", "DBName", "姓    名：", K::Edit},
        {"sRelationShip", "DBRelationShip", "与本人关系：", K::Edit},
        {"sRWorkCorp", "DBWorkCorp", "工作单位：", K::Edit},
        {"sRTitle", "DBTitle", "担任职务：", K::CodeList, JobTitles},
        {"sRDept", "DBDept", "所在部门：", K::DeptNames},
        {"sRPhone", "DBPhone", "联系电话：", K::Edit},
        {"sRPolity", "DBPolity", "政治面貌：", K::CodeList, PoliticalStatuses},
        {"sRMemo", "DBMemo", "附加说明：", K::Memo},
    };
    return boxes;
}

} // namespace

TFrmRelationShip::TFrmRelationShip(QWidget *parent)
    : SubRecordDialog(sub_records::RelationShipTable(), QStringLiteral("编辑 - [社会关系]"),
                      QStringLiteral("人员社会关系记录"), relationShipBoxes(), parent)
{
    setObjectName(QStringLiteral("FrmRelationShip"));
}
