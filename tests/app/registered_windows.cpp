/*
 * Lists the windows the every-window tests run over and opens each one as the program does.
 * everyWindow registers all windows and turns each registered class into entries: one per
 * dispatcher row with a record kind, one per value in the opened-by-others table, or else one
 * plain entry. It unregisters each class again as it goes, so startAdminSession must run before
 * any window is opened. nameOf and argumentsOf turn an entry into a test name and into the module
 * arguments. endAdminSession closes and deletes all top-level widgets, then takes every
 * registration back.
 */
#include "registered_windows.h"

#include "every_window.h"
#include "core/modules/module_dispatcher.h"
#include "core/modules/module_registry.h"
#include "core/shell/frm_shell_main.h"

#include "core/datamodule/dm_hrms.h"

#include <QApplication>

#include "platform/ui/guarded_slot.h"
#include "support/going_on.h"
#include "support/window_content.h"

namespace registered_windows {

namespace {

// Windows that no dispatcher row opens, and what the windows that open them
// give them: the statistics of piece-rate and of time wages.
struct OpenedByOthers {
    QString className;
    QString argument;
    QList<int> values;
};
// A function-local static, built on first use, so the table exists whenever test listing calls
// everyWindow.
const QList<OpenedByOthers> &openedByOthers()
{
    static const QList<OpenedByOthers> windows = {
        {QStringLiteral("TFmgenerstatsear"), QStringLiteral("StatKind"), {12, 13}},
    };
    return windows;
}

} // namespace

ModuleArgs argumentsOf(const WindowToOpen &window)
{
    ModuleArgs args;
    // A record kind of zero or less means the window is no record list, so no RecKind is passed:
    // {"X", 3} gives {RecKind: 3}, and {"TFmgenerstatsear", 0, "StatKind", 12} gives {StatKind:
    // 12}.
    if (window.recordKind > 0)
        args.insert(QStringLiteral("RecKind"), window.recordKind);
    if (!window.argument.isEmpty())
        args.insert(window.argument, window.value);
    return args;
}

std::ostream &operator<<(std::ostream &out, const WindowToOpen &w)
{
    return out << nameOf(w).toStdString();
}

QString nameOf(const WindowToOpen &window)
{
    // The record kind is checked first, then the argument's value, so names stay distinct per
    // entry: TFmgenerstatsear with StatKind 12 becomes TFmgenerstatsear_12, and a record list of
    // kind 3 becomes X_3.
    if (window.recordKind > 0)
        return window.className + u'_' + QString::number(window.recordKind);
    if (!window.argument.isEmpty())
        return window.className + u'_' + QString::number(window.value);
    return window.className;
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
    // Closing first and then flushing DeferredDelete destroys the windows that delete themselves
    // on close, before their classes are unregistered below.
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
    // The main window comes first, under its class name, because it is not in the registry.
    std::vector<WindowToOpen> windows{{MainWindow}};
    for (const QString &name : RegisteredModuleWindows()) {
        bool byKind = false;
        // Each dispatcher row for this class with a positive record kind adds its own entry, so a
        // class with three such rows gives three entries.
        for (const DispatchRow &row : DispatchTable())
            if (row.className == name && row.recordKind > 0) {
                windows.push_back({name, row.recordKind});
                byKind = true;
            }
        for (const OpenedByOthers &opened : openedByOthers())
            if (opened.className == name) {
                for (const int value : opened.values)
                    windows.push_back({name, 0, opened.argument, value});
                byKind = true;
            }
        // A class opened neither by a kinded row nor by another window gets one entry, opened with
        // no arguments.
        if (!byKind)
            windows.push_back({name});
        // Each registration is taken back as soon as it is listed, so tests that run later do not
        // find windows registered.
        UnregisterModuleWindow(name);
    }
    return windows;
}

std::string testNameOf(const ::testing::TestParamInfo<WindowToOpen> &info) { return nameOf(info.param).toStdString(); }

QWidget *openMainWindow(std::vector<std::unique_ptr<TfrmShellMain>> &kept)
{
    kept.push_back(std::make_unique<TfrmShellMain>());
    TfrmShellMain *shell = kept.back().get();
    // An empty OpenModule keeps the shell's own navigation from opening windows during the test.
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
    // Opens by class with the entry's arguments, without going through the dispatcher.
    return ShowModuleWindow(window.className, window.className, ShowMode::Single, argumentsOf(window));
}

QWidget *openAsTheProgramDoes(const WindowToOpen &window, std::vector<std::unique_ptr<TfrmShellMain>> &kept)
{
    QWidget *opened = nullptr;
    if (window.className == MainWindow) {
        opened = openMainWindow(kept);
    } else {
        // The windows already shown are recorded first, so only a window of the tested class that
        // appears after the opening counts.
        const QSet<QWidget *> before = testing_support::shownWindows();
        RunGuarded([&] {
            for (const DispatchRow &row : DispatchTable())
                if (row.className == window.className && row.recordKind == window.recordKind) {
                    DMhrms->OpenModule(row.formName, QString());
                    return;
                }
            ShowModuleWindow(window.className, window.className, ShowMode::Single, argumentsOf(window));
        });
        // If several new windows have the tested class, the last one found is the one returned.
        for (QWidget *w : testing_support::shownWindows() - before)
            if (QString::fromLatin1(w->metaObject()->className()) == window.className)
                opened = w;
        // A window the program runs modally is checked shown as a window of
        // its own (the checks close modal windows unused).
        if (!opened)
            RunGuarded([&] {
                opened = ShowModuleWindow(window.className, window.className, ShowMode::Single, argumentsOf(window));
            });
    }
    if (opened)
        opened->resize(opened->size().expandedTo(QSize(1366, 768)));
    testing_support::settle();
    return opened;
}

} // namespace registered_windows
