#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>

// Values an opener hands to the window it opens ("RecKind", "TrainID",
// "EmplyID", "EmplyName", "RecId", "StatMode", "InportMode", "StatKind").
using ModuleArgs = QVariantMap;

// How a module window is reached. Each window's own library registers one of
// these under the window's class name ("TFrmHuman"); the dispatcher in the
// core library never links the windows themselves.
struct ModuleWindowFactory {
    // The living window of a single-instance class (its global), or nullptr.
    std::function<QWidget *()> living;
    // Makes a new window with the values set and stores it in its global.
    // Modal windows must be QDialogs. nullptr: the window could not read what
    // it would show, has said so in its box and is gone; nothing opens.
    std::function<QWidget *(const ModuleArgs &)> create;
    // Sets the values on a living window before it is brought forward (optional).
    std::function<void(QWidget *, const ModuleArgs &)> update;
};

void RegisterModuleWindow(const QString &className, ModuleWindowFactory factory);
void UnregisterModuleWindow(const QString &className);
bool IsModuleWindowRegistered(const QString &className);
// The class names with a registered factory, sorted.
QStringList RegisteredModuleWindows();

enum class ShowMode {
    SingleMaximised, // one instance, maximised, modeless
    Single,          // one instance, its own size, modeless
    ModalKept,       // one instance, shown modally each time and kept
    ModalNew,        // made anew, shown modally, released afterwards
    NewMaximised,    // made anew each time, maximised, modeless (one window per record kind)
};

// Opens a window of the class as the mode says and returns it (nullptr for a
// modal window released after it closed, or for one that could not be made).
// A class without a registered factory gets a placeholder window with the
// caption and the values.
QWidget *ShowModuleWindow(const QString &className, const QString &caption, ShowMode mode,
                          const ModuleArgs &args = {});

// Makes a window of the class from the values without showing it: the
// registered window, or the placeholder (a dialog) when none is registered;
// nullptr when the window could not be made.
// With an owner the window becomes that window's child window (still a window
// of its own). The caller shows it (a modal one through the dialog service)
// and releases it.
QWidget *CreateModuleWindow(const QString &className, const QString &caption, const ModuleArgs &args,
                            QWidget *owner = nullptr);
// Hands later values to a window made by CreateModuleWindow, through its
// factory's update (nothing when the factory has none).
void UpdateModuleWindow(const QString &className, QWidget *window, const ModuleArgs &args);

// A helper for the usual factory: a window class with a guarded global.
template <typename Window, typename Global>
ModuleWindowFactory SingleInstanceFactory(Global &global, std::function<void(Window *, const ModuleArgs &)> apply = {})
{
    ModuleWindowFactory f;
    f.living = [&global]() -> QWidget * { return global.data(); };
    f.create = [&global, apply](const ModuleArgs &args) -> QWidget * {
        auto *w = new Window;
        global = w;
        if (apply)
            apply(w, args);
        return w;
    };
    if (apply)
        f.update = [apply](QWidget *w, const ModuleArgs &args) { apply(static_cast<Window *>(w), args); };
    return f;
}
