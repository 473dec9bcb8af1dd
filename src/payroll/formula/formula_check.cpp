/*
 * Checks a stored formula before it is evaluated and keeps what is needed to check it again for
 * each set of operand values. check lexes each fragment into numbers, operators and brackets, with
 * the tokens between fragments standing as operands. It converts these to a postfix program with
 * an operator stack, refusing malformed text with a fault message, and finally asks
 * CompiledExpression whether the evaluator itself parses the text. verify replays that program in
 * double for the given operands, only to find a zero divisor. testFormula drives check and verify
 * with sample operands 1, 2, 3 and so on.
 */
#include "payroll/formula/formula_check.h"

#include "payroll/formula/formula_text.h"
#include "platform/db/db_error.h"
#include "payroll/formula/compiled_expression.h"
#include "payroll/formula/formula_failure.h"
#include "payroll/formula/math_parser.h"

namespace payroll {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

enum class Lexeme : unsigned char { Number, Token, Plus, Minus, Times, Divide, Open, Close };

// One lexeme: number is set only for Number, and operand, the token's index, only for Token.
struct Item {
    Lexeme kind;
    double number = 0.0; // Number
    int operand = 0;     // Token
};

// Operators waiting in the conversion to postfix.
enum class Pending : unsigned char { Open, Neg, Pos, Add, Sub, Mul, Div };

// Unary minus binds tightest, then "*" and "/", then "+" and "-". Open gives 0, so it is never
// popped by precedence.
int precedence(Pending p)
{
    switch (p) {
    case Pending::Neg:
    case Pending::Pos:
        return 3;
    case Pending::Mul:
    case Pending::Div:
        return 2;
    case Pending::Add:
    case Pending::Sub:
        return 1;
    case Pending::Open:
        break;
    }
    return 0;
}

} // namespace

FormulaCheck FormulaCheck::check(const QString &storedFormula)
{
    FormulaCheck result;
    result.m_formula = storedFormula;
    // Each refusal records the fault and, as refusal text, the fault followed by the formula, and
    // drops any program built so far.
    auto refuse = [&](const QString &fault) {
        result.m_fault = fault;
        result.m_refusal = fault + storedFormula;
        result.m_program.clear();
        return result;
    };

    // Lexemes: the tokens stand between the fragments.
    const FormulaParts parts = splitFormula(storedFormula);
    std::vector<Item> items;
    for (qsizetype f = 0; f < parts.fragments.size(); ++f) {
        // The token before fragment f is operand f - 1, so tokens are numbered 0, 1, 2 in the
        // order written.
        if (f > 0)
            items.push_back(Item{Lexeme::Token, 0.0, int(f - 1)});
        const QString &text = parts.fragments[f];
        for (qsizetype i = 0; i < text.size();) {
            const QChar c = text[i];
            // Only the space character is skipped; any other blank, such as a tab, falls to the
            // unrecognised-character refusal.
            if (c == QLatin1Char(' ')) {
                ++i;
                continue;
            }
            if (isDigit(c) || c == QLatin1Char('.')) {
                qsizetype j = i;
                bool point = false;
                bool digit = false;
                // A number takes digits and at most one point, so "1.2.3" lexes as 1.2 followed by
                // .3, and two numbers in a row are refused later as a missing operator. A lone "."
                // has no digit and is refused here.
                while (j < text.size() && (isDigit(text[j]) || (text[j] == QLatin1Char('.') && !point))) {
                    point = point || text[j] == QLatin1Char('.');
                    digit = digit || isDigit(text[j]);
                    ++j;
                }
                if (!digit)
                    return refuse(QStringLiteral("公式中的数字不正确："));
                items.push_back(Item{Lexeme::Number, text.mid(i, j - i).toDouble(), 0});
                i = j;
                continue;
            }
            Lexeme kind;
            switch (c.unicode()) {
            case '+': kind = Lexeme::Plus; break;
            case '-': kind = Lexeme::Minus; break;
            case '*': kind = Lexeme::Times; break;
            case '/': kind = Lexeme::Divide; break;
            case '(': kind = Lexeme::Open; break;
            case ')': kind = Lexeme::Close; break;
            default:
                return refuse(QStringLiteral("公式中有不能识别的字符“") + c + QStringLiteral("”："));
            }
            items.push_back(Item{kind, 0.0, 0});
            ++i;
        }
    }
    result.m_operandCount = int(parts.itemNumbers.size());

    // Operand and operator in turn, converted to postfix on the way.
    std::vector<Pending> stack;
    auto emitStep = [&](Pending p) {
        switch (p) {
        case Pending::Neg: result.m_program.push_back(Step{Op::Neg, 0}); break;
        case Pending::Add: result.m_program.push_back(Step{Op::Add, 0}); break;
        case Pending::Sub: result.m_program.push_back(Step{Op::Sub, 0}); break;
        case Pending::Mul: result.m_program.push_back(Step{Op::Mul, 0}); break;
        case Pending::Div:
            result.m_program.push_back(Step{Op::Div, 0});
            result.m_divides = true;
            break;
        case Pending::Pos:
        case Pending::Open: break;
        }
    };
    // expectOperand alternates. It is true before an operand, where "-" is unary and "(" opens,
    // and false after one, where an operator or ")" is due; depth counts open brackets.
    bool expectOperand = true;
    int depth = 0;
    for (const Item &item : items) {
        if (expectOperand) {
            switch (item.kind) {
            case Lexeme::Number:
                result.m_program.push_back(Step{Op::Constant, int(result.m_constants.size())});
                result.m_constants.push_back(item.number);
                expectOperand = false;
                break;
            case Lexeme::Token:
                result.m_program.push_back(Step{Op::Operand, item.operand});
                expectOperand = false;
                break;
            // The evaluator takes one minus before an operand and no plus:
            // "--a", "+a" and "-+a" would be computed as 0.
            case Lexeme::Plus: return refuse(QStringLiteral("公式中有多余的正负号："));
            // A second minus directly on a pending Neg is refused; "-(-a)" still passes, because
            // Open sits between them.
            case Lexeme::Minus:
                if (!stack.empty() && stack.back() == Pending::Neg)
                    return refuse(QStringLiteral("公式中有多余的正负号："));
                stack.push_back(Pending::Neg);
                break;
            case Lexeme::Open:
                stack.push_back(Pending::Open);
                ++depth;
                break;
            case Lexeme::Times:
            case Lexeme::Divide:
            case Lexeme::Close: return refuse(QStringLiteral("公式缺少运算数："));
            }
            continue;
        }
        switch (item.kind) {
        case Lexeme::Number:
        case Lexeme::Token:
        case Lexeme::Open: return refuse(QStringLiteral("公式缺少运算符："));
        case Lexeme::Close:
            if (depth == 0)
                return refuse(QStringLiteral("公式的括号不配对："));
            // depth > 0 guarantees an Open on the stack, so this loop stops at it.
            while (stack.back() != Pending::Open) {
                emitStep(stack.back());
                stack.pop_back();
            }
            stack.pop_back();
            --depth;
            break;
        case Lexeme::Plus:
        case Lexeme::Minus:
        case Lexeme::Times:
        case Lexeme::Divide: {
            const Pending op = item.kind == Lexeme::Plus    ? Pending::Add
                               : item.kind == Lexeme::Minus ? Pending::Sub
                               : item.kind == Lexeme::Times ? Pending::Mul
                                                            : Pending::Div;
            // Popping operators of equal precedence makes them left-associative: "8-3-2" becomes 8
            // 3 - 2 -, which is 3. Neg's higher precedence turns "-2*3" into 2 neg 3 *.
            while (!stack.empty() && stack.back() != Pending::Open && precedence(stack.back()) >= precedence(op)) {
                emitStep(stack.back());
                stack.pop_back();
            }
            stack.push_back(op);
            expectOperand = true;
            break;
        }
        }
    }
    // A formula ending on an operator, or one with no operand at all, is refused here.
    if (expectOperand)
        return refuse(QStringLiteral("公式缺少运算数："));
    if (depth > 0)
        return refuse(QStringLiteral("公式的括号不配对："));
    while (!stack.empty()) {
        emitStep(stack.back());
        stack.pop_back();
    }

    // What passes here must also be what the evaluator computes: its parse
    // stack is small, so deep brackets overflow it.
    const CompiledExpression evaluator = CompiledExpression::translate(parts.fragments);
    const CompiledExpression::Result probe = evaluator.probeSyntax();
    // ErrParserStack gets its own message about bracket depth; any other failure gets the general
    // one.
    if (probe.errorCode == TMathParser::ErrParserStack)
        return refuse(QStringLiteral("公式的括号层数太多："));
    if (probe.errorFound)
        return refuse(QStringLiteral("公式不能计算："));
    return result;
}

