/*
 * Sets up the shared catalogue list for products and supplies its editor. productList fills the
 * list's configuration: the product catalogue spec, the caption, five column headers and five
 * search choices, the refusals shown when nothing is selected, the button object names, the import
 * mode and the print title. makeEditor creates the product editor for the base class.
 */
#include "wages_reports/piecework/frm_product.h"

#include "wages_reports/piecework/frm_edit_product.h"

QPointer<TFrmProduct> FrmProduct;

namespace {

CatalogueListConfig productList()
{
    CatalogueListConfig c;
    c.spec = &piecework::productCatalogue();
    c.objectName = QStringLiteral("FrmProduct");
    c.caption = QStringLiteral("产品");
    c.headers = {QStringLiteral("编号"), QStringLiteral("类别"), QStringLiteral("产品名称"), QStringLiteral("规格型号"),
                 QStringLiteral("计件单价")};
    c.searchItems = {QStringLiteral("按产品名称"), QStringLiteral("按产品规格型号"), QStringLiteral("按产品编号"),
                     QStringLiteral("按计件单价"), QStringLiteral("按类别")};
    c.chooseRefusal = QStringLiteral("请选择产品！");
    c.editRefusal = QStringLiteral("请您选择要编辑的产品！");
    c.deleteRefusal = QStringLiteral("请您选择要删除的产品！");
    c.refreshName = QStringLiteral("BBtn_rush");
    c.importName = QStringLiteral("BBtn_InportPro");
    c.importMode = 120001;
    c.printTitle = QStringLiteral("产品列表");
    c.newCaption = QStringLiteral("新增产品");
    c.editCaption = QStringLiteral("编辑产品");
    return c;
}

} // namespace

TFrmProduct::TFrmProduct(QWidget *parent) : CatalogueList(productList(), parent)
{
    // These members point at the base class's refresh and import buttons; they are second names
    // for the same widgets, not new buttons.
    BBtn_rush = BBtn_Refresh;
    BBtn_InportPro = BBtn_Import;
}

CatalogueEditor *TFrmProduct::makeEditor()
{
    // The editor is parented to this window, and the global FrmEditProduct points to it until it
    // is destroyed.
    auto *editor = new TFrmEditProduct(this);
    FrmEditProduct = editor;
    return editor;
}
