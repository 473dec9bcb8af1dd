#pragma once

#include "platform/db/database_builder.h"
#include "support/qt_printers.h"

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// A private world for one test: its own program folder holding a fresh
// "HRMS.mdb" made from db/, its own settings file, the clock fixed at
// 2026-01-15 09:30:00. Everything goes back to normal when it ends.
class TestEnvironment {
public:
    explicit TestEnvironment(platform::SchemaVariant variant = platform::SchemaVariant::Current);
    ~TestEnvironment();

    QString folder() const { return m_dir.path(); }
    QString databasePath() const;
    QString filePath(const QString &name) const;

    // A database file of the given variant, made once per test process and copied.
    static void copyFreshDatabase(const QString &target, platform::SchemaVariant variant);

private:
    QTemporaryDir m_dir;
};

} // namespace testing_support
