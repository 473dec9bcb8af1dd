#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <utility>

// What a record list window lists: the statement parts, the filter columns,
// the topic lists and the column catalogue of one record kind (4 training
// records, 5 rewards and punishments, 10 evaluations). The window is the same
// for every kind.
namespace record_list {

struct CatalogEntry {
    QString caption; // "奖惩主题名称"
    QString column;  // "a.sName": searched as written, shown by its field name
};

struct TopicPanel {
    QString caption;  // "按[奖励]主题察看"
    int codeListType; // the code list whose entries are the topics; 0: the window reads them itself
};

struct RecordListConfig {
    int kind = 0;
    QString ListTitle;
    int iconIndex = 0;
    QString rightsResource;
    QString SelectFields;
    QString FromTables;
    QString DeptField;
    QString JoinClause;
    QString OrderFields;
    QString KeyField;
    // A second key of each row, and the field naming the row's employee
    // (kind 4: a training row is one item taken by one employee).
    QString KeyField2;
    QString NameField;
    QString TopicField;
    QString DateField; // empty: no month view
    QString TableName;
    QList<TopicPanel> topicPanels; // one or two
    QList<CatalogEntry> catalog;
    // The image that marks the chosen side-list entry, and whether a heading
    // click sorts the side list.
    int chosenTopicImage = 78;
    bool sideListSorts = true;
    // Kind 5 shows and searches its state flag as "有效" and "撤消".
    bool hasStateFlag = false;
    // Catalogue columns searched under another name: a name the two tables
    // share, or a name that exists only in the select list.
    QList<std::pair<QString, QString>> searchColumns;
};

// The configuration of a kind; nothing for a kind this window does not list.
std::optional<RecordListConfig> configFor(int kind);

// The name under which a catalogue column's value is read from a row: the
// column without its table alias ("b.sEmplyNo" gives "sEmplyNo").
QString fieldNameOf(const QString &column);

// One row of the column set: its order number, caption, width in pixels
// (13 per byte of the caption in code page 936) and field name.
struct ColumnChoice {
    QString order;
    QString caption;
    int width = 0;
    QString field;
};
QList<ColumnChoice> columnChoices(const RecordListConfig &config);

} // namespace record_list
