/*
 * Defines the work-procedure entry dialog through a CatalogueEditorConfig: three fields bound to
 * sWorkProNo, sSort and sName, with the close button named Btn_Close and a busy cursor while
 * saving. The constructor binds the named edits by column.
 */
#include "wages_reports/piecework/frm_edit_work_pro.h"

QPointer<TFrmEditWorkPro> FrmEditWorkPro;

namespace {

CatalogueEditorConfig workProEditor()
{
    CatalogueEditorConfig c;
    c.spec = &piecework::workProCatalogue();
    c.objectName = QStringLiteral("FrmEditWorkPro");
    c.caption = QStringLiteral("工序录入");
    c.fields = {{QStringLiteral("Edt_WorkProNo"), QStringLiteral("工 序 号:"), QStringLiteral("sWorkProNo")},
                {QStringLiteral("Edt_WorkProSort"), QStringLiteral("工序类别:"), QStringLiteral("sSort")},
                {QStringLiteral("Edt_WorkProName"), QStringLiteral("工序名称:"), QStringLiteral("sName")}};
    c.priceLabel = QStringLiteral("记件单价:");
    c.closeName = QStringLiteral("Btn_Close");
    c.keptColumn = QStringLiteral("sSort");
    c.duplicateText = QStringLiteral("此工序编号已经存在，您确定要重复录入");
    c.busyWhileSaving = true;
    return c;
}

} // namespace

// Unlike the product editor, it sets up no separate cancel alias, because the config already names
// the close button Btn_Close.
TFrmEditWorkPro::TFrmEditWorkPro(QWidget *parent) : CatalogueEditor(workProEditor(), parent)
{
    Edt_WorkProNo = fieldEdit(QStringLiteral("sWorkProNo"));
    Edt_WorkProSort = fieldEdit(QStringLiteral("sSort"));
    Edt_WorkProName = fieldEdit(QStringLiteral("sName"));
}
