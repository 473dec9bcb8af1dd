#pragma once

#include "wages_reports/piecework/widgets/catalogue_list.h"

#include <QPointer>

// "计件工资——工序": the work procedure catalogue, a picker for the
// piece-rate card and, with "选中" disabled, its maintenance window.
class TFrmWorkProcedure : public CatalogueList {
    Q_OBJECT
public:
    explicit TFrmWorkProcedure(QWidget *parent = nullptr);

    QPushButton *BBtn_Rush = nullptr;        // "刷新"
    QPushButton *BBtn_InportWoPro = nullptr; // "Excel导入"

    bool ListWorkPros(QTreeWidget *list, int condition) { return listEntries(list, condition); }
    bool DeleteWorkPro(int id) { return deleteEntry(id); }

protected:
    CatalogueEditor *makeEditor() override;
};

extern QPointer<TFrmWorkProcedure> FrmWorkProcedure;
