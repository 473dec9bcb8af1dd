/*
 * Reads a query subject's caption and its field list from the catalogue tables. It also supplies
 * the fixed per-kind tables the general query uses: the operators, the default operator and value,
 * and the choice lists of kinds 8 and 9. Each TFieldInfo records its load-order position, which is
 * the index at() answers with, and positionOfField maps a stored field id back to that index.
 * Kind-9 and kind-4 lists read distinct values from sthrEmployee only after the column name passes
 * the schema check.
 */
#include "core/searches/query_catalogue.h"

#include "core/searches/catalogue_names.h"
#include "platform/db/query.h"

namespace searches {

const TFieldInfo *QueryCatalogue::at(int position) const
{
    // A negative or past-the-end position yields nullptr, so a cell that failed to parse lands
    // here harmlessly.
    return position >= 0 && position < fields.size() ? &fields.at(position) : nullptr;
}

int QueryCatalogue::positionOfField(int fieldId) const
{
    // A linear scan; with duplicate ids, the first field in display order wins.
    for (const TFieldInfo &field : fields) {
        if (field.iFieldId == fieldId)
            return field.position;
    }
    return -1;
}

QStringList QueryCatalogue::captions() const
{
    QStringList out;
    for (const TFieldInfo &field : fields)
        out << field.sDisplayName;
    return out;
}

QueryCatalogue loadQueryCatalogue(platform::Database &db, int subject)
{
    QueryCatalogue catalogue;
    platform::Query query(db);
    query.setSql(QStringLiteral("Select sQueryName from sthrQuery where iQueryID=:QueryID"));
    query.bind(QStringLiteral("QueryID"), subject);
    query.open();
    // An unknown subject leaves the caption empty, and the field read below runs regardless.
    if (!query.isEmpty())
        catalogue.caption = query.asString(QStringLiteral("sQueryName"));
    // Ordering by iFieldId after iSortIndex settles ties, so the positions given below repeat from
    // one load to the next.
    query.setSql(QStringLiteral("Select * from sthrQueryField where iQueryID=:QueryID order by iSortIndex,iFieldId"));
    query.bind(QStringLiteral("QueryID"), subject);
    query.open();
    query.forEachRow([&] {
        TFieldInfo field;
        field.iFieldId = query.asInt(QStringLiteral("iFieldId"));
        field.iQueryID = query.asInt(QStringLiteral("iQueryID"));
        field.iFieldType = query.asInt(QStringLiteral("iFieldType"));
        field.iSubType = query.asInt(QStringLiteral("iSubType"));
        field.fFlag = query.asFloat(QStringLiteral("fFlag"));
        // The position is the count before appending: the first row gets 0 and the third gets 2,
        // which matches at().
        field.position = int(catalogue.fields.size());
        field.sDisplayName = query.asString(QStringLiteral("sDisplayName"));
        field.sPreFix = query.asString(QStringLiteral("sPreFix"));
        field.sFieldName = query.asString(QStringLiteral("sFieldName"));
        catalogue.fields << field;
    });
    return catalogue;
}

QStringList queryOperators(int fieldType)
{
    const QStringList compare{QStringLiteral("="), QStringLiteral(">"),  QStringLiteral("<"),
                              QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};
    switch (fieldType) {
    case 2:
    case 3:
    case 5:
    case 7: return compare;
    case 4:
    case 8:
    case 9: return {QStringLiteral("="), QStringLiteral("<>")};
    // Kinds not listed, 1 and 6 among them, get Like first.
    default: return {QStringLiteral("Like"), QStringLiteral("="), QStringLiteral("<>")};
    }
}

QString defaultQueryOperator(int fieldType)
{
    switch (fieldType) {
    case 1:
    case 6: return QStringLiteral("Like");
    case 2:
    case 3:
    case 5:
    case 7:
    case 8:
    case 9: return QStringLiteral("=");
    // Unlisted kinds such as 4 return an empty operator, and keepsValueOnFieldChoice reports true
    // for exactly those kinds.
    default: return {};
    }
}

bool keepsValueOnFieldChoice(int fieldType) { return defaultQueryOperator(fieldType).isEmpty(); }

QString defaultQueryValue(int fieldType, const QString &today)
{
    switch (fieldType) {
    case 2:
    case 3: return QStringLiteral("0");
    case 5:
    case 7: return today;
    default: return {};
    }
}

QStringList flagChoices(int subType)
{
    if (subType == 1)
        return {QStringLiteral("有效"), QStringLiteral("取消")};
    if (subType == 2)
        return {QStringLiteral("奖励"), QStringLiteral("处罚")};
    return {};
}

QString listColumnOfSubType(int subType)
{
    static const QStringList columns{QStringLiteral("sTitle"), QStringLiteral("sTechTitle"), QStringLiteral("sDept"),
                                     QStringLiteral("sPost"),  QStringLiteral("sOfficeRank"), QStringLiteral("sHireForm")};
    // Sub-kinds map by offset: sub-kind 2 gives sTitle and 7 gives sHireForm, while 1, 8 and
    // anything else give an empty string.
    return subType >= 2 && subType <= 7 ? columns.at(subType - 2) : QString();
}

QStringList distinctEmployeeValues(platform::Database &db, const QString &column)
{
    // A column name cannot be bound, so it is resolved through the schema before being spliced
    // into the text; an unknown name returns an empty list without querying.
    const QString name = schemaColumnName(db, QStringLiteral("sthrEmployee"), column);
    if (name.isEmpty())
        return {};
    platform::Query query(db);
    query.setSql(QStringLiteral("Select distinct ") + name + QStringLiteral(" from sthrEmployee order by ") + name);
    query.open();
    QStringList values;
    query.forEachRow([&] {
        const QString value = query.value(0).toString();
        // Blank and whitespace-only values are dropped, but a kept value is not trimmed.
        if (!value.trimmed().isEmpty())
            values << value;
    });
    return values;
}

QStringList kindNineChoices(platform::Database &db, int subType)
{
    if (subType == 1) {
        QStringList months;
        // Sub-kind 1 yields "01" to "12": width 2, base 10, zero padded.
        for (int m = 1; m <= 12; ++m)
            months << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        return months;
    }
    const QString column = listColumnOfSubType(subType);
    return column.isEmpty() ? QStringList() : distinctEmployeeValues(db, column);
}

} // namespace searches
