#pragma once

#include "wages_reports/wagelist/widgets/wage_module_window.h"

#include <QPointer>

// "计时工资管理": the time-wage records of a department subtree in a date
// range, their card and the work types.
class TFrmTimeSalary : public WageModuleWindow {
    Q_OBJECT
public:
    explicit TFrmTimeSalary(QWidget *parent = nullptr);

    QToolButton *TBtn_WorkType = nullptr; // " 工种维护"

    bool ListTimeSalary(const QString &deptCode, const QString &begin, const QString &end, int mode)
    {
        return ListRecords(deptCode, begin, end, mode);
    }
    bool DeleteTimeSalary(int id) { return DeleteRecord(id); }

    void TBtn_WorkTypeClick();

protected:
    void addModuleButtons(QToolBar *bar) override;
    CardWrites runCard(const QString &caption, int id) override;
};

inline QPointer<TFrmTimeSalary> FrmTimeSalary;
