/*
 * Opens a short-lived connection for each helper call, to run a statement, read one value or test
 * for a column; rowTexts flattens a query into "|"-joined lines. DataModuleTest builds its
 * environment first, because members are built in declaration order, then creates the data module.
 * It publishes the module in the global DMhrms with admin as the current user, and clears those
 * globals again on destruction.
 */
#include "support/data_module_fixture.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

namespace testing_support {

void runOn(const platform::DatabaseLocation &database, const QString &sql, const QVariantMap &params)
{
    platform::Database db;
    db.open(database);
    db.execute(sql, params);
    db.close();
}

QVariant scalarOn(const platform::DatabaseLocation &database, const QString &sql, const QVariantMap &params)
{
    platform::Database db;
    db.open(database);
    const QVariant v = db.scalar(sql, params);
    db.close();
    return v;
}

QStringList rowTexts(platform::Database &db, const QString &sql)
{
    platform::Query q(db);
    q.setSql(sql);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (int i = 0; i < q.fieldCount(); ++i)
            values << q.asString(q.fieldName(i));
        out << values.join(u'|');
    }
    return out;
}

bool hasColumn(const platform::DatabaseLocation &database, const QString &table, const QString &column)
{
    platform::Database db;
    db.open(database);
    return db.columnExists(table, column);
}

DataModuleTest::DataModuleTest(platform::SchemaVariant variant, TestEnvironment::ServerDatabase server)
    : env(variant, server), m_dm(std::make_unique<TDMhrms>())
{
    // From here until the destructor, code that reaches the module through the global DMhrms sees
    // the module this fixture owns.
    DMhrms = m_dm.get();
    CurrentUser = QStringLiteral("admin");
    CurrentGroup.clear();
    DbVersion = 0;
}

DataModuleTest::~DataModuleTest()
{
    // The module is destroyed before the globals are cleared, so its destructor still sees DMhrms
    // and CurrentUser as the test had them.
    m_dm.reset();
    DMhrms = nullptr;
    CurrentUser.clear();
    CurrentGroup.clear();
}

// ASSERT_TRUE returns only from openDatabase on failure; the calling test goes on unless it checks
// for a fatal failure itself.
void DataModuleTest::openDatabase() { ASSERT_TRUE(m_dm->OpenDatabase()); }

} // namespace testing_support
