/*
 * Sets up the shared catalogue list for work procedures and supplies its editor. workProList fills
 * the list's configuration: the procedure catalogue spec, the caption, four column headers and
 * four search choices, the refusals shown when nothing is selected, the button object names, the
 * import mode and the print title. makeEditor creates the procedure editor.
 */
#include "wages_reports/piecework/frm_work_procedure.h"

#include "wages_reports/piecework/frm_edit_work_pro.h"

QPointer<TFrmWorkProcedure> FrmWorkProcedure;

namespace {

CatalogueListConfig workProList()
{
    CatalogueListConfig c;
    c.spec = &piecework::workProCatalogue();
    c.objectName = QStringLiteral("FrmWorkProcedure");
    c.caption = QStringLiteral("计件工资——工序");
    c.headers = {QStringLiteral("工序号"), QStringLiteral("类别"), QStringLiteral("名称"), QStringLiteral("计件单价")};
    c.searchItems = {QStringLiteral("按工序名称"), QStringLiteral("按工序号"), QStringLiteral("按类别"),
                     QStringLiteral("按单价")};
    c.chooseRefusal = QStringLiteral("请选择工序！");
    c.editRefusal = QStringLiteral("请您选择要编辑的工序！");
    c.deleteRefusal = QStringLiteral("请您选择要删除的工序！");
    c.refreshName = QStringLiteral("BBtn_Rush");
    c.importName = QStringLiteral("BBtn_InportWoPro");
    c.importMode = 120002;
    c.printTitle = QStringLiteral("工序列表");
    c.newCaption = QStringLiteral("新增工序");
    c.editCaption = QStringLiteral("编辑工序");
    return c;
}

} // namespace

TFrmWorkProcedure::TFrmWorkProcedure(QWidget *parent) : CatalogueList(workProList(), parent)
{
    // These members point at the base class's refresh and import buttons; they are second names
    // for the same widgets, not new buttons.
    BBtn_Rush = BBtn_Refresh;
    BBtn_InportWoPro = BBtn_Import;
}

CatalogueEditor *TFrmWorkProcedure::makeEditor()
{
    // The editor is parented to this window, and the global FrmEditWorkPro points to it until it
    // is destroyed.
    auto *editor = new TFrmEditWorkPro(this);
    FrmEditWorkPro = editor;
    return editor;
}
