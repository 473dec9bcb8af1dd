/*
 * Defines the product entry dialog entirely through a CatalogueEditorConfig: four text fields
 * bound to the columns sNo, sSort, sName and sType, a price label, the duplicate-number question
 * and sSort as the kept column. The constructor then fetches the created edits by column, so that
 * the named members point at them.
 */
#include "wages_reports/piecework/frm_edit_product.h"

QPointer<TFrmEditProduct> FrmEditProduct;

namespace {

CatalogueEditorConfig productEditor()
{
    CatalogueEditorConfig c;
    c.spec = &piecework::productCatalogue();
    c.objectName = QStringLiteral("FrmEditProduct");
    c.caption = QStringLiteral("产品录入");
    c.fields = {{QStringLiteral("Edt_ProductNo"), QStringLiteral("产品编号："), QStringLiteral("sNo")},
                {QStringLiteral("Edt_ProductSort"), QStringLiteral("产品类别："), QStringLiteral("sSort")},
                {QStringLiteral("Edt_ProductName"), QStringLiteral("产品名称："), QStringLiteral("sName")},
                {QStringLiteral("Edt_ProductType"), QStringLiteral("产品型号："), QStringLiteral("sType")}};
    c.priceLabel = QStringLiteral("记件单价：");
    c.closeName = QStringLiteral("Btn_Cancel");
    c.keptColumn = QStringLiteral("sSort");
    c.duplicateText = QStringLiteral("此产品编号已经存在，您确定要重复录入");
    return c;
}

} // namespace

// fieldEdit looks each edit up by its column name, so these names must match the config's third
// entries. Btn_Cancel is only another pointer to the base's close button.
TFrmEditProduct::TFrmEditProduct(QWidget *parent) : CatalogueEditor(productEditor(), parent)
{
    Edt_ProductNo = fieldEdit(QStringLiteral("sNo"));
    Edt_ProductSort = fieldEdit(QStringLiteral("sSort"));
    Edt_ProductName = fieldEdit(QStringLiteral("sName"));
    Edt_ProductType = fieldEdit(QStringLiteral("sType"));
    Btn_Cancel = Btn_Close;
}
