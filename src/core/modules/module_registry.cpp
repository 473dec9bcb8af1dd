/*
 * Keeps a process-wide table from window class name to factory and opens module windows through
 * it. A class without an entry falls back to a placeholder factory, whose single instance per
 * class is tracked in a second table. ShowModuleWindow picks a path by mode. The single modes
 * update and raise the living window, and the other modes make one through createWindow, which
 * releases a window whose first reads lost the server. Guards from releaseIfUnread delete a
 * freshly made window that lost the server while shown, so the caller gets nullptr.
 * CreateModuleWindow and UpdateModuleWindow let callers make and feed windows themselves.
 */
#include "core/modules/module_registry.h"

#include "core/modules/module_placeholder.h"
#include "platform/ui/action_scope.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_front.h"

#include <QHash>
#include <QPointer>
#include <QScopeGuard>

namespace {

// A function-local static is built on first use, so a registration made during another translation
// unit's static initialisation still finds the table.
QHash<QString, ModuleWindowFactory> &registry()
{
    static QHash<QString, ModuleWindowFactory> factories;
    return factories;
}

// Globals of the placeholders, one per class, like the real windows have.
QHash<QString, QPointer<QWidget>> &placeholderGlobals()
{
    // QPointer turns null when the placeholder is destroyed, so the factory's living then reports
    // no instance and the next single-mode show makes a new one.
    static QHash<QString, QPointer<QWidget>> globals;
    return globals;
}

ModuleWindowFactory placeholderFactory(const QString &className, const QString &caption)
{
    ModuleWindowFactory f;
    // An unknown class yields a default QPointer, so living returns nullptr.
    f.living = [className]() -> QWidget * { return placeholderGlobals().value(className).data(); };
    f.create = [className, caption](const ModuleArgs &args) -> QWidget * {
        auto *w = new ModulePlaceholder(className, caption, args);
        // Replaces any earlier entry, so only the latest placeholder of the class counts as
        // living.
        placeholderGlobals().insert(className, w);
        return w;
    };
    // The cast holds only because every window this factory creates is a ModulePlaceholder.
    f.update = [](QWidget *w, const ModuleArgs &args) { static_cast<ModulePlaceholder *>(w)->setArgs(args); };
    return f;
}

QDialog &asDialog(QWidget *w, const QString &className)
{
    auto *dialog = qobject_cast<QDialog *>(w);
    // Reached when a registered modal class creates something other than a QDialog; the exception
    // names the class.
    if (!dialog)
        throw std::logic_error(QString(u"modal window is not a dialog: " + className).toStdString());
    return *dialog;
}

// Makes a window; one whose first reads found the server gone is released
// and the action ends with its box (nullptr where it cannot be ended).
QWidget *createWindow(const ModuleWindowFactory &factory, const ModuleArgs &args)
{
    QPointer<QWidget> window(factory.create(args));
    // A nullptr from create skips this branch and is returned unchanged; a made window that found
    // the server lost is deleted before the action is stopped.
    if (window && platform::actionLostServer()) {
        delete window.data();
        platform::stopIfServerLost();
        return nullptr;
    }
    return window.data();
}

// A window made by this opening whose first reads (as it was made or shown)
// found the server gone is released as the opening ends, the action's box
// having said why: the next opening makes it anew.
[[nodiscard]] auto releaseIfUnread(const QPointer<QWidget> &window, bool made)
{
    // The guard holds the QPointer by reference, so the caller's QPointer must be declared before
    // the guard; the guard then runs first at scope exit. With made false it never deletes, which
    // spares a kept window that existed before this opening.
    return qScopeGuard([&window, made] {
        if (made && platform::actionLostServer())
            delete window.data();
    });
}

} // namespace

void RegisterModuleWindow(const QString &className, ModuleWindowFactory factory)
{
    // A second registration under the same name replaces the first factory.
    registry().insert(className, std::move(factory));
}

