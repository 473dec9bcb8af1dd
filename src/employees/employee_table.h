#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The employee file as every window sees it: the columns of sthrEmployee and
// sthrEmplyDefine, the custom columns and the employee statuses. Windows take
// these lists instead of spelling the columns out again.

enum class EmployeeColumnType {
    Integer, // i
    Text,    // s
    Date,    // s, text "yyyy-mm-dd" or empty
    Number,  // f
    Binary,  // g
};

struct EmployeeColumn {
    QString name;
    EmployeeColumnType type = EmployeeColumnType::Text;
    QString caption; // the record editor's label, empty where it has none of its own
    int codeList = 0; // sthrmsBaseInfo.iType offering its values, 0 for none
};

// The column as a message names it: its caption without the colon, or its
// name where it has no caption.
QString columnItemName(const EmployeeColumn &column);

// The 83 columns the record editor writes, in the order of its insert.
const QList<EmployeeColumn> &EmployeeEditorColumns();
// gPhoto, sServer5 and sEmplyType: written elsewhere, never by the editor's insert.
const QList<EmployeeColumn> &EmployeeOtherColumns();
// Every column of sthrEmployee: the editor's, then the others.
QList<EmployeeColumn> EmployeeTableColumns();
// iEmplyID, sField01-sField10, sValue01-sValue10.
const QList<EmployeeColumn> &EmplyDefineColumns();
// The column of that name (compared without regard to case), or nullptr.
const EmployeeColumn *FindEmployeeColumn(const QString &name);

// The 31 custom columns, titled by the employee column layouts.
enum class CustomColumnKind { Text = 1, Number = 2, Date = 3 };
struct CustomColumn {
    QString name;
    CustomColumnKind kind;
};
const QList<CustomColumn> &EmployeeCustomColumns();
inline const QString UntitledCustomColumn = QStringLiteral("未定标题");

// Employee status (iflag).
enum EmployeeFlag { NotFilled = 0, Deleted = 1, OnTheJob = 2, HasLeft = 3, OnProbation = 4 };
struct EmployeeStatus {
    int flag = 0;
    QString boxCaption;         // the record editor's status box; empty for a deleted employee
    int categoryList = 0;       // code list of the categories (sPost), 0 when fixed
    QStringList fixedCategories; // the categories offered when there is no code list
};
// Statuses 0, 2, 3 and 4, in the order of the record editor's status box.
const QList<EmployeeStatus> &EmployeeStatuses();
const EmployeeStatus *FindEmployeeStatus(int flag);

// What sInTime and sOutTime mean for an employee of the status: the start and
// end of probation for status 4, joining and leaving for the others.
QString InTimeCaption(int flag);
QString OutTimeCaption(int flag);
