#pragma once

#include "core/modules/module_registry.h"

#include <QDialog>

// Stands in for a module window that is not part of this build yet: it
// shows the window's caption and the values it was opened with.
class ModulePlaceholder : public QDialog {
    Q_OBJECT
public:
    ModulePlaceholder(const QString &className, const QString &caption, const ModuleArgs &args);
    QString className() const { return m_className; }
    ModuleArgs args() const { return m_args; }
    void setArgs(const ModuleArgs &args);

private:
    QString m_className;
    ModuleArgs m_args;
    class QLabel *m_values = nullptr;
};
