#pragma once

#include "core/datamodule/dm_hrms.h"
#include "support/data_module_fixture.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <ostream>

namespace sysinit_test {

// Row counts by table. The server folds unquoted table names to lower case,
// so names are looked up without regard to case.
class RowCounts {
public:
    void insert(const QString &table, int rows) { m_rows.insert(table.toLower(), rows); }
    int value(const QString &table) const { return m_rows.value(table.toLower()); }
    bool contains(const QString &table) const { return m_rows.contains(table.toLower()); }
    // Keyed by the lower-case name.
    const QMap<QString, int> &byTable() const { return m_rows; }
    bool operator==(const RowCounts &other) const { return m_rows == other.m_rows; }

private:
    QMap<QString, int> m_rows;
};
void PrintTo(const RowCounts &counts, std::ostream *out);

// A database in which every table holds rows, every row that carries an
// employee id carries `kEmployeeId`, and every counter stands at 100 + its type.
inline constexpr int kEmployeeId = 7;

class SeededDatabase : public testing_support::DataModuleTest {
public:
    SeededDatabase();

    platform::Database &db() { return dm().ADOConnectionHrms; }
    QStringList tables();
    bool hasEmployeeId(const QString &table);
    RowCounts rowCounts();
    QMap<int, int> counters();
};

// The tables emptied and the counters set to 0 by each group alone, by its
// index in the list (the department pair included); table names in lower case.
QSet<QString> emptiedTables(int group);
QSet<int> zeroedCounters(int group);

} // namespace sysinit_test
