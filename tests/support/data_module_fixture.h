#pragma once

#include "support/scripted_dialogs.h"
#include "support/test_environment.h"

#include "platform/db/database.h"

#include <QVariantMap>
#include <memory>

class TDMhrms;

namespace testing_support {

// Runs SQL on a database file with a connection of its own (to shape a test
// database before the program opens it, or to look at it afterwards).
void runOn(const platform::DatabaseLocation &database, const QString &sql, const QVariantMap &params = {});
QVariant scalarOn(const platform::DatabaseLocation &database, const QString &sql, const QVariantMap &params = {});
// Every row of a statement as its values joined by "|", in the order read.
QStringList rowTexts(platform::Database &db, const QString &sql);
bool hasColumn(const platform::DatabaseLocation &database, const QString &table, const QString &column);

// A test with its own environment and dialog script and the program's data
// module (DMhrms) created but not yet connected; openDatabase() connects it.
class DataModuleTest {
public:
    explicit DataModuleTest(platform::SchemaVariant variant = platform::SchemaVariant::Current,
                            TestEnvironment::ServerDatabase server = TestEnvironment::ServerDatabase::FromTheRunsTemplate);
    ~DataModuleTest();

    void openDatabase();
    TDMhrms &dm() { return *m_dm; }

    TestEnvironment env;
    ScriptedDialogs dialogs;

private:
    std::unique_ptr<TDMhrms> m_dm;
};

} // namespace testing_support
