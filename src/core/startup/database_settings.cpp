/*
 * Reads the DbPassword setting, falling back to a fixed default when it is empty.
 */
#include "core/startup/database_settings.h"

#include "platform/registry.h"

QString DatabasePassword()
{
    const QString stored = platform::Registry::value(QStringLiteral("DbPassword"));
    return stored.isEmpty() ? QStringLiteral("kutmebalovipagrentoq") : stored;
}
