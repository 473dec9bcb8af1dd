/*
 * Loads a set's salary items from the stsySalaryItem table into an array indexed from 1, then
 * computes each item that has a formula once, in ascending item number. It also evaluates single
 * formulas, looks up item values by number and writes an employee's row inside one transaction.
 * Each FormulaFailure from the evaluator is rethrown as a plain platform::DbError, and its text
 * shows the formula with item names, so callers catch one error type.
 */
#include "payroll/formula/formula_engine.h"

#include "platform/text/blank_trim.h"
#include "payroll/formula/compiled_formula.h"
#include "payroll/formula/formula_failure.h"
#include "payroll/month/salary_detail_writer.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace payroll {

int LoadSuitItems(platform::Database &db, const QString &suitNo, TSuitArray &items)
{
    platform::Query q(db);
    q.setSql(QStringLiteral("SELECT iSalaryItemNo, sSalaryItemName, fItemValue, sFormula, sFormulaText "
                            "FROM stsySalaryItem WHERE iSuitNo=:Suit ORDER BY iSalaryItemNo"));
    q.bind(QStringLiteral("Suit"), integerKey(suitNo, QStringLiteral("工资套帐")));
    q.open();
    items.clear();
    items.setItemCount(q.recordCount());
    int k = 0;
    q.forEachRow([&] {
        // k starts at 0 and is incremented before use, so the first row lands in items[1] and k
        // ends equal to the row count.
        TMySuit &item = items[++k];
        item.ItemNo = QString::number(q.asInt64(QStringLiteral("iSalaryItemNo")));
        item.Name = q.asString(QStringLiteral("sSalaryItemName"));
        item.Value = q.asFloat(QStringLiteral("fItemValue"));
        // SavedValue keeps the value read from the table, because the formula pass below
        // overwrites Value.
        item.SavedValue = item.Value;
        // An item whose display text equals its own name, blanks aside, counts as having no
        // formula: for item "Base" with sFormulaText "Base ", Formula stays empty and the stored
        // value is kept.
        const bool ownName = platform::trimBlanks(q.asString(QStringLiteral("sFormulaText")))
                             == platform::trimBlanks(q.asString(QStringLiteral("sSalaryItemName")));
        item.Formula = ownName ? QString() : q.asString(QStringLiteral("sFormula"));
    });
    // This runs only after every row is read, so a formula can bind to any item of the set. When
    // an earlier item is computed, a later item's Value is still the one read from the table.
    for (int i = 1; i <= k; ++i) {
        if (!platform::trimBlanks(items[i].Formula).isEmpty())
            items[i].Value = ComputeItem(BoundFormula(items[i].Formula, items), items, i);
    }
    return k;
}

long double EvaluateFormula(const QString &storedFormula, const TSuitArray &items)
{
    try {
        return BoundFormula(storedFormula, items).evaluate(items);
    } catch (const FormulaFailure &failure) {
        // The item name is empty, so the message never gets the item-name suffix.
        throw platform::DbError(formulaFailureMessage(failure, items, QString()));
    }
}

long double ComputeItem(const BoundFormula &formula, const TSuitArray &items, int k)
{
    try {
        return formula.evaluate(items);
    } catch (const FormulaFailure &failure) {
        // formulaFailureMessage adds element k's name only for a TextRefused failure.
        throw platform::DbError(formulaFailureMessage(failure, items, items[k].Name));
    }
}

long double FindItemValue(const QString &itemNo, const TSuitArray &items)
{
    const int k = items.indexOfItem(itemNo);
    // A result of 0 or less means no element matched; elements start at 1.
    return k > 0 ? items[k].Value : 0.0L;
}

void SaveSalaryDetail(platform::Database &db, int batchNo, const QString &emplyId, const QString &suitNo,
                      const QString &salaryDate, const TSuitArray &items)
{
    // If write throws, commit() is never reached.
    platform::Transaction transaction(db);
    SalaryDetailWriter writer(db, items.itemCount());
    writer.write(batchNo, integerKey(emplyId, QStringLiteral("员工")), integerKey(suitNo, QStringLiteral("工资套帐")),
                 salaryDate, items);
    transaction.commit();
}

} // namespace payroll
