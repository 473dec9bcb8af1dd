/*
 * Evaluates an arithmetic expression in ParseString with a table-driven shift-reduce parser.
 * ReadToken supplies one token at a time. Shift pushes a state with the current token and reads
 * the next one. Reduce pops the right side of a grammar rule, computes its value (or, when
 * m_translating is set, records a postfix step) and pushes the state GotoState gives. These
 * methods share Position, Stack, StackTop, CurrToken, TokenError and MathError, so parse resets
 * them all before each run. EvaluateExpression parses in evaluating mode and publishes ResultValue
 * and ErrorFound.
 */
#include "payroll/formula/math_parser.h"

#include "payroll/formula/numeral.h"

#include <algorithm>

namespace payroll {

namespace {

// Pairs an upper-case function name with the function it selects.
struct FunctionName {
    const char *name;
    math::MathFunction function;
};

// In the order of the token table: the first whole-word match wins.
constexpr FunctionName kFunctions[] = {
    {"ABS", math::MathFunction::Abs},     {"ATAN", math::MathFunction::Atan},
    {"COS", math::MathFunction::Cos},     {"EXP", math::MathFunction::Exp},
    {"LN", math::MathFunction::Ln},       {"ROUND", math::MathFunction::Round},
    {"SIN", math::MathFunction::Sin},     {"SQRT", math::MathFunction::Sqrt},
    {"SQR", math::MathFunction::Sqr},     {"TRUNC", math::MathFunction::Trunc},
};

// ASCII only, so any other letter reaches the operator switch and becomes BAD.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Upper-cases ASCII letters only, using the fixed offset of 32 between 'a' and 'A'.
QChar upper(QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? QChar(c.unicode() - 32) : c; }

// These states wait for an operand: 0 is the start, 9 follows "(", 20 follows a function's "(",
// and 12, 13, 14, 15, 16 and 40 follow "+", "-", "*", "/", "^" and MOD.
bool isOperandState(unsigned char state)
{
    switch (state) {
    case 0: case 9: case 12: case 13: case 14: case 15: case 16: case 20: case 40:
        return true;
    default:
        return false;
    }
}

} // namespace

// The whole name is compared, so "SQRT" matches only Sqrt, never Sqr. When nothing matches,
// `function` is left unchanged.
bool functionFromName(const QString &upperName, math::MathFunction &function)
{
    for (const FunctionName &f : kFunctions) {
        if (upperName == QLatin1String(f.name)) {
            function = f.function;
            return true;
        }
    }
    return false;
}

TMathParser::TMathParser(QObject *owner) : QObject(owner) {}

TMathParser &MathParserMain()
{
    // A function-local static: built on the first call, with no owner, and shared by every caller.
    static TMathParser parser;
    return parser;
}

// In the shown calls, a Push step has operand -1 and carries its value in `constant`, or it
// carries a slot's order number.
void TMathParser::record(Step step, unsigned char function, int operand, long double constant)
{
    m_emitted.push_back(Emitted{step, function, operand, constant});
}

void TMathParser::EvaluateExpression()
{
    // In evaluating mode, Reduce computes values and ReadToken does not treat the slot mark as an
    // operand.
    m_translating = false;
    parse();
    // Only a syntax code reaches OnParseError; a MathError alone, such as a failed math::divide,
    // does not.
    if (TokenError != 0 && OnParseError)
        OnParseError(this, TokenError);
    if (MathError || TokenError != 0) {
        ErrorFound = true;
        ResultValue = 0.0L;
    } else {
        ErrorFound = false;
        // After EOL is accepted in state 1, the top entry holds the whole expression's value above
        // the bottom entry: "2+3" leaves [state 0, state 1 with 5].
        ResultValue = Stack[StackTop - 1].Value;
    }
}

void TMathParser::parse()
{
    // Position counts from 1; charAt subtracts 1.
    Position = 1;
    StackTop = 0;
    TokenError = 0;
    MathError = false;
    m_slotsRead = 0;
    m_emitted.clear();

    // The bottom entry has state 0, which GotoState uses when the outermost rule is reduced.
    CurrToken = TParseEntry{};
    Push(CurrToken);
    ReadToken();

    const auto syntaxError = [this](unsigned char code) {
        TokenError = code;
        // Moves Position back to where the offending token starts. TokenLen is 0 for EOL and BAD,
        // so in those cases Position stays where it is.
        Position = quint16(Position - TokenLen);
    };

    while (TokenError == 0) {
        const unsigned char state = Stack[StackTop - 1].State;
        // Every operand-waiting state accepts the same tokens. A leading "+" is not one of them,
        // so "+2" gives ErrOperandExpected. An ERR token ("!") stops the parse with MathError and
        // no syntax code.
        if (isOperandState(state)) {
            switch (TokenKind) {
            case NUM: Shift(10); break;
            case FUNC: Shift(11); break;
            case MINUS: Shift(5); break;
            case OPAREN: Shift(9); break;
            case ERR:
                MathError = true;
                return;
            default: syntaxError(ErrOperandExpected); break;
            }
            continue;
        }
        switch (state) {
        // State 1 is a complete top-level sum. A second operand or ")" here, as in "2 3" or "2)",
        // gives ErrOperatorExpected.
        case 1:
            if (TokenKind == EOL)
                return;
            if (TokenKind == PLUS)
                Shift(12);
            else if (TokenKind == MINUS)
                Shift(13);
            else
                syntaxError(ErrOperatorExpected);
            break;
        case 2:
            // State 2 is a term: "*" and "/" extend it, and any other token lets rule 3 turn it
            // into a sum.
            if (TokenKind == TIMES)
                Shift(14);
            else if (TokenKind == DIVIDE)
                Shift(15);
            else
                Reduce(3);
            break;
        // State 3 is a factor: MOD extends it, and rule 6 turns it into a term.
        case 3:
            if (TokenKind == MODU)
                Shift(40);
            else
                Reduce(6);
            break;
        // State 4 is a power base: "^" extends it, and rule 8 turns it into a factor.
        case 4:
            if (TokenKind == EXPO)
                Shift(16);
            else
                Reduce(8);
            break;
        // State 5 follows a unary minus. A second sign is refused, so "--2" gives
        // ErrOperandExpected.
        case 5:
            if (TokenKind == NUM)
                Shift(10);
            else if (TokenKind == FUNC)
                Shift(11);
            else if (TokenKind == OPAREN)
                Shift(9);
            else
                syntaxError(ErrOperandExpected);
            break;
        // A function name must be followed by "(": "ABS 2" gives ErrOpenParenExpected.
        case 11:
            if (TokenKind == OPAREN)
                Shift(20);
            else
                syntaxError(ErrOpenParenExpected);
            break;
        // State 19 is a sum inside plain parentheses and 28 a sum inside a function's parentheses.
        // ")" shifts to 27 or 29, which reduce by rule 14 or 16.
        case 19:
        case 28:
            if (TokenKind == PLUS)
                Shift(12);
            else if (TokenKind == MINUS)
                Shift(13);
            else if (TokenKind == CPAREN)
                Shift(state == 19 ? 27 : 29);
            else
                syntaxError(ErrOpCloseParenExpected);
            break;
        // States 21 and 22 hold "sum + term" and "sum - term". "*" and "/" are shifted before rule
        // 1 or 2 reduces, so "2+3*4" multiplies first.
        case 21:
        case 22:
            if (TokenKind == TIMES)
                Shift(14);
            else if (TokenKind == DIVIDE)
                Shift(15);
            else
                Reduce(state == 21 ? 1 : 2);
            break;
        // These states reduce whatever the next token is.
        case 6: Reduce(10); break;
        case 8: Reduce(12); break;
        case 10: Reduce(15); break;
        // State 17 is minus followed by a primary. Rule 9 leads to state 4, a power base, so
        // "-2^2" computes (-2)^2 = 4.
        case 17: Reduce(9); break;
        case 23: Reduce(4); break;
        case 24: Reduce(5); break;
        case 25: Reduce(7); break;
        case 27: Reduce(14); break;
        case 29: Reduce(16); break;
        // State 80 holds "factor MOD factor".
        case 80: Reduce(100); break;
        default:
            throw MathParserFault("Bad token state");
        }
    }
}

QChar TMathParser::charAt(int position) const { return ParseString.at(position - 1); }

void TMathParser::ReadToken()
{
    const int length = int(ParseString.size());
    // Only the first MaxTextLength characters are scanned. A longer text ends with BAD instead of
    // EOL, so it is refused.
    const int readable = std::min(length, MaxTextLength);
    int pos = Position;
    while (pos <= readable && charAt(pos) == QLatin1Char(' '))
        ++pos;
    Position = quint16(pos);
    TokenLen = 0;
    if (pos > readable) {
        TokenKind = length > MaxTextLength ? BAD : EOL;
        return;
    }

    const QChar ch = upper(charAt(pos));
    // Outside an operand position, "!" falls to the state's own syntax error, such as
    // ErrOperatorExpected in state 1.
    if (ch == QLatin1Char('!')) {
        TokenKind = ERR;
        return;
    }

    if (isAsciiDigit(ch) || ch == QLatin1Char('.')) {
        const NumeralScan scan = scanNumeral(ParseString.constData() + pos - 1, readable - pos + 1);
        // A lone "." is BAD with no code, so the state that receives it reports the error. An
        // invalid numeral sets ErrInvalidNum itself and points Position at the character where
        // scanning failed.
        if (scan.outcome == NumeralScan::DecimalPointAlone) {
            TokenKind = BAD;
            return;
        }
        if (scan.outcome == NumeralScan::Invalid) {
            TokenKind = BAD;
            TokenError = ErrInvalidNum;
            MathError = true;
            Position = quint16(pos + scan.failOffset);
            return;
        }
        TokenKind = NUM;
        CurrToken.Value = scan.value;
        Position = quint16(pos + scan.length);
        TokenLen = quint16(scan.length);
        // When translating, a literal is recorded as soon as it is read, so operands enter the
        // postfix program in text order.
        if (m_translating)
            record(Step::Push, 0, -1, scan.value);
        return;
    }

    if (isAsciiLetter(ch)) {
        int end = pos;
        while (end <= readable && (isAsciiLetter(charAt(end)) || isAsciiDigit(charAt(end)) || charAt(end) == QLatin1Char('_')))
            ++end;
        const int runLength = end - pos;
        const QString run = ParseString.mid(pos - 1, runLength);
        QString name = run;
        for (QChar &c : name)
            c = upper(c);
        Position = quint16(end);
        math::MathFunction function;
        // Function names and MOD are matched without regard to case, but OnGetVar receives the
        // name as written. A name that is a function or MOD never reaches the variable lookup.
        if (functionFromName(name, function)) {
            TokenKind = FUNC;
            CurrToken.FuncName = name;
            TokenLen = quint16(runLength);
        } else if (name == QLatin1String("MOD")) {
            TokenKind = MODU;
            TokenLen = quint16(runLength);
        } else {
            long double value = 0.0L;
            bool found = false;
            // Without OnGetVar, or when the name is not found, the token is BAD and the current
            // state reports a syntax error.
            if (OnGetVar)
                OnGetVar(this, run, value, found);
            if (found) {
                TokenKind = NUM;
                CurrToken.Value = value;
                TokenLen = quint16(runLength);
                if (m_translating)
                    record(Step::Push, 0, -1, value);
            } else {
                TokenKind = BAD;
            }
        }
        return;
    }

    // A slot mark is an operand only when translating. Its value stays 0 during the parse, and the
    // step records its order number, counting from 0.
    if (m_translating && ch == slotMark()) {
        TokenKind = NUM;
        CurrToken.Value = 0.0L;
        Position = quint16(pos + 1);
        TokenLen = 1;
        record(Step::Push, 0, m_slotsRead++);
        return;
    }

    switch (ch.unicode()) {
    case '+': TokenKind = PLUS; break;
    case '-': TokenKind = MINUS; break;
    case '*': TokenKind = TIMES; break;
    case '/': TokenKind = DIVIDE; break;
    case '^': TokenKind = EXPO; break;
    case '(': TokenKind = OPAREN; break;
    case ')': TokenKind = CPAREN; break;
    default:
        // Position is not advanced, so an error on this token points at the character itself.
        TokenKind = BAD;
        return;
    }
    Position = quint16(pos + 1);
    TokenLen = 1;
}

void TMathParser::Shift(unsigned char state)
{
    CurrToken.State = state;
    Push(CurrToken);
    // After a full stack the parse is over: the first error stands.
    if (TokenError == 0)
        ReadToken();
}

void TMathParser::Push(const TParseEntry &entry)
{
    // Pushing onto a full stack sets ErrParserStack and writes nothing, which ends the loop.
    // Nesting brackets too deeply trips this.
    if (StackTop == ParserStackSize) {
        TokenError = ErrParserStack;
        return;
    }
    Stack[StackTop++] = entry;
}

void TMathParser::Pop(TParseEntry &entry) { entry = Stack[--StackTop]; }

void TMathParser::Reduce(int rule)
{
    TParseEntry right, middle, left, function;
    const auto compute = [this](bool ok) {
        if (!ok)
            MathError = true;
    };
    // Pops the right operand, the operator and the left operand, and puts the result in
    // CurrToken.Value. A failed operation only sets MathError, so parsing goes on and syntax
    // errors are still found.
    const auto binary = [&](Step step, bool (*op)(long double, long double, long double &)) {
        Pop(right);
        Pop(middle);
        Pop(left);
        if (m_translating)
            record(step);
        else
            compute(op(left.Value, right.Value, CurrToken.Value));
    };

    switch (rule) {
    case 1: binary(Step::Add, math::add); break;
    case 2: binary(Step::Sub, math::subtract); break;
    case 4: binary(Step::Mul, math::multiply); break;
    case 5: binary(Step::Div, math::divide); break;
    case 7: binary(Step::Pow, math::power); break;
    case 100: binary(Step::Mod, math::modulo); break;
    // Unit rules carry the single value up unchanged.
    case 3: case 6: case 8: case 10: case 12: case 15:
        Pop(right);
        CurrToken.Value = right.Value;
        break;
    // Rule 9 is unary minus: pop the operand, then the "-" entry.
    case 9:
        Pop(right);
        Pop(left);
        if (m_translating)
            record(Step::Neg);
        else
            compute(math::negate(right.Value, CurrToken.Value));
        break;
    // Rule 14 is "(" sum ")": the value is the middle entry's.
    case 14:
        Pop(right);
        Pop(middle);
        Pop(left);
        CurrToken.Value = middle.Value;
        break;
    // Rule 16 is function "(" sum ")": the function entry's FuncName was set by ReadToken when the
    // name was read.
    case 16: {
        Pop(right);
        Pop(middle);
        Pop(left);
        Pop(function);
        math::MathFunction f = math::MathFunction::Abs;
        if (!functionFromName(function.FuncName, f))
            throw MathParserFault("Invalid reduction");
        if (m_translating)
            record(Step::Func, static_cast<unsigned char>(f));
        else
            compute(math::apply(f, middle.Value, CurrToken.Value));
        break;
    }
    default:
        throw MathParserFault("Invalid reduction");
    }
    // GotoState reads the state uncovered by the pops, so it has to run after popping and before
    // this push.
    CurrToken.State = GotoState(rule);
    Push(CurrToken);
}

unsigned char TMathParser::GotoState(int rule) const
{
    const unsigned char uncovered = Stack[StackTop - 1].State;
    switch (rule) {
    case 1: case 2: case 3:
        switch (uncovered) {
        case 0: return 1;
        case 9: return 19;
        case 20: return 28;
        }
        break;
    case 4: case 5: case 6:
        switch (uncovered) {
        case 0: case 9: case 20: return 2;
        case 12: return 21;
        case 13: return 22;
        }
        break;
    case 7: case 8: case 100:
        switch (uncovered) {
        case 0: case 9: case 12: case 13: case 20: return 3;
        case 14: return 23;
        case 15: return 24;
        case 16: return 25;
        case 40: return 80;
        }
        break;
    // Rule 9 (unary minus) and rule 10 both yield a power base.
    case 9: case 10:
        if (isOperandState(uncovered))
            return 4;
        break;
    // A primary becomes an operand of "^" (state 6), or of unary minus when uncovered state 5 is
    // minus (state 17).
    case 12:
        if (isOperandState(uncovered))
            return 6;
        if (uncovered == 5)
            return 17;
        break;
    case 14: case 15: case 16:
        if (isOperandState(uncovered) || uncovered == 5)
            return 8;
        break;
    default:
        throw MathParserFault("Invalid reduction");
    }
    // Reached only for a rule and uncovered state that the table does not pair.
    throw MathParserFault("Bad token state");
}

} // namespace payroll
