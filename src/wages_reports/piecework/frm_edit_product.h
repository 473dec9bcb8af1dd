/*
 * Declares the product entry dialog. The constructor fills the named edit pointers from the base's
 * fields, and the three product-named methods forward to CatalogueEditor's load, insert and
 * duplicate-number check.
 */
#pragma once

#include "wages_reports/piecework/widgets/catalogue_editor.h"

#include <QPointer>

// "产品录入": one product of the catalogue, opened by the product list.
class TFrmEditProduct : public CatalogueEditor {
    Q_OBJECT
public:
    explicit TFrmEditProduct(QWidget *parent = nullptr);

    QLineEdit *Edt_ProductNo = nullptr;
    QLineEdit *Edt_ProductSort = nullptr;
    QLineEdit *Edt_ProductName = nullptr;
    QLineEdit *Edt_ProductType = nullptr;
    QPushButton *Btn_Cancel = nullptr; // "关闭"

    bool LoadProduct(int id) { return loadEntry(id); }
    bool InsertProduct(int id) { return insertEntry(id); }
    bool ProductNoExists(const QString &number) { return numberExists(number); }
};

extern QPointer<TFrmEditProduct> FrmEditProduct;
