/*
 * Parses and evaluates the bracketed expressions of report texts, and formats numbers with
 * FormatFloat-style masks. evaluateExpression runs the recursive-descent Parser over the source
 * into a Node tree. An Evaluator then resolves names against the ExpressionScope's data sets and
 * variables, computes + - * /, and calls built-in or registered functions. Both stages throw their
 * own error type, which evaluateExpression turns into an error text. evaluateText finds each
 * outermost [...] in a text and inserts the displayText of its result. Number output goes through
 * the replaceable reportFormatting() hooks, whose default builtinFormatFloat rests on
 * roundedDigits.
 */
#include "platform/report/report_expression.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <memory>

namespace platform {

namespace {

// Filled by registerReportFunction and keyed by lowercased name; being a function-local static, it
// exists before the first registration.
QHash<QString, ReportFunction> &userFunctions()
{
    static QHash<QString, ReportFunction> functions;
    return functions;
}

// ---- syntax tree ---------------------------------------------------------

struct Node {
    enum Kind { Number, Text, Name, Negate, Binary, Call } kind = Number;
    double number = 0;
    QString text; // Text value, Name, Call name
    QChar op;     // Binary
    // Negate has one child, Binary two (left then right), Call one per argument.
    std::vector<std::unique_ptr<Node>> children;
};
using NodePtr = std::unique_ptr<Node>;

struct SyntaxError {
    QString message;
};

// Grammar from loosest to tightest binding: a sum of products of unary terms. + - and * /
// associate to the left, so "8-2-1" parses as (8-2)-1 = 5. Every problem throws SyntaxError.
class Parser {
public:
    explicit Parser(const QString &source) : m_s(source) {}

    NodePtr parseAll()
    {
        NodePtr n = parseSum();
        skipSpace();
        // Text left after a complete sum, as in "1 2", is an error rather than ignored.
        if (m_i < m_s.size())
            throw SyntaxError{QStringLiteral("unexpected \"%1\"").arg(m_s.mid(m_i))};
        return n;
    }

private:
    void skipSpace()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
    }
    // Skips white space first, so any token may be preceded by spaces.
    bool take(QChar c)
    {
        skipSpace();
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    NodePtr binary(QChar op, NodePtr left, NodePtr right)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Binary;
        n->op = op;
        n->children.push_back(std::move(left));
        n->children.push_back(std::move(right));
        return n;
    }
    NodePtr parseSum()
    {
        NodePtr left = parseProduct();
        for (;;) {
            if (take(QLatin1Char('+')))
                left = binary(QLatin1Char('+'), std::move(left), parseProduct());
            else if (take(QLatin1Char('-')))
                left = binary(QLatin1Char('-'), std::move(left), parseProduct());
            else
                return left;
        }
    }
    NodePtr parseProduct()
    {
        NodePtr left = parseUnary();
        for (;;) {
            if (take(QLatin1Char('*')))
                left = binary(QLatin1Char('*'), std::move(left), parseUnary());
            else if (take(QLatin1Char('/')))
                left = binary(QLatin1Char('/'), std::move(left), parseUnary());
            else
                return left;
        }
    }
    NodePtr parseUnary()
    {
        // Minus signs nest: "--3" is Negate(Negate(3)) = 3. A leading + is simply dropped.
        if (take(QLatin1Char('-'))) {
            auto n = std::make_unique<Node>();
            n->kind = Node::Negate;
            n->children.push_back(parseUnary());
            return n;
        }
        take(QLatin1Char('+'));
        return parsePrimary();
    }
    // '.' and '#' are name characters, so "set.field" and "field#2" stay one Name token for lookup
    // and DataSet::fieldIndex.
    static bool isNameChar(QChar c)
    {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('#');
    }
    NodePtr parsePrimary()
    {
        skipSpace();
        if (m_i >= m_s.size())
            throw SyntaxError{QStringLiteral("expression ends early")};
        const QChar c = m_s[m_i];
        if (c == QLatin1Char('(')) {
            ++m_i;
            NodePtr n = parseSum();
            if (!take(QLatin1Char(')')))
                throw SyntaxError{QStringLiteral("missing )")};
            return n;
        }
        // Brackets group like parentheses, so "[a]+[b]" evaluates the same as "a+b".
        if (c == QLatin1Char('[')) { // a field in brackets, as templates write it
            ++m_i;
            NodePtr n = parseSum();
            if (!take(QLatin1Char(']')))
                throw SyntaxError{QStringLiteral("missing ]")};
            return n;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // No escapes: the text runs to the next quote of the same kind.
            const int end = m_s.indexOf(c, m_i + 1);
            if (end < 0)
                throw SyntaxError{QStringLiteral("unterminated text")};
            auto n = std::make_unique<Node>();
            n->kind = Node::Text;
            n->text = m_s.mid(m_i + 1, end - m_i - 1);
            m_i = end + 1;
            return n;
        }
        if (c.isDigit()) {
            const int start = m_i;
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == QLatin1Char('.')))
                ++m_i;
            bool ok = false;
            auto n = std::make_unique<Node>();
            n->kind = Node::Number;
            n->number = m_s.mid(start, m_i - start).toDouble(&ok);
            if (!ok || (m_i < m_s.size() && isNameChar(m_s[m_i])))
                throw SyntaxError{QStringLiteral("bad number")};
            n->text = m_s.mid(start, m_i - start);
            return n;
        }
        if (isNameChar(c)) {
            const int start = m_i;
            while (m_i < m_s.size() && isNameChar(m_s[m_i]))
                ++m_i;
            auto n = std::make_unique<Node>();
            n->text = m_s.mid(start, m_i - start);
            // A name followed by "(" is a call: "f()" has no arguments, otherwise comma-separated
            // sums up to the closing ")".
            if (take(QLatin1Char('('))) {
                n->kind = Node::Call;
                if (!take(QLatin1Char(')'))) {
                    do {
                        n->children.push_back(parseSum());
                    } while (take(QLatin1Char(',')));
                    if (!take(QLatin1Char(')')))
                        throw SyntaxError{QStringLiteral("missing ) after arguments")};
                }
            } else {
                n->kind = Node::Name;
            }
            return n;
        }
        throw SyntaxError{QStringLiteral("unexpected \"%1\"").arg(c)};
    }

    QString m_s;
    int m_i = 0;
};

