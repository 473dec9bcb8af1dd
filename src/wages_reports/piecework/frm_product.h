#pragma once

#include "wages_reports/piecework/widgets/catalogue_list.h"

#include <QPointer>

// "产品": the product catalogue, a picker for the piece-rate card and,
// with "选中" disabled, its maintenance window.
class TFrmProduct : public CatalogueList {
    Q_OBJECT
public:
    explicit TFrmProduct(QWidget *parent = nullptr);

    QPushButton *BBtn_rush = nullptr;      // "刷新"
    QPushButton *BBtn_InportPro = nullptr; // "Excel导入"

    bool ListProducts(QTreeWidget *list, int condition) { return listEntries(list, condition); }
    bool DeleteProduct(int id) { return deleteEntry(id); }

protected:
    CatalogueEditor *makeEditor() override;
};

extern QPointer<TFrmProduct> FrmProduct;
