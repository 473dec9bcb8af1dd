/*
 * Turns the general query grid into one bound SELECT over sthrEmployee and proves it by preparing
 * it. buildQueryStatement walks the lines in order and skips those without a field. It checks
 * every cell that reaches the statement text against fixed lists, resolves the column through the
 * catalogue position and the schema, and asks LineBuilder for the operator and value part. Values
 * become placeholders named by base and line number. Any refusal returns at once with only
 * `refused` set.
 */
#include "core/searches/query_condition.h"

#include "core/searches/catalogue_names.h"
#include "platform/db/db_error.h"
#include "platform/text/search_title.h"

#include <algorithm>

namespace searches {

namespace {

bool hasField(const QueryGridLine &line) { return !line[QcField].trimmed().isEmpty(); }

bool isParentheses(const QString &text, QChar symbol)
{
    // Accepts an empty cell or up to four copies of one symbol: "((" passes, while "(x" or five
    // parentheses fail.
    return text.size() <= 4 && std::all_of(text.cbegin(), text.cend(), [symbol](QChar c) { return c == symbol; });
}

bool isKnownOperator(const QString &op)
{
    static const QStringList ops{QStringLiteral("="), QStringLiteral(">"),  QStringLiteral("<"),
                                 QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};
    return ops.contains(op);
}

// The column of the line's field, written into the text: only a column of
// the employee file, with an optional "sthrEmployee." in front.
QString columnOf(platform::Database &db, const TFieldInfo &field)
{
    const QString prefix = field.sPreFix.trimmed();
    // A prefix other than "sthrEmployee.", compared in any letter case, refuses the field by
    // returning empty.
    if (!prefix.isEmpty() && prefix.compare(QStringLiteral("sthrEmployee."), Qt::CaseInsensitive) != 0)
        return {};
    const QString column = schemaColumnName(db, QStringLiteral("sthrEmployee"), field.sFieldName);
    // The schema's spelling of the column is used, and the trimmed prefix is kept as typed in
    // front of it.
    return column.isEmpty() ? QString() : prefix + column;
}

struct LineBuilder {
    platform::Database &db;
    platform::SqlStatement &statement;
    int lineNumber;

    QString placeholder(const QString &base, const QVariant &value)
    {
        const QString name = base + QString::number(lineNumber);
        statement.bind(name, value);
        return u':' + name;
    }

