#include "registered_windows.h"

#include "every_window.h"
#include "core/modules/module_dispatcher.h"
#include "core/modules/module_registry.h"
#include "core/shell/frm_shell_main.h"

#include "core/datamodule/dm_hrms.h"

#include <QApplication>

namespace registered_windows {

std::ostream &operator<<(std::ostream &out, const WindowToOpen &w)
{
    return out << w.className.toStdString() << ' ' << w.recordKind;
}

void startAdminSession()
{
    CurrentUser = QStringLiteral("admin");
    ShellUser = QStringLiteral("admin");
    ShellGroup = QStringLiteral("系统管理员");
    RegisterEveryWindow();
}

void endAdminSession()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QString &name : RegisteredModuleWindows())
        UnregisterModuleWindow(name);
    ShellUser.clear();
    ShellGroup.clear();
}

std::vector<WindowToOpen> everyWindow()
{
    RegisterEveryWindow();
    std::vector<WindowToOpen> windows{{MainWindow}};
    for (const QString &name : RegisteredModuleWindows()) {
        bool byKind = false;
        for (const DispatchRow &row : DispatchTable())
            if (row.className == name && row.recordKind > 0) {
                windows.push_back({name, row.recordKind});
                byKind = true;
            }
        if (!byKind)
            windows.push_back({name});
        UnregisterModuleWindow(name);
    }
    return windows;
}

std::string testNameOf(const ::testing::TestParamInfo<WindowToOpen> &info)
{
    return info.param.className.toStdString()
           + (info.param.recordKind > 0 ? '_' + std::to_string(info.param.recordKind) : "");
}

QWidget *openMainWindow(std::vector<std::unique_ptr<TfrmShellMain>> &kept)
{
    kept.push_back(std::make_unique<TfrmShellMain>());
    TfrmShellMain *shell = kept.back().get();
    shell->OpenModule = [](const QString &, const QString &) {};
    shell->BuildPanes();
    shell->BuildResourceTree();
    shell->LoadTaskList();
    shell->show();
    QCoreApplication::removePostedEvents(shell, QEvent::MetaCall); // its first show's login
    return shell;
}

QWidget *openWindow(const WindowToOpen &window, std::vector<std::unique_ptr<TfrmShellMain>> &kept)
{
    if (window.className == MainWindow)
        return openMainWindow(kept);
    ModuleArgs args;
    if (window.recordKind > 0)
        args.insert(QStringLiteral("RecKind"), window.recordKind);
    return ShowModuleWindow(window.className, window.className, ShowMode::Single, args);
}

} // namespace registered_windows
