#pragma once

#include "payroll/manage/frm_salary_manage.h"

#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

// The payroll window over the standard month as the tests open it (also
// the global FrmSalaryManage): the year 2024, the node 总部 chosen and its
// month listed.
inline std::unique_ptr<TFrmSalaryManage> openHeadOfficeMonth()
{
    auto window = std::make_unique<TFrmSalaryManage>();
    FrmSalaryManage = window.get();
    window->FormShow();
    window->SpinEditYear->setValue(2024);
    const auto found = window->TViewMain->findItems(QStringLiteral("总部"), Qt::MatchExactly | Qt::MatchRecursive);
    window->TViewMainClick(found.first());
    window->TViewMain->setCurrentItem(found.first());
    window->SBtnViewSalary->click();
    return window;
}