    // The operator and value part; empty with `ok` false when refused.
    QString comparison(const TFieldInfo *field, const QString &column, const QueryGridLine &line, QString &columnText,
                       bool &ok)
    {
        ok = true;
        const QString op = line[QcOperator].trimmed();
        const QString value = line[QcValue].trimmed();
        // Like is accepted in any letter case and for every kind. The operator cell is written
        // untrimmed, and the value is bound as a contains pattern with its escape clause, while
        // columnText switches to the Like operand form.
        if (op.compare(QStringLiteral("Like"), Qt::CaseInsensitive) == 0) {
            columnText = likeOperand(column);
            return line[QcOperator] + u' '
                   + placeholder(QStringLiteral("V"), platform::likePattern(value, platform::SearchMatch::Contains))
                   + platform::likeEscapeClause() + u' ';
        }
        if (!isKnownOperator(op)) {
            ok = false;
            return {};
        }
        // The field is non-null whenever the caller gets this far, because a line without a column
        // is refused first; the fallback 1 would send it to the default case.
        const int kind = field ? field->iFieldType : 1;
        switch (kind) {
        case 2:
        case 3: {
            // The engine would compare a text with a number without complaint.
            bool whole = false;
            // "42" binds as qint64 42, "4.5" fails here and binds as the double 4.5, and "abc"
            // fails both and is refused.
            const qint64 integer = value.toLongLong(&whole);
            if (whole)
                return op + placeholder(QStringLiteral("V"), integer);
            bool isNumber = false;
            const double number = value.toDouble(&isNumber);
            if (!isNumber) {
                ok = false;
                return {};
            }
            return op + placeholder(QStringLiteral("V"), number);
        }
        case 5: return op + u' ' + placeholder(QStringLiteral("Dt"), value) + u' ';
        case 8: {
            // A value outside the sub-kind's choices gives -1, and that number is written just
            // like a found position.
            const int position = int(flagChoices(field->iSubType).indexOf(value));
            if (op != QStringLiteral("=") && op != QStringLiteral("<>")) {
                ok = false;
                return {};
            }
            // The position is the program's own number; a text column gets
            // it as a text, which the server will not compare with a number.
            const QString written = QString::number(position);
            // The number goes into the text rather than into a placeholder: =0 for a number
            // column, ='0' for a text column.
            return op + (isNumberColumnName(field->sFieldName.trimmed()) ? written : u'\'' + written + u'\'');
        }
        case 9:
            if (field->iSubType == 1) {
                // Five underscores skip the year and hyphen of a date text;
                // what was typed after them matches as typed.
                const QString pattern = QStringLiteral("_____") + platform::likeLiteral(line[QcValue]) + u'%';
                columnText = likeOperand(column);
                return (op == QStringLiteral("=") ? QStringLiteral(" Like ") : QStringLiteral(" not Like "))
                       + placeholder(QStringLiteral("V"), pattern) + platform::likeEscapeClause();
            }
            // Sub-kinds other than 1 compare the trimmed value as bound text.
            return op + placeholder(QStringLiteral("V"), value);
        default: return op + u' ' + placeholder(QStringLiteral("V"), value) + u' ';
        }
    }
};

} // namespace

QueryBuildOutcome buildQueryStatement(platform::Database &db, const QList<QueryGridLine> &lines,
                                      const QueryCatalogue &catalogue)
{
    QueryBuildOutcome outcome;
    platform::SqlStatement statement;
    QString condition;
    for (int n = 0; n < lines.size(); ++n) {
        const QueryGridLine &line = lines.at(n);
        // A line without a field is skipped whole, so its Not, parentheses and link cells are
        // never checked.
        if (!hasField(line))
            continue;
        const QString notCell = line[QcNot].trimmed();
        // Not must be empty or "Not", and the parentheses cells must pass isParentheses, because
        // all three are written into the text.
        if ((!notCell.isEmpty() && notCell.compare(QStringLiteral("Not"), Qt::CaseInsensitive) != 0)
            || !isParentheses(line[QcOpen].trimmed(), u'(') || !isParentheses(line[QcClose].trimmed(), u')')) {
            outcome.refused = true;
            return outcome;
        }
        bool positioned = false;
        // A position that does not parse, or points outside the catalogue, leaves the field null
        // and the line refused.
        const int position = line[QcPosition].trimmed().toInt(&positioned);
        const TFieldInfo *field = positioned ? catalogue.at(position) : nullptr;
        const QString column = field ? columnOf(db, *field) : QString();
        if (column.isEmpty()) {
            outcome.refused = true;
            return outcome;
        }
        QString columnText = column;
        // A column alone is no condition: one engine reads a text as false,
        // the other refuses it.
        if (line[QcOperator].trimmed().isEmpty()) {
            outcome.refused = true;
            return outcome;
        }
        bool ok = true;
        const QString comparison = LineBuilder{db, statement, n}.comparison(field, column, line, columnText, ok);
        if (!ok) {
            outcome.refused = true;
            return outcome;
        }
        // The checked cells are written untrimmed; after trimming they passed the lists, so only
        // surrounding spaces can differ.
        condition += u' ' + line[QcNot] + u' ' + line[QcOpen];
        condition += u' ' + columnText + u' ';
        condition += comparison;
        condition += u' ' + line[QcClose] + u' ';
        const QString link = line[QcLink].trimmed();
        // Only the directly following line counts, and a link is written only if that line has a
        // field, so the last field line's link never reaches the text.
        const bool nextHasField = n + 1 < lines.size() && hasField(lines.at(n + 1));
        if (nextHasField && link.compare(QStringLiteral("None"), Qt::CaseInsensitive) != 0) {
            if (link.compare(QStringLiteral("And"), Qt::CaseInsensitive) != 0
                && link.compare(QStringLiteral("Or"), Qt::CaseInsensitive) != 0 && !link.isEmpty()) {
                outcome.refused = true;
                return outcome;
            }
            condition += u' ' + line[QcLink] + u' ';
        }
    }
    outcome.conditionText = condition;
    // With no field lines, every row with iflag<>1 is selected. Otherwise the condition is
    // parenthesised, so an Or inside it cannot bypass the iflag test.
    if (condition.trimmed().isEmpty())
        statement.append(QStringLiteral("Select * from sthrEmployee WHERE iflag<>1"));
    else
        statement.append(QStringLiteral("Select * from sthrEmployee where (") + condition
                         + QStringLiteral(") AND iflag<>1"));
    try {
        // Preparing reports engine errors, such as unbalanced parentheses across lines, without
        // running the query; any of them refuses the whole statement.
        statement.prove(db);
    } catch (const platform::DbError &) {
        outcome.refused = true;
        return outcome;
    }
    outcome.statement = statement;
    return outcome;
}

} // namespace searches
