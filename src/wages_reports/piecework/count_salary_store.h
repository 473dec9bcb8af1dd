#pragma once

#include "platform/db/database.h"
#include "platform/db/row_version.h"
#include "platform/outcome.h"
#include "wages_reports/wagelist/wage_list_store.h"

#include <QString>
#include <functional>
#include <optional>

// The piece-rate records (stCountSalary): what the record card loads and
// saves, its lookups and its amount, testable without the card.
namespace piecework {

inline constexpr int CountSalaryCounter = 12;

// One record. The counts added by the 8.6 upgrade are empty (nullopt) in
// rows written before it.
struct CountSalaryRecord {
    platform::RowVersion version; // the row as loaded, for the save's check
    int id = 0;
    int emplyId = 0;
    QString no;
    QString productNo;
    QString productName;
    QString productType;
    QString workProNo;
    QString workName;
    QString workSort;
    double price = 0;
    int amount = 0;
    double sum = 0;
    QString date; // "yyyy-mm-dd"
    std::optional<int> getMatrl;
    std::optional<int> workRub;
    std::optional<int> matrlRub;
    std::optional<int> second;
    std::optional<int> seqNo;
    std::optional<int> ifSec;
    std::optional<double> secRate;
    // The employee as the employee file has it now.
    QString emplyNo;
    QString emplyName;
    QString dept;
};

// The record with its employee (none when either is missing); a failure
// "打开数据库出现错误！" with a beep.
platform::Outcome<std::optional<CountSalaryRecord>> loadCountSalary(platform::Database &db, int id);
// The version of a record to be edited that was not found: its save is
// refused while there is none.
platform::RowVersion goneRecord(int id);
// The record as its insert stores it: texts trimmed, empty counts 0, the
// rate 0 unless the defects are paid.
CountSalaryRecord storedCountSalary(const CountSalaryRecord &record);
// The statements of a save. Both throw platform::DbError.
void insertCountSalary(platform::Database &db, int id, const CountSalaryRecord &record);
void deleteOldRecord(platform::Database &db, int id);
// Replaces the record of `id` (0: a new one, its id from `nextId`) in one
// unit; gives the id written. The empty counts are stored as 0, the texts
// trimmed. `beforeCommit` as replaceRow runs it.
platform::Outcome<int> saveCountSalary(platform::Database &db, int id, platform::RowVersion &version,
                                       const CountSalaryRecord &record, const std::function<int()> &nextId,
                                       const std::function<void(int)> &beforeCommit = {});

// Kinds of LookupProductOrWorkPro: the column the typed text is matched on.
enum class LookupKind { ProductName = 1, ProductNo = 2, WorkProName = 3, WorkProNo = 4 };

// What a lookup copies into the card: number, name, model (products) or
// category (procedures), price.
struct CatalogueMatch {
    QString number;
    QString name;
    QString typeOrSort;
    double price = 0;
    bool operator==(const CatalogueMatch &) const = default;
};

// The entry with the lowest key whose column is LIKE the typed text as it
// stands (no wildcard added; platform::likeTypedPattern); none without a match. A failure:
// "打开数据库出现错误！" (no beep).
platform::Outcome<std::optional<CatalogueMatch>> lookupProductOrWorkPro(platform::Database &db, LookupKind kind,
                                                                       const QString &typed);

// The amount, unrounded: price × qualified pieces, and with the defects paid
// + price × defective pieces × rate × 0.01.
long double countSalarySum(long double price, long double amount, bool withDefects, long double second,
                           long double rate);

// Whether the material drawn adds up: drawn = work scrap + material scrap +
// defective + qualified.
bool materialBalances(int getMatrl, int workRub, int matrlRub, int second, int amount);

} // namespace piecework