// ---- evaluation ------------------------------------------------------------

struct EvalError {
    QString message;
};

// Bool counts as numeric here, so true adds as 1; displayText excludes it separately.
bool isNumericType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Null, invalid and blank values read as 0 through toReportNumber; any other non-numeric text
// throws.
double numberOf(const QVariant &v)
{
    double d = 0;
    if (!toReportNumber(v, &d))
        throw EvalError{QStringLiteral("\"%1\" is not a number").arg(v.toString())};
    return d;
}

class Evaluator {
public:
    explicit Evaluator(const ExpressionScope &scope) : m_scope(scope) {}

    QVariant eval(const Node &n, int row) const
    {
        switch (n.kind) {
        case Node::Number:
            return n.number;
        case Node::Text:
            return n.text;
        case Node::Name:
            return lookup(n.text, row);
        case Node::Negate:
            return -numberOf(eval(*n.children[0], row));
        case Node::Binary:
            return binary(n, row);
        case Node::Call:
            return call(n, row);
        }
        return {};
    }

private:
    // Resolution order. First, "set.field" for a bound set. Next, a field of the current set at
    // the given row, then a variable by lowercased name. Then the first other set, in name order,
    // that has the field, read at its first row. Last, empty or an error, depending on
    // unknownNamesEmpty.
    QVariant lookup(const QString &name, int row) const
    {
        const int dot = name.indexOf(QLatin1Char('.'));
        // A dotted name is taken as set.field only when its prefix names a bound set; otherwise
        // the whole name is looked up as a field or variable.
        if (dot > 0 && m_scope.data && m_scope.data->contains(name.left(dot))) {
            const DataSet &set = m_scope.data->source(name.left(dot));
            const QString field = name.mid(dot + 1);
            if (!set.hasField(field) && m_scope.unknownNamesEmpty)
                return {};
            if (!set.hasField(field))
                throw EvalError{QStringLiteral("unknown field %1").arg(name)};
            // Only the set being iterated follows the row; any other set gives its first row.
            return set.value(&set == m_scope.current ? row : 0, field);
        }
        if (m_scope.current && m_scope.current->hasField(name))
            return m_scope.current->value(row, name);
        auto var = m_scope.variables.constFind(name.toLower());
        if (var != m_scope.variables.constEnd())
            return *var;
        if (m_scope.data) {
            QStringList names = m_scope.data->names();
            names.sort(); // frDBDataSet1 before frDBDataSet2
            for (const QString &setName : names) {
                const DataSet &set = m_scope.data->source(setName);
                if (&set != m_scope.current && set.hasField(name))
                    return set.value(0, name);
            }
        }
        if (m_scope.unknownNamesEmpty)
            return {};
        throw EvalError{QStringLiteral("unknown name %1").arg(name)};
    }

