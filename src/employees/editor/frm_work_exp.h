#pragma once

#include "employees/editor/frm_sub_record_dialog.h"

#include <QPointer>

// "编辑 - [工作经历]": one of an employee's earlier jobs.
class TFrmWorkExp : public SubRecordDialog {
    Q_OBJECT
public:
    explicit TFrmWorkExp(QWidget *parent = nullptr);

    void LoadWorkExp(int id) { loadRow(id); }
    void SaveWorkExp(int id) { saveRow(id); }
};

inline QPointer<TFrmWorkExp> FrmWorkExp;
