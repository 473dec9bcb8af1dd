#pragma once

#include "core/backup/file_steps.h"
#include "core/datamodule/dm_hrms.h"
#include "support/data_module_fixture.h"

#include <QStringList>

namespace backup_test {

// File steps that record each step taken and make the one numbered
// `failAt` (from 0; -1: none) fail as the real step would: a copy leaves
// a partial file behind, a rename or a removal leaves both files as they were.
class FailingSteps final : public DatabaseFileSteps {
public:
    explicit FailingSteps(int failAt = -1);
    ~FailingSteps() override;

    bool makeFolder(const QString &path) override;
    QString makeTemporaryFile(const QString &folder, const QString &prefix) override;
    bool remove(const QString &path) override;
    bool rename(const QString &from, const QString &to) override;
    void copyDatabase(const QString &source, const QString &target) override;
    void open(platform::Database &db, const platform::DatabaseLocation &location) override;

    QStringList taken; // the kinds of the steps, in order

private:
    bool proceed(const QString &kind);
    int m_failAt;
};

// A test with its own database, opened by the data module, holding one row
// that the test can look for.
class ToolsTest : public testing_support::DataModuleTest {
public:
    ToolsTest();

    platform::Database &db() { return dm().ADOConnectionHrms; }
    // Adds a code-list row named `name`.
    void addMarker(const QString &name);
    bool hasMarker(const QString &name);
    // What the database holds, for comparing before and after.
    QStringList content();
    // Whether the connection is open and the shared queries read and write.
    bool connectionWorks();
    // Files of the program folder other than the database and its side files,
    // the settings and "program.ini".
    QStringList strayFiles() const;
};

// Marker rows of the code list used for the tests.
inline constexpr int kMarkerType = 991;

} // namespace backup_test
