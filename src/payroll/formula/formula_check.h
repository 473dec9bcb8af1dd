#pragma once

#include <QString>
#include <vector>

namespace payroll {

// The test a formula has to pass before it is computed, with the outcomes
// the database engine's expression syntax gave the stored formulas: within
// the formula alphabet (item tokens, digits, ".", "+", "-", "*", "/", "(",
// ")", blanks) it refuses a missing operand or operator, unbalanced
// parentheses, two numbers or tokens in a row and any other character. It
// also refuses what the evaluator cannot compute: a plus sign before an
// operand, two signs before one, brackets deeper than its parse stack. Then a
// division whose divisor, computed in double precision with the tokens'
// values, is 0 is refused. A refusal is a FormulaFailure (a
// platform::DbError) whose text names the fault and the formula.
class FormulaCheck {
public:
    // The syntax part; never throws.
    static FormulaCheck check(const QString &storedFormula);

    bool accepted() const { return m_refusal.isEmpty(); }
    QString refusal() const { return m_refusal; }
    // The refusal without the formula ("公式缺少运算数：").
    QString fault() const { return m_fault; }
    // The item tokens, one operand each in order of appearance.
    int operandCount() const { return m_operandCount; }

    // Throws platform::DbError with refusal() when the syntax was refused, or
    // with the division fault when a divisor is 0 for these operand values
    // (operandCount() of them).
    void verify(const long double *operands) const;

private:
    enum class Op : unsigned char { Constant, Operand, Neg, Add, Sub, Mul, Div };
    struct Step {
        Op op;
        int index; // Constant: into m_constants; Operand: the token
    };

    QString m_formula;
    QString m_fault;
    QString m_refusal;
    int m_operandCount = 0;
    bool m_divides = false;
    std::vector<Step> m_program; // postfix
    std::vector<double> m_constants;
};

// The test of the formula editor: the k-th token (from 1) counts as k.
// Throws platform::DbError on a refusal.
void testFormula(const QString &storedFormula);

} // namespace payroll
