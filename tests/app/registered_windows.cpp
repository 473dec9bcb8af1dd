#include "registered_windows.h"

#include "every_window.h"
#include "core/modules/module_dispatcher.h"
#include "core/modules/module_registry.h"
#include "core/shell/frm_shell_main.h"

#include <QCoreApplication>

namespace registered_windows {

std::ostream &operator<<(std::ostream &out, const WindowToOpen &w)
{
    return out << w.className.toStdString() << ' ' << w.recordKind;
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

} // namespace registered_windows
