/*
 * Reference evaluator that the compiled engine is checked against. Blank text gives 0, and text
 * with no arithmetic sign is treated as a single item key and looked up in items. Anything else
 * has each item token replaced by its value's text before the whole string goes through
 * TMathParser.
 */
#include "oracle/formula_reference.h"

#include "core/datamodule/dm_hrms.h"
#include "platform/text/blank_trim.h"
#include "payroll/formula/formula_engine.h"
#include "payroll/formula/formula_text.h"
#include "payroll/formula/math_parser.h"
#include "platform/text/number_format.h"

namespace payroll {

long double EvaluateFormulaAsText(const QString &storedFormula, const TSuitArray &items)
{
    if (platform::trimBlanks(storedFormula).isEmpty())
        return 0.0L;
    if (!storedFormula.contains(QLatin1Char('+')) && !storedFormula.contains(QLatin1Char('-'))
        && !storedFormula.contains(QLatin1Char('*')) && !storedFormula.contains(QLatin1Char('/')))
        return FindItemValue(storedFormula.size() >= 3 ? storedFormula.mid(2).chopped(1) : QString(), items);

    QString working = storedFormula;
    const FormulaParts parts = splitFormula(storedFormula);
    for (const int number : parts.itemNumbers) {
        const QString value = platform::floatToStr(FindItemValue(QString::number(number), items));
        TDMhrms::ReplaceAllText(working, itemToken(number), value);
    }
    TMathParser parser;
    parser.ParseString = working;
    parser.EvaluateExpression();
    return parser.ErrorFound ? 0.0L : parser.ResultValue;
}

} // namespace payroll
