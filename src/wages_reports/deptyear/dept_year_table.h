#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace platform {
class Query;
}

// The department salary year report without its window: the net pay of each
// month for a department and each of its direct sub-departments.
namespace dept_year {

struct DeptYearRow {
    QString deptNo;
    QString name;
    std::array<double, 12> months{}; // an empty month is 0
    double yearTotal() const;
};

// The rows of the department year statement (sItemNo, sItemName, Total1 ..
// Total12) as the query holds them: the department first, then its direct
// sub-departments in code order; a sub-department's row holds its whole
// subtree, the department's own row only its own staff.
QList<DeptYearRow> deptYearRows(const platform::Query &query);

// The title of the text print and the workbook: the chosen node's text,
// "工资", the year and "年统计"; "未分类" when no node is chosen.
QString reportTitle(const QString *nodeText, const QString &year);

// A column of the total row: the figures as the list shows them, each read
// as a number (a text that is none counts as 0; thousands separators allowed).
double sumOfFigureTexts(const QStringList &texts);

} // namespace dept_year
