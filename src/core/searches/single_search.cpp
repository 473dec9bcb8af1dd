/*
 * Validates what the single-condition dialog holds, builds the statement of its active page, and
 * composes the condition text shown in the result list's title. buildSingleSearch checks the
 * page's required entries and refuses quoted typed values. It keeps operators to the fixed lists
 * and the layout column to the schema. Then it calls the matching Build*SQL function and prepares
 * the result. Each refusal carries one of the SingleSearchMessages texts with an empty statement.
 */
#include "core/searches/single_search.h"

#include "core/searches/catalogue_names.h"
#include "platform/db/database.h"
#include "platform/db/sql_names.h"
#include "platform/text/search_title.h"

namespace searches {

namespace {

SingleSearchOutcome refused(const QString &message) { return {{}, message}; }

bool hasQuote(const QString &text) { return text.contains(u'\''); }

// A quote in a typed value used to break the statement; users keep seeing
// the same answer although the value is bound.
bool typedValueHasQuote(const SingleSearchForm &form)
{
    // The department code is checked on every page; typed text is checked only for the active
    // page.
    if (hasQuote(form.scope.deptCode))
        return true;
    switch (form.page) {
    case 0: return hasQuote(form.content);
    case 2: return hasQuote(form.pairName) || hasQuote(form.pairValue);
    case 3: return hasQuote(form.layoutText);
    default: return false;
    }
}

} // namespace

SingleSearchOutcome buildSingleSearch(platform::Database &db, const SingleSearchForm &form, int currentYear)
{
    using namespace SingleSearchMessages;
    // Only a truly empty content is refused here; spaces alone pass and become a trimmed, empty
    // pattern.
    if (form.page == 0 && form.content.isEmpty())
        return refused(NoContent);
    if (form.page == 1) {
        if (form.dateOperator.isEmpty())
            return refused(NoOperator);
        if (form.dateKind < 0)
            return refused(NoDateKind);
    }
    const auto &fields = employeeSearchFields();
    // fieldIndex is checked on every page, not just page 0, so a form with -1 is refused even for
    // a date search.
    if (form.fieldIndex < 0 || form.fieldIndex >= int(fields.size()))
        return refused(NoField);
    if (typedValueHasQuote(form))
        return refused(BadStatement);

    platform::SqlStatement statement;
    switch (form.page) {
    case 0:
        statement = BuildFieldSQL(QString::fromUtf8(fields.at(size_t(form.fieldIndex)).column), form.content,
                                  form.scope);
        break;
    case 1: {
        // dateKindCaptions has 3 + 8 = 11 entries, so kinds 0 to 10 pass.
        if (form.dateKind >= dateKindCaptions().size())
            return refused(NoDateKind);
        bool isNumber = true;
        const QString numberText = form.numberText.trimmed();
        // Empty text counts as 0, while "12a" fails toInt and is refused.
        const int number = numberText.isEmpty() ? 0 : numberText.toInt(&isNumber);
        if (!isNumber)
            return refused(BadStatement);
        // The operators go into the statement's text: only the listed ones.
        const bool byWorkAge = form.dateKind == 1 || form.dateKind == 2;
        const QString numberOperator = platform::fixedChoice(form.numberOperator, numberOperators());
        const QString dateOperator = platform::fixedChoice(form.dateOperator, dateOperators());
        // Kinds 1 and 2 need only the number operator, and every other kind, age included, needs
        // only the date operator; the unused one may be empty.
        if (byWorkAge ? numberOperator.isEmpty() : dateOperator.isEmpty())
            return refused(BadStatement);
        DateCondition condition{form.dateKind, numberOperator, dateOperator, number,
                                form.year,     form.month,     form.day};
        statement = BuildDateSQL(condition, currentYear, form.scope);
        break;
    }
    case 2: statement = BuildPairSQL(form.pairName, form.pairValue, form.scope); break;
    case 3: {
        // The typed layout column is replaced by the schema's name, and a column not in
        // sthrEmployee is refused.
        const QString column = platform::schemaColumnName(db, QStringLiteral("sthrEmployee"), form.layoutColumn);
        if (column.isEmpty())
            return refused(BadStatement);
        statement = BuildLayoutFieldSQL(column, form.layoutText, form.scope);
        break;
    }
    default: return refused(NoField);
    }
    try {
        statement.prove(db);
    } catch (const platform::DbError &) {
        return refused(BadStatement);
    }
    // The newline is appended only after the statement has been proved.
    statement.append(QStringLiteral("\n"));
    return {statement, {}};
}

QString singleSearchCondition(const SingleSearchForm &form, const QString &caption)
{
    switch (form.page) {
    case 0: return platform::searchCondition(caption, form.content.trimmed(), TextSearchMatch);
    case 1: {
        // Kinds 0 to 2 show the number operator and the number, and an empty number shows as 0.
        if (form.dateKind >= 0 && form.dateKind <= 2) {
            const QString number = form.numberText.trimmed();
            return caption + form.numberOperator + (number.isEmpty() ? QStringLiteral("0") : number);
        }
        // Date kinds show the parts as entered: year 1990 with "01" and "05" gives 1990-01-05.
        return caption + form.dateOperator + QString::number(form.year) + u'-' + form.month + u'-' + form.day;
    }
    case 2: return platform::searchCondition(form.pairName.trimmed(), form.pairValue.trimmed(), TextSearchMatch);
    case 3: return platform::searchCondition(caption, form.layoutText.trimmed(), TextSearchMatch);
    default: return {};
    }
}

} // namespace searches
