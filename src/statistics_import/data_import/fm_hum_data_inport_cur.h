#pragma once

#include "statistics_import/excel_import/fm_excel_import_base.h"

#include <QPointer>

// "数据导入": products, work procedures or the employees' custom fields from
// a workbook, by the mode its opener sets before showing it.
class TFmHumDataInportCur : public TFmExcelImportBase {
    Q_OBJECT
public:
    explicit TFmHumDataInportCur(QWidget *parent = nullptr);

    int InportMode = 0;

    // Takes the mode's profile: template, captions and instructions; the
    // help link only for the custom fields, when the help picture is there.
    void FormShow();
    void Lbl_selfinphelpClick() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};

inline QPointer<TFmHumDataInportCur> FmHumDataInportCur;
