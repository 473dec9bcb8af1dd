#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace platform {

class Query;

// A result set copied for one report, so that a preview left open does not
// change when another window reuses the query it came from.
class DataSet {
public:
    DataSet() = default;
    DataSet(QStringList fields, std::vector<QVariantList> rows);
    static DataSet fromQuery(const Query &query);

    const QStringList &fields() const { return m_fields; }
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    // Field names match regardless of case. "sTitle#2" names the second column
    // called sTitle (a join of two tables that both have one). -1 when absent.
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString &field) const;

    void appendRow(const QVariantList &row) { m_rows.push_back(row); }

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};

// The data sets of one report, by the names its bands use.
class ReportData {
public:
    void bind(const QString &name, const DataSet &data) { m_sets.insert(name.toLower(), data); }
    // An unbound name reads as a source without rows.
    const DataSet &source(const QString &name) const;
    bool contains(const QString &name) const { return m_sets.contains(name.toLower()); }
    QStringList names() const { return m_sets.keys(); }

private:
    QHash<QString, DataSet> m_sets;
};

} // namespace platform
