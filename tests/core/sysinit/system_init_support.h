#pragma once

#include "core/datamodule/dm_hrms.h"
#include "support/data_module_fixture.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace sysinit_test {

// A database in which every table holds rows, every row that carries an
// employee id carries `kEmployeeId`, and every counter stands at 100 + its type.
inline constexpr int kEmployeeId = 7;

class SeededDatabase : public testing_support::DataModuleTest {
public:
    SeededDatabase();

    platform::Database &db() { return dm().ADOConnectionHrms; }
    QStringList tables();
    bool hasEmployeeId(const QString &table);
    QMap<QString, int> rowCounts();
    QMap<int, int> counters();
};

// The tables emptied and the counters set to 0 by each group alone, by its
// index in the list (the department pair included).
QSet<QString> emptiedTables(int group);
QSet<int> zeroedCounters(int group);

} // namespace sysinit_test
