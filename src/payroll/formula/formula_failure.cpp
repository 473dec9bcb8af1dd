/*
 * Turns a stored formula back into readable text for error messages by putting item names in place
 * of ":g<n>@" tokens. It also builds the refusal text from a FormulaFailure: its fault, then that
 * readable formula, then, only for a TextRefused failure with a non-blank item name, the name of
 * the item the formula belongs to.
 */
#include "payroll/formula/formula_failure.h"

#include "platform/text/blank_trim.h"
#include "payroll/formula/formula_text.h"

namespace payroll {

QString formulaWithItemNames(const QString &storedFormula, const TSuitArray &items)
{
    const FormulaParts parts = splitFormula(storedFormula);
    QString text = parts.fragments.value(0);
    for (qsizetype i = 0; i < parts.itemNumbers.size(); ++i) {
        const int k = items.indexOfItem(QString::number(parts.itemNumbers[i]));
        const QString name = k > 0 ? platform::trimBlanks(items[k].Name) : QString();
        // The stored form has one blank after each token. When a name replaces the token, that
        // blank is removed: ":g3@ +2" with item 3 named "Base" becomes "Base+2".
        QString after = parts.fragments[i + 1];
        if (name.isEmpty()) {
            // An item with no name, or one not in the array, keeps its token, rebuilt from the
            // parsed number.
            text += itemToken(parts.itemNumbers[i]);
        } else {
            text += name;
            if (after.startsWith(QLatin1Char(' ')))
                after.remove(0, 1);
        }
        text += after;
    }
    return platform::trimBlanks(text);
}

QString formulaFailureMessage(const FormulaFailure &failure, const TSuitArray &items, const QString &itemName)
{
    QString message = failure.fault() + formulaWithItemNames(failure.storedFormula(), items);
    if (failure.kind() == FormulaFailure::Kind::TextRefused && !platform::trimBlanks(itemName).isEmpty())
        message += QStringLiteral("（工资项目“") + platform::trimBlanks(itemName) + QStringLiteral("”）");
    return message;
}

} // namespace payroll