    QVariant binary(const Node &n, int row) const
    {
        const QVariant a = eval(*n.children[0], row);
        const QVariant b = eval(*n.children[1], row);
        if (n.op == QLatin1Char('+')) {
            double x = 0, y = 0;
            // + is numeric only when both sides are numeric types or text that parses as a number,
            // with empty and null counting as 0. "12"+3 gives 15, while "A"+3 gives "A3".
            const bool numeric = (isNumericType(a) || toReportNumber(a, &x))
                && (isNumericType(b) || toReportNumber(b, &y));
            if (!numeric) // texts are joined, as the report engines do
                return QString(displayText(a, {}) + displayText(b, {}));
        }
        const double x = numberOf(a);
        const double y = numberOf(b);
        switch (n.op.unicode()) {
        case '+': return x + y;
        case '-': return x - y;
        case '*': return x * y;
        default:
            // Division by zero is reported as an error rather than giving infinity.
            if (y == 0)
                throw EvalError{QStringLiteral("division by zero")};
            return x / y;
        }
    }

    QVariant call(const Node &n, int row) const
    {
        const QString name = n.text.toLower();
        // Sum and Count work over scope.aggregateRows instead of the current row. Count ignores
        // any arguments and returns the number of rows; Sum evaluates its single argument at each
        // of those rows.
        if (name == QLatin1String("sum") || name == QLatin1String("count")) {
            if (name == QLatin1String("count"))
                return qlonglong(m_scope.aggregateRows.size());
            if (n.children.size() != 1)
                throw EvalError{QStringLiteral("Sum takes one argument")};
            double total = 0;
            for (int r : m_scope.aggregateRows)
                total += numberOf(eval(*n.children[0], r));
            return total;
        }
        // Arguments are evaluated at the current row before the function is chosen, so an error in
        // an argument is reported even when the function is unknown.
        QVariantList args;
        for (const NodePtr &c : n.children)
            args.push_back(eval(*c, row));
        if (name == QLatin1String("myfrformatfloat_f")) {
            if (args.size() != 1)
                throw EvalError{QStringLiteral("MyFrFormatfloat_f takes one argument")};
            const auto &mask = reportFormatting().salaryNumberMask;
            // The mask comes from the replaceable salaryNumberMask hook, or "0.00" when the hook
            // is empty.
            return formatReportNumber(numberOf(args[0]), mask ? mask() : QStringLiteral("0.00"));
        }
        if (name == QLatin1String("formatfloat")) {
            if (args.size() != 2)
                throw EvalError{QStringLiteral("FormatFloat takes a mask and a value")};
            // The mask is the first argument and the value the second.
            return formatReportNumber(numberOf(args[1]), args[0].toString());
        }
        // Registered functions are looked up after the built-ins above, so a registration under
        // one of those names is never reached.
        auto fn = userFunctions().constFind(name);
        if (fn == userFunctions().constEnd())
            throw EvalError{QStringLiteral("unknown function %1").arg(n.text)};
        return (*fn)(args);
    }

    const ExpressionScope &m_scope;
};

