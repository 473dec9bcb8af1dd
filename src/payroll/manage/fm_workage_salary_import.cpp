#include "payroll/manage/fm_workage_salary_import.h"

#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QPointer>
#include <QScopeGuard>

bool runWorkAgeSalaryImport(QWidget *owner, const ModuleArgs &month, const SalaryItemWriter &writer)
{
    // The work-age window is reached by its class name until its salary
    // mode takes the writer itself.
    Q_UNUSED(writer);
    QPointer<QWidget> window(
        CreateModuleWindow(QStringLiteral("TFmworkagemanage"), QStringLiteral("工龄管理"), month, owner));
    const auto release = qScopeGuard([&window] { delete window.data(); });
    auto *dialog = qobject_cast<QDialog *>(window.data());
    if (!dialog)
        return false;
    return platform::dialogs().runModal(*dialog) == QDialog::Accepted;
}
