#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {
class Database;
}

// One field a query subject offers, as the catalogue sthrQueryField holds it.
struct TFieldInfo {
    int iFieldId = 0;
    int iQueryID = 0;
    int iFieldType = 1;
    int iSubType = 0;
    double fFlag = 0;
    int position = -1; // in the dialog's field list
    QString sDisplayName;
    QString sPreFix;
    QString sFieldName;
};

namespace searches {

struct QueryCatalogue {
    QString caption; // sthrQuery.sQueryName, empty when the subject is unknown
    QList<TFieldInfo> fields;

    // The entry at a list position, or nullptr.
    const TFieldInfo *at(int position) const;
    // The list position of a field id, -1 when it has left the catalogue.
    int positionOfField(int fieldId) const;
    QStringList captions() const;
};

// Reads the subject's caption and fields in display order; a failing read
// throws DbError.
QueryCatalogue loadQueryCatalogue(platform::Database &db, int subject);

// Kind tables of the general query.
QStringList queryOperators(int fieldType);
QString defaultQueryOperator(int fieldType); // empty: the line keeps its operator
bool keepsValueOnFieldChoice(int fieldType);
// The default value of a kind when its field is chosen ("0", today, or empty).
QString defaultQueryValue(int fieldType, const QString &today);
// The fixed choices of kind 8 by sub-kind.
QStringList flagChoices(int subType);
// The column listed for kind 9 sub-kinds 2 to 7, empty for other sub-kinds.
QString listColumnOfSubType(int subType);
// The entries of a kind-9 list: the months, or the distinct non-blank values
// of its column. A failing read throws DbError.
QStringList kindNineChoices(platform::Database &db, int subType);
// The distinct non-blank values of a column of sthrEmployee, for kind 4.
QStringList distinctEmployeeValues(platform::Database &db, const QString &column);

} // namespace searches
