#pragma once

#include "payroll/formula/math_rules.h"

#include <QStringList>
#include <vector>

namespace payroll {

// An expression with operand slots, translated once by the evaluator's own
// parse tables and then evaluated many times with operand values. Operand i
// stands between fragments[i] and fragments[i + 1] and reads as one number
// token: for a value that a non-negative numeral reads as, the result, the
// error state and the error code are those the evaluator gives for the text
// with that numeral written into the slot.
class CompiledExpression {
public:
    struct Result {
        long double value = 0.0L;
        bool errorFound = true;
        int errorCode = 0; // the parse error code, 0 for none
    };

    // Translates without variable handlers: words other than the function
    // names and "MOD" are bad tokens, as for the data module's evaluator.
    static CompiledExpression translate(const QStringList &fragments);

    // False when a slot touches a character that would join a numeral
    // written there (a digit, ".", a letter, "_", an exponent sign, another
    // slot): such an expression has to be evaluated as text.
    bool isTranslated() const { return m_translated; }
    int operandCount() const { return m_operandCount; }

    // `operands` holds operandCount() values.
    Result evaluate(const long double *operands) const;

    // Whether the text parses, which does not depend on the operands: failed,
    // with the parse error code, when it does not (or was not translated).
    Result probeSyntax() const
    {
        Result result;
        result.errorFound = !m_translated || m_fixedFailure;
        result.errorCode = m_fixedErrorCode;
        return result;
    }

private:
    enum class Op : unsigned char { PushConstant, PushOperand, Neg, Add, Sub, Mul, Div, Pow, Mod, Func };
    struct Instruction {
        Op op;
        unsigned char function;
        int index; // constant or operand
    };

    static bool slotsStandAlone(const QStringList &fragments);

    bool m_translated = false;
    int m_operandCount = 0;
    // A text whose parse fails fails the same way whatever the operands are.
    bool m_fixedFailure = false;
    int m_fixedErrorCode = 0;
    std::vector<Instruction> m_program;
    std::vector<long double> m_constants;
};

} // namespace payroll
