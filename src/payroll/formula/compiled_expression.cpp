/*
 * Turns a formula text whose operand slots lie between fragments into a postfix program once, then
 * runs that program for each set of operand values. translate first uses slotsStandAlone to refuse
 * slot positions where a written numeral would merge with its neighbours. It then joins the
 * fragments with TMathParser's slot mark, parses with m_translating set, and maps the parser's
 * emitted steps onto Instructions, pooling literal numbers in m_constants. A parse failure is
 * stored once as m_fixedFailure, and evaluate and probeSyntax report it without running anything.
 */
#include "payroll/formula/compiled_expression.h"

#include "payroll/formula/math_parser.h"

namespace payroll {

namespace {

// Characters that, just before a numeral, would read as one token with it: digits, ASCII letters,
// "_" and ".".
bool joinsNumeralBefore(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_') || c == QLatin1Char('.');
}

// Characters that, just after a numeral, would continue it: digits, "." and an exponent letter.
bool joinsNumeralAfter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char('E')
           || c == QLatin1Char('e');
}

} // namespace

bool CompiledExpression::slotsStandAlone(const QStringList &fragments)
{
    const QChar mark(0xFFFF);
    // Fragment i has a slot before it when i > 0 and one after it when it is not the last. For
    // example, ["2*", "+1"] puts one slot after "*" and before "+"; neither character joins, so
    // the pair passes.
    for (qsizetype i = 0; i < fragments.size(); ++i) {
        const QString &f = fragments[i];
        // A fragment holding U+FFFF is refused outright.
        if (f.contains(mark))
            return false;
        const bool slotBefore = i > 0;
        const bool slotAfter = i + 1 < fragments.size();
        if (slotBefore && slotAfter && f.isEmpty())
            return false; // two slots side by side make one numeral
        // For example, a fragment ".5" after a slot would turn a numeral 3 written there into
        // "3.5".
        if (slotBefore && !f.isEmpty() && joinsNumeralAfter(f.front()))
            return false;
        if (slotAfter && !f.isEmpty()) {
            const QChar last = f.back();
            if (joinsNumeralBefore(last))
                return false;
            // "2E+" followed by a numeral is one numeral with an exponent.
            if ((last == QLatin1Char('+') || last == QLatin1Char('-')) && f.size() >= 2
                && (f[f.size() - 2] == QLatin1Char('E') || f[f.size() - 2] == QLatin1Char('e')))
                return false;
        }
    }
    return true;
}

CompiledExpression CompiledExpression::translate(const QStringList &fragments)
{
    CompiledExpression compiled;
    // There is one slot between each pair of fragments, so n fragments give n - 1 operands; an
    // empty list gives 0.
    compiled.m_operandCount = fragments.isEmpty() ? 0 : int(fragments.size() - 1);
    // Returns with m_translated false, which evaluate and probeSyntax both report as failed.
    if (!slotsStandAlone(fragments))
        return compiled;

    TMathParser parser;
    parser.ParseString = fragments.join(TMathParser::slotMark());
    parser.m_translating = true;
    parser.parse();
    compiled.m_translated = true;
    // The error code is kept so that every later evaluate reports the same parse failure without
    // parsing again.
    if (parser.TokenError != 0 || parser.MathError) {
        compiled.m_fixedFailure = true;
        compiled.m_fixedErrorCode = parser.TokenError;
        return compiled;
    }

    compiled.m_program.reserve(parser.m_emitted.size());
    for (const TMathParser::Emitted &e : parser.m_emitted) {
        // Op::Neg is only a placeholder: every Step case below overwrites op, and function matters
        // only for Func.
        Instruction in{Op::Neg, e.function, 0};
        switch (e.step) {
        case TMathParser::Step::Push:
            // A negative operand marks a literal; its value is appended to m_constants and the
            // instruction keeps its index there.
            if (e.operand >= 0) {
                in.op = Op::PushOperand;
                in.index = e.operand;
            } else {
                in.op = Op::PushConstant;
                in.index = int(compiled.m_constants.size());
                compiled.m_constants.push_back(e.constant);
            }
            break;
        case TMathParser::Step::Neg: in.op = Op::Neg; break;
        case TMathParser::Step::Add: in.op = Op::Add; break;
        case TMathParser::Step::Sub: in.op = Op::Sub; break;
        case TMathParser::Step::Mul: in.op = Op::Mul; break;
        case TMathParser::Step::Div: in.op = Op::Div; break;
        case TMathParser::Step::Pow: in.op = Op::Pow; break;
        case TMathParser::Step::Mod: in.op = Op::Mod; break;
        case TMathParser::Step::Func: in.op = Op::Func; break;
        }
        compiled.m_program.push_back(in);
    }
    return compiled;
}

CompiledExpression::Result CompiledExpression::evaluate(const long double *operands) const
{
    Result result;
    if (!m_translated || m_fixedFailure) {
        result.errorCode = m_fixedErrorCode;
        return result;
    }
    // Every value here stands for an entry of the parse stack, so 15 suffice.
    long double stack[TMathParser::ParserStackSize];
    int top = 0;
    bool ok = true;
    for (const Instruction &in : m_program) {
        switch (in.op) {
        // Push instructions grow the stack, unary ones rewrite the top, and binary ones write into
        // the second entry and drop the top. For example, PushConstant 2, PushOperand 0, Mul with
        // operand 5 leaves 10 in stack[0].
        case Op::PushConstant: stack[top++] = m_constants[size_t(in.index)]; break;
        case Op::PushOperand: stack[top++] = operands[in.index]; break;
        case Op::Neg: ok = math::negate(stack[top - 1], stack[top - 1]); break;
        case Op::Func: ok = math::apply(math::MathFunction(in.function), stack[top - 1], stack[top - 1]); break;
        case Op::Add: ok = math::add(stack[top - 2], stack[top - 1], stack[top - 2]); --top; break;
        case Op::Sub: ok = math::subtract(stack[top - 2], stack[top - 1], stack[top - 2]); --top; break;
        case Op::Mul: ok = math::multiply(stack[top - 2], stack[top - 1], stack[top - 2]); --top; break;
        case Op::Div: ok = math::divide(stack[top - 2], stack[top - 1], stack[top - 2]); --top; break;
        case Op::Pow: ok = math::power(stack[top - 2], stack[top - 1], stack[top - 2]); --top; break;
        case Op::Mod: ok = math::modulo(stack[top - 2], stack[top - 1], stack[top - 2]); --top; break;
        }
        if (!ok)
            return result; // a numeric fault: 0, failed, no parse error
    }
    result.value = stack[0];
    result.errorFound = false;
    return result;
}

} // namespace payroll

