#pragma once

#include "platform/db/database.h"
#include "platform/outcome.h"

#include <QString>
#include <QStringList>
#include <functional>

// The payroll options of the dialog "工资设置": the current user's choices
// for the salary list (rows of stIni), this computer's salary print settings
// (string settings) and the company's pay cut-off day for piece-rate and
// time wages (the kind-30 row of sthrmsBaseInfo).
namespace payroll {

// One per-user option of the page "工资单设置".
struct SalaryListOption {
    const char16_t *boxCaption; // the check box
    int typeId;                 // stIni.iTypeID
    const char16_t *key;        // stIni.sParaValue
    const char16_t *rowCaption; // stIni.sparaName written when the rows are made
};

// The eight options in the dialog's order.
const QList<SalaryListOption> &salaryListOptions();

// Whether the user has any stIni row at all. Throws platform::DbError.
bool userHasIniRows(platform::Database &db, const QString &userId);

// The page "工资打印设置", as the controls hold it.
struct SalaryPrintSettings {
    int itemWidth = 55;    // "printsw"
    int rowHeight = 23;    // "printsh"
    int itemsPerLine = 16; // "printsic"
    int fontSize = 8;      // "printsfont"
    QString title = defaultTitle(); // "printst"
    int spacing = 5;       // "printsp"
    bool useItemSettings = true; // "SysSalaryPrint": "1" / "0"
    QString numberMask = QStringLiteral("0.00"); // "SSPPoint"
    int sortField = -1;     // "pritorder": 0 name, 1 number, 2 department, 3 status
    int sortDirection = -1; // "pritdesc": 0 ascending, 1 descending

    static QString defaultTitle();
    // "恢复默认设置": the sizes, the title and the spacing back to their
    // defaults; the check box, the number format and the sort order stay.
    void restoreDefaults();
    bool operator==(const SalaryPrintSettings &) const = default;
};

// Loading changes a value only where its setting exists (a number that does
// not read as one is left too).
void loadPrintSettings(SalaryPrintSettings &settings);
// Writes all ten values; an empty number format is written as "0.00".
void savePrintSettings(const SalaryPrintSettings &settings);

// The pay cut-off day: the row's id (0 when there is none) and its day.
struct CutoffDay {
    int id = 0;
    int day = 1;
    bool operator==(const CutoffDay &) const = default;
};
inline constexpr int CutoffDayKind = 30;

// The last kind-30 row in key order; day 1 and id 0 without one. Throws platform::DbError.
CutoffDay loadCutoffDay(platform::Database &db);

// Replaces the row `id` (0: none yet) by a row holding `day` ("1" when
// empty), in one transaction: a failure changes nothing and gives the
// notice to show. A new id is drawn from counter 30 by `nextId`, again while
// another row holds it. Returns the id written.
platform::Outcome<int> saveCutoffDay(platform::Database &db, int id, const QString &day,
                                     const std::function<int()> &nextId);

} // namespace payroll
