/*
 * Registers the core windows for a test. Beforehand it notes which classes, TfrmPower and each
 * dispatch-table class, were not yet registered, so the destructor unregisters only those.
 */
#include "support/scoped_core_windows.h"

#include "core/core_windows.h"
#include "core/modules/module_dispatcher.h"

namespace testing_support {

ScopedCoreWindows::ScopedCoreWindows()
{
    QStringList classes = {QStringLiteral("TfrmPower")};
    for (const DispatchRow &row : DispatchTable())
        classes << row.className;
    for (const QString &c : classes)
        if (!IsModuleWindowRegistered(c))
            m_added << c;
    RegisterCoreWindows();
}

ScopedCoreWindows::~ScopedCoreWindows()
{
    for (const QString &c : m_added)
        UnregisterModuleWindow(c);
}

} // namespace testing_support