// The digits of |value| rounded to `decimals` places, halves away from zero,
// after reading the value to 15 significant digits as Delphi does.
void roundedDigits(double value, int decimals, QString *integerPart, QString *fraction)
{
    // %.14e keeps 15 significant digits. 2.675 prints as 2.67500000000000e+00 rather than its
    // binary 2.67499…, so at two places digits "267" plus a following '5' round up to 2.68.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const QString s = QString::fromLatin1(buf);
    const int e = s.indexOf(QLatin1Char('e'));
    QString digits = s.left(e).remove(QLatin1Char('.'));
    int exponent = s.mid(e + 1).toInt();
    if (std::fabs(value) == 0.0)
        exponent = 0;
    // value = 0.digits × 10^(exponent+1)
    int pointPos = exponent + 1; // digits before the decimal point
    // Values below 0.1 get leading zeros so the digits start at the first decimal place. 0.004 has
    // exponent -3, so pointPos -2; this gives "00" + "4000…" with pointPos 0.
    if (pointPos < 0) {
        digits = QString(-pointPos, QLatin1Char('0')) + digits;
        pointPos = 0;
    }
    const int keep = pointPos + decimals;
    QString kept = digits.left(std::max(keep, 0));
    // Pads with zeros when more places are asked for than the digits hold.
    while (kept.size() < keep)
        kept += QLatin1Char('0');
    const bool roundUp = keep >= 0 && keep < digits.size() && digits[keep] >= QLatin1Char('5');
    if (roundUp) {
        int i = kept.size() - 1;
        for (; i >= 0; --i) {
            if (kept[i] == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
            } else {
                kept[i] = QChar(kept[i].unicode() + 1);
                break;
            }
        }
        // The carry ran through every digit. For 9.996 at two places, "999" becomes "000", then
        // "1000", and the point moves right by one, giving integer "10" and fraction "00".
        if (i < 0) {
            kept.prepend(QLatin1Char('1'));
            ++pointPos;
        }
    }
    *integerPart = kept.left(pointPos);
    *fraction = kept.mid(pointPos);
    while (integerPart->size() > 1 && integerPart->startsWith(QLatin1Char('0')))
        integerPart->remove(0, 1);
}

} // namespace

// Process-wide hooks, initialised with the built-in formatter and a "0.00" salary mask; callers
// may replace either one.
ReportFormatting &reportFormatting()
{
    static ReportFormatting formatting{builtinFormatFloat, [] { return QStringLiteral("0.00"); }};
    return formatting;
}

QString formatReportNumber(double value, const QString &mask)
{
    const auto &f = reportFormatting().formatFloat;
    // An emptied formatFloat hook falls back to the built-in formatter.
    return f ? f(value, mask) : builtinFormatFloat(value, mask);
}

// Reads a mask of up to two ';' sections (positive;negative), with literal prefix and suffix
// around the placeholder body. '0' marks a required digit, '#' an optional one, and ',' in the
// integer part turns on thousands grouping. "#,##0.00" prints 1234.5 as "1,234.50". "0.00;(0.00)"
// prints -1234.5 as "(1234.50)", with no minus sign.
QString builtinFormatFloat(double value, const QString &fullMask)
{
    QStringList sections = fullMask.split(QLatin1Char(';'));
    QString mask = sections.value(0);
    bool negativeSection = false;
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        mask = sections[1];
        negativeSection = true;
    }
    const auto isPlaceholder = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
    };
    int first = 0;
    while (first < mask.size() && !isPlaceholder(mask[first]))
        ++first;
    // A mask with no placeholder prints as literal text; an empty mask prints the value with up to
    // 15 significant digits.
    if (first == mask.size()) // no digit placeholder: general form
        return mask.isEmpty() ? QString::number(value, 'g', 15) : mask;
    int last = mask.size() - 1;
    while (last > first && !isPlaceholder(mask[last]))
        --last;
    const QString prefix = mask.left(first);
    const QString suffix = mask.mid(last + 1);
    const QString body = mask.mid(first, last - first + 1);
    const int point = body.indexOf(QLatin1Char('.'));
    const QString intMask = point < 0 ? body : body.left(point);
    const QString fracMask = point < 0 ? QString() : body.mid(point + 1);
    const int minInt = int(intMask.count(QLatin1Char('0')));
    const bool thousands = intMask.contains(QLatin1Char(','));
    const int minFrac = int(fracMask.count(QLatin1Char('0')));
    const int maxFrac = minFrac + int(fracMask.count(QLatin1Char('#')));

    QString integerPart, fraction;
    roundedDigits(value, maxFrac, &integerPart, &fraction);
    // Optional places are trimmed while they end in zero: "0.##" prints 2.5 as "2.5" and 2 as "2".
    while (fraction.size() > minFrac && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // With no required integer digit, a zero integer part disappears: "#.00" prints 0.5 as ".50".
    if (integerPart == QLatin1String("0") && minInt == 0)
        integerPart.clear();
    while (integerPart.size() < minInt)
        integerPart.prepend(QLatin1Char('0'));
    // A comma goes in every three digits from the right: "1234567" becomes "1,234,567".
    if (thousands)
        for (int i = integerPart.size() - 3; i > 0; i -= 3)
            integerPart.insert(i, QLatin1Char(','));
    QString result = integerPart;
    if (!fraction.isEmpty())
        result += QLatin1Char('.') + fraction;
    // A value that rounds to all zeros gets no minus sign, so -0.001 with "0.00" prints "0.00",
    // not "-0.00".
    const bool isZero = !QString(integerPart + fraction).contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (value < 0 && !isZero && !negativeSection)
        result.prepend(QLatin1Char('-'));
    return prefix + result + suffix;
}