// Later calls for this class fall back to the placeholder factory.
void UnregisterModuleWindow(const QString &className) { registry().remove(className); }

bool IsModuleWindowRegistered(const QString &className) { return registry().contains(className); }

QStringList RegisteredModuleWindows()
{
    // QHash keys come in no fixed order, hence the sort.
    QStringList names = registry().keys();
    names.sort();
    return names;
}

QWidget *CreateModuleWindow(const QString &className, const QString &caption, const ModuleArgs &args, QWidget *owner)
{
    const ModuleWindowFactory factory = registry().value(className, placeholderFactory(className, caption));
    QWidget *window = createWindow(factory, args);
    if (window && owner)
        window->setParent(owner, window->windowFlags() | Qt::Window);
    return window;
}

void UpdateModuleWindow(const QString &className, QWidget *window, const ModuleArgs &args)
{
    // A registered class only ever gets its own update, even one without an update; the
    // placeholder cast is tried only for unregistered classes.
    const auto found = registry().constFind(className);
    if (found != registry().cend()) {
        if (found->update)
            found->update(window, args);
        return;
    }
    if (auto *placeholder = qobject_cast<ModulePlaceholder *>(window))
        placeholder->setArgs(args);
}

QWidget *ShowModuleWindow(const QString &className, const QString &caption, ShowMode mode, const ModuleArgs &args)
{
    const ModuleWindowFactory factory = registry().value(className, placeholderFactory(className, caption));
    const auto create = [&factory](const ModuleArgs &values) { return createWindow(factory, values); };
    // A factory without living never has an instance, so the single modes always make a new
    // window.
    QWidget *living = factory.living ? factory.living() : nullptr;
    switch (mode) {
    case ShowMode::SingleMaximised:
    case ShowMode::Single:
        // Example: Single twice for one class shows the same window the second time, with the new
        // args handed through update.
        if (living) {
            if (factory.update)
                factory.update(living, args);
            platform::showInFront(living, nullptr, platform::FrontStacking::Beside);
            return living;
        }
        // With no living window, both single modes make one on the NewMaximised path; the mode
        // check below keeps Single at its own size.
        [[fallthrough]];
    case ShowMode::NewMaximised: {
        const QPointer<QWidget> window(create(args));
        if (!window)
            return nullptr;
        const auto release = releaseIfUnread(window, true);
        // Closing deletes the window, which nulls a guarded global, so living reports none
        // afterwards.
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (mode != ShowMode::Single)
            window->setWindowState(window->windowState() | Qt::WindowMaximized);
        platform::showInFront(window, nullptr, platform::FrontStacking::Beside);
        // The return value is computed before the release guard runs, so a window deleted for a
        // lost server is reported as nullptr instead of a dangling pointer.
        return platform::actionLostServer() ? nullptr : window.data();
    }
    case ShowMode::ModalKept: {
        // Only a window made in this call may be released on a lost server.
        const bool made = !living;
        if (made)
            living = create(args);
        else if (factory.update)
            factory.update(living, args);
        if (!living)
            return nullptr;
        const QPointer<QWidget> window(living);
        const auto release = releaseIfUnread(window, made);
        // asDialog throws for a non-dialog; the guard still runs on the way out.
        platform::dialogs().runModal(asDialog(living, className));
        // A reused kept window is returned even when the server was lost, because it was not made
        // here.
        return made && platform::actionLostServer() ? nullptr : window.data();
    }
    case ShowMode::ModalNew: {
        QPointer<QWidget> window(create(args));
        if (!window)
            return nullptr;
        // Released however the modal run ends (a window may also free itself).
        const auto release = qScopeGuard([&window] { delete window.data(); });
        platform::dialogs().runModal(asDialog(window, className));
        // Always nullptr: the window is gone by the time the caller looks.
        return nullptr;
    }
    }
    // Reached only for a value outside the listed ShowMode cases.
    return nullptr;
}
