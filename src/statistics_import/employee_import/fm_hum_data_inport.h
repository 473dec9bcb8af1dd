#pragma once

#include "statistics_import/excel_import/fm_excel_import_base.h"

#include <QPointer>
#include <QString>

// "人员档案数据导入": employee files from a workbook of the fixed 76-column
// template, as new employees or appended to those on file.
class TFmHumDataInport : public TFmExcelImportBase {
    Q_OBJECT
public:
    explicit TFmHumDataInport(QWidget *parent = nullptr);

    void FormShow();
    // An employee not deleted with that name or number; a database failure is
    // told and gives false.
    bool EmployeeExists(const QString &key, bool byNumber);
    // The code of the named department, or "0001" when there is none (the
    // name then becomes "未分部门"). Throws platform::DbError.
    void FindDeptNo(QString &deptName, QString &deptNo);
    void Lbl_selfinphelpClick() override;

protected:
    void showEvent(QShowEvent *event) override;
};

inline QPointer<TFmHumDataInport> FmHumDataInport;
