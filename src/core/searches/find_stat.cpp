/*
 * Reads the find catalogue (objects and their fields), offers the comparison and link captions,
 * checks the grid's fill order, and assembles the find statement. The catalogue reads turn a
 * DbError into an empty list. Counting and statement building accept a table or column name only
 * after the schema confirms it, and throw otherwise. GetFindSQL walks the grid lines in order and
 * binds each value under a parameter named after its line.
 */
#include "core/searches/find_stat.h"

#include "core/searches/catalogue_names.h"
#include "platform/db/query.h"
#include "platform/text/search_title.h"

namespace searches {

namespace {

// The comparison ignores case, so "STHREMPLOYEE" from the catalogue also gets the iflag<>1 filter.
bool isEmployeeTable(const QString &table) { return table.compare(QStringLiteral("sthrEmployee"), Qt::CaseInsensitive) == 0; }

// Both numbers are 1-based as the user sees them, so callers pass the row index plus one.
QString emptyCellNotice(int line, int column) { return QStringLiteral("%1 行,%2 列内容不能为空！").arg(line).arg(column); }

// The caption is what the list shows, and op is the SQL operator text. The two Like entries differ
// only by caption, so GetFindSQL tells them apart by caption.
struct Comparison {
    const char *caption;
    const char *op;
};

} // namespace

QList<FindObject> loadFindObjects(platform::Database &db)
{
    QList<FindObject> objects;
    try {
        platform::Query query(db);
        query.setSql(QStringLiteral(
            "select iObjectID,sDisplayName,sObjectName from sthrmsObjectInfo ORDER BY iObjectID"));
        query.open();
        query.forEachRow([&] {
            objects << FindObject{query.asInt(QStringLiteral("iObjectID")), query.asString(QStringLiteral("sDisplayName")),
                                  query.asString(QStringLiteral("sObjectName"))};
        });
    } catch (const platform::DbError &) {
        // Rows read before the failure are discarded, so the caller gets an empty list rather than
        // a partial one.
        objects.clear();
    }
    return objects;
}

QList<FindField> loadFindFields(platform::Database &db, int objectId)
{
    QList<FindField> fields;
    try {
        platform::Query query(db);
        query.setSql(QStringLiteral("select iFieldID,sDisplayName,sFieldName,iFieldType from sthrmsFieldInfo  where "
                                    "iObjectID=:ObjectID ORDER BY iFieldID"));
        query.bind(QStringLiteral("ObjectID"), objectId);
        query.open();
        query.forEachRow([&] {
            fields << FindField{query.asInt(QStringLiteral("iFieldID")), query.asString(QStringLiteral("sDisplayName")),
                                query.asString(QStringLiteral("sFieldName")), query.asInt(QStringLiteral("iFieldType"))};
        });
    } catch (const platform::DbError &) {
        fields.clear();
    }
    return fields;
}

int countFindRows(platform::Database &db, const QString &table)
{
    // The checked name is used from here on, so the raw catalogue text never reaches the
    // statement.
    const QString name = schemaTableName(db, table);
    if (name.isEmpty())
        throw platform::DbError(QStringLiteral("No table '%1' in the database.").arg(table));
    QString sql = QStringLiteral("select Count(*) as iCount from ") + name;
    if (isEmployeeTable(name))
        sql += QStringLiteral(" WHERE (iflag<>1)");
    return db.scalar(sql).toInt();
}

namespace {
// Kind 1 gets six orderings. Kind 2 gets equal, not equal, contains and not contains. Any other
// kind, including 0 on an unset line, gets only equal and not equal. FindLine::comparison indexes
// these lists.
const QList<Comparison> &comparisonsOf(int kind)
{
    static const QList<Comparison> numbers{{"等于", "="},     {"不等于", "<>"}, {"大于", ">"},
                                           {"大于等于", ">="}, {"小于", "<"},    {"小于等于", "<="}};
    static const QList<Comparison> texts{{"等于", "="}, {"不等于", "<>"}, {"包含", " Like "}, {"不包含", " Like "}};
    static const QList<Comparison> others{{"等于", "="}, {"不等于", "<>"}};
    return kind == 1 ? numbers : kind == 2 ? texts : others;
}
} // namespace

QStringList findComparisons(int kind)
{
    QStringList captions;
    for (const Comparison &c : comparisonsOf(kind))
        captions << QString::fromUtf8(c.caption);
    return captions;
}

QStringList findLinks() { return {QStringLiteral("而且"), QStringLiteral("或者"), QStringLiteral("无")}; }

std::optional<QString> findCellRefusal(const FindGridLines &lines, int row, int column)
{
    if (column > 0 && lines.at(size_t(row)).cells.at(size_t(column - 1)).isEmpty())
        return emptyCellNotice(row + 1, column);
    // Each later row also needs every cell of the line above filled. The first empty cell is
    // reported with that line's 1-based number (row) and c + 1.
    if (row > 0) {
        const FindLine &previous = lines.at(size_t(row - 1));
        for (int c = 0; c < kFindColumns; ++c) {
            if (previous.cells.at(size_t(c)).isEmpty())
                return emptyCellNotice(row, c + 1);
        }
    }
    return std::nullopt;
}

bool findOkEnabled(const FindGridLines &lines, int row, int column)
{
    // A filled cell 1 enables OK. Otherwise OK is enabled only when entering the first column of a
    // later line whose previous line has cell 3 filled.
    if (!lines.at(size_t(row)).cells.at(1).isEmpty())
        return true;
    return column == 0 && row > 0 && !lines.at(size_t(row - 1)).cells.at(3).isEmpty();
}

platform::SqlStatement GetFindSQL(platform::Database &db, const QString &table, const QList<FindField> &fields,
                                  const FindGridLines &lines)
{
    const QString name = schemaTableName(db, table);
    if (name.isEmpty())
        throw platform::DbError(QStringLiteral("No table '%1' in the database.").arg(table));
    const bool employees = isEmployeeTable(name);
    // For the employee table the whole condition is wrapped in "(iflag<>1) AND ( ... )", so an
    // "or" between lines cannot reach past the filter.
    platform::SqlStatement statement(QStringLiteral("select * from ") + name + QStringLiteral(" where "));
    if (employees)
        statement.append(QStringLiteral(" (iflag<>1) AND ("));
    for (int n = 0; n < kFindLines; ++n) {
        const FindLine &line = lines.at(size_t(n));
        // A line without a field, or with a position outside the list, leaves the column text
        // empty.
        const FindField *field = line.field >= 0 && line.field < fields.size() ? &fields.at(line.field) : nullptr;
        QString column;
        if (field) {
            column = schemaColumnName(db, name, field->name);
            if (column.isEmpty())
                throw platform::DbError(QStringLiteral("No column '%1' in table '%2'.").arg(field->name, name));
        }
        const QList<Comparison> &comparisons = comparisonsOf(line.kind);
        // An unknown comparison emits only "(column)", with no operator and no bound value.
        const bool known = line.comparison >= 0 && line.comparison < comparisons.size();
        const QString caption = known ? QString::fromUtf8(comparisons.at(line.comparison).caption) : QString();
        // Contains and not contains share " Like ", so the caption decides the form. Not contains
        // wraps the group in "not (".
        const bool notContaining = caption == QStringLiteral("不包含");
        const bool containing = caption == QStringLiteral("包含") || notContaining;
        statement.append(notContaining ? QStringLiteral(" not (") : QStringLiteral(" ("));
        // Only a LIKE goes through likeOperand, which casts number-prefixed columns to text.
        statement.append(containing ? likeOperand(column) : column);
        if (known) {
            // Parameters are named per line: index 0 binds Find1, index 7 binds Find8.
            const QString parameter = QStringLiteral("Find%1").arg(n + 1);
            statement.append(QString::fromUtf8(comparisons.at(line.comparison).op) + u':' + parameter
                             + (containing ? platform::likeEscapeClause() : QString()) + u')');
            const QString value = line.cells.at(2);
            if (line.kind == 1) {
                bool whole = false;
                bool isNumber = false;
                // A whole number is preferred. "12" binds as integer 12, "12.5" fails toLongLong
                // and binds as double 12.5, and "abc" binds nothing.
                const qint64 integer = value.trimmed().toLongLong(&whole);
                const double number = value.trimmed().toDouble(&isNumber);
                if (whole)
                    statement.bind(parameter, integer);
                else if (isNumber)
                    statement.bind(parameter, number);
            } else if (!value.contains(u'\'')) {
                // Contains and not contains bind a contains pattern built from the value. The
                // other comparisons bind the cell text as typed.
                statement.bind(parameter,
                               containing ? platform::likePattern(value, platform::SearchMatch::Contains) : value);
            }
        } else {
            statement.append(QStringLiteral(")"));
        }
        // The loop ends once the next line has no field, so the link of the last used line is
        // never appended.
        if (n + 1 >= kFindLines || !lines.at(size_t(n + 1)).hasField())
            break;
        if (line.link == 1)
            statement.append(QStringLiteral(" and "));
        else if (line.link == 2)
            statement.append(QStringLiteral(" or "));
    }
    // Closes the group opened after "(iflag<>1) AND (".
    if (employees)
        statement.append(QStringLiteral(")"));
    return statement;
}

} // namespace searches
