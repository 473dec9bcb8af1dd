#pragma once

#include "employees/editor/frm_sub_record_dialog.h"

#include <QPointer>

// "编辑 - [社会关系]": one of an employee's family members.
class TFrmRelationShip : public SubRecordDialog {
    Q_OBJECT
public:
    explicit TFrmRelationShip(QWidget *parent = nullptr);

    void LoadRelationShip(int id) { loadRow(id); }
    void SaveRelationShip(int id) { saveRow(id); }
};

inline QPointer<TFrmRelationShip> FrmRelationShip;