void FormulaCheck::verify(const long double *operands) const
{
    if (!accepted())
        throw FormulaFailure(FormulaFailure::Kind::TextRefused, m_fault, m_formula);
    // Without a division no value can be refused here, so the program is not run.
    if (!m_divides)
        return;
    // The program never holds more values than steps.
    constexpr size_t InPlace = 64;
    double inPlace[InPlace];
    std::vector<double> onHeap;
    double *values = inPlace;
    if (m_program.size() > InPlace) {
        onHeap.resize(m_program.size());
        values = onHeap.data();
    }
    size_t top = 0;
    for (const Step &step : m_program) {
        switch (step.op) {
        case Op::Constant: values[top++] = m_constants[size_t(step.index)]; break;
        // The values run in double, not long double, so the zero test sees the operands as
        // converted to double.
        case Op::Operand: values[top++] = double(operands[step.index]); break;
        case Op::Neg: values[top - 1] = -values[top - 1]; break;
        default: {
            const double right = values[--top];
            double &left = values[top - 1];
            switch (step.op) {
            case Op::Add: left += right; break;
            case Op::Sub: left -= right; break;
            case Op::Mul: left *= right; break;
            case Op::Div:
                // Only an exact 0.0 divisor is refused. For example, "10/(a-1)" with a = 1 gives 1
                // - 1 = 0 and throws, while a divisor just off 0 passes.
                if (right == 0.0)
                    throw FormulaFailure(FormulaFailure::Kind::ValueRefused, QStringLiteral("除数为零："), m_formula);
                left /= right;
                break;
            default: break;
            }
        }
        }
    }
}

void testFormula(const QString &storedFormula)
{
    const FormulaCheck check = FormulaCheck::check(storedFormula);
    // Operand k gets k + 1 (1, 2, 3 and so on), so divisors that vanish at these sample values are
    // reported; a refused text throws from verify before any value is used.
    std::vector<long double> ordinals(size_t(check.operandCount()));
    for (size_t k = 0; k < ordinals.size(); ++k)
        ordinals[k] = (long double)(k + 1);
    check.verify(ordinals.data());
}

} // namespace payroll