// Stored lowercased, matching call(), so calls ignore case; registering the same name again
// replaces the earlier function.
void registerReportFunction(const QString &name, ReportFunction function)
{
    userFunctions().insert(name.toLower(), std::move(function));
}

bool toReportNumber(const QVariant &value, double *number)
{
    if (value.isNull() || !value.isValid()) {
        *number = 0;
        return true;
    }
    if (isNumericType(value)) {
        *number = value.toDouble();
        return true;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) {
        *number = 0;
        return true;
    }
    bool ok = false;
    *number = text.toDouble(&ok);
    return ok;
}

// Numbers other than bool use the mask when one is given; otherwise they print with up to 15
// significant digits, so 2.0 shows "2". Byte arrays show nothing, and bools and text print through
// toString.
QString displayText(const QVariant &value, const QString &mask)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (isNumericType(value) && value.typeId() != QMetaType::Bool) {
        const double d = value.toDouble();
        if (!mask.isEmpty())
            return formatReportNumber(d, mask);
        return QString::number(d, 'g', 15);
    }
    if (value.typeId() == QMetaType::QByteArray)
        return {};
    const QString text = value.toString();
    if (!mask.isEmpty()) { // a numeric text (a REAL read back as text) takes the mask as well
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (ok)
            return formatReportNumber(d, mask);
    }
    return text;
}

// Does not let either error kind escape: a SyntaxError or EvalError becomes ok = false with its
// message. The row comes from the scope.
ExpressionResult evaluateExpression(const QString &expression, const ExpressionScope &scope)
{
    ExpressionResult result;
    try {
        Parser parser(expression);
        const NodePtr tree = parser.parseAll();
        result.value = Evaluator(scope).eval(*tree, scope.row);
        result.ok = true;
    } catch (const SyntaxError &e) {
        result.error = e.message;
    } catch (const EvalError &e) {
        result.error = e.message;
    }
    return result;
}

// Each outermost [...] is found by counting depth, so "[a+[b]]" is the single expression "a+[b]".
// A "[" with no closing "]" is copied along with the rest of the text. A failing expression is
// kept as written, brackets included. For example, "[_Rm_Page]" stays as it is when that name
// resolves nowhere and unknownNamesEmpty is off, leaving it for replacePageFields.
QString evaluateText(const QString &text, const ExpressionScope &scope, const QString &mask)
{
    QString out;
    int i = 0;
    while (i < text.size()) {
        const int open = text.indexOf(QLatin1Char('['), i);
        if (open < 0) {
            out += text.mid(i);
            break;
        }
        out += text.mid(i, open - i);
        int depth = 0;
        int close = -1;
        for (int j = open; j < text.size(); ++j) {
            if (text[j] == QLatin1Char('['))
                ++depth;
            else if (text[j] == QLatin1Char(']') && --depth == 0) {
                close = j;
                break;
            }
        }
        if (close < 0) {
            out += text.mid(open);
            break;
        }
        const QString inner = text.mid(open + 1, close - open - 1);
        const ExpressionResult r = evaluateExpression(inner, scope);
        out += r.ok ? displayText(r.value, mask) : text.mid(open, close - open + 1);
        i = close + 1;
    }
    return out;
}

QString replacePageFields(const QString &text, const QString &page, const QString &totalPages)
{
    QString out = text;
    // Both page fields are matched regardless of case.
    out.replace(QLatin1String("[_Rm_TotalPages]"), totalPages, Qt::CaseInsensitive);
    out.replace(QLatin1String("[_Rm_Page]"), page, Qt::CaseInsensitive);
    return out;
}

} // namespace platform
