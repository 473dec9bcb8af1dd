#pragma once

#include "payroll/formula/suit_items.h"
#include "platform/db/db_error.h"

#include <QString>

namespace payroll {

// A formula refused while it is checked or computed. The fault ("除数为零：")
// and the stored formula are kept apart, so that a caller holding the items
// can show the formula as the user wrote it, with item names. The plain text
// is the fault followed by the stored formula.
class FormulaFailure : public platform::DbError {
public:
    enum class Kind { TextRefused, ValueRefused };

    FormulaFailure(Kind kind, const QString &fault, const QString &storedFormula)
        : platform::DbError(fault + storedFormula), m_kind(kind), m_fault(fault), m_storedFormula(storedFormula)
    {
    }

    // TextRefused: the formula cannot be computed whatever the values are.
    Kind kind() const { return m_kind; }
    QString fault() const { return m_fault; }
    QString storedFormula() const { return m_storedFormula; }

private:
    Kind m_kind;
    QString m_fault;
    QString m_storedFormula;
};

// The stored formula with every item token (and the blank the editor puts
// after it) replaced by the name of its item in the array; the token of an
// item that is not there, or has no name, stays as it is.
QString formulaWithItemNames(const QString &storedFormula, const TSuitArray &items);

// The message for the failure with the formula's item names; a formula that
// cannot be computed at all names the item it belongs to as well.
QString formulaFailureMessage(const FormulaFailure &failure, const TSuitArray &items, const QString &itemName);

} // namespace payroll
