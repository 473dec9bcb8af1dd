/*
 * Reads and writes the product and work-procedure catalogues through one set of functions driven
 * by a CatalogueSpec, which names the table, the key, text and price columns, and the searchable
 * columns. The SQL is built only from the spec's fixed column names, and typed text reaches the
 * query only as a bound parameter. Each row becomes a CatalogueEntry carrying a RowVersion, which
 * saveEntry hands to replaceRow so that the replace can check the row as read. Failures become
 * database notices, except in listedEntries and insertEntry, which let DbError through to the
 * caller's transaction.
 */
#include "wages_reports/piecework/catalogue_store.h"

#include "platform/db/query.h"
#include "platform/text/search_title.h"
#include "wages_reports/piecework/row_replacement.h"

namespace piecework {

namespace {

// Column order is key, then the texts in spec order, then price. For products this gives "INSERT
// INTO stProduct (iProdID,sNo,sName,sType,sSort,fPrice) VALUES
// (:ProdID,:ProductNo,:ProductName,:ProductType,:ProductSort,:Price)". The parameter names must
// match the keys of insertEntry's map.
QString insertSql(const CatalogueSpec &spec)
{
    QStringList columns{spec.keyColumn};
    QStringList params{QLatin1Char(':') + spec.keyParam};
    for (const CatalogueField &f : spec.texts) {
        columns << f.column;
        params << QLatin1Char(':') + f.param;
    }
    columns << spec.priceColumn;
    params << QLatin1Char(':') + spec.priceParam;
    return QStringLiteral("INSERT INTO ") + spec.table + QStringLiteral(" (") + columns.join(QLatin1Char(','))
           + QStringLiteral(") VALUES  (") + params.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Reads the query's current row. setText lower-cases the column names, and the version is taken
// from the row's key column so a later save can check it.
CatalogueEntry entryOf(const platform::Query &q, const CatalogueSpec &spec)
{
    CatalogueEntry e;
    e.id = q.asInt(spec.keyColumn);
    for (const CatalogueField &f : spec.texts)
        e.setText(f.column, q.asString(f.column));
    e.price = q.asFloat(spec.priceColumn);
    e.version = platform::RowVersion::of(q, spec.table, {spec.keyColumn});
    return e;
}

} // namespace

const CatalogueSpec &productCatalogue()
{
    // Built once, on the first call. Its search indexes are 0 sName, 1 sType, 2 sNo, 3 fPrice and
    // 4 sSort, in that order.
    static const CatalogueSpec spec{
        QStringLiteral("stProduct"),
        QStringLiteral("iProdID"),
        QStringLiteral("ProdID"),
        13,
        QStringLiteral("sNo"),
        {{QStringLiteral("sNo"), QStringLiteral("ProductNo")},
         {QStringLiteral("sName"), QStringLiteral("ProductName")},
         {QStringLiteral("sType"), QStringLiteral("ProductType")},
         {QStringLiteral("sSort"), QStringLiteral("ProductSort")}},
        QStringLiteral("fPrice"),
        QStringLiteral("Price"),
        {QStringLiteral("sNo"), QStringLiteral("sSort"), QStringLiteral("sName"), QStringLiteral("sType"),
         QStringLiteral("fPrice")},
        {QStringLiteral("sName"), QStringLiteral("sType"), QStringLiteral("sNo"), QStringLiteral("fPrice"),
         QStringLiteral("sSort")},
    };
    return spec;
}

const CatalogueSpec &workProCatalogue()
{
    // Search indexes: 0 sName, 1 sWorkProNo, 2 sSort, 3 fPrice.
    static const CatalogueSpec spec{
        QStringLiteral("stWorkProcedure"),
        QStringLiteral("iWorkProID"),
        QStringLiteral("WorkProID"),
        14,
        QStringLiteral("sWorkProNo"),
        {{QStringLiteral("sWorkProNo"), QStringLiteral("WorkProNo")},
         {QStringLiteral("sName"), QStringLiteral("WorkName")},
         {QStringLiteral("sSort"), QStringLiteral("WorkSort")}},
        QStringLiteral("fPrice"),
        QStringLiteral("Price"),
        {QStringLiteral("sWorkProNo"), QStringLiteral("sSort"), QStringLiteral("sName"), QStringLiteral("fPrice")},
        {QStringLiteral("sName"), QStringLiteral("sWorkProNo"), QStringLiteral("sSort"), QStringLiteral("fPrice")},
    };
    return spec;
}

std::optional<platform::ListingRead> entriesRead(const CatalogueSpec &spec, int searchField, const QString &typed)
{
    platform::ListingRead read;
    read.keyColumn = spec.keyColumn;
    read.sql = QStringLiteral("SELECT * FROM ") + spec.table;
    // Any negative index reads the whole table, not just -1.
    if (searchField >= 0) {
        // The column comes from the fixed list, never from what was typed.
        if (searchField >= spec.searchColumns.size())
            return std::nullopt;
        QString column = spec.searchColumns.at(searchField);
        if (column == spec.priceColumn)
            column = QStringLiteral("CStr(") + column + QLatin1Char(')');
        read.sql += QStringLiteral(" WHERE ") + platform::likeCondition(column, QStringLiteral("Pattern"));
        read.params.insert(QStringLiteral("Pattern"), platform::likePattern(typed, platform::SearchMatch::Contains));
    }
    // Always ordered by key, with or without a filter, so the rows come in entry order.
    read.sql += QStringLiteral(" ORDER BY ") + spec.keyColumn;
    return read;
}

platform::Outcome<std::vector<CatalogueEntry>> listEntries(platform::Database &db, const CatalogueSpec &spec,
                                                           int searchField, const QString &typed)
{
    const std::optional<platform::ListingRead> read = entriesRead(spec, searchField, typed);
    // A search index outside the list gives the same open-failure notice as a query that fails to
    // open.
    if (!read)
        return databaseNotice(OpenFailedText);
    platform::Query q(db);
    read->prepare(q);
    if (!q.tryOpen())
        return databaseNotice(OpenFailedText);
    std::vector<CatalogueEntry> rows;
    q.forEachRow([&] { rows.push_back(entryOf(q, spec)); });
    return rows;
}

std::vector<CatalogueEntry> listedEntries(platform::Database &db, const CatalogueSpec &spec,
                                          const platform::ListingRead &read, const QList<int> &ids)
{
    platform::Query q(db);
    // Opened with open rather than tryOpen, so a failure throws DbError and aborts the enclosing
    // save transaction instead of becoming a notice.
    read.prepareKeptTo(q, ids);
    q.open();
    std::vector<CatalogueEntry> rows;
    q.forEachRow([&] { rows.push_back(entryOf(q, spec)); });
    return rows;
}

platform::Done deleteEntry(platform::Database &db, const CatalogueSpec &spec, int id)
{
    try {
        // Zero rows affected means the entry was already gone, and this is reported as a
        // concurrent change rather than as success.
        if (db.execute(QStringLiteral("DELETE FROM ") + spec.table + QStringLiteral(" WHERE ") + spec.keyColumn
                           + QStringLiteral("=:ID"),
                       {{QStringLiteral("ID"), id}})
            == 0)
            return platform::RecordChangedError::notice();
    } catch (const platform::DbError &) {
        return databaseNotice(AccessFailedText);
    }
    return platform::Done::done();
}

platform::Outcome<std::optional<CatalogueEntry>> loadEntry(platform::Database &db, const CatalogueSpec &spec, int id)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM ") + spec.table + QStringLiteral(" WHERE ") + spec.keyColumn
             + QStringLiteral("=:ID"));
    q.bind(QStringLiteral("ID"), id);
    if (!q.tryOpen())
        return databaseNotice(OpenFailedText);
    // No row gives an empty optional inside a successful outcome, which callers must tell apart
    // from a failed read.
    if (q.isEmpty())
        return std::optional<CatalogueEntry>();
    return std::optional<CatalogueEntry>(entryOf(q, spec));
}

