#pragma once

#include "wages_reports/piecework/widgets/catalogue_editor.h"

#include <QPointer>

// "工序录入": one work procedure of the catalogue, opened by the procedure list.
class TFrmEditWorkPro : public CatalogueEditor {
    Q_OBJECT
public:
    explicit TFrmEditWorkPro(QWidget *parent = nullptr);

    QLineEdit *Edt_WorkProNo = nullptr;
    QLineEdit *Edt_WorkProSort = nullptr;
    QLineEdit *Edt_WorkProName = nullptr;

    bool LoadWorkPro(int id) { return loadEntry(id); }
    bool InsertWorkPro(int id) { return insertEntry(id); }
    bool WorkProNoExists(const QString &number) { return numberExists(number); }
};

extern QPointer<TFrmEditWorkPro> FrmEditWorkPro;
