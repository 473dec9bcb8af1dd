/*
 * Turns stored formula text into a CompiledFormula once per distinct text, caching it in a
 * process-wide hash, and binds it to an item array by resolving each token's item number to an
 * element index. compile splits the text and sorts it into empty, a lone token or an expression.
 * For an expression it runs FormulaCheck and translates through CompiledExpression only when the
 * check accepts. BoundFormula::evaluate then gathers the tokens' operand values, lets
 * FormulaCheck::verify refuse bad text or zero divisors, and runs the translated program.
 */
#include "payroll/formula/compiled_formula.h"

#include "platform/text/blank_trim.h"
#include "payroll/formula/formula_failure.h"
#include "payroll/formula/formula_text.h"
#include "payroll/formula/item_operand.h"

#include <QHash>

namespace payroll {

namespace {

// The digits of each token as written (splitFormula gives them as numbers).
QStringList tokenItemNos(const QString &formula, const FormulaParts &parts)
{
    QStringList numbers;
    qsizetype at = 0;
    // Each token lies between fragments i and i + 1. For example, "2*:g12@+1" gives fragments "2*"
    // and "+1": at becomes 2, the '@' is found at 6, "12" is taken, and at moves to 7, the start
    // of "+1".
    for (qsizetype i = 0; i + 1 < parts.fragments.size(); ++i) {
        at += parts.fragments[i].size(); // now at ":g"
        const qsizetype close = formula.indexOf(QLatin1Char('@'), at + 2);
        numbers.append(formula.mid(at + 2, close - at - 2));
        at = close + 1;
    }
    return numbers;
}

int findElement(const TSuitArray &items, const QString &itemNo) { return items.indexOfItem(itemNo); }

CompiledFormula compile(const QString &storedFormula)
{
    CompiledFormula compiled;
    compiled.storedFormula = storedFormula;
    const QString trimmed = platform::trimBlanks(storedFormula);
    // Text that is only blanks compiles to Kind::Empty, which evaluates to 0.
    if (trimmed.isEmpty())
        return compiled;
    const FormulaParts parts = splitFormula(storedFormula);
    const QStringList numbers = tokenItemNos(storedFormula, parts);
    // A lone token with only blanks around it is read straight from its item, without the check or
    // the translation.
    if (numbers.size() == 1 && platform::trimBlanks(parts.fragments[0]).isEmpty() && platform::trimBlanks(parts.fragments[1]).isEmpty()) {
        compiled.kind = CompiledFormula::Kind::SingleToken;
        compiled.singleItemNo = numbers[0];
        return compiled;
    }
    compiled.kind = CompiledFormula::Kind::Expression;
    compiled.operandItemNos = numbers;
    compiled.check = FormulaCheck::check(storedFormula);
    // A refused text keeps an untranslated expression; evaluate does not reach it, because verify
    // throws first.
    if (compiled.check.accepted())
        compiled.expression = CompiledExpression::translate(parts.fragments);
    return compiled;
}

} // namespace

std::shared_ptr<const CompiledFormula> compiledFormula(const QString &storedFormula)
{
    // Keyed by the exact stored text, so texts that differ only in blanks are compiled separately.
    static QHash<QString, std::shared_ptr<const CompiledFormula>> cache;
    auto it = cache.constFind(storedFormula);
    if (it != cache.constEnd())
        return it.value();
    auto compiled = std::make_shared<const CompiledFormula>(compile(storedFormula));
    cache.insert(storedFormula, compiled);
    return compiled;
}

BoundFormula::BoundFormula(const QString &storedFormula, const TSuitArray &items)
    : m_compiled(compiledFormula(storedFormula))
{
    switch (m_compiled->kind) {
    case CompiledFormula::Kind::Empty: break;
    case CompiledFormula::Kind::SingleToken: m_elements.push_back(findElement(items, m_compiled->singleItemNo)); break;
    case CompiledFormula::Kind::Expression:
        m_elements.reserve(size_t(m_compiled->operandItemNos.size()));
        for (const QString &number : m_compiled->operandItemNos)
            m_elements.push_back(findElement(items, number));
        break;
    }
}

long double BoundFormula::evaluate(const TSuitArray &items) const
{
    if (isEmpty())
        return 0.0L;
    if (m_compiled->kind == CompiledFormula::Kind::SingleToken)
        return m_elements[0] > 0 ? items[m_elements[0]].Value : 0.0L;

    constexpr size_t InPlace = 32;
    long double inPlace[InPlace];
    std::vector<long double> onHeap;
    long double *operands = inPlace;
    // More than 32 tokens move the operands to the heap.
    if (m_elements.size() > InPlace) {
        onHeap.resize(m_elements.size());
        operands = onHeap.data();
    }
    for (size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i] <= 0) {
            operands[i] = 0.0L;
            continue;
        }
        const TMySuit &item = items[m_elements[i]];
        // Operand and OperandOf act as a per-item cache: itemOperand runs again only when Value
        // has changed since the last conversion.
        if (!(item.OperandOf == item.Value)) { // a NaN never matches
            item.Operand = itemOperand(item.Value);
            item.OperandOf = item.Value;
        }
        operands[i] = item.Operand;
    }

    // Throws before evaluation for a refused text or, with these operands, a zero divisor.
    m_compiled->check.verify(operands);
    const CompiledExpression::Result result = m_compiled->expression.evaluate(operands);
    if (result.errorFound) // the check passed: a numeric fault of the evaluator
        throw FormulaFailure(FormulaFailure::Kind::ValueRefused, QStringLiteral("公式计算出错："),
                             m_compiled->storedFormula);
    return result.value;
}

} // namespace payroll
