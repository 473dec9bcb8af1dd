/*
 * Builds the text shown when a formula fails: the fault, then the stored formula with each item
 * token replaced by that item's name.
 */
#include "payroll/formula_failure.h"

#include "payroll/blank_trim.h"
#include "payroll/formula_text.h"

namespace payroll {

QString formulaWithItemNames(const QString &storedFormula, const TSuitArray &items)
{
    const FormulaParts parts = splitFormula(storedFormula);
    QString text = parts.fragments.value(0);
    for (qsizetype i = 0; i < parts.itemNumbers.size(); ++i) {
        const int k = items.indexOfItem(QString::number(parts.itemNumbers[i]));
        // An item missing from the array, or one with a blank name, keeps its token.
        const QString name = k > 0 ? trimBlanks(items[k].Name) : QString();
        QString after = parts.fragments[i + 1];
        if (name.isEmpty()) {
            text += itemToken(parts.itemNumbers[i]);
        } else {
            text += name;
            // After a name, one leading space of the next fragment is dropped; after a token,
            // nothing is.
            if (after.startsWith(QLatin1Char(' ')))
                after.remove(0, 1);
        }
        text += after;
    }
    return trimBlanks(text);
}

QString formulaFailureMessage(const FormulaFailure &failure, const TSuitArray &items, const QString &itemName)
{
    QString message = failure.fault() + formulaWithItemNames(failure.storedFormula(), items);
    // The item's own name is added only for TextRefused, and only when it isn't blank.
    if (failure.kind() == FormulaFailure::Kind::TextRefused && !trimBlanks(itemName).isEmpty())
        message += QStringLiteral("（工资项目“") + trimBlanks(itemName) + QStringLiteral("”）");
    return message;
}

} // namespace payroll