platform::Outcome<bool> numberExists(platform::Database &db, const CatalogueSpec &spec, const QString &number)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT * FROM ") + spec.table + QStringLiteral(" WHERE ") + spec.numberColumn
             + QStringLiteral("=:No"));
    q.bind(QStringLiteral("No"), number);
    if (!q.tryOpen())
        return databaseNotice(OpenFailedText, false);
    return !q.isEmpty();
}

void insertEntry(platform::Database &db, const CatalogueSpec &spec, int id, const CatalogueEntry &entry)
{
    // The price is written as stored in the entry, unconverted; only the texts are trimmed.
    QVariantMap params{{spec.keyParam, id}, {spec.priceParam, entry.price}};
    for (const CatalogueField &f : spec.texts)
        params.insert(f.param, entry.text(f.column).trimmed());
    db.execute(insertSql(spec), params);
}

platform::Outcome<int> saveEntry(platform::Database &db, const CatalogueSpec &spec, int id, platform::RowVersion &version,
                                 CatalogueEntry entry, const QString &priceText, const std::function<int()> &nextId,
                                 const std::function<void(int)> &beforeCommit)
{
    // The price text is converted before replaceRow starts, so a conversion error is thrown while
    // nothing has been written yet. The lambda inserts the entry under whatever id replaceRow
    // chooses: `id` itself, or one from nextId when `id` is 0.
    entry.price = numberFromText(priceText.trimmed(), PriceItem);
    return replaceRow(db, spec.table, spec.keyColumn, id, version, nextId,
                      [&](int newId) { insertEntry(db, spec, newId, entry); }, beforeCommit);
}

} // namespace piecework
