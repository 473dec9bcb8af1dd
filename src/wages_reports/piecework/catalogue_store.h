#pragma once

#include "platform/db/database.h"
#include "platform/db/listed_writes.h"
#include "platform/db/listing_read.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The catalogues of the wage sources (products, work procedures): one shape,
// told apart by the data of a CatalogueSpec.
namespace piecework {

// A text column of a catalogue with the insert's parameter for it.
struct CatalogueField {
    QString column;
    QString param;
};

struct CatalogueSpec {
    QString table;
    QString keyColumn;
    QString keyParam; // the insert's parameter for the key
    int counter = 0;  // of TDMhrms::NextSerialNo
    QString numberColumn; // asked about when repeated
    std::vector<CatalogueField> texts; // stored trimmed, in the insert's order
    QString priceColumn = QStringLiteral("fPrice");
    QString priceParam = QStringLiteral("Price");
    // The list: the caption's column, then the sub-items' columns in order.
    QStringList listColumns;
    // The column searched by each index of the search field list.
    QStringList searchColumns;
};

const CatalogueSpec &productCatalogue();
const CatalogueSpec &workProCatalogue();

// One stored entry: the texts by column name, the price as stored.
struct CatalogueEntry {
    platform::RowVersion version; // the row as read, for the save's check
    int id = 0;
    QHash<QString, QString> texts;
    double price = 0;
    QString text(const QString &column) const { return texts.value(column.toLower()); }
    void setText(const QString &column, const QString &value) { texts.insert(column.toLower(), value); }
};

// The read of the rows in entry order (by key); searchField -1 reads all of
// them, 0 and up the rows whose column of that index contains the typed text
// as typed ("%" and "_" too; a price compared as the number's shortest
// text); none for a field outside the fixed list.
std::optional<platform::ListingRead> entriesRead(const CatalogueSpec &spec, int searchField = -1,
                                                 const QString &typed = {});
// The rows entriesRead reads. A failure: "打开数据库出现错误！".
platform::Outcome<std::vector<CatalogueEntry>> listEntries(platform::Database &db, const CatalogueSpec &spec,
                                                           int searchField = -1, const QString &typed = {});
// Of the entries keyed `ids`, those the read lists, as it lists them; asked
// inside a save's transaction (see ListingRead::prepareKeptTo). Throws
// platform::DbError.
std::vector<CatalogueEntry> listedEntries(platform::Database &db, const CatalogueSpec &spec,
                                          const platform::ListingRead &read, const QList<int> &ids);
// An entry a save stored, as the list's read lists it (none where it does not).
using StoredEntry = platform::ListedWrite<CatalogueEntry>;
using ListedEntries = platform::ListedRowsOf<std::vector<CatalogueEntry>>;
// Deletes the entry; an entry gone already (another copy deleted it since
// it was listed): RecordChangedError's notice; a failure: "访问数据库出现错误！".
platform::Done deleteEntry(platform::Database &db, const CatalogueSpec &spec, int id);
// The entry of that key (none when there is no such row); a failure:
// "打开数据库出现错误！".
platform::Outcome<std::optional<CatalogueEntry>> loadEntry(platform::Database &db, const CatalogueSpec &spec, int id);
// Whether any row holds the number (letter case as the database compares);
// a failure gives the notice "打开数据库出现错误！" without a beep.
platform::Outcome<bool> numberExists(platform::Database &db, const CatalogueSpec &spec, const QString &number);
// Inserts the entry under the id; the texts trimmed. Throws platform::DbError.
void insertEntry(platform::Database &db, const CatalogueSpec &spec, int id, const CatalogueEntry &entry);

// The editor's save: converts the price text (empty: 0; not a number: the
// conversion error, thrown, before anything is written), then replaces the
// row of `id` (0: a new id from `nextId`) in one unit. Gives the id written;
// `beforeCommit` as replaceRow runs it.
platform::Outcome<int> saveEntry(platform::Database &db, const CatalogueSpec &spec, int id, platform::RowVersion &version,
                                 CatalogueEntry entry, const QString &priceText, const std::function<int()> &nextId,
                                 const std::function<void(int)> &beforeCommit = {});

} // namespace piecework
