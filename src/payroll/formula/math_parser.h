#pragma once

#include "payroll/formula/math_rules.h"

#include <QObject>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

namespace payroll {

class CompiledExpression;

// An internal fault of the parse tables ("Bad token state", "Invalid
// reduction"); never raised for any text.
class MathParserFault : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct TParseEntry {
    unsigned char State = 0;
    QString FuncName; // function tokens; at most 5 characters
    long double Value = 0.0L;
};

// Evaluates one arithmetic expression with a table-driven shift-reduce parser
// that computes while it reduces. Set ParseString, call EvaluateExpression,
// then read ErrorFound and ResultValue.
class TMathParser : public QObject {
public:
    // Token kinds.
    enum : unsigned char {
        PLUS = 0, MINUS = 1, TIMES = 2, DIVIDE = 3, EXPO = 4, OPAREN = 5, CPAREN = 6,
        NUM = 7, FUNC = 8, EOL = 9, BAD = 10, ERR = 11, MODU = 12
    };
    // Error codes (TokenError, OnParseError).
    enum : unsigned char {
        ErrParserStack = 1, ErrOperandExpected = 3, ErrOperatorExpected = 4,
        ErrOpenParenExpected = 5, ErrOpCloseParenExpected = 6, ErrInvalidNum = 7
    };
    static constexpr int ParserStackSize = 15;
    // The scan position is 16-bit: characters past this one read as a bad token.
    static constexpr int MaxTextLength = 65534;

    using GetVarEvent = std::function<void(TMathParser *Sender, const QString &VarName,
                                           long double &Value, bool &Found)>;
    using ParseErrorEvent = std::function<void(TMathParser *Sender, int ParseError)>;

    explicit TMathParser(QObject *owner = nullptr);

    QString ParseString;
    GetVarEvent OnGetVar;
    ParseErrorEvent OnParseError;

    void EvaluateExpression();

    long double ResultValue = 0.0L;
    bool ErrorFound = false;

    TParseEntry Stack[ParserStackSize];
    unsigned char StackTop = 0;
    TParseEntry CurrToken;
    unsigned char TokenKind = EOL;
    unsigned char TokenError = 0;
    bool MathError = false;
    quint16 Position = 0;
    quint16 TokenLen = 0;

private:
    friend class CompiledExpression;

    enum class Step : unsigned char { Push, Neg, Add, Sub, Mul, Div, Pow, Mod, Func };
    struct Emitted {
        Step step;
        unsigned char function; // Step::Func
        int operand;            // Step::Push: the operand slot, or -1 for `constant`
        long double constant;
    };
    // The translation of an expression whose operands are slots: instead of
    // computing, the parse writes the steps of its reductions in order.
    static QChar slotMark() { return QChar(0xFFFF); }

    void parse();
    void ReadToken();
    void Shift(unsigned char state);
    void Push(const TParseEntry &entry);
    void Pop(TParseEntry &entry);
    void Reduce(int rule);
    unsigned char GotoState(int rule) const;
    QChar charAt(int position) const;
    void record(Step step, unsigned char function = 0, int operand = -1, long double constant = 0.0L);

    bool m_translating = false;
    int m_slotsRead = 0;
    bool m_pushFailed = false;
    std::vector<Emitted> m_emitted;
};

// The data module's evaluator: one process-wide instance without handlers.
TMathParser &MathParserMain();

// The function of a name in upper case, by the order of the token table;
// false when the name is none of them.
bool functionFromName(const QString &upperName, math::MathFunction &function);

} // namespace payroll
