/*
 * Holds copied result sets for reports and resolves field names, case-insensitively and with an
 * optional #n occurrence suffix, to column indexes and values.
 */
#include "platform/report/report_data.h"

#include "platform/db/query.h"

namespace platform {

DataSet::DataSet(QStringList fields, std::vector<QVariantList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
}

DataSet DataSet::fromQuery(const Query &query)
{
    return DataSet(query.fields(), query.rows());
}

// A trailing "#n" is split off only when n parses as a positive integer and the '#' is not the
// first character. Otherwise the whole text is the name. Matches are then counted down to the nth:
// "sTitle#2" over fields id, sTitle, STITLE gives 2.
int DataSet::fieldIndex(const QString &name) const
{
    QString base = name.trimmed();
    int occurrence = 1;
    const int hash = base.lastIndexOf(QLatin1Char('#'));
    if (hash > 0) {
        bool ok = false;
        const int n = base.mid(hash + 1).toInt(&ok);
        if (ok && n >= 1) {
            occurrence = n;
            base = base.left(hash);
        }
    }
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(base, Qt::CaseInsensitive) == 0 && --occurrence == 0)
            return i;
    }
    return -1;
}

QVariant DataSet::value(int row, int column) const
{
    // An out-of-range row or a negative column, including -1 from fieldIndex, gives an invalid
    // QVariant; a row shorter than the field list reads as empty past its end.
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    const QVariantList &r = m_rows[size_t(row)];
    return column < r.size() ? r[column] : QVariant();
}

QVariant DataSet::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

const DataSet &ReportData::source(const QString &name) const
{
    // An unbound name returns a reference to a static empty set that lives as long as the program;
    // the name is lowercased as bind does.
    static const DataSet empty;
    auto it = m_sets.constFind(name.toLower());
    return it == m_sets.constEnd() ? empty : *it;
}

} // namespace platform
