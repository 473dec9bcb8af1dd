#pragma once

#include "platform/db/sql_statement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Database;
class PreparedStatement;
} // namespace platform

// The reads of the salary ledger statistics and the yearly income summary:
// department sums of a salary month, the employee lists, and one employee's
// salary months of a year side by side. Every read throws platform::DbError
// when the engine refuses it.
namespace ledger {

// An employee of the statistics' lists.
struct LedgerEmployee {
    int EmplyId = 0;
    QString EmplyNo;
    QString Name;
    QString Sex;
    QString Dept;
    QString Title;
    int Flag = 0;
};

// Kinds 0..4 of the status filter ("所有在离职类别", "在职人员", "离职人员",
// "试用人员", "未填写在离职类别人员"): the employees of the department subtree
// in that status, in id order. Kind 10 is a whole statement (a search) and
// is run as given.
constexpr int SearchKind = 10;
platform::SqlStatement employeeListStatement(const QString &deptCode, int kind);
std::vector<LedgerEmployee> loadEmployees(platform::Database &db, const platform::SqlStatement &statement);

// "yyyy-mm" of the year text and the month selector's text: the last two
// characters of "00" + the month text, so "无" and an empty text give keys
// that match no salary month.
QString monthKey(const QString &yearText, const QString &monthText);

// The sums of the first `itemCount` item columns over the subtree's rows of
// the month's batch and set, and the number of those rows holding a value in
// fItem1. An empty sum reads 0.
struct DeptItemSums {
    std::vector<double> Sums;
    int HeadCount = 0;
    bool HasRow = false;
};
DeptItemSums sumDeptItems(platform::Database &db, int itemCount, int batchNo, int suitNo, const QString &month,
                          const QString &deptCode);

// One salary row of an employee's year: its batch, set and month, and the
// length of its item list once the ledger has read it. EmplyID 0 marks an
// empty slot.
struct TLedgerMonth {
    int EmplyID = 0;
    int BatchNo = 0;
    int SuitNo = 0;
    int ItemCount = 0;
    QString SalaryDate;
};
using LedgerMonths = std::array<TLedgerMonth, 12>;

// A row of the personal ledger: the names of a month's items, or the values
// below them. Cells are the row's sub-items.
struct LedgerRow {
    bool NameRow = false;
    QString Date;
    QStringList Cells;
};

// One employee's ledger reads. The statements are prepared on first use and
// kept, so a run over many employees prepares each once.
class PersonLedgerReader {
public:
    explicit PersonLedgerReader(platform::Database &db);
    ~PersonLedgerReader();
    PersonLedgerReader(const PersonLedgerReader &) = delete;
    PersonLedgerReader &operator=(const PersonLedgerReader &) = delete;

    // The distinct item names of the employee's salary months of the year
    // (the year text followed by "%"), in name order.
    QStringList yearItemNames(int emplyId, const QString &year);
    // The employee's salary rows of the year in month order, one per slot.
    LedgerMonths personMonths(int emplyId, const QString &year);
    // Appends a name row and its value rows per used slot, every row padded
    // with empty cells to `columnCount` sub-items; values in `mask`. Sets
    // each slot's ItemCount. A failing read stops the fill: the rows added
    // so far stay and it throws.
    void fillLedger(LedgerMonths &months, int columnCount, const QString &mask, std::vector<LedgerRow> &rows);

private:
    platform::PreparedStatement &prepared(std::unique_ptr<platform::PreparedStatement> &slot, const QString &sql);

    platform::Database &m_db;
    std::unique_ptr<platform::PreparedStatement> m_names;
    std::unique_ptr<platform::PreparedStatement> m_months;
    std::unique_ptr<platform::PreparedStatement> m_values;
};

// The net pay of employees by month of one year (the year text as typed).
// The statement is prepared once for all the employees of a summary.
class YearNetPayReader {
public:
    YearNetPayReader(platform::Database &db, const QString &year);
    ~YearNetPayReader();
    YearNetPayReader(const YearNetPayReader &) = delete;
    YearNetPayReader &operator=(const YearNetPayReader &) = delete;

    // Month m (1..12) at index m - 1: the net pay of the employee's rows of
    // that month summed over batches and account sets, nothing for a month
    // without a row.
    std::array<std::optional<double>, 12> netPayByMonth(int emplyId);

private:
    QString m_year;
    std::unique_ptr<platform::PreparedStatement> m_statement;
};

} // namespace ledger
